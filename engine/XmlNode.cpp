#include "engine/XmlNode.h"

#include <cstdint>
#include <utility>

#include <tinyxml.h>

#include "engine/XmlPreScan.h"
#include "platform/Pages.h"

namespace engine {

// Bump allocation in blocks of one size; everything goes at once with the arena.
class XmlDocument::Arena {
public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena()
    {
        for (char* block : m_blocks)
            ::operator delete(block);
    }

    // Blocks of about `bytes` from now on, from 1 KiB to 64 KiB (below the size from which
    // malloc maps and unmaps every block on its own).
    void SetBlockSize(std::size_t bytes)
    {
        constexpr std::size_t kLeast = std::size_t(1) << 10;
        m_blockSize = bytes < kLeast ? kLeast : bytes > kMostBlock ? kMostBlock : bytes;
    }

    // `alignment` is a power of two.
    void* Allocate(std::size_t size, std::size_t alignment)
    {
        const std::size_t skip = (0 - reinterpret_cast<std::uintptr_t>(m_next)) & (alignment - 1);
        if (size + skip > m_left)
            return Grow(size);
        char* at = m_next + skip;
        m_next = at + size;
        m_left -= size + skip;
        return at;
    }

    static constexpr std::size_t kMostBlock = std::size_t(64) << 10;

private:
    // A new block, aligned for anything; `size` of it is taken.
    void* Grow(std::size_t size)
    {
        const std::size_t bytes = size > m_blockSize ? size : m_blockSize;
        if (m_blocks.size() == m_blocks.capacity())
            m_blocks.reserve(2 * m_blocks.size() + 8);  // before the block, which must not leak
        char* block = static_cast<char*>(::operator new(bytes));
        m_blocks.push_back(block);
        // A tree in blocks of the largest size that needs a second one fills the blocks after
        // the first.
        if (m_blocks.size() > 1 && bytes >= kMostBlock)
            platform::MakePagesPresent(block, bytes);
        m_next = block + size;
        m_left = bytes - size;
        return block;
    }

