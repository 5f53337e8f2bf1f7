// A location: one diagnostic layer (protocol, functional group, base variant, ECU variant) seen
// with everything it inherits. One element per layer, made through `For` and owned by the
// project's element cache; its lists are built on first request.
#ifndef MCD_ENGINE_LOCATIONELEMENT_H
#define MCD_ENGINE_LOCATIONELEMENT_H


#include "engine/NamedElement.h"
#include "engine/NamedList.h"
#include "engine/OnceFlag.h"
#include "engine/api/OdxElements.h"

namespace engine {

class DiagLayer;
class LoadedProject;

class LocationElement final : public NamedElement<OdxLocationElement> {
public:
    LocationElement(LoadedProject& project, const DiagLayer& layer);

    // The location of the layer: the same element on every call.
    static LocationElement* For(LoadedProject& project, const DiagLayer& layer);

    const DiagLayer& Layer() const { return m_layer; }

    // The layer's DIAG-SERVICEs and SINGLE-ECU-JOBs, inherited ones included.
    OdxNamedList* GetDiagComPrimitiveList() override;
    // The UNIT-GROUPs visible to the layer.
    OdxNamedList* GetUnitGroupList() override;

    // The layer's collections (LayerCollections.h).
    OdxNamedList* GetAdditionalAudienceList() override;
    OdxNamedList* GetDataPrimitiveList() override;
    OdxNamedList* GetEcuStateChartList() override;
    OdxNamedList* GetFaultMemoryList() override;
    OdxNamedList* GetFunctionalClassList() override;
    OdxNamedList* GetProtocolStackList() override;
    OdxNamedList* GetTableList() override;

    // No meaning to the system: 0.
    std::int32_t PassThroughA() override { return 0; }
    std::int32_t PassThroughB() override { return 0; }
    std::int32_t PassThroughC() override { return 0; }

private:
    NamedList* BuildDiagComPrimitives();

    LoadedProject& m_project;
    const DiagLayer& m_layer;
    LazyList m_diagComPrimitives;
    OnceFlag m_unitGroupsOnce;
    OdxNamedList* m_unitGroups = nullptr;
};

}  // namespace engine

#endif
