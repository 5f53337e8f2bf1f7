// The engine's own read-only XML tree: the nodes, values, attributes, rows and columns that
// TinyXML's parser makes of a text, in a fraction of TinyXML's memory. Every node and text of a
// tree lives in the arena of its document, which owns them all and frees them at once; nodes
// never change once built, but for their user data. The engine hands out TinyXML elements only
// as copies (ToTinyXml).
#ifndef MCD_ENGINE_XMLNODE_H
#define MCD_ENGINE_XMLNODE_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TiXmlDocument;
class TiXmlElement;

namespace engine {

class XmlDocument;

// Whether the first and the last word of the `n` bytes at `a` and at `b` (words that overlap
// when `n` is less than twice a word) are the same.
template <class Word>
bool SameEnds(const char* a, const char* b, std::size_t n)
{
    Word x[2], y[2];
    std::memcpy(&x[0], a, sizeof(Word));
    std::memcpy(&x[1], a + n - sizeof(Word), sizeof(Word));
    std::memcpy(&y[0], b, sizeof(Word));
    std::memcpy(&y[1], b + n - sizeof(Word), sizeof(Word));
    return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
}

// Whether the `n` bytes at `a` and at `b` are the same: a name's length or less, compared inline
// in at most four loads when it is sixteen bytes or shorter, as most names are.
inline bool SameBytes(const char* a, const char* b, std::size_t n)
{
    if (n > 16)
        return std::memcmp(a, b, n) == 0;
    if (n >= 8)
        return SameEnds<std::uint64_t>(a, b, n);
    if (n >= 4)
        return SameEnds<std::uint32_t>(a, b, n);
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Whether two names are the same.
inline bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && SameBytes(a.data(), b.data(), a.size());
}

// One attribute: its name, its value and where it starts.
class XmlAttribute {
public:
    const char* Name() const { return m_name; }
    std::string_view NameStr() const { return std::string_view(m_name, m_nameLength); }
    const char* Value() const { return m_value; }
    std::string_view ValueStr() const { return std::string_view(m_value, m_valueLength); }
    int Row() const { return m_row + 1; }
    int Column() const { return m_col + 1; }

private:
    friend class XmlDocument;
    const char* m_name;
    const char* m_value;
    std::uint32_t m_nameLength;
    std::uint32_t m_valueLength;
    std::int32_t m_row;
    std::int32_t m_col;
};

class XmlNode {
public:
    enum Kind : std::uint8_t { kDocument, kElement, kText, kComment, kDeclaration, kUnknown };

    Kind Type() const { return m_kind; }
    // An element's name, a text's, comment's or unknown node's content, a document's name.
    const char* Value() const { return m_value; }
    std::string_view ValueStr() const { return std::string_view(m_value, m_length); }
    // As TinyXML counts them: from 1, the place of the node's '<' or of its text.
    int Row() const { return m_row + 1; }
    int Column() const { return m_col + 1; }
    bool CDATA() const { return m_cdata; }

    const XmlNode* Parent() const { return m_parent; }
    inline const XmlNode* FirstChild() const;
    const XmlNode* NextSibling() const { return m_next; }
    const XmlNode* FirstChildElement() const { return ElementFrom(FirstChild()); }
    const XmlNode* NextSiblingElement() const { return ElementFrom(m_next); }
    // The first child or next sibling element of that name, or null.
    const XmlNode* FirstChildElement(std::string_view name) const { return ElementFrom(FirstChild(), name); }
    const XmlNode* NextSiblingElement(std::string_view name) const { return ElementFrom(m_next, name); }
    const XmlNode* ToElement() const { return m_kind == kElement ? this : nullptr; }
    const XmlNode* ToText() const { return m_kind == kText ? this : nullptr; }
    const XmlDocument* GetDocument() const;

    // The value of the attribute of that name, or null.
    const char* Attribute(const char* name) const;
    const XmlAttribute* FindAttribute(std::string_view name) const;
    // An element's attributes in document order (a declaration's are version, encoding and
    // standalone).
    inline const XmlAttribute* FirstAttribute() const;
    const XmlAttribute* AttributesEnd() const { return FirstAttribute() + m_attributeCount; }
    // The text of the element's first child when that is a text, else null.
    const char* GetText() const
    {
        const XmlNode* first = FirstChild();
        return first && first->m_kind == kText ? first->m_value : nullptr;
    }

    // A word of the user's on an element, a declaration or a document, the only thing of a
    // node that changes after the build; callers keep it consistent themselves. Other nodes
    // keep none.
    bool KeepsUserData() const { return IsBranch(); }
    inline void* GetUserData() const;
    inline void SetUserData(void* data) const;

protected:
    XmlNode() = default;
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;

private:
    friend class XmlDocument;
    friend class XmlBranch;

