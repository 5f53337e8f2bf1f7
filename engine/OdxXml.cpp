/*
 * Reads names, attributes and flattened texts from element nodes and returns them as plain strings
 * or node pointers. A null element gives null or an empty result, so lookups can be chained
 * without a test at each step. Returned pointers refer to nodes of the tree and are not owned by
 * the caller.
 */
#include "engine/OdxXml.h"

#include <cstring>
#include <utility>

#include "engine/EngineText.h"

namespace engine {

// The match is exact and case-sensitive: "br" is block markup, "BR" is not.
bool IsBlockMarkup(std::string_view name)
{
    static const char* const kBlocks[] = {"p", "br", "li", "ul", "ol", "div", "table", "tr", "td", "th",
                                          "h1", "h2", "h3", "h4", "h5", "h6", "pre", "dl", "dt", "dd"};
    for (const char* block : kBlocks)
        if (name == block)
            return true;
    return false;
}

const XmlNode* Child(const XmlNode* parent, const char* name)
{
    return parent ? parent->FirstChildElement(name) : nullptr;
}

std::vector<const XmlNode*> ElementsAt(const XmlNode* parent, const char* path)
{
    std::vector<const XmlNode*> found;
    ForEachAt(parent, path, [&found](const XmlNode* element) {
        // Reserving on the first hit means a path that finds nothing allocates nothing.
        if (found.empty())
            found.reserve(8);
        found.push_back(element);
    });
    return found;
}

std::string Attribute(const XmlNode* element, const char* name)
{
    if (!element)
        return std::string();
    const char* value = element->Attribute(name);
    // A missing attribute and an empty one look the same to the caller.
    return value ? std::string(value) : std::string();
}

std::string FlatText(const XmlNode* element)
{
    if (!element)
        return std::string();
    // Most elements hold one text and nothing else.
    const XmlNode* first = element->FirstChild();
    if (!first)
        return std::string();
    // A single child that is not a text, such as one <p>, falls through to the full walk.
    if (!first->NextSibling())
        if (const XmlNode* only = first->ToText())
            return CollapseWhitespace(only->ValueStr());
    std::string text;
    // Texts are joined directly and a block element adds a space where it starts: "A<br/>B"
    // becomes "A B", while "A<b>B</b>" becomes "AB".
    WalkBelow(
        *element,
        [&text](const XmlNode& node) {
            if (node.ToText())
                text += node.ValueStr();
            else if (node.ToElement() && IsBlockMarkup(node.ValueStr()))
                text += ' ';
        },
        [](const XmlNode&) {});
    return CollapseWhitespace(text);
}

std::string ChildText(const XmlNode* parent, const char* name) { return FlatText(Child(parent, name)); }

std::string ElementName(const XmlNode* element) { return element ? std::string(element->ValueStr()) : std::string(); }

}  // namespace engine
