// The audiences of ODX: the AUDIENCE of a diagnostic service (its five flags) and the layer's
// ADDITIONAL-AUDIENCEs. An audience belongs to its data primitive; an additional audience is one
// element per (layer, ADDITIONAL-AUDIENCE), made through `For` and owned by the project's cache.
#ifndef MCD_ENGINE_AUDIENCEELEMENT_H
#define MCD_ENGINE_AUDIENCEELEMENT_H

#include <array>

#include "engine/NamedElement.h"
#include "engine/XmlNode.h"
#include "engine/api/OdxElements.h"

namespace engine {

class DiagLayer;
class LoadedProject;

// The flags IS-SUPPLIER, IS-DEVELOPMENT, IS-MANUFACTURING, IS-AFTERSALES and IS-AFTERMARKET in
// that order; an absent flag (or audience) is true, as ODX defines.
class AudienceElement final : public OdxAudienceElement {
public:
    explicit AudienceElement(const XmlNode* audience);

    bool PassThroughA() override { return m_flags[0]; }
    bool PassThroughB() override { return m_flags[1]; }
    bool PassThroughC() override { return m_flags[2]; }
    bool PassThroughD() override { return m_flags[3]; }
    bool PassThroughE() override { return m_flags[4]; }

private:
    std::array<bool, 5> m_flags;
};

class AdditionalAudienceElement final : public NamedElement<OdxAdditionalAudienceElement> {
public:
    explicit AdditionalAudienceElement(const XmlNode* audience) : NamedElement(TextsOf(audience)) {}
    static AdditionalAudienceElement* For(LoadedProject& project, const DiagLayer& layer, const XmlNode* audience);
};

}  // namespace engine

#endif
