// The limit tests shared by matching and the two directions of computation.
#include <cstring>

#include "coding/Codecs.h"
#include "coding/Compu.h"
#include "coding/CompuMethods.h"
#include "system/XmlPathReader.h"
#include "engine/api/OdxElements.h"
#include "interface/IMCDConstraint.h"

// 0 reads the V directly below the element, as ReadCompuDefault needs for the physical side; 1
// reads the inverse value, as InvertDefaultValue needs for the internal side.
std::string ReadCompuValueText(const TiXmlElement* element, int which)
{
    switch (which) {
    case 0:
        return CompuText(GetXmlPathElement(element, "V"));
    case 1:
        return CompuText(GetXmlPathElement(element, "COMPU-INVERSE-VALUE|V"));
    default:
        return std::string();
    }
}

// A limit with empty text leaves that side unbounded, and a value equal to a limit passes only if
// that limit is closed: 10 is outside [0, 10).
bool IsValueInInterval(asam::IMCDInterval* interval, std::int64_t value)
{
    if (!interval)
        return false;
    // Zeroed first, so a limit the getter does not fill in reads as empty, that is, as no limit.
    ValueText upper{}, lower{};
    interval->GetUpperLimit(&upper);
    interval->GetLowerLimit(&lower);
    const std::int32_t upperType = interval->GetUpperLimitIntervalType();
    const std::int32_t lowerType = interval->GetLowerLimitIntervalType();
    if (upper.text[0] != '\0') {
        const std::int64_t limit = ValueTextToInt64(upper);
        if (value > limit || (value == limit && upperType != kOdxLimitClosed))
            return false;
    }
    if (lower.text[0] != '\0') {
        const std::int64_t limit = ValueTextToInt64(lower);
        if (value < limit || (value == limit && lowerType != kOdxLimitClosed))
            return false;
    }
    return true;
}

namespace {

// One limit of a scale: its text and whether INTERVAL-TYPE excludes the limit value.
struct ScaleLimit {
    // Refers to the string CompuText returns, which for a limit with text belongs to the XML tree,
    // so a ScaleLimit must not outlive the document.
    const std::string& text;
    bool open;
};

ScaleLimit ReadScaleLimit(const TiXmlElement* scale, const char* name)
{
    const TiXmlElement* limit = GetXmlPathElement(scale, name);
    const char* type = limit ? limit->Attribute("INTERVAL-TYPE") : nullptr;
    // Only the exact word OPEN excludes the limit value; a missing attribute or any other word
    // counts as closed.
    return {CompuText(limit), type && std::strcmp(type, "OPEN") == 0};
}

// The test over values of one kind; tolerance widens the range in range mode only.
template <class Number, class Read>
bool InLimits(const ScaleLimit& lower, const ScaleLimit& upper, const std::string& valueText, int mode,
              Number tolerance, Read read)
{
    const Number value = read(valueText);
    // The zero for an empty limit is a mere placeholder: the tests below check the text before
    // they use the number.
    const Number upperLimit = upper.text.empty() ? Number() : read(upper.text);
    const Number lowerLimit = lower.text.empty() ? Number() : read(lower.text);
    if (mode == kScaleLimitsRange) {
        if (!upper.text.empty() && (value > upperLimit + tolerance || (upper.open && value == upperLimit)))
            return false;
        if (!lower.text.empty() && (value < lowerLimit - tolerance || (lower.open && value == lowerLimit)))
            return false;
    } else if (mode == kScaleLimitsEqual) {
        // Each limit present must equal the value, and its interval type plays no part. So 5 to 5
        // holds 5, while 5 to 6 holds nothing.
        if (!upper.text.empty() && value != upperLimit)
            return false;
        if (!lower.text.empty() && value != lowerLimit)
            return false;
    }
    return true;
}

}  // namespace

bool IsValueInScaleLimits(const TiXmlElement* scale, const std::string& baseType, const std::string& value,
                          int mode)
{
    const ScaleLimit lower = ReadScaleLimit(scale, "LOWER-LIMIT");
    const ScaleLimit upper = ReadScaleLimit(scale, "UPPER-LIMIT");
    // A scale without limits holds every value. This comes before any parsing, so even text that
    // is not a number passes.
    if (lower.text.empty() && upper.text.empty())
        return true;
    // Integers are compared as 64-bit integers, because doubles lose exactness above 2^53.
    if (baseType == "A_INT32" || baseType == "A_UINT32")
        return InLimits<std::int64_t>(lower, upper, value, mode, 0,
                                      [](const std::string& text) { return TextToInt64(text); });
    if (baseType == "A_FLOAT32" || baseType == "A_FLOAT64")
        return InLimits<double>(lower, upper, value, mode, 1e-12,
                                [](const std::string& text) { return TextToDouble(text); });
    // For other base types a scale with a limit never matches.
    return false;
}
