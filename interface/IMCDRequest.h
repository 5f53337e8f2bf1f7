// The runtime request of a primitive and its parameters: the client sets parameter values and
// reads the request PDU, or hands a PDU in and reads the values matched from it.
#ifndef MCD_INTERFACE_IMCDREQUEST_H
#define MCD_INTERFACE_IMCDREQUEST_H

#include <cstdint>
#include <string>

#include "IMCDObject.h"
#include "IMCDParameter.h"

namespace asam {

// The implementation adds its virtual destructor after these slots; the client never deletes.
class IMCDRequest : public IMCDObject {
public:
    virtual IMCDDbRequest* GetDbObject() = 0;
    // Type 1 and the assembled PDU text, or type 255 and an empty text.
    virtual void GetPdu(LongValueText* pdu) = 0;
    // Null when the parameters cannot be built.
    virtual IMCDRequestParameters* GetRequestParameters() = 0;
    // Type 3 and a PDU text: the parameters are rebuilt by matching it.
    virtual void SetPdu(const LongValueText* pdu) = 0;
};

class IMCDRequestParameter : public IMCDParameter {
public:
    virtual IMCDRequestParameters* GetParameters() = 0;
    // Raises the conversion's error when the value does not fit the parameter.
    virtual void SetValueChecked(const LongValueText* value) = 0;
    virtual void SetValue(const LongValueText* value) = 0;
    virtual bool HasError() = 0;
    // -1 when neither the database nor the value gives a length.
    virtual std::int32_t GetBitLength() = 0;
};

class IMCDRequestParameters : public IMCDNamedCollection {
public:
    virtual IMCDRequestParameter* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDRequestParameter* GetItemByName(const std::string& name) = 0;
};

}  // namespace asam

#endif
