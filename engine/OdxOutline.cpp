/*
 * Derives an outline from a stream of XML events and later ties it to the nodes of the built tree.
 * The same OutlineReader follows the scan of the text, the replay of a finished tree and the
 * building of a tree without layer contents, so IDs and layers come out in the same order each
 * time. BuildOutlinedTree relies on that order to pair the scanned entries with elements by
 * position, leaving null those inside contents not built yet. BuildLayerContent fills these gaps
 * layer by layer and therefore needs BuildOutlinedTree to have run first. Counts that disagree end
 * in an exception.
 */
#include "engine/OdxOutline.h"

#include <algorithm>
#include <cstring>

#include "engine/EngineText.h"
#include "engine/OdxDocument.h"
#include "engine/OdxXml.h"
#include "engine/XmlTreeBuilder.h"
#include "engine/api/OdxException.h"

namespace engine {

namespace {

// The wrapper element of each layer type inside a DIAG-LAYER-CONTAINER.
const struct {
    const char* name;
    LayerType type;
} kLayerLists[] = {
    {"PROTOCOLS", LayerType::Protocol},
    {"FUNCTIONAL-GROUPS", LayerType::FunctionalGroup},
    {"BASE-VARIANTS", LayerType::BaseVariant},
    {"ECU-VARIANTS", LayerType::EcuVariant},
    {"ECU-SHARED-DATAS", LayerType::EcuSharedData},
};

// Follows the events of one document into its outline. Only the first element at document level
// (the root) counts; its own ID is not indexed.
class OutlineReader final : public XmlScanSink {
public:
    // Keeps a reference and appends to what the outline holds, so the outline must outlive the
    // reader and should start empty.
    explicit OutlineReader(OdxOutline& outline) : m_outline(outline) {}

    // Every path pushes exactly one entry, which EndElement pops again. The stack's size before
    // the push is therefore the element's depth, 0 for the root.
    void StartElement(std::string_view name, const XmlNode* element) override
    {
        const std::size_t depth = m_open.size();
        if (m_done || (depth == 0 && m_rootSeen)) {
            m_open.push_back(Open{Role::Ignored});
            return;
        }
        // Null when the events come from a text without a tree; the element lists of the outline
        // then stay empty.
        m_element = element;
        if (m_capture) {
            // Inside the SHORT-NAME being read: its texts, as FlatText joins them.
            if (IsBlockMarkup(name))
                m_text += ' ';
            m_open.push_back(Open{Role::Other});
            return;
        }
        Open open{Role::Other};
        if (depth == 0) {
            m_rootSeen = true;
            m_outline.root.assign(name.data(), name.size());
            open.role = Role::Root;
        } else if (depth == 1) {
            // Each child of the root gets an entry, even one without a SHORT-NAME, whose name then
            // stays empty. This keeps container indexes equal to the position among the root's
            // children.
            m_container = static_cast<std::uint32_t>(m_outline.containers.size());
            m_outline.containers.emplace_back();
            open.role = name == "DIAG-LAYER-CONTAINER" ? Role::LayerContainer
                        : name == "VEHICLE-INFO-SPEC"  ? Role::VehicleSpec
                                                       : Role::Container;
        } else {
            // A reference into the stack, so that `named` can be set on the parent itself. It must
            // not be used after the push at the end, which may move the entries.
            Open& parent = m_open.back();
            LayerType type;
            if (parent.role == Role::LayerContainer) {
                for (const auto& list : kLayerLists)
                    if (name == list.name) {
                        open.role = Role::LayerList;
                        open.listed = list.type;
                    }
                // Layers may also stand directly in the container, outside a list; `type` is set
                // only when LayerTypeOf accepts the name.
                if (open.role != Role::LayerList && LayerTypeOf(name, type))
                    StartLayer(open, type);
            } else if (parent.role == Role::LayerList && name == LayerTypeName(parent.listed)) {
                StartLayer(open, parent.listed);
            } else if (parent.role == Role::VehicleSpec && name == "VEHICLE-INFORMATIONS") {
                open.role = Role::VehicleList;
            } else if (parent.role == Role::VehicleList && name == "VEHICLE-INFORMATION") {
                // Counted with or without a tree, so that BuildOutlinedTree can compare the two
                // readings.
                ++m_outline.vehicleInformations;
                if (element)
                    m_outline.vehicleElements.push_back(element);
            }
            // The first SHORT-NAME of a container or a layer names it.
            if (name == "SHORT-NAME" && Named(parent.role) && !parent.named) {
                parent.named = true;
                // Points into a vector of the outline. That holds because no layer or container is
                // added while m_capture is set: elements inside the SHORT-NAME return early above.
                m_capture = parent.role == Role::Layer ? &m_outline.layers[m_layer].shortName
                                                       : &m_outline.containers[m_container];
                // The stack has this size again once the SHORT-NAME itself is popped. For a
                // container's name it is 2; an element nested in the name pops to 3 or more and
                // does not end the capture.
                m_captureDepth = depth;
                m_text.clear();
            }
        }
        m_open.push_back(open);
    }

