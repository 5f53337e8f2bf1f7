// Builds, in one pass without recursion, the tree of the very nodes that TinyXML's own parser makes
// of a UTF-8 text: the same values and attributes, each with the same row and column, as nodes of
// the engine's own, which live in the arena of the returned document.
#ifndef MCD_ENGINE_XMLTREEBUILDER_H
#define MCD_ENGINE_XMLTREEBUILDER_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/XmlNode.h"

namespace engine {

// What a scan or a replay reports of a tree, in document order. Comments, declarations and
// unknown nodes are not reported.
class XmlScanSink {
public:
    virtual ~XmlScanSink() = default;
    // An element starts (at document level too); `element` is the tree's element on a replay,
    // null on a scan.
    virtual void StartElement(std::string_view name, const XmlNode* element) = 0;
    // One of the element's attributes, in order, before anything inside the element.
    virtual void Attribute(std::string_view name, std::string_view value) = 0;
    // A text node (CDATA too) of the open element, with the value TinyXML gives it.
    virtual void Text(std::string_view value) = 0;
    // The element ends (an empty one too).
    virtual void EndElement() = 0;
    // Asked by a scan that notes contents to leave out, after an element's start tag: whether to
    // leave the element's content out of the tree.
    virtual bool SkipContent() { return false; }
};

// A content to leave out of a tree and build later, as a scan noted it.
struct XmlPendingContent {
    XmlNode* element = nullptr;  // once BuildSkeleton built it without its content
    std::size_t tag = 0;              // where its start tag lies in the text
    std::size_t content = 0;          // where its content starts
    std::size_t end = 0;              // past its end tag
    // Where BuildSkeleton's count of rows and columns stood at the content, and its row and column.
    std::size_t stamp = 0;
    int row = 0;
    int col = 0;
};

class XmlTreeBuilder {
public:
    // The document named `name`, or null when the text holds anything the builder leaves to
    // TinyXML: an error, a construct it does not read (unquoted attribute values, a byte-order
    // mark within a tag, a cut or broken UTF-8 sequence, an odd character reference, ...),
    // elements nested deeper than kMaxXmlDepth or more than kMaxXmlAttributes attributes on one
    // element. Whenever it returns a document, TinyXML accepts the text and builds an equal tree.
    static std::unique_ptr<XmlDocument> Build(const std::string& text, const std::string& name);

    // Reads the text as Build does without building any node: true exactly when Build would
    // build a document, and then the sink has seen the events a replay of that tree reports.
    // On false the sink may have seen a part of them. With `pending`, each element for which the
    // sink's SkipContent answers true is noted there, in document order.
    static bool Scan(const std::string& text, XmlScanSink& sink, std::vector<XmlPendingContent>* pending = nullptr);

    // Reports the nodes of a tree to the sink, in document order, without recursion.
    static void Replay(const XmlNode& document, XmlScanSink& sink);

    // Builds the tree as Build does and reports its nodes to the sink, but leaves out, without
    // reading it, each content that a scan of the same text noted in `pending`, and gives the
    // entry its element. Null whenever Build gives null.
    static std::unique_ptr<XmlDocument> BuildSkeleton(const std::string& text, const std::string& name,
                                                        XmlScanSink& sink, std::vector<XmlPendingContent>& pending);

    // Builds into a pending element of a tree from BuildSkeleton over the same text the content
    // Build would have built, and reports its nodes to the sink; false when the text is not
    // read there as Build reads it.
    static bool BuildContent(const std::string& text, const XmlPendingContent& pending, XmlScanSink& sink);

    // The part of the text BuildContent reads for a pending element left out by BuildSkeleton,
    // from where the count of rows and columns stood to past the end tag; `pending` then counts
    // its places in that part, so that BuildContent over the part builds what it builds over the
    // whole text.
    static std::string CutContent(const std::string& text, XmlPendingContent& pending);
};

}  // namespace engine

#endif
