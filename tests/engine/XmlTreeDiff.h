// The first difference between two trees, the engine's or TinyXML's, in everything a reader of
// the tree can see: node kinds, values, rows and columns, attributes in order, CDATA and
// declaration fields; and the
// first difference between the events of a scan and those of a replay of the built tree. Shared
// by the engine tests and the tree builder's fuzz target.
#ifndef MCD_TESTS_ENGINE_XMLTREEDIFF_H
#define MCD_TESTS_ENGINE_XMLTREEDIFF_H

#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <tinyxml.h>

#include "engine/XmlNode.h"
#include "engine/XmlTreeBuilder.h"

namespace enginetest {

namespace xmltreediff {

// What a reader sees of one node, the same for TinyXML's nodes and the engine's.
struct Seen {
    std::string kind;
    std::string value;
    int row = 0;
    int col = 0;
    struct Attribute {
        std::string name;
        std::string value;
        int row;
        int col;
    };
    std::vector<Attribute> attributes;  // a declaration's fields too
};

inline Seen SeenOf(const TiXmlNode& node)
{
    static const char* const kKinds[] = {"document", "element", "comment", "unknown", "text", "declaration"};
    Seen seen{kKinds[node.Type() < 6 ? node.Type() : 3], node.ValueStr(), node.Row(), node.Column(), {}};
    if (const TiXmlText* text = node.ToText())
        seen.kind = text->CDATA() ? "cdata" : "text";
    if (const TiXmlDeclaration* declaration = node.ToDeclaration()) {
        seen.attributes = {{"version", declaration->Version(), 0, 0},
                           {"encoding", declaration->Encoding(), 0, 0},
                           {"standalone", declaration->Standalone(), 0, 0}};
    } else if (const TiXmlElement* element = node.ToElement()) {
        for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
            seen.attributes.push_back({a->NameTStr(), a->ValueStr(), a->Row(), a->Column()});
    }
    return seen;
}

inline Seen SeenOf(const engine::XmlNode& node)
{
    static const char* const kKinds[] = {"document", "element", "text", "comment", "declaration", "unknown"};
    Seen seen{kKinds[node.Type()], std::string(node.ValueStr()), node.Row(), node.Column(), {}};
    if (node.Type() == engine::XmlNode::kText && node.CDATA())
        seen.kind = "cdata";
    for (const engine::XmlAttribute* a = node.FirstAttribute(); a != node.AttributesEnd(); ++a) {
        const bool declaration = node.Type() == engine::XmlNode::kDeclaration;
        seen.attributes.push_back({std::string(a->NameStr()), std::string(a->ValueStr()), declaration ? 0 : a->Row(),
                                   declaration ? 0 : a->Column()});
    }
    return seen;
}

inline std::string Place(int row, int col)
{
    std::ostringstream out;
    out << " (row " << row << ", column " << col << ")";
    return out.str();
}

inline std::string Compare(const Seen& a, const Seen& b)
{
    const std::string where = "node '" + a.value + "'" + Place(a.row, a.col);
    if (a.kind != b.kind)
        return where + ": kinds differ (" + a.kind + ", " + b.kind + ")";
    if (a.value != b.value)
        return where + ": value '" + b.value + "' on the other side";
    if (a.row != b.row || a.col != b.col)
        return where + ": other side at" + Place(b.row, b.col);
    if (a.attributes.size() != b.attributes.size())
        return where + ": attribute counts differ";
    for (std::size_t i = 0; i < a.attributes.size(); ++i) {
        const Seen::Attribute& x = a.attributes[i];
        const Seen::Attribute& y = b.attributes[i];
        const std::string attribute = where + ": attribute '" + x.name + "'" + Place(x.row, x.col);
        if (x.name != y.name)
            return attribute + ": other side names '" + y.name + "'";
        if (x.value != y.value)
            return attribute + ": value '" + x.value + "' against '" + y.value + "'";
        if (x.row != y.row || x.col != y.col)
            return attribute + ": other side at" + Place(y.row, y.col);
    }
    return "";
}

}  // namespace xmltreediff

// "" when the trees are equal; each side is a tree of the engine's nodes or of TinyXML's.
template <class A, class B>
std::string XmlTreeDifference(const A& a, const B& b)
{
    // Each side's nodes as their base class of all kinds.
    using NodeA = std::remove_pointer_t<decltype(a.FirstChild())>;
    using NodeB = std::remove_pointer_t<decltype(b.FirstChild())>;
    std::vector<std::pair<NodeA*, NodeB*>> pending{{&a, &b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        const xmltreediff::Seen seen = xmltreediff::SeenOf(*x);
        const std::string difference = xmltreediff::Compare(seen, xmltreediff::SeenOf(*y));
        if (!difference.empty())
            return difference;
        const auto* u = x->FirstChild();
        const auto* v = y->FirstChild();
        for (; u && v; u = u->NextSibling(), v = v->NextSibling())
            pending.emplace_back(u, v);
        if (u || v)
            return "node '" + seen.value + "'" + xmltreediff::Place(seen.row, seen.col) + ": child counts differ";
    }
    return "";
}

// The events a sink sees, one text each: "<name" and ">" for an element's start and end,
// "@name=value" for an attribute, "'value" for a text. A replay's element that does not bear
// the name reported with it adds "!element".
class RecordingSink : public engine::XmlScanSink {
public:
    void StartElement(std::string_view name, const engine::XmlNode* element) override
    {
        events.push_back("<" + std::string(name));
        if (element && element->ValueStr() != name)
            events.push_back("!element " + std::string(element->ValueStr()));
    }
    void Attribute(std::string_view name, std::string_view value) override
    {
        events.push_back("@" + std::string(name) + "=" + std::string(value));
    }
    void Text(std::string_view value) override { events.push_back("'" + std::string(value)); }
    void EndElement() override { events.push_back(">"); }

    std::vector<std::string> events;
};

// "" when a scan of the text agrees with `built`, the builder's tree of it (null when the builder
// refused it): the same verdict, and the events a replay of the tree reports.
inline std::string ScanDifference(const std::string& text, const engine::XmlDocument* built)
{
    RecordingSink scanned;
    const bool accepted = engine::XmlTreeBuilder::Scan(text, scanned);
    if (accepted != (built != nullptr))
        return accepted ? "the scan accepts a text the builder refuses" : "the scan refuses a text the builder builds";
    if (!built)
        return "";
    RecordingSink replayed;
    engine::XmlTreeBuilder::Replay(*built, replayed);
    const std::vector<std::string>& a = scanned.events;
    const std::vector<std::string>& b = replayed.events;
    for (std::size_t i = 0; i < a.size() || i < b.size(); ++i) {
        const std::string x = i < a.size() ? a[i] : "(none)";
        const std::string y = i < b.size() ? b[i] : "(none)";
        if (x != y)
            return "event " + std::to_string(i) + ": scan '" + x + "', replay '" + y + "'";
    }
    return "";
}

// A recording sink that has a scan note the content of every element at one depth (the root's
// is 0) to leave out.
class SkippingSink : public RecordingSink {
public:
    explicit SkippingSink(std::size_t depth) : m_depth(depth) {}
    void StartElement(std::string_view name, const engine::XmlNode* element) override
    {
        RecordingSink::StartElement(name, element);
        ++m_open;
    }
    void EndElement() override
    {
        RecordingSink::EndElement();
        --m_open;
    }
    bool SkipContent() override { return m_open == m_depth + 1; }

private:
    std::size_t m_depth;
    std::size_t m_open = 0;
};

// "" when building the text piece by piece gives `built`, the builder's tree of it: a build that
// leaves out the content of every element at `depth`, as a scan noted it, then each of those
// contents built into it, the last first; the events the scan reports are a replay's.
inline std::string PiecewiseDifference(const std::string& text, const engine::XmlDocument& built, std::size_t depth)
{
    const std::string at = " (pieces at depth " + std::to_string(depth) + ")";
    SkippingSink scan(depth);
    std::vector<engine::XmlPendingContent> pending;
    if (!engine::XmlTreeBuilder::Scan(text, scan, &pending))
        return "the scan that notes contents refuses the text" + at;
    RecordingSink skeleton;
    const std::unique_ptr<engine::XmlDocument> pieces =
        engine::XmlTreeBuilder::BuildSkeleton(text, std::string(built.ValueStr()), skeleton, pending);
    if (!pieces)
        return "the build that leaves contents out refuses the text" + at;
    for (const engine::XmlPendingContent& content : pending)
        if (!content.element)
            return "a content noted at " + std::to_string(content.tag) + " is not left out" + at;
    std::vector<std::string> events = skeleton.events;
    // Every other content from the part of the text cut for it, as the database builds contents
    // once most are built; the others from the whole text.
    bool cut = false;
    for (auto it = pending.rbegin(); it != pending.rend(); ++it, cut = !cut) {
        RecordingSink content;
        std::string cutPart;
        const std::string& part = cut ? (cutPart = engine::XmlTreeBuilder::CutContent(text, *it)) : text;
        if (!engine::XmlTreeBuilder::BuildContent(part, *it, content))
            return "a content left out is refused at line " + std::to_string(it->element->Row()) + at;
        if (it->element->FirstChild() && content.events.empty())
            return "a content built reports nothing" + at;
    }
    const std::string difference = XmlTreeDifference(*pieces, built);
    if (!difference.empty())
        return difference + at;
    RecordingSink replayed;
    engine::XmlTreeBuilder::Replay(built, replayed);
    if (scan.events != replayed.events)
        return "the events of the scan that notes contents differ from a replay's" + at;
    if (pending.empty() && events != replayed.events)
        return "the events of a build differ from a replay's" + at;
    return "";
}

}  // namespace enginetest

#endif
