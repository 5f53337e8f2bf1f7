// What TinyXML itself nests, to hold the pass before TinyXML against: shared by the engine tests
// and the loader fuzz target.
#ifndef MCD_TESTS_ENGINE_TINYXMLDEPTH_H
#define MCD_TESTS_ENGINE_TINYXMLDEPTH_H

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <tinyxml.h>

namespace enginetest {

// The deepest nesting of elements with content in what TinyXML made of the text (error or
// not). The text is padded as the engine pads it, so that TinyXML never reads past its end.
inline int TinyXmlDepth(const std::string& text)
{
    TiXmlDocument document;
    std::string padded = text;
    padded.append(4, '\0');
    document.Parse(padded.c_str(), nullptr, TIXML_ENCODING_UTF8);
    int deepest = 0;
    std::vector<std::pair<const TiXmlNode*, int>> pending{{&document, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
            if (child->ToElement() && child->FirstChild())
                pending.push_back({child, depth + 1});
    }
    return deepest;
}

}  // namespace enginetest

#endif
