// A project's loaded ODX data: the parsed documents, the index of their IDs, the diagnostic
// layers with their parents resolved, and the VEHICLE-INFORMATION elements. Owns all of it;
// read-only after construction except for the layers' lazily built views.
#ifndef MCD_ENGINE_ODXDATABASE_H
#define MCD_ENGINE_ODXDATABASE_H

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <tinyxml.h>

#include "engine/DiagLayer.h"
#include "engine/EngineLog.h"
#include "engine/IdIndex.h"
#include "engine/OdxDocument.h"

namespace engine {

class OdxDatabase {
public:
    // Finds the layers of every DIAG-LAYER-CONTAINER, indexes every ID, then resolves the
    // layers' PARENT-REFS. Dangling references are logged, never thrown.
    explicit OdxDatabase(std::vector<OdxDocument> documents);
    OdxDatabase(const OdxDatabase&) = delete;
    OdxDatabase& operator=(const OdxDatabase&) = delete;

    const std::vector<OdxDocument>& Documents() const { return m_documents; }
    const IdIndex& Ids() const { return *m_ids; }

    // Every layer, in document order.
    const std::vector<std::unique_ptr<DiagLayer>>& Layers() const { return m_layers; }

    // The layer whose element this is, or null.
    const DiagLayer* LayerOf(const TiXmlElement* element) const;

    // The first layer of that short name, or null.
    const DiagLayer* FindLayer(const std::string& shortName) const;

    // Every VEHICLE-INFO-SPEC/VEHICLE-INFORMATIONS/VEHICLE-INFORMATION, in document order.
    const std::vector<const TiXmlElement*>& VehicleInformations() const { return m_vehicleInformations; }

    // Serialises the building of layer views (held again while a view builds its parents').
    std::recursive_mutex& ViewMutex() const { return m_viewMutex; }

private:
    void FindLayers(const TiXmlElement* container);

    std::vector<OdxDocument> m_documents;
    DefectLogScope m_defects;  // defects of these documents are logged once
    std::unique_ptr<IdIndex> m_ids;
    std::vector<std::unique_ptr<DiagLayer>> m_layers;
    std::unordered_map<const TiXmlElement*, const DiagLayer*> m_layerByElement;
    std::unordered_map<std::string, const DiagLayer*> m_layerByName;
    std::vector<const TiXmlElement*> m_vehicleInformations;
    mutable std::recursive_mutex m_viewMutex;
};

}  // namespace engine

#endif
