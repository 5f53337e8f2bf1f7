// A logical link of a vehicle information: a LOGICAL-LINK of the data, or one made for a
// layer of a project without vehicle informations. Keeps the layer it leads to (its location)
// and finds the protocol stack of its protocol layer. Owned by the project's element store.
#ifndef MCD_ENGINE_LOGICALLINKELEMENT_H
#define MCD_ENGINE_LOGICALLINKELEMENT_H


#include "engine/NamedElement.h"
#include "engine/OnceFlag.h"
#include "engine/XmlNode.h"
#include "engine/api/OdxElements.h"

namespace engine {

class DiagLayer;
class LoadedProject;
class OdxDatabase;

class LogicalLinkElement final : public NamedElement<OdxLogicalLinkElement> {
public:
    // `element` is the LOGICAL-LINK, null for a made link; `location` may be null.
    LogicalLinkElement(LoadedProject& project, ElementTexts texts, const XmlNode* element,
                       const DiagLayer* location);

    // The location of the link's layer; null when the link leads to none.
    OdxLocationElement* GetLocation() override;
    // The PROT-STACK of the link's protocol layer (see ProtocolLayer), from the COMPARAM-SPEC
    // its COMPARAM-SPEC-REF names: the one a PROT-STACK-SNREF (of the link, else of the
    // protocol) names, else the one for the link's physical link type, else the first; null
    // when there is none.
    OdxProtocolStackElement* GetProtocolStack() override;
    // The location of any diagnostic layer of that short name, or null.
    OdxLocationElement* GetLocationByName(const std::string& name) override;
    // No meaning to the system: 0.
    std::int32_t PassThroughA() override { return 0; }
    std::int32_t PassThroughB() override { return 0; }

    const XmlNode* Element() const { return m_element; }
    const DiagLayer* Location() const { return m_location; }

    // The link's protocol layer: the PROTOCOL its PROTOCOL-REF names, else the location when it
    // is a protocol, else the first protocol among the location's ancestors (PARENT-REFS order,
    // depth first); null when there is none.
    const DiagLayer* ProtocolLayer() const;

    // The layer a LOGICAL-LINK leads to: the first of its BASE-VARIANT-REF, ECU-PROXY-REFs,
    // FUNCTIONAL-GROUP-REF and PROTOCOL-REF that names a layer; null when none does.
    static const DiagLayer* LocationOf(const OdxDatabase& database, const XmlNode* logicalLink);

private:
    const XmlNode* FindProtocolStack() const;

    LoadedProject& m_project;
    const XmlNode* m_element;
    const DiagLayer* m_location;
    OnceFlag m_stackOnce;
    OdxProtocolStackElement* m_stack = nullptr;
};

}  // namespace engine

#endif
