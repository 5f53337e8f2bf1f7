/*
 * Composes a short "label:value;" text from the XML element of a data object, with the data type
 * number choosing which fields appear. The labels of the chosen layout are written whatever the
 * lookups return, so the fields keep their order and position. Only the linear part is optional
 * and is left out as a whole. Writing into a caller's buffer builds the complete text first and
 * then cuts it to the capacity.
 */
#include "database/CodingDescription.h"

#include "system/TextHelpers.h"
#include "system/XmlPathReader.h"

namespace {

std::string Text(const TiXmlElement* node, const std::string& path)
{
    return GetXmlPathText(node, path, std::string(), false);
}

std::string Attribute(const TiXmlElement* node, const std::string& path, const std::string& attribute)
{
    return GetXmlPathText(node, path, attribute, false);
}

// "<label>:" and the texts of the coefficient's values joined by "_", then ";": its first child
// element "V" and every later sibling element. Nothing at all when it has no values.
std::string CoefficientGroup(const char* label, const TiXmlElement* coefficient)
{
    const TiXmlElement* value = GetXmlPathElement(coefficient, "V");
    if (!value)
        return std::string();
    std::string group = std::string(label) + ":";
    // The separator precedes every value but the first: values 0 and 2 under "Numerator" give
    // "Numerator:0_2;".
    for (bool first = true; value; value = value->NextSiblingElement(), first = false) {
        if (!first)
            group += "_";
        group += Text(value, std::string());
    }
    return group + ";";
}

std::string LinearPart(const TiXmlElement* dataObject)
{
    // Each lookup result is passed on unchecked, here and below, so the path helpers have to
    // accept a null node.
    const TiXmlElement* method = GetXmlPathElement(dataObject, "COMPU-METHOD");
    if (Text(method, "CATEGORY") != "LINEAR")
        return std::string();
    const TiXmlElement* scale =
        GetXmlPathElement(GetXmlPathElement(method, "COMPU-INTERNAL-TO-PHYS"), "COMPU-SCALES|COMPU-SCALE");
    const TiXmlElement* coefficients = GetXmlPathElement(scale, "COMPU-RATIONAL-COEFFS");
    // With numerator values 0 and 1 and denominator 2 this yields
    // "CateGory:LINEAR;Numerator:0_1;Denominator:2;". A coefficient without values drops its label
    // too.
    return "CateGory:LINEAR;" + CoefficientGroup("Numerator", GetXmlPathElement(coefficients, "COMPU-NUMERATOR")) +
           CoefficientGroup("Denominator", GetXmlPathElement(coefficients, "COMPU-DENOMINATOR"));
}

}  // namespace

std::string MakeCodingDescription(std::uint32_t dataType, const TiXmlElement* node)
{
    switch (dataType) {
    case 29:
        return "Offset:" + Text(node, "OFFSET") + ";BytePos:" + Text(node, "DETERMINE-NUMBER-OF-ITEMS|BYTE-POSITION") +
               ";BitPos:" + Text(node, "DETERMINE-NUMBER-OF-ITEMS|BIT-POSITION") + ";";
    case 30:
        return "Termination:" + Text(node, "DATA-OBJECT-PROP-REF|TERMINATION-VALUE") + ";";
    case 16:
        return "BytePos:" + Text(node, "BYTE-POSITION") + ";KeyBytePos:" + Text(node, "SWITCH-KEY|BYTE-POSITION") +
               ";KeyBitPos:" + Text(node, "SWITCH-KEY|BIT-POSITION") + ";";
    default:
        break;
    }
    // Types 16, 29 and 30 have already returned, so 3 and 14 are the inclusive ends of what
    // remains; 2 and 15 give the empty text.
    if (dataType < 3 || dataType > 14)
        return std::string();
    // The linear part needs no separator of its own: it is either empty or starts after the ";" of
    // the physical type.
    return "BaseType:" + Attribute(node, "DIAG-CODED-TYPE", "BASE-DATA-TYPE") + ";" +
           "BaseEncodeType:" + Attribute(node, "DIAG-CODED-TYPE", "BASE-TYPE-ENCODING") + ";" +
           "PhyBaseType:" + Attribute(node, "PHYSICAL-TYPE", "BASE-DATA-TYPE") + ";" + LinearPart(node);
}

void WriteCodingDescription(char* target, std::uint32_t dataType, const TiXmlElement* dataObject)
{
    // A null target is ignored before any XML is read; any other target must have room for the
    // full capacity, since no size is passed in.
    if (!target)
        return;
    CopyText(target, kCodingDescriptionCapacity, MakeCodingDescription(dataType, dataObject));
}
