/*
 * Builds the names parameters carry in their collection, tests a text for being a whole decimal
 * number, and takes the link of a length key from a parameter's XML element; the functions share
 * no state.
 */
#include "runtime/RequestParameterShared.h"

#include <cstring>

#include <tinyxml.h>

#include "engine/api/OdxElements.h"

std::string ParameterName(asam::IMCDDbParameter* parameter, std::int32_t n)
{
    std::string name = DbShortName(parameter);
    if (n != -1)
        name += "_" + std::to_string(n);
    return name;
}

bool IsSignedDecimalText(const std::string& text)
{
    // A leading minus is skipped, so "-" alone and the empty text both fail the next test: "-12"
    // passes, "-" and "+5" do not.
    std::size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

std::string LengthKeyLink(OdxParameterElement* element)
{
    // Read for every parameter of every decoding: two fixed steps, straight from the element.
    const auto* xml = element ? static_cast<const TiXmlElement*>(element->GetXmlElement()) : nullptr;
    const TiXmlElement* coded = xml ? xml->FirstChildElement("DIAG-CODED-TYPE") : nullptr;
    // TinyXML does not resolve namespaces, so the attribute is found by its name as written,
    // prefix included.
    const char* type = coded ? coded->Attribute("xsi:type") : nullptr;
    if (!type || std::strcmp(type, "PARAM-LENGTH-INFO-TYPE") != 0)
        return std::string();
    const TiXmlElement* reference = coded->FirstChildElement("LENGTH-KEY-REF");
    const char* link = reference ? reference->Attribute("ID-REF") : nullptr;
    return link ? link : std::string();
}
