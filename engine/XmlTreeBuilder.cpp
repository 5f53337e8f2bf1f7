#include "engine/XmlTreeBuilder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/XmlPreScan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// A place in the text as TinyXML counts it, from 0.
struct Cursor {
    int row = 0;
    int col = 0;
};

// Byte classes, as TinyXML tells them apart with UTF-8 text in the C locale.
enum : unsigned char { kPlain = 0, kSpace = 1, kSpecial = 2, kLead = 3 };

template <class Classify>
constexpr std::array<unsigned char, 256> Table(Classify classify)
{
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = classify(c);
    return table;
}

constexpr bool IsSpaceByte(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool IsLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool IsDigit(int c) { return c >= '0' && c <= '9'; }
constexpr int Utf8Length(int c) { return c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 1; }

constexpr auto kSpaceTable = Table([](int c) -> unsigned char { return IsSpaceByte(c); });
// Bytes above 126 count as letters.
constexpr auto kNameStart = Table([](int c) -> unsigned char { return IsLetter(c) || c == '_' || c >= 127; });
constexpr auto kNameChar = Table([](int c) -> unsigned char {
    return IsLetter(c) || IsDigit(c) || c == '_' || c == '-' || c == '.' || c == ':' || c >= 127;
});
// Element content: runs of plain bytes are copied at once.
constexpr auto kTextTable = Table([](int c) -> unsigned char {
    if (IsSpaceByte(c))
        return kSpace;
    if (c == 0 || c == '<' || c == '&')
        return kSpecial;
    return Utf8Length(c) > 1 ? kLead : kPlain;
});
// Attribute values (the quote is checked apart).
constexpr auto kValueTable = Table([](int c) -> unsigned char {
    if (c == 0 || c == '&')
        return kSpecial;
    return Utf8Length(c) > 1 ? kLead : kPlain;
});
constexpr auto kUtf8Length = Table([](int c) -> unsigned char { return static_cast<unsigned char>(Utf8Length(c)); });

// What the builder leaves to TinyXML.
struct Refused {};

[[noreturn]] void Refuse() { throw Refused(); }

unsigned char Byte(const char* p) { return static_cast<unsigned char>(*p); }

bool StartsWith(const char* p, const char* tag) { return std::strncmp(p, tag, std::strlen(tag)) == 0; }

// ASCII letters of `tag` (lower case) in any case.
bool StartsWithNoCase(const char* p, const char* tag)
{
    for (; *tag; ++p, ++tag) {
        char c = *p;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != *tag)
            return false;
    }
    return true;
}

bool Blank(const std::string& text)
{
    for (const char c : text)
        if (!kSpaceTable[static_cast<unsigned char>(c)])
            return false;
    return true;
}

