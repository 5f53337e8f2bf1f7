/*
 * Finds an element by a path of child names separated by '|' and reads its text or an attribute.
 * GetXmlPathElement walks the path, GetXmlPathText reads from the element it finds, and the
 * attribute and boolean readers build on that with an empty path. What is missing comes out as a
 * null element, an empty text or the caller's default. Returned elements still belong to the
 * caller's document.
 */
#include "system/XmlPathReader.h"

#include <cstring>

#include "system/TextHelpers.h"

namespace {

// The first child element whose name is exactly the length bytes at name.
const TiXmlElement* FirstChildElementNamed(const TiXmlElement* parent, const char* name,
                                           std::string::size_type length)
{
    for (const TiXmlElement* child = parent->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string& value = child->ValueStr();
        // The name may be followed by '|' instead of a NUL, hence the explicit length. The size
        // test keeps "AB" from matching "A".
        if (value.size() == length && value.compare(0, length, name, length) == 0)
            return child;
    }
    return nullptr;
}

const char* AttributeValue(const TiXmlElement* element, const char* name)
{
    for (const TiXmlAttribute* attribute = element->FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        if (attribute->NameTStr() == name)
            return attribute->Value();
    }
    return nullptr;
}

std::string ElementText(const TiXmlElement* element)
{
    // Only the first child node counts: an element that starts with a comment or a child element
    // gives an empty text, even if text follows.
    const TiXmlNode* first = element->FirstChild();
    const TiXmlText* text = first == nullptr ? nullptr : first->ToText();
    return text == nullptr ? std::string() : text->ValueStr();
}

}  // namespace

const TiXmlElement* GetXmlPathElement(const TiXmlElement* node, const char* path)
{
    // Names split at '|'; the empty name after a last '|' (or of an empty path) is dropped.
    const char* name = path == nullptr ? "" : path;
    while (node != nullptr && *name != '\0') {
        const char* bar = std::strchr(name, '|');
        const std::size_t length = bar == nullptr ? std::strlen(name) : static_cast<std::size_t>(bar - name);
        // The walk does not go back: for "A|B" only the first A is searched, so a B under a second
        // A is not found. An empty name, as in "A||B", is looked up too and ends the walk with
        // null.
        node = FirstChildElementNamed(node, name, length);
        if (bar == nullptr)
            break;
        name = bar + 1;
    }
    return node;
}

const TiXmlElement* GetXmlPathElement(const TiXmlElement* node, const std::string& path)
{
    return GetXmlPathElement(node, path.c_str());
}

std::string GetXmlPathText(const TiXmlElement* node, const char* path, const char* attribute, bool convert)
{
    const TiXmlElement* element = GetXmlPathElement(node, path);
    if (element == nullptr)
        return std::string();
    std::string value;
    // Without an attribute name, the element's own text is the value.
    if (attribute == nullptr || *attribute == '\0') {
        value = ElementText(element);
    } else {
        const char* found = AttributeValue(element, attribute);
        if (found != nullptr)
            value = found;
    }
    // The conversion reads up to the first NUL, while the unconverted value is returned whole.
    return convert ? Utf8ToAnsi(value.c_str()) : value;
}

std::string GetXmlPathText(const TiXmlElement* node, const std::string& path,
                           const std::string& attribute, bool convert)
{
    return GetXmlPathText(node, path.c_str(), attribute.c_str(), convert);
}

std::string GetXmlAttributeText(const TiXmlElement* node, const char* name)
{
    // The empty path yields the node itself, and a null node gives an empty text. An empty name
    // reads the element's text instead of an attribute.
    return GetXmlPathText(node, "", name, false);
}

std::string GetXmlAttributeText(const TiXmlElement* node, const std::string& name)
{
    return GetXmlAttributeText(node, name.c_str());
}

bool GetXmlBoolAttribute(const TiXmlElement* node, const char* name, bool defaultValue)
{
    // Only the exact words count: "TRUE", "1" or a missing attribute give the default.
    const std::string text = GetXmlAttributeText(node, name);
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    return defaultValue;
}

bool GetXmlBoolAttribute(const TiXmlElement* node, const std::string& name, bool defaultValue)
{
    return GetXmlBoolAttribute(node, name.c_str(), defaultValue);
}
