// IDENTICAL, physical to internal: the physical text is checked against the physical and coded
// type and becomes the coded text; text and byte-field values settle a variable length here.
#include <cstdint>
#include <string>

#include "coding/Codecs.h"
#include "coding/CompuInverse.h"
#include "coding/ConvertCellObj.h"
#include "database/DbParameter.h"

namespace {

// Characters of a code page 936 text: a byte of 0x01-0x7F is one, two other bytes are one.
std::int64_t CharacterCount(const std::string& text)
{
    std::int64_t bytes = 0, single = 0;
    for (unsigned char c : text) {
        ++bytes;
        if (c >= 0x01 && c <= 0x7F)
            ++single;
    }
    // Bytes outside the single range pair up, so the count is single + (bytes - single) / 2,
    // written as one division: A, B and one character of two bytes above 0x7F give (4 + 2) / 2 =
    // 3.
    return (bytes + single) / 2;
}

bool IsBcdUnpackedText(const std::string& text)
{
    // One digit per byte with a zero high half: 0105 holds, 15 does not.
    if (text.empty() || text.size() % 2 != 0)
        return false;
    for (std::size_t i = 0; i < text.size(); i += 2)
        if (text[i] != '0' || text[i + 1] < '0' || text[i + 1] > '9')
            return false;
    return true;
}

// Whether count lies within the bounds given in bits, each divided by unit; -1 bounds nothing.
bool WithinBounds(std::int64_t count, std::int32_t minBits, std::int32_t maxBits, std::int32_t unit)
{
    if (minBits != -1 && count < minBits / unit)
        return false;
    if (maxBits != -1 && count > maxBits / unit)
        return false;
    return true;
}

bool ParseUnsigned(const std::string& digits, std::uint64_t& value)
{
    value = 0;
    for (char c : digits) {
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, since unsigned arithmetic would wrap silently. After
        // 1844674407370955161 a digit 5 still reaches UINT64_MAX, while a 6 is refused. The caller
        // has checked that the text holds digits only.
        if (value > (UINT64_MAX - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    return true;
}

}  // namespace

bool HexTextFitsBits(const std::string& text, std::int32_t bits)
{
    if (!IsHexDigitText(text) || bits <= 0)
        return false;
    const std::int64_t length = static_cast<std::int64_t>(text.size());
    if (4 * length < bits)
        return true;
    // For whole bytes only the length counts, leading zeros included: with 8 bits FF fits and 0FF
    // does not.
    if (bits % 8 == 0)
        return length <= bits / 4;
    const std::int64_t whole = bits / 4, rest = bits % 4;
    if (length == whole)
        return true;
    if (length < whole)
        return true;
    // Extra digits in front must be zero, and the digit just above the whole ones may use only the
    // remaining bits. For 10 bits whole is 2 and rest is 2, so 3FF and 03FF fit and 4FF does not.
    for (std::int64_t i = 0; i < length - whole - 1; ++i)
        if (text[static_cast<std::size_t>(i)] != '0')
            return false;
    const std::string next(1, text[static_cast<std::size_t>(length - whole - 1)]);
    return static_cast<std::int64_t>(HexToUInt64(next)) <= (std::int64_t(1) << rest) - 1;
}

bool CConvertCell_OBJ::ConvertUnsignedByRadix()
{
    const std::int32_t n = m_bitLength;
    const std::string& phy = m_record.Phy;
    switch (m_parameter->GetRadix()) {
    case 10: {
        std::uint64_t value = 0;
        if (!IsDigitText(phy) || !ParseUnsigned(phy, value) || n < 0)
            return false;
        // A shift by 64 is undefined, and a 64-bit field takes every value that was parsed.
        if (n < 64 && value > (std::uint64_t(1) << n) - 1)
            return false;
        m_record.Code = std::to_string(value);
        break;
    }
    case 16: {
        if (!HexTextFitsBits(phy, n))
            return false;
        // Leading zeros go first, so the limit of 16 digits applies to the value: 00FF becomes FF
        // and then 255.
        const std::size_t first = phy.find_first_not_of('0');
        const std::string significant = first == std::string::npos ? "0" : phy.substr(first);
        if (significant.size() > 16)
            return false;
        m_record.Code = std::to_string(HexToUInt64(significant));
        break;
    }
    case 2: {
        if (phy.empty() || phy.find_first_not_of("01") != std::string::npos ||
            static_cast<std::int64_t>(phy.size()) != n)
            return false;
        // The value is an unsigned 32-bit number: a 1 above its lowest 32 bits does not fit.
        const std::size_t high = phy.size() > 32 ? phy.size() - 32 : 0;
        // Without a 1, find gives npos, the largest size_t, so an all-zero text passes.
        if (phy.find('1') < high)
            return false;
        std::uint32_t value = 0;
        for (std::size_t i = high; i < phy.size(); ++i)
            value = (value << 1) | (phy[i] == '1' ? 1u : 0u);
        m_record.Code = std::to_string(value);
        break;
    }
    default:
        break;
    }
    if (m_encoding == "BCD-P")
        return !BcdDigitsExceedWidth(m_record.Code, static_cast<std::uint32_t>(n < 0 ? 0 : n));
    // An unpacked digit takes 8 bits where a packed one takes 4, so half the width serves the same
    // test: 16 bits count as 8, room for two digits.
    if (m_encoding == "BCD-UP")
        return !BcdDigitsExceedWidth(m_record.Code, static_cast<std::uint32_t>(n < 0 ? 0 : n / 2));
    return true;
}

// The physical base type picks the pattern and width tests that run before Code is set. For
// Unicode strings and byte fields a positive m_bitLength is fixed and must match the text;
// otherwise it is set from the text's own length. An exception from the number readers counts as
// failure.
bool CConvertCell_OBJ::InvertIdentical()
{
    try {
        if (!m_hasPhysicalType)
            return false;
        std::string& phy = m_record.Phy;
        const std::int32_t n = m_bitLength;
        if (m_physicalBaseType == "A_UINT32") {
            if (!ConvertUnsignedByRadix())
                return false;
        } else if (m_physicalBaseType == "A_INT32") {
            if (!IsSignedDigitText(phy))
                return false;
            const std::int64_t v = TextToInt64(phy);
            // The shift below needs n of at least 1; up to one bit, only -1 and 0 are accepted.
            if (n <= 1) {
                if (v < -1 || v > 0)
                    return false;
            } else if (n < 64) {
                const std::int64_t half = std::int64_t(1) << (n - 1);
                if (v < -half || v > half - 1)
                    return false;
            }
            m_record.Code = phy;
        } else if (m_physicalBaseType == "A_FLOAT32" || m_physicalBaseType == "A_FLOAT64") {
            if (!IsDecimalText(phy))
                return false;
            m_record.Code = phy;
        } else if (m_physicalBaseType == "A_UNICODE2STRING") {
            const std::int64_t count = CharacterCount(phy);
            const std::int32_t unit = m_codedBaseType == "A_UNICODE2STRING" ? 16 : 8;
            if (n > 0) {
                if (count != n / unit)
                    return false;
            } else {
                // The product is formed in 64 bits and tested before the cast narrows it. Three
                // characters of 16 bits set the length to 48.
                if (!WithinBounds(count, m_minBits, m_maxBits, unit) || count * unit > INT32_MAX)
                    return false;
                m_bitLength = static_cast<std::int32_t>(count * unit);
            }
            m_record.Code = phy;
        } else if (m_physicalBaseType == "A_BYTEFIELD") {
            // Comes before the patterns, which all refuse the empty text.
            if (phy.empty() && m_minBits == 0 && m_maxBits >= 0) {
                m_bitLength = 0;
                m_record.Code.clear();
                return true;
            }
            // phy refers to the record, so Phy itself changes to upper case too.
            phy = ToUpperAscii(phy);
            bool pattern = false;
            if (m_encoding == "BCD-P")
                pattern = IsDigitText(phy);
            else if (m_encoding == "BCD-UP")
                pattern = IsBcdUnpackedText(phy);
            else
                pattern = IsHexDigitText(phy);
            if (!pattern)
                return false;
            const std::int64_t count = static_cast<std::int64_t>(phy.size());
            if (n > 0) {
                if (count != n / 4)
                    return false;
            } else {
                if (!WithinBounds(count, m_minBits, m_maxBits, 4) || count * 4 > INT32_MAX)
                    return false;
                m_bitLength = static_cast<std::int32_t>(count * 4);
            }
            m_record.Code = phy;
        } else {
            m_record.Code = phy;
        }
        // The constraint applies to the internal value, so Code is tested rather than Phy: FF in
        // radix 16 is checked as 255.
        if (m_check && (m_physicalBaseType == "A_UINT32" || m_physicalBaseType == "A_INT32"))
            return CheckInternalConstraint(TextToInt64(m_record.Code));
        return true;
    } catch (...) {
        return false;
    }
}
