// The database logical links of a vehicle information. A database logical link leads to its
// location, to the other locations it is asked for by name, and to its protocol stack.
#ifndef MCD_INTERFACE_IMCDDBLOGICALLINK_H
#define MCD_INTERFACE_IMCDDBLOGICALLINK_H

#include <cstdint>
#include <string>

#include "IMCDObject.h"

namespace asam {

class IMCDDbLogicalLink : public IMCDDbObject {};

class IMCDDbDLogicalLink : public IMCDDbLogicalLink {
public:
    // The current location: the one last selected by name, else the link's own layer.
    virtual IMCDDbLocation* GetDbLocation() = 0;
    // A new stack on every call; the one of the previous call is no longer valid.
    virtual IMCDDbProtocolStack* GetDbProtocolStack() = 0;
    // Makes the location of that name current; null when the link knows no such location.
    virtual IMCDDbLocation* GetDbLocationByName(const char* name) = 0;
};

class IMCDDbLogicalLinks : public IMCDNamedCollection {
public:
    virtual IMCDDbDLogicalLink* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbDLogicalLink* GetItemByName(const std::string& name) = 0;
};

}  // namespace asam

#endif