// The UTF-8 form TinyXML gives a character reference (nothing from 0x200000 on).
void AppendCodePoint(unsigned long code, std::string& out)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x200000) {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The one parser of both passes: with kScan false it builds the tree into a document, with
// kScan true it builds nothing and reports to a sink what a replay of that tree would report.
// Both passes take the same steps and refuse the same texts; only the scan counts no rows and
// columns. A scan may note the elements whose content its sink wants left out, with where their
// content ends; a build that reports to a sink leaves those contents out without reading them
// (but for its count of rows and columns), and a content is built later from where it starts.
template <bool kScan>
class Builder {
public:
    // A pass over the whole text: a build into `document` (null on a scan), reporting to `sink`
    // when there is one (always on a scan); with `pending`, a scan notes the contents its sink
    // wants left out there, and a build leaves out the contents noted there.
    Builder(const std::string& text, XmlDocument* document, XmlScanSink* sink, std::vector<XmlPendingContent>* pending)
        : m_document(document), m_sink(sink), m_pending(pending), m_stamp(text.c_str()), m_text(text.c_str()),
          m_size(text.size())
    {
        m_cursor.row = 0;
        m_cursor.col = 0;
        // The nodes and their texts take about two bytes per byte of text: blocks of a quarter
        // of the text leave little unused in the last one.
        if (document)
            document->SetBlockSize(text.size() / 4);
    }

    // The build of a pending element's content, which starts where the element's start tag ends
    // and counts rows and columns on from where the build that left it out counted them.
    Builder(const std::string& text, XmlDocument& document, XmlScanSink& sink, const XmlPendingContent& pending)
        : m_document(&document), m_sink(&sink), m_stamp(text.c_str() + pending.stamp), m_text(text.c_str()),
          m_size(text.size())
    {
        m_cursor.row = pending.row;
        m_cursor.col = pending.col;
        // The content goes into the pending element alone, which has no children yet; the
        // elements around it count in the depth. Room for the usual depth and attributes from
        // the start: a layer's tree is built in many such pieces.
        constexpr std::size_t kUsualDepth = 16;
        constexpr std::size_t kUsualAttributes = 8;
        const auto parentOf = [](XmlNode* node) { return const_cast<XmlNode*>(node->Parent()); };
        std::size_t depth = 0;
        for (XmlNode* node = pending.element; node && node->ToElement(); node = parentOf(node))
            ++depth;
        m_open.reserve(depth + kUsualDepth);
        m_open.resize(depth, OpenElement{nullptr, nullptr, nullptr, 0});
        std::size_t at = depth;
        for (XmlNode* node = pending.element; at > 0; node = parentOf(node))
            m_open[--at] = {node, nullptr, node->Value(), node->ValueStr().size()};
        m_attributeNames.reserve(kUsualAttributes);
        m_attributes.reserve(kUsualAttributes);
    }

    // Reads the content of the innermost open element, up to and with its end tag.
    const char* Content(const char* p)
    {
        const std::size_t depth = m_open.size() - 1;
        p = SkipSpace(p);
        for (;;) {
            p = Inside(p);
            if (m_open.size() == depth)
                return p;
            p = SkipSpace(p);
        }
    }

    // Reads the whole text; false when it holds no root element.
    bool Run()
    {
        const char* p = SkipSpace(m_text);
        if (*p == '\0')
            return false;
        for (;;) {
            if (m_open.empty()) {
                // At document level TinyXML stops, without complaint, at anything but a node.
                if (*p != '<')
                    break;
                p = Node(p);
            } else {
                p = Inside(p);
            }
            p = SkipSpace(p);
        }
        return m_rooted;
    }

private:
    // The text, end tag or node at `p` inside the innermost open element.
    const char* Inside(const char* p)
    {
        if (*p == '\0')
            Refuse();
        if (*p != '<')
            return Text(p);
        if (p[1] == '/')
            return EndTag(p);
        return Node(p);
    }

    static constexpr std::size_t kNotNoted = ~std::size_t(0);

    struct OpenElement {
        XmlNode* element;  // null on a scan
        XmlNode* last;     // its last child so far
        const char* name;
        std::size_t length;
        std::size_t noted = kNotNoted;  // on a scan, its entry in `m_pending`
    };

    // The row and column TinyXML gives what starts at `now`: it counts from where it counted
    // last, a tab to the next multiple of 4, "\r\n" and "\n\r" as one line end, a UTF-8
    // sequence (as its lead byte announces it) as one column, byte-order marks as none.
    //
    // A scan needs no places, and the count's refusals never decide one: the reading has looked
    // at every byte before `now` and at `now` itself, and stops or refuses at a NUL, so the count
    // can only refuse at an 0xEF just before `now` with a NUL just after it. Every caller refuses
    // then too, before it reports anything: an attribute name, a text or an unknown node at
    // `now` cut by that NUL (an element, comment, CDATA or declaration has no NUL after its '<').
    Cursor Stamp(const char* now)
    {
        if constexpr (kScan)
            return m_cursor;
        const char* p = m_stamp;
        int row = m_cursor.row;
        int col = m_cursor.col;
        while (p < now) {
#if defined(__SSE2__)
            // Bytes from 0x0E to 0x7F count one column each: up to the next other byte, or
            // `now`, sixteen at a time (reading no further than the text's closing NUL).
            if (m_text + m_size + 1 - p >= 16) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x0E))));
                if (now - p < 16)
                    stops |= 1u << (now - p);
                if (stops == 0) {
                    p += 16;
                    col += 16;
                    continue;
                }
                const int plain = __builtin_ctz(stops);
                p += plain;
                col += plain;
                if (p == now)
                    break;
            }
