// The first difference between two TinyXML trees, in everything a reader of the tree can see:
// node kinds, values, rows and columns, attributes in order, CDATA and declaration fields. Shared
// by the engine tests and the tree builder's fuzz target.
#ifndef MCD_TESTS_ENGINE_XMLTREEDIFF_H
#define MCD_TESTS_ENGINE_XMLTREEDIFF_H

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <tinyxml.h>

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

}  // namespace enginetest

#endif
