// The protocol parameters of a protocol stack seen from one location: the COMPARAMs and
// COMPLEX-COMPARAMs of the stack's COMPARAM-SUBSETs, each with the value the layer's COMPARAM-REFs
// give it (else its default), answering the other parameter operations as the parameter of its
// data object does. The elements of one (layer, stack) are made with its list and kept in the
// project's element store.
#ifndef MCD_ENGINE_PROTOCOLPARAMETERELEMENT_H
#define MCD_ENGINE_PROTOCOLPARAMETERELEMENT_H

#include <string>
#include <vector>

#include "engine/DelegatingParameter.h"
#include "engine/NamedList.h"
#include "engine/XmlNode.h"
#include "engine/api/OdxElements.h"

namespace engine {

class DiagLayer;
class LoadedProject;
class OdxDatabase;

// The PROT-STACKs of the COMPARAM-SPECs that the layer's protocols (itself and its PROTOCOL
// ancestors) refer to, in the order met.
std::vector<const XmlNode*> ProtocolStacksOf(const OdxDatabase& database, const DiagLayer& layer);

class ProtocolParameterElement final : public DelegatingParameter<OdxParameterElement> {
public:
    // `value` is the SIMPLE-VALUE (VALUE) or COMPLEX-VALUE element that applies, or null.
    ProtocolParameterElement(LoadedProject& project, const DiagLayer& layer, const XmlNode* comparam,
                             const XmlNode* value);

    // The parameters of the stack seen from the layer (built once per pair); null when none.
    static OdxNamedList* ListFor(LoadedProject& project, const DiagLayer& layer, const XmlNode* protStack);

    // A complex parameter is structured like a STRUCTURE (17); a simple one answers its data
    // object's type.
    std::uint32_t GetDataType() override;
    // True for a COMPLEX-COMPARAM.
    bool IsComplex() override { return m_complex; }
    // The value of the COMPARAM-REF, else PHYSICAL-DEFAULT-VALUE; empty for a complex one.
    void GetDefaultValue(ValueText* value) override;
    void GetDefaultValueLong(LongValueText* value) override;
    // The empty text: a communication parameter's value is physical.
    void GetCodedDefaultValue(ValueText* value) override;
    // The parts of a COMPLEX-COMPARAM, valued by the parts of its COMPLEX-VALUE in order; null
    // for a simple one.
    OdxNamedList* GetParameterList() override { return m_parts.Empty() ? nullptr : &m_parts; }

protected:
    // The parameter of a simple one's DATA-OBJECT-PROP-REF (no position, a VALUE); null for a
    // complex one or a dangling reference.
    OdxParameterElement* Delegate() override { return m_delegate; }

private:
    const bool m_complex;
    OdxParameterElement* m_delegate = nullptr;
    std::string m_value;
    NamedList m_parts;
};

}  // namespace engine

#endif
