// The vehicle informations of a project's database, the first level below the database project.
#ifndef MCD_INTERFACE_IMCDDBVEHICLEINFORMATION_H
#define MCD_INTERFACE_IMCDDBVEHICLEINFORMATION_H

#include <cstdint>
#include <string>

#include "IMCDObject.h"

namespace asam {

class IMCDDbVehicleInformation : public IMCDDbObject {};

class IMCDDbVehicleInformations : public IMCDNamedCollection {
public:
    virtual IMCDDbVehicleInformation* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbVehicleInformation* GetItemByName(const std::string& name) = 0;
};

}  // namespace asam

#endif
