// The operations that runtime request and response parameters share.
#ifndef MCD_INTERFACE_IMCDPARAMETER_H
#define MCD_INTERFACE_IMCDPARAMETER_H

#include <cstdint>

#include "IMCDObject.h"

namespace asam {

// GetDescription, GetLongName and GetShortName answer those of the database parameter.
class IMCDParameter : public IMCDNamedObject {
public:
    virtual std::uint32_t GetDataType() = 0;
    virtual IMCDDbParameter* GetDbObject() = 0;
    virtual IMCDDbUnit* GetDbUnit() = 0;
    // A structured parameter answers type 255 and an empty text.
    virtual void GetValue(LongValueText* value) = 0;
    // Appends count repetitions of a field's children.
    virtual void AddItems(std::uint32_t count) = 0;
};

}  // namespace asam

#endif