    std::vector<char*> m_blocks;
    char* m_next = nullptr;
    std::size_t m_left = 0;
    std::size_t m_blockSize = std::size_t(1) << 10;
};

const XmlDocument* XmlNode::GetDocument() const
{
    const XmlNode* node = this;
    while (node->m_parent)
        node = node->m_parent;
    return node->m_kind == kDocument ? static_cast<const XmlDocument*>(node) : nullptr;
}

const XmlAttribute* XmlNode::FindAttribute(std::string_view name) const
{
    for (const XmlAttribute* a = FirstAttribute(); a != AttributesEnd(); ++a)
        if (SameName(a->NameStr(), name))
            return a;
    return nullptr;
}

const char* XmlNode::Attribute(const char* name) const
{
    const XmlAttribute* attribute = FindAttribute(name);
    return attribute ? attribute->Value() : nullptr;
}

XmlDocument::XmlDocument(std::string name) : m_name(std::move(name)), m_arena(std::make_unique<Arena>())
{
    m_value = m_name.c_str();
    m_length = static_cast<std::uint32_t>(m_name.size());
}

XmlDocument::~XmlDocument() = default;

void XmlDocument::SetBlockSize(std::size_t bytes) { m_arena->SetBlockSize(bytes); }

const char* XmlDocument::Keep(std::string_view text)
{
    if (text.empty())
        return "";
    char* kept = static_cast<char*>(m_arena->Allocate(text.size() + 1, 1));
    std::memcpy(kept, text.data(), text.size());
    kept[text.size()] = '\0';
    return kept;
}

namespace {

// A quick hash of a name from its length and its bytes, loaded eight at a time: the first and
// the last eight, which overlap in names under 16 bytes, and every eight between (four, or three
// single bytes, in names under 8 bytes).
std::size_t NameHash(std::string_view name)
{
    const char* p = name.data();
    const std::size_t n = name.size();
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    if (n >= 8) {
        std::memcpy(&head, p, 8);
        std::memcpy(&tail, p + n - 8, 8);
    } else if (n >= 4) {
        std::uint32_t first;
        std::uint32_t last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        head = first | std::uint64_t(last) << 32;
    } else if (n > 0) {
        head = std::uint64_t(std::uint8_t(p[0])) | std::uint64_t(std::uint8_t(p[n / 2])) << 8 |
               std::uint64_t(std::uint8_t(p[n - 1])) << 16;
    }
    constexpr std::uint64_t kMix = 0xBF58476D1CE4E5B9ULL;
    std::uint64_t h = (head ^ n) * 0x9E3779B97F4A7C15ULL;
    for (std::size_t i = 8; i + 8 < n; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = (h ^ (h >> 29) ^ word) * kMix;
    }
    h = (h ^ (h >> 29) ^ tail) * kMix;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

// Where `name` stands in an open-addressing table of names: its own slot, or the empty one it
// belongs in.
std::string_view& SlotOf(std::vector<std::string_view>& names, std::string_view name)
{
    const std::size_t mask = names.size() - 1;
    for (std::size_t i = NameHash(name);; ++i) {
        std::string_view& slot = names[i & mask];
        if (!slot.data() || SameName(slot, name))
            return slot;
    }
}

}  // namespace

const char* XmlDocument::KeepName(std::string_view name)
{
    if (2 * (m_nameCount + 1) > m_names.size()) {
        std::vector<std::string_view> names(m_names.empty() ? 64 : 2 * m_names.size());
        for (const std::string_view kept : m_names)
            if (kept.data())
                SlotOf(names, kept) = kept;
        m_names.swap(names);
    }
    std::string_view& slot = SlotOf(m_names, name);
    if (!slot.data()) {
        slot = std::string_view(Keep(name), name.size());
        ++m_nameCount;
    }
    return slot.data();
}

XmlNode* XmlDocument::Add(XmlNode& parent, XmlNode*& last, Kind kind, std::string_view value, int row, int col)
{
    // Nodes have nothing to destroy: the arena's memory goes with the document.
    XmlNode* node = kind == kElement || kind == kDeclaration
                        ? new (m_arena->Allocate(sizeof(XmlBranch), alignof(XmlBranch))) XmlBranch()
                        : new (m_arena->Allocate(sizeof(XmlNode), alignof(XmlNode))) XmlNode();
    node->m_kind = kind;
    node->m_value = kind == kElement ? KeepName(value) : Keep(value);
    node->m_length = static_cast<std::uint32_t>(value.size());
    node->m_row = row;
    node->m_col = col;
    node->m_parent = &parent;
    (last ? last->m_next : static_cast<XmlBranch&>(parent).m_first) = node;
    last = node;
    return node;
}

XmlAttribute XmlDocument::MakeAttribute(std::string_view name, std::string_view value, int row, int col)
{
    XmlAttribute attribute;
    attribute.m_name = KeepName(name);
    attribute.m_value = Keep(value);
    attribute.m_nameLength = static_cast<std::uint32_t>(name.size());
    attribute.m_valueLength = static_cast<std::uint32_t>(value.size());
    attribute.m_row = row;
    attribute.m_col = col;
    return attribute;
}

void XmlDocument::SetAttributes(XmlNode& node, const XmlAttribute* attributes, std::size_t count)
{
    static_assert(kMaxXmlAttributes <= 0xFFFF, "a node counts its attributes in 16 bits");
    if (count == 0)
        return;
    auto* kept = static_cast<XmlAttribute*>(m_arena->Allocate(count * sizeof(XmlAttribute), alignof(XmlAttribute)));
    std::memcpy(static_cast<void*>(kept), attributes, count * sizeof(XmlAttribute));
    static_cast<XmlBranch&>(node).m_attributes = kept;
    node.m_attributeCount = static_cast<std::uint16_t>(count);
}

void XmlDocument::SetDeclaration(XmlNode& node, std::string_view version, std::string_view encoding,
                                 std::string_view standalone)
{
    const int row = node.m_row;
    const int col = node.m_col;
    const XmlAttribute fields[] = {MakeAttribute("version", version, row, col),
                                   MakeAttribute("encoding", encoding, row, col),
                                   MakeAttribute("standalone", standalone, row, col)};
    SetAttributes(node, fields, 3);
}

namespace {

// TinyXML keeps the place of a node in a protected member, and gives an attribute a place only
// when its parser makes it: the copies set them through classes of their own.
template <class Node>
class PlacedNode final : public Node {
public:
    template <class... Arguments>
    PlacedNode(int row, int col, Arguments&&... arguments) : Node(std::forward<Arguments>(arguments)...)
    {
        this->location.row = row;
        this->location.col = col;
    }
};

// The element's list of attributes is reached through a member pointer named in an explicit
// instantiation, where access is not checked: TinyXML offers no way to add an attribute made
// elsewhere.
template <TiXmlAttributeSet TiXmlElement::*List>
struct AttributeListOf {
    friend TiXmlAttributeSet& AttributesOf(TiXmlElement& element) { return element.*List; }
};
template struct AttributeListOf<&TiXmlElement::attributeSet>;
TiXmlAttributeSet& AttributesOf(TiXmlElement& element);

// The TinyXML node of one of ours, without its children.
TiXmlNode* TinyXmlNode(const XmlNode& node)
{
    const int row = node.Row() - 1;
    const int col = node.Column() - 1;
    const std::string value(node.ValueStr());
    switch (node.Type()) {
    case XmlNode::kElement: {
        auto* element = new PlacedNode<TiXmlElement>(row, col, value);
        for (const XmlAttribute* a = node.FirstAttribute(); a != node.AttributesEnd(); ++a) {
            auto* attribute = new PlacedNode<TiXmlAttribute>(a->Row() - 1, a->Column() - 1);
            attribute->SetName(std::string(a->NameStr()));
            attribute->SetValue(std::string(a->ValueStr()));
            AttributesOf(*element).Add(attribute);
        }
        return element;
    }
    case XmlNode::kText: {
        auto* text = new PlacedNode<TiXmlText>(row, col, value);
        text->SetCDATA(node.CDATA());
        return text;
    }
    case XmlNode::kComment:
        return new PlacedNode<TiXmlComment>(row, col, value.c_str());
    case XmlNode::kDeclaration: {
        const char* version = node.Attribute("version");
        const char* encoding = node.Attribute("encoding");
        const char* standalone = node.Attribute("standalone");
        return new PlacedNode<TiXmlDeclaration>(row, col, version ? version : "", encoding ? encoding : "",
                                                standalone ? standalone : "");
    }
    default: {
        auto* unknown = new PlacedNode<TiXmlUnknown>(row, col);
        unknown->SetValue(value);
        return unknown;
    }
    }
}

}  // namespace

std::unique_ptr<TiXmlElement> ToTinyXml(const XmlNode& element)
{
    std::unique_ptr<TiXmlElement> copy(static_cast<TiXmlElement*>(TinyXmlNode(element)));
    // The copy of each node's parent is the innermost open one.
    std::vector<TiXmlNode*> open{copy.get()};
    WalkBelow(
        element, [&open](const XmlNode& node) { open.push_back(open.back()->LinkEndChild(TinyXmlNode(node))); },
        [&open](const XmlNode&) { open.pop_back(); });
    return copy;
}

std::unique_ptr<XmlDocument> XmlDocument::FromTinyXml(const TiXmlDocument& source)
{
    auto document = std::make_unique<XmlDocument>(source.ValueStr());
    struct Open {
        XmlNode* node;
        XmlNode* last;
    };
    std::vector<Open> open{{document.get(), nullptr}};
    std::vector<XmlAttribute> attributes;
    const auto enter = [&](const TiXmlNode& node) {
        Open& parent = open.back();
        XmlNode* made = nullptr;
        const int row = node.Row() - 1;
        const int col = node.Column() - 1;
        if (const TiXmlElement* element = node.ToElement()) {
            made = document->Add(*parent.node, parent.last, kElement, element->ValueStr(), row, col);
            attributes.clear();
            for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
                attributes.push_back(
                    document->MakeAttribute(a->NameTStr(), a->ValueStr(), a->Row() - 1, a->Column() - 1));
            document->SetAttributes(*made, attributes.data(), attributes.size());
        } else if (const TiXmlText* text = node.ToText()) {
            made = document->Add(*parent.node, parent.last, kText, text->ValueStr(), row, col);
            made->m_cdata = text->CDATA();
        } else if (node.ToComment()) {
            made = document->Add(*parent.node, parent.last, kComment, node.ValueStr(), row, col);
        } else if (const TiXmlDeclaration* declaration = node.ToDeclaration()) {
            made = document->Add(*parent.node, parent.last, kDeclaration, std::string_view(), row, col);
            document->SetDeclaration(*made, declaration->Version(), declaration->Encoding(), declaration->Standalone());
        } else {
            made = document->Add(*parent.node, parent.last, kUnknown, node.ValueStr(), row, col);
        }
        open.push_back({made, nullptr});
    };
    WalkBelow(source, enter, [&open](const TiXmlNode&) { open.pop_back(); });
    return document;
}

}  // namespace engine
