#include "system/XmlPathReader.h"

#include "system/TextHelpers.h"

namespace {

// The first child element whose name is exactly the length bytes at name.
const TiXmlElement* FirstChildElementNamed(const TiXmlElement* parent, const char* name,
                                           std::string::size_type length)
{
    for (const TiXmlElement* child = parent->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        const std::string& value = child->ValueStr();
        if (value.size() == length && value.compare(0, length, name, length) == 0)
            return child;
    }
    return nullptr;
}

const char* AttributeValue(const TiXmlElement* element, const std::string& name)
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
    const TiXmlNode* first = element->FirstChild();
    const TiXmlText* text = first == nullptr ? nullptr : first->ToText();
    return text == nullptr ? std::string() : text->ValueStr();
}

}  // namespace

const TiXmlElement* GetXmlPathElement(const TiXmlElement* node, const std::string& path)
{
    // Names split at '|'; the empty name after a last '|' (or of an empty path) is dropped.
    std::string::size_type start = 0;
    while (node != nullptr && start < path.size()) {
        std::string::size_type bar = path.find('|', start);
        if (bar == std::string::npos)
            bar = path.size();
        node = FirstChildElementNamed(node, path.data() + start, bar - start);
        start = bar + 1;
    }
    return node;
}

std::string GetXmlPathText(const TiXmlElement* node, const std::string& path,
                           const std::string& attribute, bool convert)
{
    const TiXmlElement* element = GetXmlPathElement(node, path);
    if (element == nullptr)
        return std::string();
    std::string value;
    if (attribute.empty()) {
        value = ElementText(element);
    } else {
        const char* found = AttributeValue(element, attribute);
        if (found != nullptr)
            value = found;
    }
    return convert ? Utf8ToAnsi(value.c_str()) : value;
}

std::string GetXmlAttributeText(const TiXmlElement* node, const std::string& name)
{
    return GetXmlPathText(node, std::string(), name, false);
}

bool GetXmlBoolAttribute(const TiXmlElement* node, const std::string& name, bool defaultValue)
{
    const std::string text = GetXmlAttributeText(node, name);
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    return defaultValue;
}
