// The database description of the responses a primitive may receive, and of their
// parameters, which add the parameter that gives their length and their constant values.
#ifndef MCD_INTERFACE_IMCDDBRESPONSE_H
#define MCD_INTERFACE_IMCDDBRESPONSE_H

#include <cstdint>
#include <string>

#include "IMCDDbParameter.h"
#include "IMCDObject.h"

namespace asam {

class IMCDDbResponse : public IMCDDbObject {
public:
    virtual IMCDDbResponseParameters* GetDbResponseParameters() = 0;
    virtual std::int32_t PassThroughA() = 0;
    virtual std::int32_t PassThroughB() = 0;
};

class IMCDDbResponses : public IMCDNamedCollection {
public:
    virtual IMCDDbResponse* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbResponse* GetItemByName(const std::string& name) = 0;
};

class IMCDDbResponseParameter : public IMCDDbParameter {
public:
    virtual IMCDDbResponseParameter* GetLengthKey() = 0;
    // The constant values of a parameter of type 0x7013, kept by the parameter.
    virtual const A_Values* GetNrcConstValues() = 0;
    virtual bool PassThroughF() = 0;
};

class IMCDDbResponseParameters : public IMCDNamedCollection {
public:
    virtual IMCDDbResponseParameter* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbResponseParameter* GetItemByName(const std::string& name) = 0;
};

}  // namespace asam

#endif
