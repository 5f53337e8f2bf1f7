/*
 * Walks XML text once, building nothing, to learn whether its nesting or attribute counts pass the
 * limits. Run looks at the byte under the position and hands over to a reader for text, an end tag
 * or a node; a reader takes a position and returns the one after what it read, or kStop, which
 * ends the walk. ElementStart pushes an element on the stack of open ones and EndTag pops it, so
 * the stack's size is the current depth. The limits are checked in ElementStart alone. Malformed
 * markup also ends in kStop but leaves the result at Accepted, so Accepted does not mean
 * well-formed.
 */
#include "engine/XmlPreScan.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Positions run over the text as TinyXML's pointers do; past the end every byte reads as NUL.
// kStop stands for the null pointer with which TinyXML gives up.
constexpr std::size_t kStop = std::string::npos;

// Bytes that a UTF-8 lead byte takes, as TinyXML counts them (1 for anything invalid).
int Utf8Length(unsigned char c)
{
    if (c >= 0xC2 && c <= 0xDF)
        return 2;
    if (c >= 0xE0 && c <= 0xEF)
        return 3;
    // C0 and C1 could only begin overlong forms and F5 upward would pass U+10FFFF, so these, like
    // stray continuation bytes, fall through to 1.
    if (c >= 0xF0 && c <= 0xF4)
        return 4;
    return 1;
}

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '\n' || c == '\r'; }

bool IsAlpha(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    // Bytes from 127 up count as letters, so names in UTF-8 pass byte by byte without being
    // decoded.
    return u < 127 ? std::isalpha(u) != 0 : true;
}

bool IsAlphaNum(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 127 ? std::isalnum(u) != 0 : true;
}

char LowerAsciiChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

class Scanner {
public:
    explicit Scanner(const std::string& text) : m_text(text) {}

    XmlPreScanResult Run()
    {
        std::size_t p = SkipSpace(0);
        while (p != kStop && At(p) != '\0') {
            if (m_open.empty()) {
                // Document level: only nodes that open with '<'.
                if (At(p) != '<')
                    break;
                p = Node(p);
            } else if (At(p) != '<') {
                // ReadText returns the position past the '<' it looked for: in "x<b" it goes from
                // 0 to 2, and the step back gives 1. A '<' that is the last byte yields kStop.
                p = ReadText(p, "<");
                if (p != kStop)
                    --p;  // back onto the '<'
            } else if (StartsWith(p, "</")) {
                p = EndTag(p);
            } else {
                p = Node(p);
            }
            // SkipSpace passes kStop through, so the results of all the branches above need no
            // check of their own.
            p = SkipSpace(p);
        }
        return m_result;
    }

private:
    struct OpenElement {
        // Offset of the name in the text; EndTag compares against the text itself, so no name is
        // copied.
        std::size_t name;
        std::size_t length;
    };

    // A NUL inside the text looks the same as its end and stops the walk there. Look-ahead by a
    // few bytes needs no bounds check, but kStop + 1 wraps to 0, so kStop must be ruled out before
    // adding to a position.
    char At(std::size_t i) const { return i < m_text.size() ? m_text[i] : '\0'; }

    // TinyXML's StringEqual: false at a NUL.
    bool StartsWith(std::size_t i, const char* tag, bool ignoreCase = false) const
    {
        if (At(i) == '\0')
            return false;
        for (; *tag; ++tag, ++i) {
            const char c = At(i);
            if (c == '\0' || (ignoreCase ? LowerAsciiChar(c) != LowerAsciiChar(*tag) : c != *tag))
                return false;
        }
        return true;
    }

    // Gives kStop only when it starts at a NUL. White space that runs up to the end returns the
    // position of the NUL instead, so callers meet both forms of "nothing left".
    std::size_t SkipSpace(std::size_t i) const
    {
        if (i == kStop || At(i) == '\0')
            return kStop;
        while (At(i) != '\0') {
            const unsigned char a = static_cast<unsigned char>(At(i));
            const unsigned char b = static_cast<unsigned char>(At(i + 1));
            const unsigned char c = static_cast<unsigned char>(At(i + 2));
            // The byte-order mark EF BB BF and the sequences EF BF BE and EF BF BF are stepped
            // over like white space.
            if (a == 0xEF && ((b == 0xBB && c == 0xBF) || (b == 0xBF && (c == 0xBE || c == 0xBF)))) {
                i += 3;
                continue;
            }
            if (!IsSpace(At(i)))
                break;
            ++i;
        }
        return i;
    }

