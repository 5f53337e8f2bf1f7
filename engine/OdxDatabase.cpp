#include "engine/OdxDatabase.h"

#include "engine/api/OdxException.h"

namespace engine {

OdxDatabase::OdxDatabase(std::vector<OdxDocument> documents)
    : m_documents(std::move(documents)), m_trees(std::make_unique<TreeSlot[]>(m_documents.size()))
{
    for (std::size_t i = 0; i < m_documents.size(); ++i) {
        const OdxDocument& document = m_documents[i];
        if (document.xml) {
            m_defects.Add(document.xml.get());
            m_trees[i].tree.store(document.xml.get(), std::memory_order_release);
        }
        m_firstLayer.push_back(m_layers.size());
        for (std::uint32_t j = 0; j < document.outline.layers.size(); ++j) {
            const OdxOutline::Layer& layer = document.outline.layers[j];
            m_layers.push_back(std::make_unique<DiagLayer>(*this, layer.type, i, j, layer.shortName));
            m_layerByName.emplace(layer.shortName, m_layers.back().get());
        }
    }
    m_ids = std::make_unique<IdIndex>(*this);
}

const TiXmlDocument& OdxDatabase::Tree(std::size_t document) const
{
    TreeSlot& slot = m_trees[document];
    if (const TiXmlDocument* tree = slot.tree.load(std::memory_order_acquire))
        return *tree;
    std::lock_guard<std::mutex> lock(slot.mutex);
    if (const TiXmlDocument* tree = slot.tree.load(std::memory_order_acquire))
        return *tree;
    OdxDocument& built = m_documents[document];
    try {
        BuildOdxDocument(built);
    } catch (const CBaseException& failure) {
        LogDataDefect(nullptr, OdxExceptionMessage(failure));
        throw;
    }
    m_defects.Add(built.xml.get());
    slot.tree.store(built.xml.get(), std::memory_order_release);
    return *built.xml;
}

const TiXmlElement* OdxDatabase::LayerElement(std::size_t document, std::uint32_t layer) const
{
    Tree(document);
    return m_documents[document].outline.layerElements[layer];
}

const TiXmlElement* OdxDatabase::IdElement(std::size_t document, std::uint32_t id) const
{
    Tree(document);
    return m_documents[document].outline.idElements[id];
}

const DiagLayer* OdxDatabase::FindLayer(const std::string& shortName) const
{
    const auto found = m_layerByName.find(shortName);
    return found == m_layerByName.end() ? nullptr : found->second;
}

std::vector<const TiXmlElement*> OdxDatabase::VehicleInformations() const
{
    std::vector<const TiXmlElement*> informations;
    for (std::size_t i = 0; i < m_documents.size(); ++i) {
        if (m_documents[i].outline.vehicleInformations == 0)
            continue;
        Tree(i);
        const auto& elements = m_documents[i].outline.vehicleElements;
        informations.insert(informations.end(), elements.begin(), elements.end());
    }
    return informations;
}

}  // namespace engine
