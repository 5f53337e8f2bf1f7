// The runtime responses of a result: each one is the response text decoded against one
// database response of the primitive. They live until the next decoding.
#ifndef MCD_INTERFACE_IMCDRESPONSE_H
#define MCD_INTERFACE_IMCDRESPONSE_H

#include <cstdint>

#include "IMCDObject.h"

namespace asam {

// GetShortName answers "#RtGen_<database short name>_<position>"; GetDescription and
// GetLongName those of the database response. The implementation adds its virtual destructor
// after these slots; the client never deletes.
class IMCDResponse : public IMCDNamedObject {
public:
    virtual IMCDDbResponse* GetDbObject() = 0;
    // Null when the parameters cannot be built.
    virtual IMCDResponseParameters* GetResponseParameters() = 0;
    virtual bool HasError() = 0;
    // Type 1 and the PDU text of the decoded parameters, or type 255 and an empty text.
    virtual void GetPdu(LongValueText* pdu) = 0;
    // The parameters' bit length, in hexadecimal digits, equals the text's length.
    virtual bool IsLengthConsistent() = 0;
};

class IMCDResponses : public IMCDCollection {
public:
    virtual IMCDResponse* GetItemByIndex(std::uint32_t index) = 0;
};

}  // namespace asam

#endif
