/*
 * Reads a trouble code from the PDU as hexadecimal digits, turns it into a decimal number and
 * looks that number up in the fault memories of the mediator's location. The lookup only decides
 * whether an error text is added; the match itself depends on the position and on the bits fitting
 * into the PDU. Request conversion can use the lookup without a cell.
 */
#include "coding/MatchCellDtc.h"

#include "coding/Codecs.h"
#include "coding/NumberText.h"
#include "database/DataMediator.h"
#include "database/DbFaultMemory.h"
#include "database/DbLocation.h"
#include "database/DbParameter.h"

// "没有定义该DTC故障" in UTF-8 and the three bytes that follow it as stored.
const char kUndefinedTroubleCodeText[] =
    "\xE6\xB2\xA1\xE6\x9C\x89\xE5\xAE\x9A\xE4\xB9\x89\xE8\xAF\xA5" "DTC" "\xE6\x95\x85\xE9\x9A\x9C\xE7\xA0?";

bool IsTroubleCodeDefined(CMCDDbLocation* location, const std::string& code)
{
    if (code.empty() || !location)
        return false;
    asam::IMCDDbFaultMemories* memories = location->GetDbFaultMemories();
    if (!memories)
        return false;
    bool negative = false;
    std::uint64_t number = 0;
    // Signs and numbers above 32 bits are refused here, so the cast for the lookup below cannot
    // cut the number.
    if (ParseDecimalMagnitude(code, negative, number) != NumberTextResult::kOk || negative || number > UINT32_MAX)
        return false;
    const std::uint32_t count = memories->GetCount();
    // The collection is indexed from 1 to count inclusive.
    for (std::uint32_t i = 1; i <= count; ++i) {
        asam::IMCDDbFaultMemory* memory = memories->GetItemByIndex(i);
        if (memory && memory->GetDbDiagTroubleCodeByNumber(static_cast<std::uint32_t>(number)))
            return true;
    }
    return false;
}

bool CMatchCell_DTC::Match(std::int32_t bytePos, std::int32_t bitPos, CMCDDbParameter* parameter,
                           MatchParamInfo& record)
{
    record.DataType = kMatchDataTroubleCode;
    if (!ResolvePosition(bytePos, bitPos, record) || !parameter) {
        record.IsMatched = MatchParamInfo::kNotPresent;
        return false;
    }
    record.BytePos = bytePos;
    record.BitPos = bitPos;
    const std::int32_t bitLength = parameter->GetBitLength();
    const std::string& pdu = record.PduText.str();
    const std::uint64_t start = static_cast<std::uint64_t>(bytePos) * 8 + static_cast<std::uint64_t>(bitPos);
    bool matched = false;
    if (bitLength < 0 || start + static_cast<std::uint64_t>(bitLength) > static_cast<std::uint64_t>(pdu.size()) * 4) {
        record.IsMatched = MatchParamInfo::kNotPresent;
    } else {
        // Two characters make a byte and four bits a character: 24 bits at byte 2 take characters
        // 4 to 9, and the digits 012345 give the Code 74565.
        record.Phy = CutPiece(2 * static_cast<std::uint64_t>(bytePos), static_cast<std::uint64_t>(bitLength) / 4, pdu);
        record.Code = std::to_string(HexToUInt64(record.Phy));
        if (!IsTroubleCodeDefined(m_mediator ? m_mediator->GetLocation() : nullptr, record.Code))
            record.SetErrorText(kUndefinedTroubleCodeText);
        record.IsMatched = MatchParamInfo::kValid;
        record.matchLen = bitLength;
        matched = true;
    }
    // Runs after IsMatched is set, because only a valid record is compared with a physical
    // constant.
    CheckPhysConstant(record, parameter);
    return matched;
}
