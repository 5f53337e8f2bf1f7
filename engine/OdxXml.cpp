#include "engine/OdxXml.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/EngineText.h"

namespace engine {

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

namespace {

// Steps of a path followed without a copy on the heap for the paths the engine uses.
constexpr std::size_t kInlineSteps = 8;

// Appends the elements reached from `element` along `steps[step..count)`, depth first
// (which is document order for every step).
void CollectAt(const XmlNode* element, const char* const* steps, std::size_t step, std::size_t count,
               std::vector<const XmlNode*>& found)
{
    if (step == count) {
        found.push_back(element);
        return;
    }
    for (const XmlNode* child = element->FirstChildElement(steps[step]); child;
         child = child->NextSiblingElement(steps[step]))
        CollectAt(child, steps, step + 1, count, found);
}

}  // namespace

std::vector<const XmlNode*> ElementsAt(const XmlNode* parent, const std::string& path)
{
    std::vector<const XmlNode*> found;
    if (!parent)
        return found;
    // The steps as NUL-terminated names inside one copy of the path.
    std::string names = path;
    const std::size_t count = static_cast<std::size_t>(std::count(names.begin(), names.end(), '/')) + 1;
    const char* inlineSteps[kInlineSteps];
    std::vector<const char*> moreSteps(count > kInlineSteps ? count : 0);
    const char** steps = count > kInlineSteps ? moreSteps.data() : inlineSteps;
    std::size_t step = 0;
    std::size_t start = 0;
    for (std::size_t end = names.find('/'); end != std::string::npos; end = names.find('/', start)) {
        names[end] = '\0';
        steps[step++] = names.c_str() + start;
        start = end + 1;
    }
    steps[step] = names.c_str() + start;
    found.reserve(8);
    CollectAt(parent, steps, 0, count, found);
    return found;
}

std::string Attribute(const XmlNode* element, const char* name)
{
    if (!element)
        return std::string();
    const char* value = element->Attribute(name);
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
    if (!first->NextSibling())
        if (const XmlNode* only = first->ToText())
            return CollapseWhitespace(only->ValueStr());
    std::string text;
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
