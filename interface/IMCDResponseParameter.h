// The decoded parameters of a runtime response and of its structured parameters.
#ifndef MCD_INTERFACE_IMCDRESPONSEPARAMETER_H
#define MCD_INTERFACE_IMCDRESPONSEPARAMETER_H

#include <cstdint>
#include <string>

#include "IMCDObject.h"
#include "IMCDParameter.h"

namespace asam {

// GetValue answers "ERROR VALUE" for a parameter that was present but could not be decoded.
class IMCDResponseParameter : public IMCDParameter {
public:
    // The children of a structured parameter, or null.
    virtual IMCDResponseParameters* GetParameters() = 0;
    virtual bool HasChildError() = 0;
    virtual bool HasError() = 0;
    virtual void SetValue(const LongValueText* value) = 0;
    virtual std::uint32_t GetBitLength() = 0;
};

class IMCDResponseParameters : public IMCDNamedCollection {
public:
    virtual IMCDResponseParameter* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDResponseParameter* GetItemByName(const std::string& name) = 0;
    // The sum of the parameters' bit lengths.
    virtual std::uint32_t GetTotalBitLength() = 0;
};

}  // namespace asam

#endif
