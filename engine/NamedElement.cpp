#include "engine/NamedElement.h"

#include "engine/OdxXml.h"

namespace engine {

ElementTexts TextsOf(const TiXmlElement* element)
{
    ElementTexts texts;
    if (!element)
        return texts;
    // One pass over the children, each text from the first child of its name.
    const TiXmlElement* shortName = nullptr;
    const TiXmlElement* longName = nullptr;
    const TiXmlElement* description = nullptr;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string& name = child->ValueStr();
        if (!shortName && name == "SHORT-NAME")
            shortName = child;
        else if (!longName && name == "LONG-NAME")
            longName = child;
        else if (!description && name == "DESC")
            description = child;
    }
    texts.shortName = FlatText(shortName);
    texts.longName = FlatText(longName);
    texts.description = FlatText(description);
    return texts;
}

}  // namespace engine
