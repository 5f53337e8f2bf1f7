#include "engine/NamedElement.h"

#include <cstddef>
#include <cstring>

#include "engine/OdxXml.h"

namespace engine {

namespace {

// Whether the element name is the literal: its length first, then its bytes.
template <std::size_t N>
bool IsNamed(std::string_view name, const char (&literal)[N])
{
    return name.size() == N - 1 && std::memcmp(name.data(), literal, N - 1) == 0;
}

}  // namespace

const std::string& NoText()
{
    static const std::string none;
    return none;
}

ElementTexts TextsOf(const XmlNode* element)
{
    ElementTexts texts;
    if (!element)
        return texts;
    // One pass over the children, each text from the first child of its name, until all three are found.
    const XmlNode* shortName = nullptr;
    const XmlNode* longName = nullptr;
    const XmlNode* description = nullptr;
    for (const XmlNode* child = element->FirstChildElement(); child && !(shortName && longName && description);
         child = child->NextSiblingElement()) {
        const std::string_view name = child->ValueStr();
        if (!shortName && IsNamed(name, "SHORT-NAME"))
            shortName = child;
        else if (!longName && IsNamed(name, "LONG-NAME"))
            longName = child;
        else if (!description && IsNamed(name, "DESC"))
            description = child;
    }
    texts.shortName = FlatText(shortName);
    texts.longName = FlatText(longName);
    texts.description = FlatText(description);
    return texts;
}

}  // namespace engine
