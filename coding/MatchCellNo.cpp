#include "coding/MatchCellNo.h"

#include "coding/Codecs.h"
#include "database/DbParameter.h"

namespace {

const char kReservedText[] = "reserved";

// True when the PDU text holds chars characters from character 2 * byte on.
bool PduHolds(const std::string& pdu, std::int32_t byte, std::uint64_t chars)
{
    return 2 * static_cast<std::uint64_t>(byte) + chars <= pdu.size();
}

}  // namespace

bool CMatchCell_NO::Match(std::int32_t bytePos, std::int32_t bitPos, CMCDDbParameter* parameter,
                          MatchParamInfo& record)
{
    if (!ResolvePosition(bytePos, bitPos, record) || !parameter) {
        record.IsMatched = MatchParamInfo::kNotPresent;
        return false;
    }
    const std::uint32_t type = parameter->GetParameterType();
    const std::int32_t bitLength = parameter->GetBitLength();
    // A length the engine cannot give (-1) asks for more than any PDU holds.
    const std::uint64_t n = bitLength < 0 ? UINT64_MAX / 8 : static_cast<std::uint64_t>(bitLength);
    const std::string& pdu = record.PduText.str();
    const std::uint64_t start = 2 * static_cast<std::uint64_t>(bytePos);

    switch (type) {
    case kMatchParamReserved:
        if (!PduHolds(pdu, bytePos, (n + 3) / 4))
            return false;
        record.SetResult(bitLength, kReservedText, kReservedText, kMatchDataReserved);
        break;
    case kMatchParamCodedConst: {
        if (n % 4 != 0 || !PduHolds(pdu, bytePos, n / 4))
            return false;
        ValueText constant{};
        parameter->GetDefaultValue(&constant);
        constant.text[sizeof constant.text - 1] = '\0';
        const std::string piece = CutPiece(start, n / 4, pdu);
        if (piece != constant.text) {
            record.matchLen = bitLength;
            return false;
        }
        ValueText coded{};
        parameter->GetCodedDefaultValue(&coded);
        coded.text[sizeof coded.text - 1] = '\0';
        record.SetResult(bitLength, piece, coded.text, kMatchDataNone);
        break;
    }
    case kMatchParamNrcConst:
        // Without a length the constant is only taken as matched; with one it occupies its bits
        // like a repeated request value, so a negative response keeps its reason byte.
        if (bitLength <= 0) {
            record.IsMatched = MatchParamInfo::kValid;
            break;
        }
        [[fallthrough]];
    case kMatchParamMatchingRequest: {
        if (!PduHolds(pdu, bytePos, (n + 3) / 4))
            return false;
        const std::string piece = CutPiece(start, n / 4, pdu);
        record.SetResult(bitLength, piece, std::to_string(HexToUInt64(piece)), kMatchDataNone);
        break;
    }
    default:
        return false;
    }
    CheckPhysConstant(record, parameter);
    return true;
}
