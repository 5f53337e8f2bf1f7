#include "engine/OdxDocument.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "engine/api/OdxException.h"

namespace engine {

namespace {

// The line (from 1) at which the text nests deeper than kMaxXmlDepth, or 0. Tags are counted
// roughly: comments, CDATA, processing instructions and declarations are skipped, quoted
// attribute values may hold '>'. Whatever this scan does not understand is left to TinyXML.
int LineTooDeep(const std::string& text)
{
    int depth = 0;
    int line = 1;
    const std::size_t size = text.size();
    auto skipTo = [&](std::size_t from, const char* end) {
        const std::size_t at = text.find(end, from);
        const std::size_t stop = at == std::string::npos ? size : at + std::strlen(end);
        for (std::size_t i = from; i < stop; ++i)
            if (text[i] == '\n')
                ++line;
        return stop;
    };
    std::size_t i = 0;
    while (i < size) {
        const char c = text[i];
        if (c == '\n')
            ++line;
        if (c != '<') {
            ++i;
            continue;
        }
        if (text.compare(i, 4, "<!--") == 0) {
            i = skipTo(i + 4, "-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            i = skipTo(i + 9, "]]>");
        } else if (text.compare(i, 2, "<?") == 0) {
            i = skipTo(i + 2, "?>");
        } else if (text.compare(i, 2, "<!") == 0) {
            i = skipTo(i + 2, ">");
        } else if (text.compare(i, 2, "</") == 0) {
            --depth;
            i = skipTo(i + 2, ">");
        } else {
            char quote = 0;
            std::size_t j = i + 1;
            for (; j < size; ++j) {
                const char t = text[j];
                if (t == '\n')
                    ++line;
                if (quote) {
                    if (t == quote)
                        quote = 0;
                } else if (t == '"' || t == '\'') {
                    quote = t;
                } else if (t == '>') {
                    break;
                }
            }
            if (j >= size)
                return 0;
            if (text[j - 1] != '/' && ++depth > kMaxXmlDepth)
                return line;
            i = j + 1;
        }
    }
    return 0;
}

}  // namespace

std::unique_ptr<TiXmlDocument> ParseXml(const std::string& text, const std::string& name)
{
    if (const int line = LineTooDeep(text)) {
        std::ostringstream message;
        message << name << ": XML error at line " << line << ": elements nested deeper than "
                << kMaxXmlDepth << " levels";
        throw CBaseException(message.str());
    }
    auto document = std::make_unique<TiXmlDocument>(name);
    document->Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document->Error()) {
        std::ostringstream message;
        if (document->ErrorRow() > 0) {
            message << name << ": XML error at line " << document->ErrorRow() << ", column "
                    << document->ErrorCol() << ": " << document->ErrorDesc();
        } else {
            // TinyXML keeps no position when the text ends early: the error is at the end.
            const long lastLine = 1 + static_cast<long>(std::count(text.begin(), text.end(), '\n'));
            message << name << ": XML error at line " << lastLine << " (end of the file): "
                    << document->ErrorDesc();
        }
        throw CBaseException(message.str());
    }
    if (!document->RootElement()) {
        std::ostringstream message;
        message << name << ": XML error at line 1: no root element";
        throw CBaseException(message.str());
    }
    return document;
}

bool HasOdxRoot(const TiXmlDocument& document)
{
    const TiXmlElement* root = document.RootElement();
    return root && root->ValueStr() == "ODX";
}

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool HasOdxExtension(const std::string& fileName)
{
    static const char* const kExtensions[] = {".odx", ".odx-d", ".odx-c", ".odx-cs", ".odx-v",
                                              ".odx-e", ".odx-f", ".odx-fd", ".odx-m"};
    const std::string lower = LowerAscii(fileName);
    const std::size_t dot = lower.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string extension = lower.substr(dot);
    for (const char* known : kExtensions)
        if (extension == known)
            return true;
    return false;
}

}  // namespace engine
