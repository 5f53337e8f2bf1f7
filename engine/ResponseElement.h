// A POS-RESPONSE, NEG-RESPONSE or GLOBAL-NEG-RESPONSE as seen from one location, with its
// parameters. One element per (layer, response), made through `For` and owned by the
// project's element cache.
#ifndef MCD_ENGINE_RESPONSEELEMENT_H
#define MCD_ENGINE_RESPONSEELEMENT_H

#include "engine/NamedElement.h"
#include "engine/NamedList.h"
#include "engine/XmlNode.h"
#include "engine/api/OdxElements.h"

namespace engine {

class DiagLayer;
class LoadedProject;

class ResponseElement final : public NamedElement<OdxResponseElement> {
public:
    ResponseElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* response);

    // The response seen from `layer`: the same element on every call.
    static ResponseElement* For(LoadedProject& project, const DiagLayer& layer, const XmlNode* response);

    // Its PARAMs as OdxResponseParameterElements, by short name.
    OdxNamedList* GetResponseParameterList() override;

    // No meaning to the system: 0.
    std::int32_t PassThroughA() override { return 0; }
    std::int32_t PassThroughB() override { return 0; }

private:
    LoadedProject& m_project;
    const DiagLayer& m_layer;
    const XmlNode* m_response;
    LazyList m_parameters;
};

}  // namespace engine

#endif