    std::size_t ReadName(std::size_t i) const
    {
        if (i == kStop || !(IsAlpha(At(i)) || At(i) == '_'))
            return kStop;
        while (At(i) != '\0' && (IsAlphaNum(At(i)) || At(i) == '_' || At(i) == '-' || At(i) == '.' || At(i) == ':'))
            ++i;
        return i;
    }

    // One character of text: a UTF-8 sequence as its lead byte announces it, or an entity.
    std::size_t NextChar(std::size_t i)
    {
        const int length = Utf8Length(static_cast<unsigned char>(At(i)));
        if (length == 1)
            return At(i) == '&' ? Entity(i) : i + 1;
        // The continuation bytes are not checked, so a broken sequence can step over markup: E2
        // followed by "<a" skips all three bytes. With 10 bytes of text, an E2 at 8 leads to 11,
        // which sets the flag; At then reads NUL and ReadText stops.
        if (i + length > m_text.size())
            m_result.readsPastEnd = true;
        return i + length;
    }

    std::size_t Entity(std::size_t i) const
    {
        if (At(i + 1) == '#' && At(i + 2) != '\0') {
            const bool hex = At(i + 2) == 'x';
            if (hex && At(i + 3) == '\0')
                return kStop;
            // The first ';' before a NUL; the characters back from it to the last 'x' (or '#')
            // must be digits.
            std::size_t semicolon = hex ? i + 3 : i + 2;
            while (At(semicolon) != '\0' && At(semicolon) != ';')
                ++semicolon;
            if (At(semicolon) != ';')
                return kStop;
            const char stop = hex ? 'x' : '#';
            // The walk back ends at the latest at the '#' or 'x' seen above. For "&#65;" it passes
            // '5' and '6', stops at '#', and the result is i + 5. "&#;" has nothing to check and
            // passes too.
            for (std::size_t q = semicolon - 1; At(q) != stop; --q) {
                const char c = At(q);
                const bool digit = (c >= '0' && c <= '9') ||
                                   (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
                if (!digit)
                    return kStop;
            }
            return semicolon + 1;
        }
        static const char* const kNamed[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"};
        for (const char* named : kNamed)
            if (m_text.compare(i, std::strlen(named), named) == 0)
                return i + std::strlen(named);
        // An unknown entity costs only its '&'; in "&nbsp;" the rest is read as ordinary
        // characters.
        return i + 1;
    }

    // TinyXML's ReadText: up to `end`, past it; kStop at the end of the text.
    std::size_t ReadText(std::size_t i, const char* end)
    {
        while (i != kStop && At(i) != '\0' && !StartsWith(i, end))
            i = NextChar(i);
        if (i == kStop || At(i) == '\0')
            return kStop;
        i += std::strlen(end);
        return At(i) != '\0' ? i : kStop;
    }

    std::size_t Attribute(std::size_t i)
    {
        i = ReadName(SkipSpace(i));
        if (i == kStop || At(i) == '\0')
            return kStop;
        i = SkipSpace(i);
        if (i == kStop || At(i) != '=')
            return kStop;
        i = SkipSpace(i + 1);
        if (i == kStop)
            return kStop;
        if (At(i) == '\'')
            return ReadText(i + 1, "'");
        if (At(i) == '"')
            return ReadText(i + 1, "\"");
        // An unquoted value may be empty and ends before a '/', so `a=b/c` leaves the '/' to
        // ElementStart, which stops because no '>' follows it.
        for (; At(i) != '\0' && !IsSpace(At(i)) && At(i) != '/' && At(i) != '>'; ++i)
            if (At(i) == '\'' || At(i) == '"')
                return kStop;
        return i;
    }

    std::size_t Declaration(std::size_t i)
    {
        i += 5;
        while (i != kStop && At(i) != '\0') {
            if (At(i) == '>')
                return i + 1;
            i = SkipSpace(i);
            if (i == kStop)
                return kStop;
            if (StartsWith(i, "version", true) || StartsWith(i, "encoding", true) ||
                StartsWith(i, "standalone", true)) {
                i = Attribute(i);
            } else {
                // At a '>' this moves nothing, and the next round returns past it. The '?' of "?>"
                // is consumed here as just another word.
                while (At(i) != '\0' && At(i) != '>' && !IsSpace(At(i)))
                    ++i;
            }
        }
        return kStop;
    }

    // Up to and past `end`, byte by byte; at the end of the text when it is missing.
    std::size_t SkipPast(std::size_t i, const char* end) const
    {
        // Starting after the opening mark keeps the two from overlapping: "<!-->" is not a closed
        // comment.
        while (At(i) != '\0' && !StartsWith(i, end))
            ++i;
        return At(i) != '\0' ? i + std::strlen(end) : i;
    }

    // The node that starts at the '<' at `i`, as TinyXML's Identify tells its kind.
    std::size_t Node(std::size_t i)
    {
        if (StartsWith(i, "<?xml", true))
            return Declaration(i);
        if (StartsWith(i, "<!--"))
            return SkipPast(i + 4, "-->");
        if (StartsWith(i, "<![CDATA[")) {
            i = SkipPast(i + 9, "]]>");
            return At(i) != '\0' ? i : kStop;
        }
        // An end tag at document level also lands here, since Run calls EndTag only while an
        // element is open. The first '>' ends the node even inside a DOCTYPE's brackets; a ']'
        // left after it then ends the walk at document level.
        if (StartsWith(i, "<!") || !(IsAlpha(At(i + 1)) || At(i + 1) == '_')) {
            // Anything else TinyXML keeps unread up to the first '>'.
            ++i;
            while (At(i) != '\0' && At(i) != '>')
                ++i;
            return At(i) == '>' ? i + 1 : i;
        }
        return ElementStart(i);
    }

    std::size_t ElementStart(std::size_t start)
    {
        // EF counts as a letter, so a byte-order mark can stand right after the '<'; the name
        // begins behind it.
        const std::size_t name = SkipSpace(start + 1);
        std::size_t i = ReadName(name);
        if (i == kStop || At(i) == '\0')
            return kStop;
        const std::size_t nameLength = i - name;
        int attributes = 0;
        for (;;) {
            i = SkipSpace(i);
            if (i == kStop)
                return kStop;
            // An empty element is never pushed, so it counts neither towards the depth limit nor
            // in `deepest`.
            if (At(i) == '/')
                return At(i + 1) == '>' ? i + 2 : kStop;
            if (At(i) == '>') {
                // Checked before the push: the 1000th open element is accepted, the 1001st
                // refused.
                if (m_open.size() >= static_cast<std::size_t>(kMaxXmlDepth))
                    return Refuse(XmlPreScanResult::TooDeep, start);
                m_open.push_back({name, nameLength});
                m_result.deepest = std::max(m_result.deepest, static_cast<int>(m_open.size()));
                return i + 1;
            }
            // Counted before it is read: 256 attributes pass, and the 257th refuses the element
            // whatever its form.
            if (++attributes > kMaxXmlAttributes)
                return Refuse(XmlPreScanResult::TooManyAttributes, start);
            i = Attribute(i);
            if (i == kStop || At(i) == '\0')
                return kStop;
        }
    }

    // "</" + the name of the innermost open element, optional whitespace, '>'; anything else
    // ends TinyXML's parse.
    std::size_t EndTag(std::size_t i)
    {
        const OpenElement element = m_open.back();
        i += 2;
        // The two bytes of "</" were matched, so `i` is at most the text's size, as compare
        // requires. A longer name such as "</ab>" for an open "a" matches here but fails at the
        // '>' test below.
        if (m_text.compare(i, element.length, m_text, element.name, element.length) != 0)
            return kStop;
        i = SkipSpace(i + element.length);
        if (i == kStop || At(i) != '>')
            return kStop;
        m_open.pop_back();
        return i + 1;
    }

    // Returning kStop lets callers return the refusal directly; the walk ends, so no later one can
    // overwrite it.
    std::size_t Refuse(XmlPreScanResult::Kind kind, std::size_t offset)
    {
        m_result.kind = kind;
        m_result.offset = offset;
        return kStop;
    }

    // Held by reference: the string must outlive the scanner and stay unchanged, as the stored
    // offsets point into it.
    const std::string& m_text;
    std::vector<OpenElement> m_open;
    XmlPreScanResult m_result;
};

}  // namespace

XmlPreScanResult PreScanXml(const std::string& text) { return Scanner(text).Run(); }

}  // namespace engine