    bool IsBranch() const { return m_kind == kDocument || m_kind == kElement || m_kind == kDeclaration; }

    static const XmlNode* ElementFrom(const XmlNode* node)
    {
        while (node && node->m_kind != kElement)
            node = node->m_next;
        return node;
    }
    // Names hold no NUL: the lengths tell most names apart before their bytes.
    static const XmlNode* ElementFrom(const XmlNode* node, std::string_view name)
    {
        for (; node; node = node->m_next)
            if (node->m_kind == kElement && SameName(node->ValueStr(), name))
                return node;
        return nullptr;
    }

    XmlNode* m_parent = nullptr;
    XmlNode* m_next = nullptr;
    const char* m_value = "";
    std::uint32_t m_length = 0;
    std::int32_t m_row = 0;
    std::int32_t m_col = 0;
    std::uint16_t m_attributeCount = 0;
    Kind m_kind = kDocument;
    bool m_cdata = false;
};

// A node that may have children, attributes and user data: an element, a declaration or a
// document. Texts, comments and unknown nodes, a third of a tree, are plain nodes.
class XmlBranch : public XmlNode {
protected:
    XmlBranch() = default;

private:
    friend class XmlNode;
    friend class XmlDocument;

    XmlNode* m_first = nullptr;
    const XmlAttribute* m_attributes = nullptr;
    mutable void* m_userData = nullptr;
};

inline const XmlNode* XmlNode::FirstChild() const
{
    return IsBranch() ? static_cast<const XmlBranch*>(this)->m_first : nullptr;
}

inline const XmlAttribute* XmlNode::FirstAttribute() const
{
    return IsBranch() ? static_cast<const XmlBranch*>(this)->m_attributes : nullptr;
}

inline void* XmlNode::GetUserData() const
{
    return IsBranch() ? static_cast<const XmlBranch*>(this)->m_userData : nullptr;
}

inline void XmlNode::SetUserData(void* data) const
{
    if (IsBranch())
        static_cast<const XmlBranch*>(this)->m_userData = data;
}

// Visits every node below `top` in document order, without recursion: `enter(node)` before the
// node's children, `leave(node)` after them (at once for a node without children). Walks
// TinyXML's nodes too.
template <class Node, class Enter, class Leave>
void WalkBelow(const Node& top, Enter enter, Leave leave)
{
    const auto* node = top.FirstChild();
    while (node) {
        enter(*node);
        if (const auto* down = node->FirstChild()) {
            node = down;
            continue;
        }
        // Leave the node, and the nodes whose last child it is.
        for (;;) {
            leave(*node);
            if (node->NextSibling())
                break;
            node = node->Parent();
            if (node == &top)
                return;
        }
        node = node->NextSibling();
    }
}

// A tree's document node, named after its file, and the arena of every node and text below it.
class XmlDocument final : public XmlBranch {
public:
    explicit XmlDocument(std::string name);
    ~XmlDocument();

    const XmlNode* RootElement() const { return FirstChildElement(); }

    // Building. A text copied into the arena, NUL-terminated.
    const char* Keep(std::string_view text);
    // The same for a name: each name is kept once per document.
    const char* KeepName(std::string_view name);
    // A new node after `last` (or first) among the children of `parent`; `last` becomes it. An
    // element's value is its name.
    XmlNode* Add(XmlNode& parent, XmlNode*& last, Kind kind, std::string_view value, int row, int col);
    // An attribute to come, kept by the caller until SetAttributes; its texts are kept here.
    XmlAttribute MakeAttribute(std::string_view name, std::string_view value, int row, int col);
    void SetAttributes(XmlNode& node, const XmlAttribute* attributes, std::size_t count);
    void SetCData(XmlNode& node) { node.m_cdata = true; }
    // A declaration's fields, as its attributes at its own place.
    void SetDeclaration(XmlNode& node, std::string_view version, std::string_view encoding,
                        std::string_view standalone);
    // The arena takes blocks of about this size from now on (within its bounds).
    void SetBlockSize(std::size_t bytes);

    // An equal tree of TinyXML's parse of a text, with its rows and columns.
    static std::unique_ptr<XmlDocument> FromTinyXml(const TiXmlDocument& document);

private:
    class Arena;
    std::string m_name;
    std::unique_ptr<Arena> m_arena;
    std::vector<std::string_view> m_names;  // open addressing, a power of two in size, or empty
    std::size_t m_nameCount = 0;
};

// A TinyXML copy of the element and everything inside it, with the same values, attributes,
// rows and columns, standing alone (no document).
std::unique_ptr<TiXmlElement> ToTinyXml(const XmlNode& element);

}  // namespace engine

#endif
