/*
 * Presents a response node as one layer sees it, cached per layer and node, and builds its
 * parameter list when that is asked for.
 */
#include "engine/ResponseElement.h"

#include <memory>

#include "engine/LoadedProject.h"
#include "engine/ParamRefElement.h"

namespace engine {

// Layer and node are kept by reference and pointer for building the list later, so both must
// outlive the element.
ResponseElement::ResponseElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* response)
    : NamedElement<OdxResponseElement>(TextsOf(response)), m_project(project), m_layer(layer), m_response(response)
{
}

ResponseElement* ResponseElement::For(LoadedProject& project, const DiagLayer& layer, const XmlNode* response)
{
    return project.ElementFor<ResponseElement>(
        &layer, response, [&] { return project.Store().New<ResponseElement>(project, layer, response); });
}

OdxNamedList* ResponseElement::GetResponseParameterList()
{
    return m_parameters.Get(
        [this] { return ParamRefList<ResponseParameterElement>(m_project, m_layer, m_response); });
}

}  // namespace engine
