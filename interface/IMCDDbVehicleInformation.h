// The vehicle informations of a project's database, the first level below the database project.
// A vehicle information leads to its database logical links.
#ifndef MCD_INTERFACE_IMCDDBVEHICLEINFORMATION_H
#define MCD_INTERFACE_IMCDDBVEHICLEINFORMATION_H

#include <cstdint>
#include <string>

#include "IMCDObject.h"

namespace asam {

class IMCDDbVehicleInformation : public IMCDDbObject {
public:
    virtual IMCDDbLogicalLinks* GetDbLogicalLinks() = 0;
    virtual std::int32_t PassThroughA() = 0;
};

class IMCDDbVehicleInformations : public IMCDNamedCollection {
public:
    virtual IMCDDbVehicleInformation* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbVehicleInformation* GetItemByName(const std::string& name) = 0;
};

}  // namespace asam

#endif
