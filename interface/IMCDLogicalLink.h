// The runtime logical links of a selected project. A runtime link stands for one database
// logical link under a generated runtime name and leads to the runtime primitives of its
// location.
#ifndef MCD_INTERFACE_IMCDLOGICALLINK_H
#define MCD_INTERFACE_IMCDLOGICALLINK_H

#include <cstdint>
#include <string>

#include "IMCDObject.h"

namespace asam {

class IMCDLogicalLink : public IMCDNamedObject {};

// GetShortName answers the runtime name; GetDescription and GetLongName those of the database link.
class IMCDDLogicalLink : public IMCDLogicalLink {
public:
    virtual IMCDDbDLogicalLink* GetDbObject() = 0;
    // Null when the link's location or its database primitives cannot be had.
    virtual IMCDDiagComPrimitives* GetDiagComPrimitives() = 0;
    virtual std::int32_t PassThroughA() = 0;
    virtual std::int32_t PassThroughB() = 0;
    // Moves the link to the location of that short name; false when it cannot.
    virtual bool ChangeByVariantName(const char* name) = 0;
};

// Names are the runtime names "#RtGen_<database short name>_<n>", n counted from 1, never reused.
class IMCDLogicalLinks : public IMCDNamedCollection {
public:
    // Null when the link cannot be made.
    virtual IMCDDLogicalLink* AddByDbObject(IMCDDbDLogicalLink* dbLink) = 0;
    virtual IMCDDLogicalLink* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDLogicalLink* GetItemByName(const std::string& name) = 0;
    // Removes the link whose runtime name is the object's short name.
    virtual void RemoveByDbObject(IMCDNamedObject* object) = 0;
    virtual void RemoveAll() = 0;
    virtual void RemoveByIndex(std::uint32_t index) = 0;
    virtual void RemoveByName(const std::string& name) = 0;
};

}  // namespace asam

#endif
