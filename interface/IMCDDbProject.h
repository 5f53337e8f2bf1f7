// The database view of a selected project, and the descriptions of the projects in the store.
#ifndef MCD_INTERFACE_IMCDDBPROJECT_H
#define MCD_INTERFACE_IMCDDBPROJECT_H

#include <cstdint>
#include <string>

#include "IMCDObject.h"

namespace asam {

class IMCDDbProject : public IMCDDbObject {
public:
    virtual IMCDDbVehicleInformations* GetDbVehicleInformations() = 0;
};

class IMCDDbProjectDescription : public IMCDDbObject {};

class IMCDDbProjectDescriptions : public IMCDNamedCollection {
public:
    virtual IMCDDbProjectDescription* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbProjectDescription* GetItemByName(const std::string& name) = 0;
};

}  // namespace asam

#endif
