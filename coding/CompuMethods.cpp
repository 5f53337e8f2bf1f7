// What the computation methods share: access to the parameter and to COMPU-INTERNAL-TO-PHYS,
// the default value and the formatting by display radix.
#include "coding/CompuMethods.h"

#include "coding/Codecs.h"
#include "system/XmlPathReader.h"
#include "interface/IMCDDbParameter.h"

const std::string& CompuText(const TiXmlElement* element)
{
    // Static, so that the reference returned for a missing text stays valid after the call.
    static const std::string none;
    const TiXmlNode* first = element ? element->FirstChild() : nullptr;
    const TiXmlText* text = first ? first->ToText() : nullptr;
    return text ? text->ValueStr() : none;
}

asam::IMCDDbParameter& CompuParameter(const CompuSubject& subject)
{
    if (!subject.parameter)
        throw CConversionError("no database parameter");
    return *subject.parameter;
}

// Covers both a subject without a parameter, where CompuParameter throws, and a database call that
// fails.
std::int32_t DecimalPlacesOrZero(const CompuSubject& subject)
{
    try {
        return CompuParameter(subject).GetDecimalPlaces();
    } catch (...) {
        return 0;
    }
}

const TiXmlElement* InternalToPhys(const CompuSubject& subject)
{
    return GetXmlPathElement(subject.dataObject, "COMPU-METHOD|COMPU-INTERNAL-TO-PHYS");
}

const TiXmlElement* FindCompuScale(const CompuSubject& subject, const TiXmlElement* internalToPhys, int mode)
{
    const TiXmlElement* scale = GetXmlPathElement(internalToPhys, "COMPU-SCALES|COMPU-SCALE");
    // When no scale matches, the loop runs off the last sibling and scale is null, which is the
    // result for "none".
    for (; scale; scale = scale->NextSiblingElement())
        if (IsValueInScaleLimits(scale, subject.codedBaseType, subject.codedText, mode))
            break;
    return scale;
}

bool ReadCompuDefault(const TiXmlElement* internalToPhys, std::string& physical, bool orVt)
{
    const TiXmlElement* fallback = GetXmlPathElement(internalToPhys, "COMPU-DEFAULT-VALUE");
    if (!fallback)
        return false;
    // With orVt the VT is used only if the V element is absent; a V that is present but empty
    // still wins.
    physical = orVt && !GetXmlPathElement(fallback, "V") ? CompuText(GetXmlPathElement(fallback, "VT")) : ReadCompuValueText(fallback, 0);
    return true;
}

std::string FormatByRadix(const CompuSubject& subject, const std::string& text, std::int32_t radix)
{
    const std::uint64_t length = subject.bitLength;
    const std::uint64_t position = subject.bitPosition;
    switch (radix) {
    case 16: {
        // Rounds up to whole hex digits, counting the bits the value is shifted within its first
        // digit. Length 8 at position 0 gives 11 / 4 = 2 digits, at position 2 it gives 13 / 4 =
        // 3.
        const std::uint64_t digits = length == 0 ? 0 : (length + position % 4 + 3) / 4;
        return DecimalToHex(text, static_cast<std::uint32_t>(digits));
    }
    case 2: {
        // Bits are shown for whole bytes, and two hex digits make a byte: length 10 at position 3
        // gives 20 / 8 = 2 bytes, hence 4 hex digits.
        const std::uint64_t bytes = length == 0 ? 0 : (length + position + 7) / 8;
        return HexToBits(DecimalToHex(text, static_cast<std::uint32_t>(2 * bytes)));
    }
    default:
        return text;
    }
}
