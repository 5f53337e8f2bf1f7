/*
 * Presents a DIAG-SERVICE node as a data primitive of one viewed layer. For returns the cached
 * element of a layer and service pair and makes it on first use. The two additional-audience lists
 * are resolved on first request, whereas the audience element is built with the object.
 * Communication details are left to the DiagComPrimitiveElement of the same layer and node.
 */
#include "engine/DataPrimitiveElement.h"

#include <memory>

#include "engine/DiagComPrimitiveElement.h"
#include "engine/LayerCollections.h"
#include "engine/LoadedProject.h"
#include "engine/OdxXml.h"

namespace engine {

DataPrimitiveElement::DataPrimitiveElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* service)
    : NamedElement<OdxDataPrimitiveElement>(TextsOf(service)),
      m_project(project),
      m_layer(layer),
      m_service(service),
      m_audience(Child(service, "AUDIENCE"))
{
}

DataPrimitiveElement* DataPrimitiveElement::For(LoadedProject& project, const DiagLayer& layer,
                                                const XmlNode* service)
{
    // The layer is part of the key, so a service seen from two layers gets two elements, each with
    // lists for its own layer.
    return project.ElementFor<DataPrimitiveElement>(
        &layer, service, [&] { return project.Store().New<DataPrimitiveElement>(project, layer, service); });
}

bool DataPrimitiveElement::IsDataPrimitive(const XmlNode* element)
{
    return ElementName(element) == "DIAG-SERVICE";
}

OdxDiagComPrimitiveElement* DataPrimitiveElement::GetDiagComPrimitive()
{
    return DiagComPrimitiveElement::For(m_project, m_layer, m_service);
}

OdxNamedList* DataPrimitiveElement::GetAdditionalAudienceList()
{
    return m_disabled.Get([this] { return BuildAudiences("AUDIENCE/DISABLED-AUDIENCE-REFS/DISABLED-AUDIENCE-REF"); });
}

OdxNamedList* DataPrimitiveElement::GetEnabledAdditionalAudienceList()
{
    return m_enabled.Get([this] { return BuildAudiences("AUDIENCE/ENABLED-AUDIENCE-REFS/ENABLED-AUDIENCE-REF"); });
}

NamedList* DataPrimitiveElement::BuildAudiences(const char* path)
{
    NamedList* list = m_project.Store().Make<NamedList>();
    for (const XmlNode* target : ReferenceTargets(m_project.Database(), m_service, path, "ADDITIONAL-AUDIENCE")) {
        // Name and element both come from the item VisibleItem gives for this layer, not from the
        // raw reference target.
        const XmlNode* audience = VisibleItem(m_layer, LayerItemKind::AdditionalAudience, target);
        list->Add(ShortNameOf(audience), AdditionalAudienceElement::For(m_project, m_layer, audience));
    }
    return list;
}

}  // namespace engine
