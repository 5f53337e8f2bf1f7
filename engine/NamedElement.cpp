#include "engine/NamedElement.h"

#include "engine/OdxXml.h"

namespace engine {

ElementTexts TextsOf(const TiXmlElement* element)
{
    ElementTexts texts;
    texts.shortName = ShortNameOf(element);
    texts.longName = ChildText(element, "LONG-NAME");
    texts.description = ChildText(element, "DESC");
    return texts;
}

}  // namespace engine
