// What a project's database needs of one ODX document before its tree exists: the root's name,
// the short names of the root's children (the containers), the diagnostic layers, every ID with
// the container and layer it lies in, and the VEHICLE-INFORMATIONs. Read from a scan of the text
// at selection; a replay of the built tree adds the elements, in the same order.
#ifndef MCD_ENGINE_ODXOUTLINE_H
#define MCD_ENGINE_ODXOUTLINE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DiagLayer.h"
#include "engine/XmlNode.h"
#include "engine/XmlTreeBuilder.h"

namespace engine {

struct OdxOutline {
    static constexpr std::uint32_t kNone = ~std::uint32_t(0);

    // A layer as the database finds them: inside a DIAG-LAYER-CONTAINER, directly or in the
    // list of its type.
    struct Layer {
        LayerType type;
        std::string shortName;
        std::uint32_t idBegin = 0;  // the IDs inside its content, in `ids`
        std::uint32_t idEnd = 0;
    };

    // An element with an ID attribute.
    struct Id {
        std::uint32_t offset;     // of its text in `idTexts`
        std::uint32_t length;
        std::uint32_t container;  // in `containers`
        std::uint32_t layer;      // the enclosing layer (the element itself too) in `layers`, or kNone
        std::uint32_t self;       // in `layers` when the element is a layer, else kNone
    };

    std::string root;                     // the root element's name
    std::vector<std::string> containers;  // the SHORT-NAMEs of the root's child elements
    std::vector<Layer> layers;
    std::string idTexts;
    std::vector<Id> ids;
    std::size_t vehicleInformations = 0;  // VEHICLE-INFO-SPEC/VEHICLE-INFORMATIONS/VEHICLE-INFORMATION

    // From a replay: the elements of `ids`, `layers` and the VEHICLE-INFORMATIONs.
    std::vector<const XmlNode*> idElements;
    std::vector<const XmlNode*> layerElements;
    std::vector<const XmlNode*> vehicleElements;

    std::string_view IdText(const Id& id) const { return std::string_view(idTexts).substr(id.offset, id.length); }
};

// The outline of a text read without building its tree, and the layers' contents to leave out
// of the tree (in document order); false when the tree builder leaves the text to TinyXML.
bool ScanOutline(const std::string& text, OdxOutline& outline, std::vector<XmlPendingContent>& pending);

// The outline of a built tree, with its elements.
OdxOutline OutlineOf(const XmlDocument& document);

// The tree of a text whose outline a scan read, built without the layers' contents the scan
// noted in `pending` (or whole by TinyXML where the tree builder leaves the text to it): the
// outline gets the elements of the tree, and `pending` one entry per layer instead, with the
// element left without its content or none for a layer built whole. Throws CBaseException naming
// the file when the tree cannot be built or is not what the scan read.
std::unique_ptr<XmlDocument> BuildOutlinedTree(const std::string& text, const std::string& name, OdxOutline& outline,
                                                 std::vector<XmlPendingContent>& pending);

// Builds the content of a layer that BuildOutlinedTree left pending, from the text it read or
// the part XmlTreeBuilder::CutContent cut of it for the layer, and gives the outline the
// elements of its IDs; throws CBaseException naming the file when it cannot.
void BuildLayerContent(const std::string& text, const std::string& name, OdxOutline& outline, std::uint32_t layer,
                       const XmlPendingContent& pending);

}  // namespace engine

#endif
