// Small read-only helpers over the element nodes of the engine's trees as it walks ODX: children by
// name, the texts of SHORT-NAME, LONG-NAME and DESC, attributes. Nodes stay the documents'.
#ifndef MCD_ENGINE_ODXXML_H
#define MCD_ENGINE_ODXXML_H

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/XmlNode.h"

namespace engine {

// The first child element of that name, or null (also for a null parent).
const XmlNode* Child(const XmlNode* parent, const char* name);

// Calls `visit` for every element reached from `parent` (null: none) along `path` ("A/B/C", each
// step a child name), in document order; every repetition of a step is followed.
template <class Visit>
void ForEachAt(const XmlNode* parent, const char* path, Visit&& visit)
{
    if (!parent)
        return;
    const char* slash = std::strchr(path, '/');
    const std::string_view step(path, slash ? static_cast<std::size_t>(slash - path) : std::strlen(path));
    for (const XmlNode* child = parent->FirstChildElement(step); child; child = child->NextSiblingElement(step)) {
        if (slash)
            ForEachAt(child, slash + 1, visit);
        else
            visit(child);
    }
}

// The elements ForEachAt visits, as a list.
std::vector<const XmlNode*> ElementsAt(const XmlNode* parent, const char* path);
inline std::vector<const XmlNode*> ElementsAt(const XmlNode* parent, const std::string& path)
{
    return ElementsAt(parent, path.c_str());
}

// The attribute's value, or an empty text.
std::string Attribute(const XmlNode* element, const char* name);

// The element's text content with tags stripped and whitespace collapsed; block-level
// markup (p, br, li, ...) separates words.
std::string FlatText(const XmlNode* element);

// Whether an element of that name inside a text starts a block (FlatText puts a space there).
bool IsBlockMarkup(std::string_view name);

// The flattened text of the named child, or an empty text.
std::string ChildText(const XmlNode* parent, const char* name);

inline std::string ShortNameOf(const XmlNode* element) { return ChildText(element, "SHORT-NAME"); }

// The element's name, or an empty text for null.
std::string ElementName(const XmlNode* element);

}  // namespace engine

#endif
