// The dispatcher of the inverse computation methods and what every method shares: the failure
// texts, the internal constraint, the form of a computed internal value and the text patterns.
#include "coding/CompuInverse.h"

#include <cmath>
#include <cstdio>
#include <string>

#include <tinyxml.h>

#include "coding/Codecs.h"
#include "coding/Compu.h"
#include "coding/ConvertCellObj.h"
#include "coding/ConvertCodes.h"
#include "database/Constraint.h"
#include "database/DbParameter.h"
#include "engine/api/OdxElements.h"
#include "system/XmlPathReader.h"

namespace compuinverse {
// ApplyCompuMethodInverse pairs each of these with its category and copies it to Err when the
// method fails.
const char* const kIdenticalFailed =
    "\xCA\xFD\xBE\xDD\xD3\xC9\xCE\xEF\xC0\xED\xD6\xB5->\xC4\xDA\xB2\xBF\xD6\xB5\xBD\xE2\xCE\xF6\xB4\xED\xCE\xF3;";
const char* const kLinearFailed =
    "\xCF\xDF\xD0\xD4\xCA\xFD\xBE\xDD\xD3\xC9\xCE\xEF\xC0\xED\xD6\xB5->\xC4\xDA\xB2\xBF\xD6\xB5\xBD\xE2\xCE\xF6\xB4"
    "\xED\xCE\xF3;";
const char* const kScaleLinearFailed =
    "\xB7\xD6\xB6\xCE\xCF\xDF\xD0\xD4\xCA\xFD\xBE\xDD\xD3\xC9\xCE\xEF\xC0\xED\xD6\xB5->\xC4\xDA\xB2\xBF\xD6\xB5\xBD"
    "\xE2\xCE\xF6\xB4\xED\xCE\xF3;";
const char* const kTextTableFailed =
    "TEXT-TABLE\xCA\xFD\xBE\xDD\xD3\xC9\xCE\xEF\xC0\xED\xD6\xB5->\xC4\xDA\xB2\xBF\xD6\xB5\xBD\xE2\xCE\xF6\xB4\xED\xCE"
    "\xF3;";
const char* const kTabIntpFailed =
    "\xC0\xEB\xC9\xA2\xD0\xCD\xCA\xFD\xBE\xDD\xD3\xC9\xCE\xEF\xC0\xED\xD6\xB5->\xC4\xDA\xB2\xBF\xD6\xB5\xBD\xE2\xCE"
    "\xF6\xB4\xED\xCE\xF3;";
const char* const kRatFuncFailed =
    "\xD3\xD0\xC0\xED\xCA\xFD\xBE\xDD\xD3\xC9\xCE\xEF\xC0\xED\xD6\xB5->\xC4\xDA\xB2\xBF\xD6\xB5\xBD\xE2\xCE\xF6\xB4"
    "\xED\xCE\xF3;";
const char* const kScaleRatFuncFailed =
    "\xCF\xDF\xD0\xD4\xD3\xD0\xC0\xED\xCA\xFD\xBE\xDD\xD3\xC9\xCE\xEF\xC0\xED\xD6\xB5->\xC4\xDA\xB2\xBF\xD6\xB5\xBD"
    "\xE2\xCE\xF6\xB4\xED\xCE\xF3;";
}  // namespace compuinverse

