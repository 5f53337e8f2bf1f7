// A project's loaded ODX data: its documents, the index of their IDs, the diagnostic layers and
// the VEHICLE-INFORMATION elements. All of it comes from the documents' outlines at selection; a
// document's tree is built when first needed and kept, so its elements stay the same. Owns all
// of it; read-only after construction except for the trees and the layers' lazily built parts.
#ifndef MCD_ENGINE_ODXDATABASE_H
#define MCD_ENGINE_ODXDATABASE_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/DiagLayer.h"
#include "engine/EngineLog.h"
#include "engine/IdIndex.h"
#include "engine/OdxDocument.h"
#include "engine/XmlNode.h"

namespace engine {

class OdxDatabase {
public:
    // Makes the layers of every DIAG-LAYER-CONTAINER and indexes every ID, from the outlines.
    explicit OdxDatabase(std::vector<OdxDocument> documents);
    OdxDatabase(const OdxDatabase&) = delete;
    OdxDatabase& operator=(const OdxDatabase&) = delete;

    // The documents; a tree is there once Tree() built it.
    const std::vector<OdxDocument>& Documents() const { return m_documents; }

    // The tree of a document, built on the first call (thread-safe) and kept; a layer's content
    // is built when the layer's element is first asked for. Throws CBaseException naming the
    // file (and logs it) when it cannot be built.
    const XmlDocument& Tree(std::size_t document) const;

    // The tree when it is built, else null; builds nothing.
    const XmlDocument* BuiltTree(std::size_t document) const
    {
        return m_trees[document].tree.load(std::memory_order_acquire);
    }

    // The element of an outline's layer or ID, built whole (a layer holding the ID too).
    const XmlNode* LayerElement(std::size_t document, std::uint32_t layer) const;
    const XmlNode* IdElement(std::size_t document, std::uint32_t id) const;

    const IdIndex& Ids() const { return *m_ids; }

    // Every layer, in document order.
    const std::vector<std::unique_ptr<DiagLayer>>& Layers() const { return m_layers; }

    // The layer of an outline.
    const DiagLayer* Layer(std::size_t document, std::uint32_t layer) const
    {
        return m_layers[m_firstLayer[document] + layer].get();
    }

    // The first layer of that short name, or null.
    const DiagLayer* FindLayer(const std::string& shortName) const;

    // Every VEHICLE-INFO-SPEC/VEHICLE-INFORMATIONS/VEHICLE-INFORMATION, in document order; builds
    // the documents that hold them.
    std::vector<const XmlNode*> VehicleInformations() const;

    // Serialises the building of layer views (held again while a view builds its parents').
    std::recursive_mutex& ViewMutex() const { return m_viewMutex; }

private:
    struct TreeSlot {
        std::mutex mutex;  // held while the tree or a part of it builds
        std::atomic<const XmlDocument*> tree{nullptr};
        std::unique_ptr<std::atomic<bool>[]> layerBuilt;  // per layer of the outline
    };

    // Marks the layers built whole with the tree.
    void TreeBuilt(std::size_t document) const;
    // Runs a build step of a document under its lock; a failure is logged and thrown on.
    template <class Step>
    void BuildStep(std::size_t document, Step step) const;

    mutable std::vector<OdxDocument> m_documents;
    std::unique_ptr<TreeSlot[]> m_trees;
    mutable DefectLogScope m_defects;  // defects of these documents are logged once
    std::vector<std::unique_ptr<DiagLayer>> m_layers;
    std::vector<std::size_t> m_firstLayer;  // per document, its first layer in m_layers
    std::unordered_map<std::string, const DiagLayer*> m_layerByName;
    std::unique_ptr<IdIndex> m_ids;
    mutable std::recursive_mutex m_viewMutex;
};

}  // namespace engine

#endif
