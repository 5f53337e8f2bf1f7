#include "system/XmlPathReader.h"

#include <boost/xpressive/xpressive_static.hpp>

#include "system/TextHelpers.h"

namespace {

const TiXmlElement* FirstChildElementNamed(const TiXmlElement* parent, const std::string& name)
{
    for (const TiXmlElement* child = parent->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (child->ValueStr() == name)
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
    namespace xp = boost::xpressive;
    if (node == nullptr)
        return nullptr;
    const xp::sregex separator = xp::as_xpr('|');  // per call: threads share no regex
    const xp::sregex_token_iterator end;
    for (xp::sregex_token_iterator name(path.begin(), path.end(), separator, -1);
         name != end && node != nullptr; ++name)
        node = FirstChildElementNamed(node, name->str());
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
