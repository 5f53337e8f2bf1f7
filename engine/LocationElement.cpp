/*
 * Presents one diagnostic layer to API callers as a named element whose lists are made on request.
 * The list of primitives is assembled here from the layer's view, while the other lists come from
 * functions that take the project and the layer. The element holds both by reference, so they must
 * outlive it.
 */
#include "engine/LocationElement.h"

#include <memory>

#include "engine/DiagComPrimitiveElement.h"
#include "engine/DiagLayer.h"
#include "engine/LayerCollections.h"
#include "engine/LoadedProject.h"
#include "engine/ParameterElement.h"

namespace engine {

LocationElement::LocationElement(LoadedProject& project, const DiagLayer& layer)
    : NamedElement<OdxLocationElement>(TextsOf(layer.Element())), m_project(project), m_layer(layer)
{
}

LocationElement* LocationElement::For(LoadedProject& project, const DiagLayer& layer)
{
    // The layer's address is the key, so two layers of equal short name still get separate
    // locations.
    return project.ElementFor<LocationElement>(&layer, nullptr,
                                               [&] { return project.Store().New<LocationElement>(project, layer); });
}

OdxNamedList* LocationElement::GetDiagComPrimitiveList()
{
    return m_diagComPrimitives.Get([this] { return BuildDiagComPrimitives(); });
}

NamedList* LocationElement::BuildDiagComPrimitives()
{
    // The store owns the list, which is why a raw pointer can be returned and kept. A list left
    // empty here reaches the caller as null, through LazyList.
    NamedList* list = m_project.Store().Make<NamedList>();
    // Add refuses a short name already taken, so of two primitives with one name the first in view
    // order is listed.
    for (const LayerItem& item : m_layer.View().Items(LayerItemKind::DiagComm))
        if (DiagComPrimitiveElement::IsPrimitive(item.element))
            list->Add(item.shortName, DiagComPrimitiveElement::For(m_project, m_layer, item.element));
    return list;
}

// These getters keep nothing in the element: each call passes the project and layer on.
OdxNamedList* LocationElement::GetAdditionalAudienceList() { return AdditionalAudienceListOf(m_project, m_layer); }
OdxNamedList* LocationElement::GetDataPrimitiveList() { return DataPrimitiveListOf(m_project, m_layer); }
OdxNamedList* LocationElement::GetEcuStateChartList() { return EcuStateChartListOf(m_project, m_layer); }
OdxNamedList* LocationElement::GetFaultMemoryList() { return FaultMemoryListOf(m_project, m_layer); }
OdxNamedList* LocationElement::GetFunctionalClassList() { return FunctionalClassListOf(m_project, m_layer); }
OdxNamedList* LocationElement::GetProtocolStackList() { return ProtocolStackListOf(m_project, m_layer); }
OdxNamedList* LocationElement::GetTableList() { return TableListOf(m_project, m_layer); }

OdxNamedList* LocationElement::GetUnitGroupList()
{
    // A null answer is kept too and is not asked for again.
    m_unitGroupsOnce.Call([this] { m_unitGroups = UnitGroupListOf(m_project, m_layer); });
    return m_unitGroups;
}

}  // namespace engine
