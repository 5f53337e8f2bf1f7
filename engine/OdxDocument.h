// One parsed ODX file of a project. The service's database owns its documents for the life of
// the service, so element nodes handed out stay valid; `name` is how messages and log lines
// name the file ("ProjectDoc/P/P.pdx/base.odx-d" for a file inside an archive).
#ifndef MCD_ENGINE_ODXDOCUMENT_H
#define MCD_ENGINE_ODXDOCUMENT_H

#include <memory>
#include <string>

#include <tinyxml.h>

#include "engine/XmlPreScan.h"

namespace engine {

struct OdxDocument {
    std::string name;
    std::unique_ptr<TiXmlDocument> xml;

    const TiXmlElement* Root() const { return xml ? xml->RootElement() : nullptr; }
};

// Parses `text`; throws CBaseException naming `name`, the line and TinyXML's error text when
// it is not well-formed XML, or the line of the element that nests deeper than kMaxXmlDepth or
// carries more than kMaxXmlAttributes attributes (refused before TinyXML sees the text).
// XmlTreeBuilder builds the tree where it can; everything else goes to ParseXmlWithTinyXml.
std::unique_ptr<TiXmlDocument> ParseXml(const std::string& text, const std::string& name);

// The same through the pass before TinyXML and TinyXML's own parser, for every text.
std::unique_ptr<TiXmlDocument> ParseXmlWithTinyXml(const std::string& text, const std::string& name);

// Whether the document's root element is ODX.
bool HasOdxRoot(const TiXmlDocument& document);

// Whether the file name ends in one of the ODX extensions (.odx, .odx-d, .odx-c, .odx-cs,
// .odx-v, .odx-e, .odx-f, .odx-fd, .odx-m), in any case.
bool HasOdxExtension(const std::string& fileName);

// The text in lower case (ASCII letters only).
std::string LowerAscii(std::string text);

}  // namespace engine

#endif