#else
            if (now - p >= 8) {
                // Eight bytes from 0x0E to 0x7F at once.
                std::uint64_t word;
                std::memcpy(&word, p, sizeof word);
                if ((((word - 0x0E0E0E0E0E0E0E0EULL) | word) & 0x8080808080808080ULL) == 0) {
                    p += 8;
                    col += 8;
                    continue;
                }
            }
#endif
            const unsigned char c = Byte(p);
            if (c == '\r' || c == '\n') {
                ++row;
                col = 0;
                ++p;
                if (*p == (c == '\r' ? '\n' : '\r'))
                    ++p;
            } else if (c == '\t') {
                ++p;
                col = (col / 4 + 1) * 4;
            } else if (c == 0xEF) {
                if (p[1] == '\0' || p[2] == '\0')
                    Refuse();
                const unsigned char b = Byte(p + 1);
                const unsigned char d = Byte(p + 2);
                if (!((b == 0xBB && d == 0xBF) || (b == 0xBF && (d == 0xBE || d == 0xBF))))
                    ++col;
                p += 3;
            } else if (c == 0) {
                Refuse();
            } else {
                p += kUtf8Length[c];
                ++col;
            }
        }
        // Returned as held, not read back from the two fields just stored.
        m_stamp = p;
        const Cursor at{row, col};
        m_cursor = at;
        return at;
    }

    // Past white space and the byte-order marks TinyXML steps over with it.
    static const char* SkipSpace(const char* p)
    {
        for (;;) {
            if (kSpaceTable[Byte(p)]) {
                ++p;
            } else if (Byte(p) == 0xEF && ((Byte(p + 1) == 0xBB && Byte(p + 2) == 0xBF) ||
                                           (Byte(p + 1) == 0xBF && (Byte(p + 2) == 0xBE || Byte(p + 2) == 0xBF)))) {
                p += 3;
            } else {
                return p;
            }
        }
    }

    static const char* NameEnd(const char* p)
    {
        while (kNameChar[Byte(p)])
            ++p;
        return p;
    }

    // A UTF-8 sequence, whole; anything cut or broken is left to TinyXML.
    static const char* Utf8(const char* p, std::string& out)
    {
        const int length = kUtf8Length[Byte(p)];
        for (int i = 1; i < length; ++i)
            if ((Byte(p + i) & 0xC0) != 0x80)
                Refuse();
        out.append(p, static_cast<std::size_t>(length));
        return p + length;
    }

    // An entity or a character reference at the '&'. An unknown entity loses its '&', as in
    // TinyXML; a character reference must be 1 to 6 digits and the ';'.
    static const char* Entity(const char* p, std::string& out)
    {
        if (p[1] == '#' && p[2] != '\0') {
            const bool hex = p[2] == 'x';
            const char* q = p + (hex ? 3 : 2);
            unsigned long code = 0;
            int digits = 0;
            for (; digits <= 6; ++q, ++digits) {
                const unsigned char c = Byte(q);
                int digit;
                if (IsDigit(c))
                    digit = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                else
                    break;
                code = code * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
            }
            if (digits == 0 || digits > 6 || *q != ';')
                Refuse();
            AppendCodePoint(code, out);
            return q + 1;
        }
        static const std::pair<const char*, char> kNamed[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (const auto& named : kNamed) {
            if (StartsWith(p, named.first)) {
                out += named.second;
                return p + std::strlen(named.first);
            }
        }
        return p + 1;
    }

    // A quoted attribute value at its quote; past the closing quote.
    static const char* QuotedValue(const char* p, std::string& out)
    {
        const char quote = *p++;
        for (;;) {
            const char* run = p;
            while (*p != quote && kValueTable[Byte(p)] == kPlain)
                ++p;
            out.append(run, static_cast<std::size_t>(p - run));
            if (*p == quote)
                break;
            if (*p == '\0')
                Refuse();
            p = *p == '&' ? Entity(p, out) : Utf8(p, out);
        }
        ++p;
        if (*p == '\0')
            Refuse();
        return p;
    }

    // "name", white space, '=', white space and a quoted value, at the name; the name is a part
    // of the text.
    static const char* NameAndValue(const char* p, std::string_view& name, std::string& value)
    {
        if (!kNameStart[Byte(p)])
            Refuse();
        const char* end = NameEnd(p);
        if (*end == '\0')
            Refuse();
        name = std::string_view(p, static_cast<std::size_t>(end - p));
        p = SkipSpace(end);
        if (*p != '=')
            Refuse();
        p = SkipSpace(p + 1);
        if (*p != '"' && *p != '\'')
            Refuse();
        return QuotedValue(p, value);
    }

    // A new node at the end of the children of the innermost open element (or of the document).
    XmlNode* Link(XmlNode::Kind kind, std::string_view value, const Cursor& at)
    {
        if (m_open.empty())
            return m_document->Add(*m_document, m_documentLast, kind, value, at.row, at.col);
        OpenElement& parent = m_open.back();
        return m_document->Add(*parent.element, parent.last, kind, value, at.row, at.col);
    }

    // The node at a '<', of the kind TinyXML makes of it; `parent` is null on a scan.
    const char* Node(const char* p)
    {
        if (kNameStart[Byte(p + 1)])
            return Element(p);
        if (StartsWithNoCase(p, "<?xml"))
            return Declaration(p);
        if (StartsWith(p, "<!--"))
            return Delimited(p, XmlNode::kComment, 4, "-->");
        if (StartsWith(p, "<![CDATA[")) {
            p = Delimited(p, XmlNode::kText, 9, "]]>");
            if (*p == '\0')
                Refuse();
            return p;
        }
        // Anything else TinyXML keeps unread up to the first '>'.
        return Delimited(p, XmlNode::kUnknown, 1, ">");
    }

    const char* Element(const char* p)
    {
        const char* const tag = p;
        [[maybe_unused]] const Cursor at = Stamp(p);
        const char* name = p + 1;
        if (SkipSpace(name) != name)
            Refuse();
        const char* end = NameEnd(name);
        if (*end == '\0')
            Refuse();
        const std::size_t length = static_cast<std::size_t>(end - name);
        if (m_open.empty())
            m_rooted = true;
        XmlNode* element = nullptr;
        m_attributeNames.clear();
        m_attributes.clear();
        if constexpr (!kScan)
            element = Link(XmlNode::kElement, std::string_view(name, length), at);
        if (m_sink)
            m_sink->StartElement(std::string_view(name, length), element);
        int attributes = 0;
        for (;;) {
            p = SkipSpace(end);
            if (*p == '/') {
                if (p[1] != '>')
                    Refuse();
                if constexpr (!kScan)
                    m_document->SetAttributes(*element, m_attributes.data(), m_attributes.size());
                if (m_sink)
                    m_sink->EndElement();
                return p + 2;
            }
            if (*p == '>') {
                if (m_open.size() >= static_cast<std::size_t>(kMaxXmlDepth))
                    Refuse();
                if constexpr (!kScan)
                    m_document->SetAttributes(*element, m_attributes.data(), m_attributes.size());
                m_open.push_back({element, nullptr, name, length});
                if (m_pending) {
                    if constexpr (kScan) {
                        if (m_sink->SkipContent()) {
                            m_open.back().noted = m_pending->size();
                            m_pending->push_back(XmlPendingContent{nullptr, Offset(tag), Offset(p + 1)});
                        }
                    } else if (m_skipped < m_pending->size() && (*m_pending)[m_skipped].tag == Offset(tag)) {
                        return Skip();
                    }
                }
                return p + 1;
            }
            if (*p == '\0' || ++attributes > kMaxXmlAttributes)
                Refuse();
            end = Attribute(p);
        }
    }

    const char* Attribute(const char* p)
    {
        [[maybe_unused]] const Cursor at = Stamp(p);
        // Reused for every attribute: temporary strings freed on the way would make malloc
        // consolidate its free chunks at each block the arena takes.
        m_value.clear();
        std::string_view name;
        p = NameAndValue(p, name, m_value);
        // TinyXML refuses a repeated attribute.
        for (const std::string_view seen : m_attributeNames)
            if (seen == name)
                Refuse();
        m_attributeNames.push_back(name);
        if constexpr (!kScan)
            m_attributes.push_back(m_document->MakeAttribute(name, m_value, at.row, at.col));
        if (m_sink)
            m_sink->Attribute(name, m_value);
        return p;
    }

    std::size_t Offset(const char* p) const { return static_cast<std::size_t>(p - m_text); }

    // Leaves out the content of the element just opened, as the scan noted it: past its end
    // tag. The next count of rows and columns counts over the content, as it would have over
    // its nodes; the content's own build starts from this count (which may stand past the start
    // tag's '<' when a sequence before it reaches over it).
    const char* Skip()
    {
        XmlPendingContent& content = (*m_pending)[m_skipped++];
        if (content.end <= content.content || content.end > m_size)
            Refuse();
        content.element = m_open.back().element;
        content.stamp = Offset(m_stamp);
        content.row = m_cursor.row;
        content.col = m_cursor.col;
        m_open.pop_back();
        if (m_sink)
            m_sink->EndElement();
        return m_text + content.end;
    }

    const char* EndTag(const char* p)
    {
        const OpenElement& open = m_open.back();
        if (static_cast<std::size_t>(m_text + m_size - (p + 2)) < open.length ||
            !SameBytes(p + 2, open.name, open.length))
            Refuse();
        p = SkipSpace(p + 2 + open.length);
        if (*p != '>')
            Refuse();
        if (open.noted != kNotNoted)
            (*m_pending)[open.noted].end = Offset(p + 1);
        m_open.pop_back();
        if (m_sink)
            m_sink->EndElement();
        return p + 1;
    }

    // Text up to the next '<', white space condensed to one space and dropped at the ends;
    // TinyXML keeps no text that is blank.
    const char* Text(const char* p)
    {
        [[maybe_unused]] const Cursor at = Stamp(p);
        m_scratch.clear();
        bool space = false;
        for (;;) {
            const char* run = p;
            while (kTextTable[Byte(p)] == kPlain)
                ++p;
            if (p != run) {
                if (space)
                    m_scratch += ' ';
                space = false;
                m_scratch.append(run, static_cast<std::size_t>(p - run));
            }
            if (kTextTable[Byte(p)] == kSpace) {
                space = true;
                ++p;
                continue;
            }
            if (*p == '<')
                break;
            if (*p == '\0')
                Refuse();
            if (space)
                m_scratch += ' ';
            space = false;
            p = *p == '&' ? Entity(p, m_scratch) : Utf8(p, m_scratch);
        }
        if (p[1] == '\0')
            Refuse();
        if (!Blank(m_scratch)) {
            if constexpr (!kScan)
                Link(XmlNode::kText, m_scratch, at);
            if (m_sink)
                m_sink->Text(m_scratch);
        }
        return p;
    }

    // A comment, CDATA (a text) or unknown node, whose value runs from `skip` bytes past its '<'
    // up to `end`; past the `end`.
    const char* Delimited(const char* p, XmlNode::Kind kind, std::size_t skip, const char* end)
    {
        [[maybe_unused]] const Cursor at = Stamp(p);
        const char* found = std::strstr(p + skip, end);
        if (!found)
            Refuse();
        const bool kCdata = kind == XmlNode::kText;
        if constexpr (!kScan) {
            XmlNode* node = Link(kind, std::string_view(p + skip, static_cast<std::size_t>(found - p - skip)), at);
            if (kCdata)
                m_document->SetCData(*node);
        }
        if (kCdata && m_sink)
            m_sink->Text(std::string_view(p + skip, static_cast<std::size_t>(found - p - skip)));
        return found + std::strlen(end);
    }

    // "<?xml", then version, encoding and standalone values among whatever else up to a '>'.
    const char* Declaration(const char* p)
    {
        [[maybe_unused]] const Cursor at = Stamp(p);
        m_version.clear();
        m_encoding.clear();
        m_standalone.clear();
        p += 5;
        for (;;) {
            if (*p == '\0')
                Refuse();
            if (*p == '>')
                break;
            p = SkipSpace(p);
            std::string* field = StartsWithNoCase(p, "version")      ? &m_version
                                 : StartsWithNoCase(p, "encoding")   ? &m_encoding
                                 : StartsWithNoCase(p, "standalone") ? &m_standalone
                                                                     : nullptr;
            if (field) {
                std::string_view name;
                field->clear();
                p = NameAndValue(p, name, *field);
                // TinyXML keeps a field as a C string: it ends at a NUL that a reference made.
                field->resize(std::strlen(field->c_str()));
            } else {
                while (*p != '\0' && *p != '>' && !kSpaceTable[Byte(p)])
                    ++p;
            }
        }
        if constexpr (!kScan) {
            XmlNode* node = Link(XmlNode::kDeclaration, std::string_view(), at);
            m_document->SetDeclaration(*node, m_version, m_encoding, m_standalone);
        }
        return p + 1;
    }

    XmlDocument* const m_document = nullptr;  // on a build
    XmlNode* m_documentLast = nullptr;        // the document's last child so far
    XmlScanSink* const m_sink = nullptr;        // on a scan, and on a build that reports
    std::vector<XmlPendingContent>* const m_pending = nullptr;  // the contents left out
    std::size_t m_skipped = 0;                  // of them, by a build
    const char* m_stamp;                        // where the cursor stands (on a build)
    Cursor m_cursor;
    const char* const m_text;
    const std::size_t m_size = 0;
    bool m_rooted = false;  // an element at document level
    std::vector<OpenElement> m_open;
    // Buffers reused for every node.
    std::string m_scratch;
    std::string m_value;
    std::string m_version;
    std::string m_encoding;
    std::string m_standalone;
    std::vector<std::string_view> m_attributeNames;  // of the element being read
    std::vector<XmlAttribute> m_attributes;          // of the element being built
};

