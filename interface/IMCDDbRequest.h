// The database description of a request message: its default PDU and its parameters, each
// of which answers every parameter operation and names the parameter that gives its length.
#ifndef MCD_INTERFACE_IMCDDBREQUEST_H
#define MCD_INTERFACE_IMCDDBREQUEST_H

#include <cstdint>
#include <string>

#include "IMCDDbParameter.h"
#include "IMCDObject.h"

namespace asam {

class IMCDDbRequest : public IMCDDbObject {
public:
    virtual IMCDDbRequestParameters* GetDbRequestParameters() = 0;
    virtual void GetDefaultPDU(ValueText* pdu) = 0;
    virtual std::int32_t PassThroughA() = 0;
    virtual std::int32_t PassThroughB() = 0;
    virtual std::int32_t PassThroughC() = 0;
    virtual std::int32_t PassThroughD() = 0;
    virtual std::int32_t PassThroughE() = 0;
};

class IMCDDbRequestParameter : public IMCDDbParameter {
public:
    virtual IMCDDbRequestParameter* GetLengthKey() = 0;
    virtual bool PassThroughF() = 0;
};

class IMCDDbRequestParameters : public IMCDNamedCollection {
public:
    virtual IMCDDbRequestParameter* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbRequestParameter* GetItemByName(const std::string& name) = 0;
};

}  // namespace asam

#endif