namespace {

bool AllOf(const std::string& text, bool (*accept)(char))
{
    // The loop alone would accept an empty text, so it is refused first; the digit and hex
    // patterns built on this rely on it.
    if (text.empty())
        return false;
    for (char c : text)
        if (!accept(c))
            return false;
    return true;
}

// Plain range tests do not depend on the locale and, unlike isdigit, are defined for the negative
// char values that bytes above 0x7F can have.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::string FormatSeventeenDigits(double value)
{
    char buffer[64];
    // Seventeen significant digits let a double be read back unchanged, so 0.1 is written as
    // 0.10000000000000001. The longest result has 24 characters, well within the buffer.
    std::snprintf(buffer, sizeof buffer, "%.*g", 17, value);
    std::string text = buffer;
    // snprintf takes the decimal separator from the process locale, and %g writes no grouping, so
    // a comma here can only be that separator.
    for (char& c : text)
        if (c == ',')
            c = '.';
    return text;
}

bool IsDigitText(const std::string& text)
{
    return AllOf(text, IsDigit);
}

bool IsSignedDigitText(const std::string& text)
{
    // Only one minus is removed: -5 holds, while a lone minus leaves the empty text and --5 leaves
    // -5, which both fail.
    return !text.empty() && IsDigitText(text[0] == '-' ? text.substr(1) : text);
}

bool IsHexDigitText(const std::string& text)
{
    return AllOf(text, IsHexDigit);
}

std::string ToUpperAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool IsDecimalText(const std::string& text)
{
    const std::string unsignedPart = !text.empty() && text[0] == '-' ? text.substr(1) : text;
    const std::size_t dot = unsignedPart.find('.');
    if (dot == std::string::npos)
        return IsDigitText(unsignedPart);
    // Both sides need digits, so .5 and 5. fail; 1.2.3 fails because its second part still holds a
    // dot.
    return IsDigitText(unsignedPart.substr(0, dot)) && IsDigitText(unsignedPart.substr(dot + 1));
}

bool CConvertCell_OBJ::ApplyCompuMethodInverse()
{
    struct Method {
        const char* category;
        bool (CConvertCell_OBJ::*invert)();
        const char* failure;
    };
    // Three scale and rational categories share InvertScaleLinear and differ only in the failure
    // text.
    static const Method kMethods[] = {
        {"IDENTICAL", &CConvertCell_OBJ::InvertIdentical, compuinverse::kIdenticalFailed},
        {"LINEAR", &CConvertCell_OBJ::InvertLinear, compuinverse::kLinearFailed},
        {"SCALE-LINEAR", &CConvertCell_OBJ::InvertScaleLinear, compuinverse::kScaleLinearFailed},
        {"TEXTTABLE", &CConvertCell_OBJ::InvertTextTable, compuinverse::kTextTableFailed},
        {"COMPUCODE", nullptr, nullptr},
        {"TAB-INTP", &CConvertCell_OBJ::InvertTabIntp, compuinverse::kTabIntpFailed},
        {"RAT-FUNC", &CConvertCell_OBJ::InvertScaleLinear, compuinverse::kRatFuncFailed},
        {"SCALE-RAT-FUNC", &CConvertCell_OBJ::InvertScaleLinear, compuinverse::kScaleRatFuncFailed},
    };
    // Set before the lookup, so the early returns leave it failed as well; success is told by the
    // return value.
    m_record.IsMatched = MatchParamInfo::kFailed;
    const std::string category = GetXmlPathText(m_element, "COMPU-METHOD|CATEGORY");
    for (const Method& method : kMethods) {
        if (category != method.category)
            continue;
        // COMPUCODE is not computed here: it fails and leaves Err as it was.
        if (!method.invert)
            return false;
        if ((this->*method.invert)())
            return true;
        m_record.Err = method.failure;
        return false;
    }
    // Any other category, or none, keeps Code as it was.
    return true;
}

// The first scale whose interval holds the value decides, and later ones are not looked at. No
// constraint, no matching interval or an exception lets the value pass; only a matching scale with
// another validity than kScaleValid refuses it.
bool CConvertCell_OBJ::CheckInternalConstraint(std::int64_t value)
{
    try {
        // The engine tells cheaply whether there is a constraint at all.
        OdxParameterElement* element = m_parameter->GetEngineElement();
        if (element && !element->GetInternalConstraint())
            return true;
        asam::IMCDConstraint* constraint = m_parameter->GetInternalConstraint();
        if (!constraint)
            return true;
        asam::IMCDScaleConstraints* scales = constraint->GetScaleConstraints();
        if (!scales)
            return true;
        const std::uint32_t count = scales->GetCount();
        // The collection counts from 1, so the last index is count itself.
        for (std::uint32_t i = 1; i <= count; ++i) {
            asam::IMCDScaleConstraint* scale = scales->GetItemByIndex(i);
            if (!scale || !IsValueInInterval(scale->GetInterval(), value))
                continue;
            if (scale->GetValidity() == coding::kScaleValid)
                return true;
            char text[1000] = {};
            scale->GetValidityText(text);
            text[sizeof text - 1] = '\0';
            m_record.Err = text;
            return false;
        }
    } catch (...) {
        return true;
    }
    return true;
}

bool CConvertCell_OBJ::FormatInternalValue(std::string& text)
{
    if (text.empty())
        return false;
    const double x = TextToDouble(text);
    const std::int32_t n = m_parameter->GetBitLength();
    if (m_codedBaseType == "A_INT32" || m_codedBaseType == "A_UINT32") {
        // NaN would fail both range comparisons below and reach the cast, so it is stopped here.
        // Sixty-four bits is the widest the casts can hold.
        if (!std::isfinite(x) || n <= 0 || n > 64)
            return false;
        // Halves away from zero; the range applies to the value that is written.
        const double r = std::round(x);
        if (m_codedBaseType == "A_INT32") {
            // For n = 8 half is 128: 127.4 becomes 127, while 127.5 rounds to 128 and is refused.
            // The bound is a power of two because a double holds 2^63 exactly but not 2^63 - 1.
            const double half = std::ldexp(1.0, n - 1);
            if (r < -half || r >= half)
                return false;
            text = std::to_string(static_cast<long long>(r));
        } else {
            // For n = 8 the bound is 256, so 255.4 gives 255 and 255.5 is refused; -0.4 rounds to
            // zero and passes. ldexp also serves n = 64, where an integer shift would be
            // undefined.
            if (r < 0 || r >= std::ldexp(1.0, n))
                return false;
            text = std::to_string(static_cast<unsigned long long>(r));
        }
        return true;
    }
    if (m_codedBaseType == "A_FLOAT32" || m_codedBaseType == "A_FLOAT64") {
        text = FormatSeventeenDigits(x);
        return true;
    }
    return false;
}
