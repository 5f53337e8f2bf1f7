/*
 * Holds the project's documents and builds their XML trees, and the layers within them, when an
 * element is first needed. The constructor sets up layers, name lookup and ID index from the
 * outlines. Later requests go through Tree and then, for a layer, LayerElement; both build under
 * the document's mutex and publish the result through atomics, so that readers can test for it
 * without locking.
 */
#include "engine/OdxDatabase.h"

#include "engine/api/OdxException.h"

namespace engine {

OdxDatabase::OdxDatabase(std::vector<OdxDocument> documents)
    : m_documents(std::move(documents)), m_trees(std::make_unique<TreeSlot[]>(m_documents.size()))
{
    for (std::size_t i = 0; i < m_documents.size(); ++i) {
        const OdxDocument& document = m_documents[i];
        // The flags start out false and must exist before TreeBuilt writes to them.
        m_trees[i].layerBuilt = std::make_unique<std::atomic<bool>[]>(document.outline.layers.size());
        if (document.xml)
            TreeBuilt(i);
        // Recorded before the document's layers are added: if the first document has two layers,
        // the second starts at 2, and its layer 1 is m_layers[3].
        m_firstLayer.push_back(m_layers.size());
        for (std::uint32_t j = 0; j < document.outline.layers.size(); ++j) {
            const OdxOutline::Layer& layer = document.outline.layers[j];
            m_layers.push_back(std::make_unique<DiagLayer>(*this, layer.type, i, j, layer.shortName));
            // emplace leaves an existing entry alone, so the first layer of a repeated short name
            // is the one found.
            m_layerByName.emplace(layer.shortName, m_layers.back().get());
        }
    }
    // Made last, since it is given this database and the layers are complete by now.
    m_ids = std::make_unique<IdIndex>(*this);
}

template <class Step>
void OdxDatabase::BuildStep(std::size_t document, Step step) const
{
    // The mutex is not recursive: a step must not call Tree or LayerElement in a way that builds
    // in the same document.
    std::lock_guard<std::mutex> lock(m_trees[document].mutex);
    try {
        step(m_documents[document]);
    } catch (const CBaseException& failure) {
        LogDataDefect(nullptr, OdxExceptionMessage(failure));
        throw;
    }
}

void OdxDatabase::TreeBuilt(std::size_t document) const
{
    const OdxDocument& built = m_documents[document];
    TreeSlot& slot = m_trees[document];
    // A layer without a pending element has nothing left to build. Relaxed stores are enough,
    // because the release store of the tree below publishes them.
    for (std::size_t j = 0; j < built.pending.size(); ++j)
        slot.layerBuilt[j].store(built.pending[j].element == nullptr, std::memory_order_relaxed);
    m_defects.Add(built.xml.get());
    slot.tree.store(built.xml.get(), std::memory_order_release);
}

const XmlDocument& OdxDatabase::Tree(std::size_t document) const
{
    if (const XmlDocument* tree = BuiltTree(document))
        return *tree;
    BuildStep(document, [&](OdxDocument& built) {
        // Another thread may have built the tree while this one waited for the lock.
        if (!built.xml) {
            BuildOdxDocument(built);
            TreeBuilt(document);
        }
    });
    return *BuiltTree(document);
}

const XmlNode* OdxDatabase::LayerElement(std::size_t document, std::uint32_t layer) const
{
    // The tree has to come first, since building it sets the layer flags read next.
    Tree(document);
    std::atomic<bool>& built = m_trees[document].layerBuilt[layer];
    if (!built.load(std::memory_order_acquire))
        BuildStep(document, [&](OdxDocument& pending) {
            BuildOdxLayer(pending, layer);
            built.store(true, std::memory_order_release);
        });
    return m_documents[document].outline.layerElements[layer];
}

const XmlNode* OdxDatabase::IdElement(std::size_t document, std::uint32_t id) const
{
    // An element inside a layer, or the layer's own, comes with the layer's content.
    const OdxOutline::Id& entry = m_documents[document].outline.ids[id];
    if (entry.layer != OdxOutline::kNone)
        LayerElement(document, entry.layer);
    else
        Tree(document);
    return m_documents[document].outline.idElements[id];
}

const DiagLayer* OdxDatabase::FindLayer(const std::string& shortName) const
{
    const auto found = m_layerByName.find(shortName);
    return found == m_layerByName.end() ? nullptr : found->second;
}

std::vector<const XmlNode*> OdxDatabase::VehicleInformations() const
{
    std::vector<const XmlNode*> informations;
    for (std::size_t i = 0; i < m_documents.size(); ++i) {
        // The outline's count spares documents without vehicle informations from being built.
        if (m_documents[i].outline.vehicleInformations == 0)
            continue;
        Tree(i);
        const auto& elements = m_documents[i].outline.vehicleElements;
        informations.insert(informations.end(), elements.begin(), elements.end());
    }
    return informations;
}

}  // namespace engine
