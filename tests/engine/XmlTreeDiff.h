// The first difference between two TinyXML trees, in everything a reader of the tree can see:
// node kinds, values, rows and columns, attributes in order, CDATA and declaration fields; and the
// first difference between the events of a scan and those of a replay of the built tree. Shared
// by the engine tests and the tree builder's fuzz target.
#ifndef MCD_TESTS_ENGINE_XMLTREEDIFF_H
#define MCD_TESTS_ENGINE_XMLTREEDIFF_H

#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <tinyxml.h>

#include "engine/XmlTreeBuilder.h"

namespace enginetest {

namespace xmltreediff {

template <class Item>
std::string Place(const Item& item)
{
    std::ostringstream out;
    out << " (row " << item.Row() << ", column " << item.Column() << ")";
    return out.str();
}

inline std::string Compare(const TiXmlNode& a, const TiXmlNode& b)
{
    const std::string where = "node '" + a.ValueStr() + "'" + Place(a);
    if (a.Type() != b.Type())
        return where + ": kinds differ";
    if (a.ValueStr() != b.ValueStr())
        return where + ": value '" + b.ValueStr() + "' on the other side";
    if (a.Row() != b.Row() || a.Column() != b.Column())
        return where + ": other side at" + Place(b);
    if (const TiXmlText* text = a.ToText()) {
        if (text->CDATA() != b.ToText()->CDATA())
            return where + ": CDATA differs";
    }
    if (const TiXmlDeclaration* declaration = a.ToDeclaration()) {
        const TiXmlDeclaration* other = b.ToDeclaration();
        if (std::string(declaration->Version()) != other->Version() ||
            std::string(declaration->Encoding()) != other->Encoding() ||
            std::string(declaration->Standalone()) != other->Standalone())
            return where + ": declaration differs";
    }
    if (const TiXmlElement* element = a.ToElement()) {
        const TiXmlAttribute* x = element->FirstAttribute();
        const TiXmlAttribute* y = b.ToElement()->FirstAttribute();
        for (; x && y; x = x->Next(), y = y->Next()) {
            const std::string attribute = where + ": attribute '" + x->NameTStr() + "'" + Place(*x);
            if (x->NameTStr() != y->NameTStr())
                return attribute + ": other side names '" + y->NameTStr() + "'";
            if (x->ValueStr() != y->ValueStr())
                return attribute + ": value '" + x->ValueStr() + "' against '" + y->ValueStr() + "'";
            if (x->Row() != y->Row() || x->Column() != y->Column())
                return attribute + ": other side at" + Place(*y);
        }
        if (x || y)
            return where + ": attribute counts differ";
    }
    return "";
}

}  // namespace xmltreediff

// "" when the trees are equal.
inline std::string XmlTreeDifference(const TiXmlNode& a, const TiXmlNode& b)
{
    std::vector<std::pair<const TiXmlNode*, const TiXmlNode*>> pending{{&a, &b}};
    while (!pending.empty()) {
        const auto [x, y] = pending.back();
        pending.pop_back();
        const std::string difference = xmltreediff::Compare(*x, *y);
        if (!difference.empty())
            return difference;
        const TiXmlNode* u = x->FirstChild();
        const TiXmlNode* v = y->FirstChild();
        for (; u && v; u = u->NextSibling(), v = v->NextSibling())
            pending.emplace_back(u, v);
        if (u || v)
            return "node '" + x->ValueStr() + "'" + xmltreediff::Place(*x) + ": child counts differ";
    }
    return "";
}

// The events a sink sees, one text each: "<name" and ">" for an element's start and end,
// "@name=value" for an attribute, "'value" for a text. A replay's element that does not bear
// the name reported with it adds "!element".
class RecordingSink : public engine::XmlScanSink {
public:
    void StartElement(std::string_view name, const TiXmlElement* element) override
    {
        events.push_back("<" + std::string(name));
        if (element && element->ValueStr() != name)
            events.push_back("!element " + element->ValueStr());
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
inline std::string ScanDifference(const std::string& text, const TiXmlDocument* built)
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
    void StartElement(std::string_view name, const TiXmlElement* element) override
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
inline std::string PiecewiseDifference(const std::string& text, const TiXmlDocument& built, std::size_t depth)
{
    const std::string at = " (pieces at depth " + std::to_string(depth) + ")";
    SkippingSink scan(depth);
    std::vector<engine::XmlPendingContent> pending;
    if (!engine::XmlTreeBuilder::Scan(text, scan, &pending))
        return "the scan that notes contents refuses the text" + at;
    RecordingSink skeleton;
    const std::unique_ptr<TiXmlDocument> pieces = engine::XmlTreeBuilder::BuildSkeleton(text, built.ValueStr(), skeleton, pending);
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
