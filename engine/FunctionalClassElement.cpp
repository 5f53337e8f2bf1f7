/*
 * Collects the data primitives whose class references match this element's short name, and offers
 * them as a list and as a key. Both go through Services, which gathers the nodes once, so list and
 * key cover the same services. The element keeps references to its project and layer, so both must
 * outlive it.
 */
#include "engine/FunctionalClassElement.h"

#include <memory>

#include "engine/DataPrimitiveElement.h"
#include "engine/DiagLayer.h"
#include "engine/LayerCollections.h"
#include "engine/LoadedProject.h"
#include "engine/OdxXml.h"

namespace engine {

FunctionalClassElement::FunctionalClassElement(LoadedProject& project, const DiagLayer& layer,
                                               const XmlNode* functionalClass)
    : NamedElement<OdxFunctionalClassElement>(TextsOf(functionalClass)), m_project(project), m_layer(layer)
{
}

FunctionalClassElement* FunctionalClassElement::For(LoadedProject& project, const DiagLayer& layer,
                                                    const XmlNode* functionalClass)
{
    // The lambda hands the creation to the project's cache, keyed by layer and node, so the same
    // FUNCT-CLASS seen from two layers gives two elements, each with its own services.
    return project.ElementFor<FunctionalClassElement>(&layer, functionalClass, [&] {
        return project.Store().New<FunctionalClassElement>(project, layer, functionalClass);
    });
}

const std::vector<const XmlNode*>& FunctionalClassElement::Services()
{
    // By short name, so that a service inherited from a parent belongs to the class that
    // overrides the parent's class of that name.
    m_servicesOnce.Call([this] {
        m_services = DiagCommsReferring(
            m_project.Database(), m_layer, "FUNCT-CLASS-REFS/FUNCT-CLASS-REF", "FUNCT-CLASS",
            DataPrimitiveElement::IsDataPrimitive,
            [this](const XmlNode* functionalClass) { return ShortNameOf(functionalClass) == ShortName(); });
    });
    return m_services;
}

OdxNamedList* FunctionalClassElement::GetDataPrimitiveList()
{
    return m_dataPrimitives.Get([this] {
        NamedList* list = m_project.Store().Make<NamedList>();
        // Entries follow the order of Services, and each service's element is made for this layer,
        // not for the layer that defines the service.
        for (const XmlNode* service : Services())
            list->Add(ShortNameOf(service), DataPrimitiveElement::For(m_project, m_layer, service));
        return list;
    });
}

std::string FunctionalClassElement::GetDataPrimitiveListKey()
{
    // Works on the nodes alone, so asking for the key does not build the list or its elements.
    return ListKey(m_project.Database(), "DATA-PRIMITIVES", Services());
}

}  // namespace engine
