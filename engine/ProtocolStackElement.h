// A protocol stack: a PROT-STACK of a COMPARAM-SPEC as a layer uses it (the layer's
// COMPARAM-REFs give its parameters their values). One element per (layer, PROT-STACK), made
// through `For` and owned by the project's element cache.
#ifndef MCD_ENGINE_PROTOCOLSTACKELEMENT_H
#define MCD_ENGINE_PROTOCOLSTACKELEMENT_H

#include "engine/NamedElement.h"
#include "engine/XmlNode.h"
#include "engine/api/OdxElements.h"

namespace engine {

class DiagLayer;
class LoadedProject;

class ProtocolStackElement final : public NamedElement<OdxProtocolStackElement> {
public:
    ProtocolStackElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* stack);

    // The element of the PROT-STACK as `layer` uses it: the same on every call.
    static ProtocolStackElement* For(LoadedProject& project, const DiagLayer& layer, const XmlNode* stack);

    const DiagLayer& Layer() const { return m_layer; }
    const XmlNode* Element() const { return m_stack; }

    // The COMPARAMs of the stack's subsets as the layer values them (LayerCollections.h).
    OdxNamedList* GetProtocolParameterList() override;
    // No meaning to the system: 0.
    std::int32_t PassThroughA() override { return 0; }

private:
    LoadedProject& m_project;
    const DiagLayer& m_layer;
    const XmlNode* m_stack;
};

}  // namespace engine

#endif
