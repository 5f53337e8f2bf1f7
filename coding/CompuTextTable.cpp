// TEXTTABLE: the long name of the first text-table element whose interval holds the value; the
// default value (its V, else its VT) when none does.
#include <cstring>

#include "coding/Codecs.h"
#include "coding/CompuMethods.h"
#include "interface/IMCDConstraint.h"
#include "interface/IMCDDbParameter.h"

namespace {

constexpr std::size_t kLongNameBytes = 255;

// Only integer types are tested against the whole interval. Floats and all other types are
// compared with the lower limit alone, which then acts as the element's single value.
bool ElementHolds(const CompuSubject& subject, asam::IMCDInterval* interval)
{
    const std::string& type = subject.codedBaseType;
    if (type == "A_INT32" || type == "A_UINT32")
        return IsValueInInterval(interval, TextToInt64(subject.codedText));
    if (!interval)
        return false;
    ValueText lower{};
    interval->GetLowerLimit(&lower);
    // The length is bounded by the array, so text that fills it without a terminator is not read
    // past its end.
    const std::string lowerText(lower.text, strnlen(lower.text, sizeof lower.text));
    // An empty lower limit holds any float value.
    if (type == "A_FLOAT32" || type == "A_FLOAT64")
        return lowerText.empty() || TextToDouble(lowerText) == TextToDouble(subject.codedText);
    return subject.codedText == lowerText;
}

}  // namespace

bool ComputeTextTable(const CompuSubject& subject, std::string& physical)
{
    asam::IMCDTextTableElements* elements = CompuParameter(subject).GetTextTableElements();
    if (!elements)
        return false;
    const std::uint32_t count = elements->GetCount();
    // The collection counts from 1, so the last index is count itself.
    for (std::uint32_t i = 1; i <= count; ++i) {
        asam::IMCDTextTableElement* element = elements->GetItemByIndex(i);
        if (!element || !ElementHolds(subject, element->GetInterval()))
            continue;
        char longName[kLongNameBytes] = {};
        element->GetLongName(longName);
        // Ensures a terminator before the conversion to a string, which leaves at most 254
        // characters of the name.
        longName[kLongNameBytes - 1] = '\0';
        physical = longName;
        return true;
    }
    return ReadCompuDefault(InternalToPhys(subject), physical, true);
}
