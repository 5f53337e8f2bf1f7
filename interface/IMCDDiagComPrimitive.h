// The runtime diagnostic-communication primitives of a runtime logical link. A primitive stands
// for one database primitive: it makes its request on first use and keeps the response text
// handed to it in its result.
#ifndef MCD_INTERFACE_IMCDDIAGCOMPRIMITIVE_H
#define MCD_INTERFACE_IMCDDIAGCOMPRIMITIVE_H

#include <cstdint>
#include <string>

#include "IMCDObject.h"

namespace asam {

// GetShortName answers the runtime name; GetDescription and GetLongName those of the database
// primitive.
class IMCDDiagComPrimitive : public IMCDNamedObject {
public:
    // Null when the request cannot be made; database errors (0xE013: no request) pass.
    virtual IMCDRequest* GetRequest() = 0;
    // The response PDU as hexadecimal text; the same result on every call, or null.
    virtual IMCDResult* SetResponseText(const std::string& text) = 0;
};

// Names are the runtime names "#RtGen_<database short name>_<n>", n counted from 0, never reused;
// GetNames lists them in byte order.
class IMCDDiagComPrimitives : public IMCDNamedCollection {
public:
    // Null when the primitive cannot be made.
    virtual IMCDDiagComPrimitive* AddByDbObject(IMCDDbDiagComPrimitive* dbPrimitive) = 0;
    virtual IMCDDiagComPrimitive* GetItemByName(const std::string& name) = 0;
    virtual void RemoveByName(const std::string& name) = 0;
};

}  // namespace asam

#endif
