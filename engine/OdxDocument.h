// One ODX file of a project: its outline, and its tree once built. A document read by a scan
// keeps its text until the database builds the tree on first use and most of its layers'
// contents, then only the text of each content until that content is built; one that only
// TinyXML reads is built at once. The service's database owns its documents for the life of
// the service, so element nodes handed out stay valid; `name` is how messages and log lines
// name the file ("ProjectDoc/P/P.pdx/base.odx-d" for a file inside an archive).
#ifndef MCD_ENGINE_ODXDOCUMENT_H
#define MCD_ENGINE_ODXDOCUMENT_H

#include <memory>
#include <string>

#include "engine/OdxOutline.h"
#include "engine/XmlNode.h"
#include "engine/XmlPreScan.h"

class TiXmlDocument;

namespace engine {

struct OdxDocument {
    std::string name;
    std::unique_ptr<XmlDocument> xml;  // null until built
    std::string text;                    // until the tree and most contents are built
    OdxOutline outline;                  // with its elements once built
    // The layers' contents to leave out of the tree, as the scan noted them; once the tree is
    // built, one per layer: the layer's element while its content is not built yet. Once the
    // text has gone, each counts in the text of its content alone, which `contents` holds at the
    // same place.
    std::vector<XmlPendingContent> pending;
    std::vector<std::string> contents;
};

// The document of a text: read by a scan when the tree builder reads it, else built at once
// (throwing as ParseXml does).
OdxDocument ReadOdxDocument(std::string text, const std::string& name);

// Builds the tree of a document read by a scan, without the content of its layers, and gives
// the outline its elements; throws CBaseException naming the file when the tree cannot be built
// as the scan read it.
void BuildOdxDocument(OdxDocument& document);

// Builds the content of a layer of a built document when it is pending, and lets its text go;
// throws as BuildOdxDocument does.
void BuildOdxLayer(OdxDocument& document, std::uint32_t layer);

// Parses `text`; throws CBaseException naming `name`, the line and TinyXML's error text when
// it is not well-formed XML, or the line of the element that nests deeper than kMaxXmlDepth or
// carries more than kMaxXmlAttributes attributes (refused before TinyXML sees the text).
// XmlTreeBuilder builds the tree where it can; everything else goes to ParseXmlWithTinyXml.
std::unique_ptr<XmlDocument> ParseXml(const std::string& text, const std::string& name);

// The same through the pass before TinyXML and TinyXML's own parser, for every text.
std::unique_ptr<XmlDocument> ParseXmlWithTinyXml(const std::string& text, const std::string& name);

// TinyXML's own tree of the text, checked and refused as ParseXmlWithTinyXml does.
std::unique_ptr<TiXmlDocument> TinyXmlTree(const std::string& text, const std::string& name);

// Whether the document's root element is ODX.
inline bool HasOdxRoot(const OdxDocument& document) { return document.outline.root == "ODX"; }

// Whether the file name ends in one of the ODX extensions (.odx, .odx-d, .odx-c, .odx-cs,
// .odx-v, .odx-e, .odx-f, .odx-fd, .odx-m), in any case.
bool HasOdxExtension(const std::string& fileName);

// The text in lower case (ASCII letters only).
std::string LowerAscii(std::string text);

}  // namespace engine

#endif
