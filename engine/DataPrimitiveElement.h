// A data primitive: a DIAG-SERVICE of a location with its audience and its additional
// audiences. One element per (layer, DIAG-SERVICE), made through `For` and owned by the
// project's element cache; its lists are built on first request.
#ifndef MCD_ENGINE_DATAPRIMITIVEELEMENT_H
#define MCD_ENGINE_DATAPRIMITIVEELEMENT_H

#include <string>

#include "engine/AudienceElement.h"
#include "engine/NamedElement.h"
#include "engine/NamedList.h"
#include "engine/XmlNode.h"
#include "engine/api/OdxElements.h"

namespace engine {

class DiagLayer;
class LoadedProject;

class DataPrimitiveElement final : public NamedElement<OdxDataPrimitiveElement> {
public:
    DataPrimitiveElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* service);
    static DataPrimitiveElement* For(LoadedProject& project, const DiagLayer& layer, const XmlNode* service);

    // Whether the element is a DIAG-SERVICE.
    static bool IsDataPrimitive(const XmlNode* element);

    // The layer's primitive of the same service.
    OdxDiagComPrimitiveElement* GetDiagComPrimitive() override;
    OdxAudienceElement* GetAudience() override { return &m_audience; }
    // DISABLED-AUDIENCE-REFS and ENABLED-AUDIENCE-REFS of the AUDIENCE.
    OdxNamedList* GetAdditionalAudienceList() override;
    OdxNamedList* GetEnabledAdditionalAudienceList() override;

    // No meaning to the system: the empty text and 0.
    std::string GetText(std::int32_t, std::int32_t) override { return std::string(); }
    std::int32_t PassThroughE() override { return 0; }
    std::int32_t PassThroughF() override { return 0; }

private:
    NamedList* BuildAudiences(const char* path);

    LoadedProject& m_project;
    const DiagLayer& m_layer;
    const XmlNode* m_service;
    AudienceElement m_audience;
    LazyList m_disabled;
    LazyList m_enabled;
};

}  // namespace engine

#endif
