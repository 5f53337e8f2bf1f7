// TEXTTABLE, physical to internal: the scale whose text equals the physical text gives its
// inverse value, or the one value its limits allow.
#include <string>

#include <tinyxml.h>

#include "coding/Codecs.h"
#include "coding/CompuInverse.h"
#include "coding/ConvertCellObj.h"
#include "system/XmlPathReader.h"

namespace {

// ODX limits are closed unless they say otherwise.
bool IsClosed(const std::string& type)
{
    return type.empty() || type == "CLOSED";
}

}  // namespace

// Sets value only when the limits leave exactly one choice; on false it is left as it was.
bool InternalValueFromLimits(const TiXmlElement* scale, std::string& value)
{
    const std::string lowerText = GetXmlPathText(scale, "LOWER-LIMIT");
    const std::string upperText = GetXmlPathText(scale, "UPPER-LIMIT");
    // Compared as text before any parsing, so equal limits need not be numbers.
    if (lowerText == upperText) {
        value = lowerText;
        return true;
    }
    if (!IsSignedDigitText(lowerText) || !IsSignedDigitText(upperText))
        return false;
    std::int64_t lower = 0, upper = 0;
    try {
        lower = TextToInt64(lowerText);
        upper = TextToInt64(upperText);
    } catch (...) {
        return false;
    }
    const std::string lowerType = GetXmlPathText(scale, "LOWER-LIMIT", "INTERVAL-TYPE", false);
    const std::string upperType = GetXmlPathText(scale, "UPPER-LIMIT", "INTERVAL-TYPE", false);
    // Neighbouring limits hold one integer when exactly one end is open: (4, 5] gives 5 and [4, 5)
    // gives 4. With both closed there are two candidates, with both open none.
    if (lower < upper && upper - lower == 1) {
        if (lowerType == "OPEN" && IsClosed(upperType)) {
            value = upperText;
            return true;
        }
        if (IsClosed(lowerType) && upperType == "OPEN") {
            value = lowerText;
            return true;
        }
        return false;
    }
    // Two open limits that are two apart enclose a single integer: (4, 6) gives 5.
    if (lower < upper && upper - lower == 2 && lowerType == "OPEN" && upperType == "OPEN") {
        value = std::to_string(lower + 1);
        return true;
    }
    return false;
}

bool CConvertCell_OBJ::InvertTextTable()
{
    try {
        if (!InternalToPhys())
            return false;
        for (const TiXmlElement* scale = GetXmlPathElement(InternalToPhys(), "COMPU-SCALES|COMPU-SCALE"); scale;
             scale = scale->NextSiblingElement()) {
            if (GetXmlPathText(scale, "COMPU-CONST|VT", "", true) != m_record.Phy)
                continue;
            // An explicit inverse value takes precedence over whatever the limits would give.
            const std::string inverse = GetXmlPathText(scale, "COMPU-INVERSE-VALUE|V");
            if (!inverse.empty()) {
                m_record.Code = inverse;
                return true;
            }
            std::string single;
            // A scale with the right text but no single value does not end the search; a later
            // scale with the same text may still supply one.
            if (InternalValueFromLimits(scale, single)) {
                m_record.Code = single;
                return true;
            }
        }
        return InvertDefaultValue();
    } catch (...) {
        return false;
    }
}
