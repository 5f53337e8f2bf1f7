// A vehicle information: a VEHICLE-INFORMATION of the data, or the one made for a project
// without any, whose logical links lead to each base variant, ECU variant and functional group.
// Its logical-link list is built on first request. Owned by the project's element store.
#ifndef MCD_ENGINE_VEHICLEINFOELEMENT_H
#define MCD_ENGINE_VEHICLEINFOELEMENT_H

#include "engine/NamedElement.h"
#include "engine/NamedList.h"
#include "engine/XmlNode.h"
#include "engine/api/OdxElements.h"

namespace engine {

class LoadedProject;

class VehicleInfoElement final : public NamedElement<OdxVehicleInfoElement> {
public:
    // `element` is the VEHICLE-INFORMATION, null for the made one.
    VehicleInfoElement(LoadedProject& project, ElementTexts texts, const XmlNode* element);

    OdxNamedList* GetLogicalLinkList() override;
    // No meaning to the system: the number of logical links.
    std::int32_t PassThroughA() override;

    // Short name of a logical link made for a layer.
    static std::string MadeLinkName(const std::string& layerShortName) { return "LL_" + layerShortName; }

private:
    NamedList* BuildLinks();

    LoadedProject& m_project;
    const XmlNode* m_element;
    LazyList m_links;
};

}  // namespace engine

#endif
