// A pass over XML text before TinyXML parses it, refusing what would make TinyXML's recursive
// parser overflow the stack (elements nested too deep) or spend quadratic time (an element with
// very many attributes). The pass walks the text exactly as TinyXML 2.6 does with UTF-8 text, so
// it sees the nesting TinyXML will build; where TinyXML would stop with an error, it stops too.
#ifndef MCD_ENGINE_XMLPRESCAN_H
#define MCD_ENGINE_XMLPRESCAN_H

#include <cstddef>
#include <string>

namespace engine {

// Deepest element nesting accepted.
constexpr int kMaxXmlDepth = 1000;

// Most attributes accepted on one element (ODX elements carry a handful).
constexpr int kMaxXmlAttributes = 256;

struct XmlPreScanResult {
    enum Kind { Accepted, TooDeep, TooManyAttributes } kind = Accepted;
    std::size_t offset = 0;  // where the refused element starts
    int deepest = 0;         // deepest nesting of elements whose content TinyXML reads
    // Whether TinyXML, reading a character whose lead byte promises more bytes than remain, would
    // step past the end of the text (the text then needs padding before it is handed over).
    bool readsPastEnd = false;
};

XmlPreScanResult PreScanXml(const std::string& text);

}  // namespace engine

#endif
