// Protocol stacks: those a location lists and the one a database logical link hands out.
// A stack leads to its communication parameters, which answer the parameter operations of a
// request parameter. This family answers failures with empty results instead of raising errors.
#ifndef MCD_INTERFACE_IMCDDBPROTOCOLSTACK_H
#define MCD_INTERFACE_IMCDDBPROTOCOLSTACK_H

#include <cstdint>
#include <string>

#include "IMCDDbRequest.h"
#include "IMCDObject.h"

namespace asam {

class IMCDDbProtocolStack : public IMCDDbObject {
public:
    virtual std::int32_t PassThroughA() = 0;
    // Null when the stack has no parameters.
    virtual IMCDDbProtocolParameters* GetDbProtocolParameters() = 0;
};

// Null for an index outside 1..count or a name the stacks do not hold.
class IMCDDbProtocolStacks : public IMCDNamedCollection {
public:
    virtual IMCDDbProtocolStack* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbProtocolStack* GetItemByName(const std::string& name) = 0;
};

// A communication parameter: positions, lengths, type codes, default values, unit and child
// parameters; every other question is answered with an empty result (null, 0, an empty text).
class IMCDDbProtocolParameter : public IMCDDbRequestParameter {};

// Null for an index outside 1..count or a name the parameters do not hold.
class IMCDDbProtocolParameters : public IMCDNamedCollection {
public:
    virtual IMCDDbProtocolParameter* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbProtocolParameter* GetItemByName(const std::string& name) = 0;
};

}  // namespace asam

#endif
