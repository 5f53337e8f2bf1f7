/*
 * Settles how many bits a value occupies, then has its internal value computed from the physical
 * one. `Convert` copies the caller's record, lets `ReadDiagCodedType` load the members that the
 * later steps read, and branches on the length kind. Once a branch has its length, it runs
 * `ApplyCompuMethodInverse` on the shared working record. A length taken from another parameter
 * needs that parameter's coded value in the mediator's table beforehand.
 */
#include "coding/ConvertCellObj.h"

#include <climits>
#include <string>

#include <tinyxml.h>

#include "coding/Codecs.h"
#include "coding/CompuInverse.h"
#include "system/XmlPathReader.h"
#include "coding/Encoder.h"
#include "database/DataMediator.h"
#include "database/DbParameter.h"

namespace convert {
const char* const kLengthKeyMissingText =
    "\xBB\xF1\xC8\xA1\xCA\xFD\xBE\xDD\xB5\xC4\xCE\xBB\xB3\xA4\xB6\xC8\xB4\xED\xCE\xF3(\xBF\xC9\xC4\xDC\xD2\xFD"
    "\xD3\xC3\xCA\xFD\xBE\xDD\xB5\xC4\xCE\xEF\xC0\xED\xD6\xB5\xC3\xBB\xC9\xE8\xB6\xA8);";
}  // namespace convert

bool CConvertCell_OBJ::Convert(CMCDDbParameter* parameter, MatchParamInfo& record, bool check)
{
    m_parameter = parameter;
    m_record = record;
    m_check = check;
    ReadDiagCodedType();
    RoundToDecimalPlaces(parameter, m_record);

    // Stays false for a length kind other than the four below; the record is written back even
    // then.
    bool result = false;
    if (m_lengthKind == "LEADING-LENGTH-INFO-TYPE") {
        result = ApplyCompuMethodInverse();
    } else if (m_lengthKind == "PARAM-LENGTH-INFO-TYPE") {
        result = ConvertWithLengthKey();
    } else if (m_lengthKind == "MIN-MAX-LENGTH-TYPE") {
        // The database's bit length does not hold for a variable length; -1 replaces it and
        // reaches `matchLen` unless the computation settles a length.
        m_bitLength = -1;
        result = ApplyCompuMethodInverse();
    } else if (m_lengthKind == "STANDARD-LENGTH-TYPE") {
        // Only the ones of a condensed mask carry value bits: mask 0F0F gives 8 bits, not 16. The
        // encoder's `ApplyBitMask` spreads them over the mask and expects this count.
        if (m_condensed) {
            const std::string mask = HexToBits(m_bitMask);
            std::int32_t ones = 0;
            for (char c : mask)
                ones += c == '1';
            m_bitLength = ones;
            m_record.matchLen = ones;
        }
        result = ApplyCompuMethodInverse();
    }
    PostCheck(parameter, m_record);
    m_record.matchLen = m_bitLength;
    record = m_record;
    return result;
}

void CConvertCell_OBJ::ReadDiagCodedType()
{
    m_element = DataObjectElementOf(m_parameter);
    m_codedType = GetXmlPathElement(m_element, "DIAG-CODED-TYPE");
    m_bitLength = m_parameter->GetBitLength();
    // Lengths in bytes become bits; none is the largest signed 32-bit value and -1.
    const std::int64_t maxBytes = MaxLengthOrNone(m_parameter);
    const std::int64_t minBytes = MinLengthOrNone(m_parameter);
    // The product is formed in 64 bits, so the comparison sees its true size: 4 bytes give 32
    // bits, while 300000000 bytes would give 2400000000 and are held at INT_MAX.
    m_maxBits = maxBytes < 0 || maxBytes * 8 > INT_MAX ? INT_MAX : static_cast<std::int32_t>(maxBytes * 8);
    m_minBits = minBytes < 0 ? -1 : minBytes * 8 > INT_MAX ? INT_MAX : static_cast<std::int32_t>(minBytes * 8);
    m_lengthKind = GetXmlAttributeText(m_codedType, "xsi:type");
    m_codedBaseType = GetXmlAttributeText(m_codedType, "BASE-DATA-TYPE");
    m_encoding = GetXmlAttributeText(m_codedType, "BASE-TYPE-ENCODING");
    m_condensed = GetXmlBoolAttribute(m_codedType, "CONDENSED", false);
    m_bitMask = GetXmlPathText(m_codedType, "BIT-MASK");
    const TiXmlElement* physical = GetXmlPathElement(m_element, "PHYSICAL-TYPE");
    m_hasPhysicalType = physical != nullptr;
    m_physicalBaseType = GetXmlAttributeText(physical, "BASE-DATA-TYPE");
    m_displayRadix = GetXmlAttributeText(physical, "DISPLAY-RADIX");
}

bool CConvertCell_OBJ::ConvertWithLengthKey()
{
    // Set in advance so that each early return below carries the reason; it is cleared once the
    // length is known, before the computation runs.
    m_record.Err = convert::kLengthKeyMissingText;
    const std::string id = GetXmlPathText(m_codedType, "LENGTH-KEY-REF", "ID-REF", false);
    if (id.empty() || !m_mediator)
        return false;
    const ParamValueTable* table = m_mediator->FindValueTable(m_record.Key);
    const MatchParamInfo* source = table ? table->GetRecordByLookupText(id) : nullptr;
    if (!source || !IsDigitText(source->Code))
        return false;
    std::int64_t bytes = 0;
    try {
        bytes = TextToInt64(source->Code);
    } catch (...) {
        return false;
    }
    // A length whose bit count leaves the signed 32-bit range is refused.
    if (bytes > INT_MAX / 8)
        return false;
    // A key coded "3" gives 24 bits; the largest accepted count, 268435455, gives 2147483640 and
    // still fits.
    m_bitLength = static_cast<std::int32_t>(bytes * 8);
    m_record.Err.clear();
    return ApplyCompuMethodInverse();
}

const TiXmlElement* CConvertCell_OBJ::InternalToPhys() const
{
    return GetXmlPathElement(m_element, "COMPU-METHOD|COMPU-INTERNAL-TO-PHYS");
}

bool CConvertCell_OBJ::IntegerCodedType() const
{
    return m_codedBaseType == "A_INT32" || m_codedBaseType == "A_UINT32";
}
