/*
 * Presents a PROT-STACK node as one layer sees it, cached per layer and node, and takes its
 * parameter list from the layer collections.
 */
#include "engine/ProtocolStackElement.h"

#include <memory>

#include "engine/LayerCollections.h"
#include "engine/LoadedProject.h"

namespace engine {

ProtocolStackElement::ProtocolStackElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* stack)
    : NamedElement<OdxProtocolStackElement>(TextsOf(stack)), m_project(project), m_layer(layer), m_stack(stack)
{
}

ProtocolStackElement* ProtocolStackElement::For(LoadedProject& project, const DiagLayer& layer,
                                                const XmlNode* stack)
{
    // The element keeps references to the project and the layer and the bare node pointer, so all
    // three must outlive it.
    return project.ElementFor<ProtocolStackElement>(
        &layer, stack, [&] { return project.Store().New<ProtocolStackElement>(project, layer, stack); });
}

OdxNamedList* ProtocolStackElement::GetProtocolParameterList()
{
    return ProtocolParameterListOf(m_project, m_layer, m_stack);
}

}  // namespace engine