    // Belongs to the element started last, which is still on top of the stack.
    void Attribute(std::string_view name, std::string_view value) override
    {
        const Open& open = m_open.back();
        if (open.role == Role::Ignored || open.role == Role::Root || name != "ID")
            return;
        OdxOutline::Id id;
        // Taken before the append: with "AB" already stored, the ID "XYZ" gets offset 2 and length
        // 3.
        id.offset = static_cast<std::uint32_t>(m_outline.idTexts.size());
        id.length = static_cast<std::uint32_t>(value.size());
        id.container = m_container;
        id.layer = m_layer;
        // Marks the layer's own ID, which sits on an element present in the tree even while the
        // layer's content is pending.
        id.self = open.role == Role::Layer ? m_layer : OdxOutline::kNone;
        m_outline.idTexts.append(value);
        m_outline.ids.push_back(id);
        if (m_element)
            m_outline.idElements.push_back(m_element);
        // Moves the start past the layer's own ID, so the range covers its content alone. With 7
        // IDs before the layer, its own takes index 7 and idBegin becomes 8.
        if (open.role == Role::Layer)
            m_outline.layers[m_layer].idBegin = static_cast<std::uint32_t>(m_outline.ids.size());
    }

    void Text(std::string_view value) override
    {
        if (m_capture)
            m_text.append(value);
    }

    // A layer's content is left out of the tree, to be built on its own.
    bool SkipContent() override { return m_open.back().role == Role::Layer; }

    void EndElement() override
    {
        const Open open = m_open.back();
        m_open.pop_back();
        // Compared after the pop, so it matches the depth noted before the SHORT-NAME was pushed.
        if (m_capture && m_open.size() == m_captureDepth) {
            *m_capture = CollapseWhitespace(m_text);
            m_capture = nullptr;
        }
        if (open.role == Role::Layer) {
            // One past the last ID of the content; equal to idBegin when the content holds none or
            // was skipped.
            m_outline.layers[m_layer].idEnd = static_cast<std::uint32_t>(m_outline.ids.size());
            m_layer = open.enclosing;
        }
        // From here on further elements at document level are ignored, with all they contain.
        if (open.role == Role::Root)
            m_done = true;
    }

private:
    // Ignored drops an element's ID, while Other merely has no special meaning and still has its
    // ID indexed.
    enum class Role { Ignored, Root, Container, LayerContainer, VehicleSpec, LayerList, Layer, VehicleList, Other };

    static bool Named(Role role)
    {
        return role == Role::Container || role == Role::LayerContainer || role == Role::VehicleSpec || role == Role::Layer;
    }

    struct Open {
        Role role;
        LayerType listed = LayerType::Protocol;  // of a layer list: the type of its layers
        bool named = false;            // its first SHORT-NAME has been met
        std::uint32_t enclosing = OdxOutline::kNone;  // of a layer: the layer it hides
    };

    // Call it before the layer's attributes arrive: the range starts out empty at the current ID
    // count, and Attribute shifts it if the layer has an ID.
    void StartLayer(Open& open, LayerType type)
    {
        open.role = Role::Layer;
        open.enclosing = m_layer;
        m_layer = static_cast<std::uint32_t>(m_outline.layers.size());
        const auto first = static_cast<std::uint32_t>(m_outline.ids.size());
        m_outline.layers.push_back(OdxOutline::Layer{type, std::string(), first, first});
        if (m_element)
            m_outline.layerElements.push_back(m_element);
    }

    OdxOutline& m_outline;
    std::vector<Open> m_open;
    bool m_rootSeen = false;
    bool m_done = false;
    // Kept for Attribute, which is not given the element.
    const XmlNode* m_element = nullptr;
    std::uint32_t m_container = OdxOutline::kNone;
    std::uint32_t m_layer = OdxOutline::kNone;
    std::string* m_capture = nullptr;  // the SHORT-NAME being read goes there
    std::size_t m_captureDepth = 0;
    std::string m_text;
};

// The elements with an ID attribute, in document order.
class IdElements final : public XmlScanSink {
public:
    void StartElement(std::string_view, const XmlNode* element) override { m_element = element; }
    void Attribute(std::string_view name, std::string_view) override
    {
        // Must pick the same attributes as OutlineReader does inside a layer, or the count check
        // in BuildLayerContent fails.
        if (name == "ID")
            elements.push_back(m_element);
    }
    void Text(std::string_view) override {}
    void EndElement() override {}

