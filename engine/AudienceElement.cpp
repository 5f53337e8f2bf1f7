/*
 * Reads the audience flags from XML attributes once, at construction, and makes additional
 * audiences through the project's element cache.
 */
#include "engine/AudienceElement.h"

#include <cstddef>
#include <memory>

#include "engine/LoadedProject.h"
#include "engine/OdxXml.h"

namespace engine {

AudienceElement::AudienceElement(const XmlNode* audience)
{
    // The order is fixed by the accessors, which read m_flags by position: PassThroughA returns
    // entry 0, IS-SUPPLIER.
    static const char* const kFlags[] = {"IS-SUPPLIER", "IS-DEVELOPMENT", "IS-MANUFACTURING", "IS-AFTERSALES",
                                         "IS-AFTERMARKET"};
    for (std::size_t i = 0; i < m_flags.size(); ++i) {
        const std::string value = Attribute(audience, kFlags[i]);
        // xsd:boolean: "false" or "0" clear a flag; anything else (or nothing) leaves it set.
        m_flags[i] = !(value == "false" || value == "0");
    }
}

AdditionalAudienceElement* AdditionalAudienceElement::For(LoadedProject& project, const DiagLayer& layer,
                                                          const XmlNode* audience)
{
    // The layer is part of the key, so one node seen from two layers gives two elements.
    return project.ElementFor<AdditionalAudienceElement>(
        &layer, audience, [&] { return project.Store().New<AdditionalAudienceElement>(audience); });
}

}  // namespace engine
