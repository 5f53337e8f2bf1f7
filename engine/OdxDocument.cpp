/*
 * Turns the text of an XML file into a tree, at once or in stages. ReadOdxDocument first tries a
 * scan that yields only an outline and keeps the text; BuildOdxDocument later builds the tree
 * without the layers' contents, and BuildOdxLayer adds those one at a time. The tree must come
 * before any layer, because building it refills `pending` with one entry per layer. A text the
 * scan declines goes through TinyXML immediately and leaves nothing pending. After each stage the
 * text still held is weighed against what remains to be built.
 */
#include "engine/OdxDocument.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include <tinyxml.h>

#include "engine/XmlTreeBuilder.h"
#include "engine/api/OdxException.h"

namespace engine {

namespace {

long LineAt(const std::string& text, std::size_t offset)
{
    return 1 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

}  // namespace

std::unique_ptr<XmlDocument> ParseXml(const std::string& text, const std::string& name)
{
    if (std::unique_ptr<XmlDocument> document = XmlTreeBuilder::Build(text, name))
        return document;
    return ParseXmlWithTinyXml(text, name);
}

std::unique_ptr<XmlDocument> ParseXmlWithTinyXml(const std::string& text, const std::string& name)
{
    // The TinyXML tree is a temporary that lives only until this statement ends.
    return XmlDocument::FromTinyXml(*TinyXmlTree(text, name));
}

std::unique_ptr<TiXmlDocument> TinyXmlTree(const std::string& text, const std::string& name)
{
    // This runs before TinyXML because its parser recurses once per nested element, so the depth
    // has to be bounded before it starts.
    const XmlPreScanResult scan = PreScanXml(text);
    if (scan.kind != XmlPreScanResult::Accepted) {
        std::ostringstream message;
        message << name << ": XML error at line " << LineAt(text, scan.offset) << ": ";
        if (scan.kind == XmlPreScanResult::TooDeep)
            message << "elements nested deeper than " << kMaxXmlDepth << " levels";
        else
            message << "an element with more than " << kMaxXmlAttributes << " attributes";
        throw CBaseException(message.str());
    }
    auto document = std::make_unique<TiXmlDocument>(name);
    if (scan.readsPastEnd) {
        // TinyXML would step over the terminating NUL after a cut UTF-8 sequence: give it NULs
        // to land on.
        std::string padded = text;
        // A UTF-8 lead byte announces at most four bytes, so a step from the last byte of the text
        // lands at most three past its end, still on a NUL.
        padded.append(4, '\0');
        document->Parse(padded.c_str(), nullptr, TIXML_ENCODING_UTF8);
    } else {
        document->Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    }
    if (document->Error()) {
        std::ostringstream message;
        if (document->ErrorRow() > 0) {
            message << name << ": XML error at line " << document->ErrorRow() << ", column "
                    << document->ErrorCol() << ": " << document->ErrorDesc();
        } else {
            // TinyXML keeps no position when the text ends early: the error is at the end.
            const long lastLine = LineAt(text, text.size());
            message << name << ": XML error at line " << lastLine << " (end of the file): "
                    << document->ErrorDesc();
        }
        throw CBaseException(message.str());
    }
    // A text holding just a comment parses without an error but has no root; callers may rely on a
    // root in the returned tree.
    if (!document->RootElement()) {
        std::ostringstream message;
        message << name << ": XML error at line 1: no root element";
        throw CBaseException(message.str());
    }
    return document;
}

OdxDocument ReadOdxDocument(std::string text, const std::string& name)
{
    OdxDocument document;
    document.name = name;
    if (ScanOutline(text, document.outline, document.pending)) {
        document.text = std::move(text);
        return document;
    }
    document.xml = ParseXmlWithTinyXml(text, name);
    // Replaces whatever the declined scan had already put into the outline.
    document.outline = OutlineOf(*document.xml);
    // Entries without an element make BuildOdxLayer return at once, since this tree is already
    // whole.
    document.pending.assign(document.outline.layers.size(), XmlPendingContent());
    return document;
}

namespace {

// Once the contents not built yet hold at most half of the text, each gets a copy of its part
// and the text goes; a part goes when its content is built.
void CutWhenMostlyBuilt(OdxDocument& document)
{
    if (document.text.empty())
        return;
    std::size_t left = 0;
    // Sums the bytes still to be built; the min keeps the unsigned subtraction from wrapping when
    // a stamp lies beyond its end.
    for (const XmlPendingContent& layer : document.pending)
        if (layer.element)
            left += layer.end - std::min(layer.stamp, layer.end);
    // With a text of 1000 bytes, 600 pending bytes keep it (1200 > 1000), while 500 let it be cut.
    if (2 * left > document.text.size())
        return;
    // Same indexes as `pending`; from here on BuildOdxLayer finds each layer below contents.size()
    // and reads its own part.
    document.contents.resize(document.pending.size());
    for (std::size_t j = 0; j < document.pending.size(); ++j)
        if (document.pending[j].element)
            document.contents[j] = XmlTreeBuilder::CutContent(document.text, document.pending[j]);
    // Swapping with an empty string gives the memory back, which clear() need not do.
    std::string().swap(document.text);
}

}  // namespace

void BuildOdxDocument(OdxDocument& document)
{
    if (document.xml)
        return;
    document.xml = BuildOutlinedTree(document.text, document.name, document.outline, document.pending);
    CutWhenMostlyBuilt(document);
}

void BuildOdxLayer(OdxDocument& document, std::uint32_t layer)
{
    XmlPendingContent& pending = document.pending[layer];
    if (!pending.element)
        return;
    // Before the cut `contents` is empty, so the layer is read from the whole text; afterwards
    // from its own part.
    std::string& text = layer < document.contents.size() ? document.contents[layer] : document.text;
    BuildLayerContent(text, document.name, document.outline, layer, pending);
    // Reset only after the build has succeeded: if it throws, the layer still counts as pending.
    pending = XmlPendingContent();
    // A layer's own part has no other reader and is freed here. The shared text may still serve
    // other layers, so CutWhenMostlyBuilt decides about it.
    if (&text != &document.text)
        std::string().swap(text);
    CutWhenMostlyBuilt(document);
}

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Compares everything from the last dot on, so "Base.ODX-D" matches but "base.odx-d.bak" does not.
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