    std::vector<const XmlNode*> elements;

private:
    const XmlNode* m_element = nullptr;
};

[[noreturn]] void ReadOtherwise(const std::string& name, int row = 1)
{
    throw CBaseException(name + ": XML error at line " + std::to_string(row) +
                         ": the document reads otherwise than when it was selected");
}

}  // namespace

bool ScanOutline(const std::string& text, OdxOutline& outline, std::vector<XmlPendingContent>& pending)
{
    // Entries read before the scan gives up stay in the outline, so a caller that gets false has
    // to replace it.
    OutlineReader reader(outline);
    return XmlTreeBuilder::Scan(text, reader, &pending);
}

OdxOutline OutlineOf(const XmlDocument& document)
{
    OdxOutline outline;
    OutlineReader reader(outline);
    XmlTreeBuilder::Replay(document, reader);
    return outline;
}

std::unique_ptr<XmlDocument> BuildOutlinedTree(const std::string& text, const std::string& name, OdxOutline& outline,
                                                 std::vector<XmlPendingContent>& pending)
{
    OdxOutline built;
    OutlineReader reader(built);
    // The scan's notes list only skipped contents; `pending` is refilled below with one entry per
    // layer.
    std::vector<XmlPendingContent> skipped = std::move(pending);
    std::unique_ptr<XmlDocument> tree = XmlTreeBuilder::BuildSkeleton(text, name, reader, skipped);
    if (!tree) {
        // What the builder leaves to TinyXML is built whole, or refused with TinyXML's error.
        tree = ParseXmlWithTinyXml(text, name);
        // Overwrites what the reader may have gathered before the builder gave up. With no skipped
        // contents left, every layer then counts as built.
        built = OutlineOf(*tree);
        skipped.clear();
    }
    if (built.root != outline.root || built.containers.size() != outline.containers.size() ||
        built.layers.size() != outline.layers.size() || built.vehicleInformations != outline.vehicleInformations)
        ReadOtherwise(name);
    // The skipped layers, in document order, among all layers.
    pending.assign(outline.layers.size(), XmlPendingContent());
    std::size_t next = 0;
    // Both lists are in document order, so one pass pairs them. If layers 0 and 2 of three were
    // skipped, entries 0 and 2 are filled and entry 1 stays without an element.
    for (std::size_t j = 0; j < outline.layers.size() && next < skipped.size(); ++j)
        if (skipped[next].element == built.layerElements[j])
            pending[j] = skipped[next++];
    // A skipped content that matched no layer means the two readings differ.
    if (next != skipped.size())
        ReadOtherwise(name);
    // The tree's IDs are those outside the skipped contents.
    outline.idElements.assign(outline.ids.size(), nullptr);
    next = 0;
    for (std::size_t i = 0; i < outline.ids.size(); ++i) {
        const OdxOutline::Id& id = outline.ids[i];
        // An ID inside a pending content has no element yet and stays null. For a container ID, a
        // layer ID and two IDs in that layer's pending content, the tree supplies two elements and
        // the list becomes element, element, null, null.
        if (id.layer != OdxOutline::kNone && id.self != id.layer && pending[id.layer].element)
            continue;
        if (next == built.idElements.size())
            ReadOtherwise(name);
        outline.idElements[i] = built.idElements[next++];
    }
    // Leftover elements mean the tree has IDs the scan did not see.
    if (next != built.idElements.size())
        ReadOtherwise(name);
    // The layer and vehicle elements are handed over only after all checks have passed.
    outline.layerElements = std::move(built.layerElements);
    outline.vehicleElements = std::move(built.vehicleElements);
    return tree;
}

void BuildLayerContent(const std::string& text, const std::string& name, OdxOutline& outline, std::uint32_t layer,
                       const XmlPendingContent& pending)
{
    IdElements ids;
    const OdxOutline::Layer& built = outline.layers[layer];
    // The content must yield as many IDs as the scan counted for the layer, otherwise the copy
    // below would touch entries of its neighbours.
    if (!XmlTreeBuilder::BuildContent(text, pending, ids) || ids.elements.size() != built.idEnd - built.idBegin)
        ReadOtherwise(name, pending.element->Row());
    // Fills the nulls BuildOutlinedTree left, from idBegin up to but not including idEnd;
    // idElements already has its full size.
    std::copy(ids.elements.begin(), ids.elements.end(), outline.idElements.begin() + built.idBegin);
}

}  // namespace engine
