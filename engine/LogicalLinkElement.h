// A logical link of a vehicle information: a LOGICAL-LINK of the data, or one made for a
// layer of a project without vehicle informations. Keeps the layer it leads to (its location).
// Owned by the project's element store.
#ifndef MCD_ENGINE_LOGICALLINKELEMENT_H
#define MCD_ENGINE_LOGICALLINKELEMENT_H

#include <tinyxml.h>

#include "engine/NamedElement.h"
#include "engine/api/OdxElements.h"

namespace engine {

class DiagLayer;
class OdxDatabase;

class LogicalLinkElement final : public NamedElement<OdxLogicalLinkElement> {
public:
    // `element` is the LOGICAL-LINK, null for a made link; `location` may be null.
    LogicalLinkElement(ElementTexts texts, const TiXmlElement* element, const DiagLayer* location)
        : NamedElement<OdxLogicalLinkElement>(std::move(texts)), m_element(element), m_location(location)
    {
    }

    // Answered by the location step; null until then.
    OdxLocationElement* GetLocation() override { return nullptr; }
    OdxProtocolStackElement* GetProtocolStack() override { return nullptr; }
    OdxLocationElement* GetLocationByName(const std::string&) override { return nullptr; }
    std::int32_t PassThroughA() override { return 0; }
    std::int32_t PassThroughB() override { return 0; }

    const TiXmlElement* Element() const { return m_element; }
    const DiagLayer* Location() const { return m_location; }

    // The layer a LOGICAL-LINK leads to: the first of its BASE-VARIANT-REF, ECU-PROXY-REFs,
    // FUNCTIONAL-GROUP-REF and PROTOCOL-REF that names a layer; null when none does.
    static const DiagLayer* LocationOf(const OdxDatabase& database, const TiXmlElement* logicalLink);

private:
    const TiXmlElement* m_element;
    const DiagLayer* m_location;
};

}  // namespace engine

#endif
