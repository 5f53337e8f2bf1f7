// A REQUEST as seen from one location: its parameters and its default PDU, the bytes of its
// constant parameters. One element per (layer, REQUEST), made through `For` and owned by the
// project's element cache.
#ifndef MCD_ENGINE_REQUESTELEMENT_H
#define MCD_ENGINE_REQUESTELEMENT_H

#include <string>

#include "engine/NamedElement.h"
#include "engine/NamedList.h"
#include "engine/OnceFlag.h"
#include "engine/XmlNode.h"
#include "engine/api/OdxElements.h"

namespace engine {

class DiagLayer;
class LoadedProject;

class RequestElement final : public NamedElement<OdxRequestElement> {
public:
    RequestElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* request);

    // The request seen from `layer`: the same element on every call.
    static RequestElement* For(LoadedProject& project, const DiagLayer& layer, const XmlNode* request);

    // Its PARAMs as OdxRequestParameterElements, by short name.
    OdxNamedList* GetRequestParameterList() override;

    // Type 1 and the upper-case hexadecimal text of the request's bytes: CODED-CONSTs, and
    // PHYS-CONSTs and VALUEs with a default whose data object can code it, at their positions;
    // every other byte 0. An empty text for a request without bytes; cut to whole bytes of
    // at most 259 characters.
    void GetDefaultPdu(ValueText* pdu) override;

    // No meaning to the system: 0.
    std::int32_t PassThroughA() override { return 0; }
    std::int32_t PassThroughB() override { return 0; }
    std::int32_t PassThroughC() override { return 0; }
    std::int32_t PassThroughD() override { return 0; }
    std::int32_t PassThroughE() override { return 0; }

private:
    std::string BuildDefaultPdu();

    LoadedProject& m_project;
    const DiagLayer& m_layer;
    const XmlNode* m_request;
    LazyList m_parameters;
    OnceFlag m_pduOnce;
    std::string m_pdu;
};

}  // namespace engine

#endif
