/*
 * Accepts a trouble code's hexadecimal text by its digit count, its bit length and, on request,
 * its definition in the database. All tests run on a working copy, which reaches the caller only
 * at the end.
 */
#include "coding/ConvertCellDtc.h"

#include <string>

#include "coding/Codecs.h"
#include "coding/CompuInverse.h"
#include "coding/MatchCellDtc.h"
#include "database/DataMediator.h"
#include "database/DbParameter.h"

bool CConvertCell_DTC::Convert(CMCDDbParameter* parameter, MatchParamInfo& record, bool check)
{
    m_parameter = parameter;
    m_record = record;
    m_check = check;
    const std::int32_t bits = parameter->GetBitLength();
    // A length of zero or less becomes 0, which no text of four or more digits fills, so the value
    // is refused below.
    m_bitLength = bits > 0 ? static_cast<std::uint32_t>(bits) : 0;
    RoundToDecimalPlaces(parameter, m_record);

    // Four to six digits that fill the code's bit length exactly, so no PDU of odd length or
    // with a partial code is built.
    const std::string digits = ToUpperAscii(m_record.Phy);
    if (digits.size() < 4 || digits.size() > 6 || !IsHexDigitText(digits))
        return false;
    if (static_cast<std::uint64_t>(digits.size()) * 4 != m_bitLength)
        return false;
    if (m_check) {
        CMCDDbLocation* location = m_mediator ? m_mediator->GetLocation() : nullptr;
        try {
            // The lookup takes the code as decimal text: "C123" is asked for as "49443".
            if (!IsTroubleCodeDefined(location, std::to_string(HexToUInt64(digits))))
                return false;
        } catch (...) {
            return false;
        }
    }
    m_record.Code = digits;
    m_record.IsMatched = MatchParamInfo::kValid;
    PostCheck(parameter, m_record);
    record = m_record;
    return true;
}
