#include "runtime/RequestParameterShared.h"

#include <cstdio>

#include "engine/api/OdxElements.h"
#include "system/XmlPathReader.h"

std::string ParameterName(asam::IMCDDbParameter* parameter, std::int32_t n)
{
    std::string name = DbShortName(parameter);
    if (n != -1)
        name += "_" + std::to_string(n);
    return name;
}

bool IsSignedDecimalText(const std::string& text)
{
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
    const auto* xml = element ? static_cast<const TiXmlElement*>(element->GetXmlElement()) : nullptr;
    if (!xml || GetXmlPathText(xml, "DIAG-CODED-TYPE", "xsi:type", false) != "PARAM-LENGTH-INFO-TYPE")
        return std::string();
    char path[64];
    std::snprintf(path, sizeof path, "%s|%s", "DIAG-CODED-TYPE", "LENGTH-KEY-REF");
    return GetXmlPathText(xml, path, "ID-REF", false);
}
