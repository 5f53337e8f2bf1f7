#include "engine/OdxDatabase.h"

#include <unordered_set>

#include "engine/OdxXml.h"

namespace engine {

namespace {

// The wrapper element of each layer type inside a DIAG-LAYER-CONTAINER.
const char* const kLayerLists[][2] = {
    {"PROTOCOLS", "PROTOCOL"},
    {"FUNCTIONAL-GROUPS", "FUNCTIONAL-GROUP"},
    {"BASE-VARIANTS", "BASE-VARIANT"},
    {"ECU-VARIANTS", "ECU-VARIANT"},
    {"ECU-SHARED-DATAS", "ECU-SHARED-DATA"},
};

std::vector<const TiXmlDocument*> XmlOf(const std::vector<OdxDocument>& documents)
{
    std::vector<const TiXmlDocument*> xml;
    for (const OdxDocument& document : documents)
        xml.push_back(document.xml.get());
    return xml;
}

}  // namespace

OdxDatabase::OdxDatabase(std::vector<OdxDocument> documents)
    : m_documents(std::move(documents)), m_defects(XmlOf(m_documents))
{
    for (const OdxDocument& document : m_documents) {
        const TiXmlElement* root = document.Root();
        for (const TiXmlElement* container : ElementsAt(root, "DIAG-LAYER-CONTAINER"))
            FindLayers(container);
        for (const TiXmlElement* information : ElementsAt(root, "VEHICLE-INFO-SPEC/VEHICLE-INFORMATIONS/VEHICLE-INFORMATION"))
            m_vehicleInformations.push_back(information);
    }
    std::unordered_set<const TiXmlElement*> layerElements;
    for (const auto& layer : m_layers)
        layerElements.insert(layer->Element());
    m_ids = std::make_unique<IdIndex>(m_documents, layerElements);
    for (const auto& layer : m_layers)
        layer->ResolveParents();
}

void OdxDatabase::FindLayers(const TiXmlElement* container)
{
    auto add = [this](const TiXmlElement* element) {
        LayerType type;
        if (!LayerTypeOf(element->ValueStr(), type))
            return;
        m_layers.push_back(std::make_unique<DiagLayer>(*this, type, element));
        const DiagLayer* layer = m_layers.back().get();
        m_layerByElement.emplace(element, layer);
        m_layerByName.emplace(layer->ShortName(), layer);
    };
    // In container order; a layer directly inside the container (without its list) counts too.
    for (const TiXmlElement* child = container->FirstChildElement(); child; child = child->NextSiblingElement()) {
        bool isList = false;
        for (const auto& list : kLayerLists)
            if (child->ValueStr() == list[0]) {
                isList = true;
                for (const TiXmlElement* element : ElementsAt(child, list[1]))
                    add(element);
            }
        if (!isList)
            add(child);
    }
}

const DiagLayer* OdxDatabase::LayerOf(const TiXmlElement* element) const
{
    const auto found = m_layerByElement.find(element);
    return found == m_layerByElement.end() ? nullptr : found->second;
}

const DiagLayer* OdxDatabase::FindLayer(const std::string& shortName) const
{
    const auto found = m_layerByName.find(shortName);
    return found == m_layerByName.end() ? nullptr : found->second;
}

}  // namespace engine
