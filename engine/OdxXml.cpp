#include "engine/OdxXml.h"

#include <cstring>
#include <utility>

#include "engine/EngineText.h"

namespace engine {

namespace {

bool IsBlockMarkup(const std::string& name)
{
    static const char* const kBlocks[] = {"p", "br", "li", "ul", "ol", "div", "table", "tr", "td", "th",
                                          "h1", "h2", "h3", "h4", "h5", "h6", "pre", "dl", "dt", "dd"};
    for (const char* block : kBlocks)
        if (name == block)
            return true;
    return false;
}

}  // namespace

const TiXmlElement* Child(const TiXmlElement* parent, const char* name)
{
    return parent ? parent->FirstChildElement(name) : nullptr;
}

std::vector<const TiXmlElement*> ElementsAt(const TiXmlElement* parent, const std::string& path)
{
    std::vector<const TiXmlElement*> current;
    if (parent)
        current.push_back(parent);
    std::size_t start = 0;
    while (start <= path.size() && !current.empty()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string step = path.substr(start, end - start);
        std::vector<const TiXmlElement*> next;
        for (const TiXmlElement* element : current)
            for (const TiXmlElement* child = element->FirstChildElement(step); child;
                 child = child->NextSiblingElement(step))
                next.push_back(child);
        current = std::move(next);
        start = end + 1;
    }
    return current;
}

std::string Attribute(const TiXmlElement* element, const char* name)
{
    if (!element)
        return std::string();
    const char* value = element->Attribute(name);
    return value ? std::string(value) : std::string();
}

std::string FlatText(const TiXmlElement* element)
{
    if (!element)
        return std::string();
    // Most elements hold one text and nothing else.
    const TiXmlNode* first = element->FirstChild();
    if (!first)
        return std::string();
    if (first == element->LastChild())
        if (const TiXmlText* only = first->ToText())
            return CollapseWhitespace(only->ValueStr());
    std::string text;
    // Depth-first without recursion: each entry is a node still to visit.
    std::vector<const TiXmlNode*> pending;
    for (const TiXmlNode* child = element->LastChild(); child; child = child->PreviousSibling())
        pending.push_back(child);
    while (!pending.empty()) {
        const TiXmlNode* node = pending.back();
        pending.pop_back();
        if (const TiXmlText* textNode = node->ToText()) {
            text += textNode->ValueStr();
        } else if (const TiXmlElement* markup = node->ToElement()) {
            if (IsBlockMarkup(markup->ValueStr()))
                text += ' ';
            for (const TiXmlNode* child = markup->LastChild(); child; child = child->PreviousSibling())
                pending.push_back(child);
        }
    }
    return CollapseWhitespace(text);
}

std::string ChildText(const TiXmlElement* parent, const char* name) { return FlatText(Child(parent, name)); }

std::string ElementName(const TiXmlElement* element) { return element ? element->ValueStr() : std::string(); }

}  // namespace engine
