// Builds, in one pass without recursion, the very tree that TinyXML's own parser makes of a UTF-8
// text: the same nodes, values and attributes, each with the same row and column. The nodes live
// in an arena that the returned document owns, so that building and freeing the tree cost little;
// the document frees its nodes before the arena.
#ifndef MCD_ENGINE_XMLTREEBUILDER_H
#define MCD_ENGINE_XMLTREEBUILDER_H

#include <memory>
#include <string>

#include <tinyxml.h>

namespace engine {

class XmlTreeBuilder {
public:
    // The document named `name`, or null when the text holds anything the builder leaves to
    // TinyXML: an error, a construct it does not read (unquoted attribute values, a byte-order
    // mark within a tag, a cut or broken UTF-8 sequence, an odd character reference, ...),
    // elements nested deeper than kMaxXmlDepth or more than kMaxXmlAttributes attributes on one
    // element. Whenever it returns a document, TinyXML accepts the text and builds an equal tree.
    static std::unique_ptr<TiXmlDocument> Build(const std::string& text, const std::string& name);
};

}  // namespace engine

#endif