// The tree of the whole text, or null where the builder leaves the text to TinyXML.
std::unique_ptr<XmlDocument> BuildTree(const std::string& text, const std::string& name, XmlScanSink* sink,
                                         std::vector<XmlPendingContent>* pending)
{
    auto document = std::make_unique<XmlDocument>(name);
    try {
        if (!Builder<false>(text, document.get(), sink, pending).Run())
            return nullptr;
    } catch (const Refused&) {
        return nullptr;
    }
    return document;
}

}  // namespace

std::unique_ptr<XmlDocument> XmlTreeBuilder::Build(const std::string& text, const std::string& name)
{
    return BuildTree(text, name, nullptr, nullptr);
}

bool XmlTreeBuilder::Scan(const std::string& text, XmlScanSink& sink, std::vector<XmlPendingContent>* pending)
{
    try {
        return Builder<true>(text, nullptr, &sink, pending).Run();
    } catch (const Refused&) {
        return false;
    }
}

void XmlTreeBuilder::Replay(const XmlNode& document, XmlScanSink& sink)
{
    WalkBelow(
        document,
        [&sink](const XmlNode& node) {
            if (node.ToElement()) {
                sink.StartElement(node.ValueStr(), &node);
                for (const XmlAttribute* a = node.FirstAttribute(); a != node.AttributesEnd(); ++a)
                    sink.Attribute(a->NameStr(), a->ValueStr());
            } else if (node.ToText()) {
                sink.Text(node.ValueStr());
            }
        },
        [&sink](const XmlNode& node) {
            if (node.ToElement())
                sink.EndElement();
        });
}

std::unique_ptr<XmlDocument> XmlTreeBuilder::BuildSkeleton(const std::string& text, const std::string& name,
                                                             XmlScanSink& sink, std::vector<XmlPendingContent>& pending)
{
    return BuildTree(text, name, &sink, &pending);
}

bool XmlTreeBuilder::BuildContent(const std::string& text, const XmlPendingContent& pending, XmlScanSink& sink)
{
    auto* document = const_cast<XmlDocument*>(pending.element ? pending.element->GetDocument() : nullptr);
    if (!document || pending.content > text.size() || pending.stamp > pending.content)
        return false;
    try {
        Builder<false>(text, *document, sink, pending).Content(text.c_str() + pending.content);
    } catch (const Refused&) {
        return false;
    }
    return true;
}

std::string XmlTreeBuilder::CutContent(const std::string& text, XmlPendingContent& pending)
{
    const std::size_t from = std::min({pending.stamp, pending.content, text.size()});
    const std::size_t to = std::min(std::max(pending.end, from), text.size());
    pending.tag = pending.tag > from ? pending.tag - from : 0;
    pending.content -= from;
    pending.stamp -= from;
    pending.end = to - from;
    return text.substr(from, to - from);
}

}  // namespace engine
