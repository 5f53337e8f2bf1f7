/*
 * Walks tinyxml element trees along name paths and reads texts, attributes and flags. `XmlText`
 * finds its element through `XmlChild`, and the attribute and flag reads build on `XmlText` with
 * an empty path. Absent items come back as null, an empty text or the caller's default.
 */
#include "coding/ConvertXml.h"

#include <cstring>

#include "system/TextHelpers.h"

namespace {

const TiXmlElement* ChildNamed(const TiXmlElement* parent, const char* name, std::size_t length)
{
    for (const TiXmlElement* child = parent->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const std::string& value = child->ValueStr();
        // `name` points into the whole path and does not end at its own last character, so the
        // length decides first: "COMPU" does not match "COMPU-METHOD".
        if (value.size() == length && value.compare(0, length, name, length) == 0)
            return child;
    }
    return nullptr;
}

}  // namespace

const TiXmlElement* XmlChild(const TiXmlElement* node, const char* path)
{
    if (!path)
        return node;
    const char* name = path;
    // An empty path yields the node itself, and a trailing bar is ignored, because the loop ends
    // at the terminator.
    while (node && *name) {
        const char* end = std::strchr(name, '|');
        const std::size_t length = end ? static_cast<std::size_t>(end - name) : std::strlen(name);
        // An empty name matches no element.
        node = length == 0 ? nullptr : ChildNamed(node, name, length);
        if (!end)
            break;
        name = end + 1;
    }
    return node;
}

std::string XmlText(const TiXmlElement* node, const char* path, const char* attribute, bool convert)
{
    const TiXmlElement* element = XmlChild(node, path);
    if (!element)
        return std::string();
    std::string value;
    if (!attribute || !*attribute) {
        // Only the first child node counts: an element that begins with a comment or a child
        // element gives an empty text.
        const TiXmlNode* first = element->FirstChild();
        const TiXmlText* text = first ? first->ToText() : nullptr;
        if (text)
            value = text->ValueStr();
    } else {
        for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
            if (a->NameTStr() == attribute) {
                value = a->Value();
                break;
            }
        }
    }
    return convert ? Utf8ToAnsi(value.c_str()) : value;
}

std::string XmlAttribute(const TiXmlElement* node, const char* name)
{
    return XmlText(node, "", name, false);
}

bool XmlBool(const TiXmlElement* node, const char* name, bool defaultValue)
{
    // The comparison is exact, so "TRUE" or "1" gives the default, as a missing attribute does.
    const std::string text = XmlAttribute(node, name);
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    return defaultValue;
}
