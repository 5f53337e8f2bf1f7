// The result of a primitive: the responses decoded from the response text last handed in.
#ifndef MCD_INTERFACE_IMCDRESULT_H
#define MCD_INTERFACE_IMCDRESULT_H

#include "IMCDObject.h"

namespace asam {

class IMCDResult : public IMCDObject {
public:
    // One response per database response of the primitive, decoded from the latest text; null
    // when the primitive has no database responses.
    virtual IMCDResponses* GetResponses() = 0;
};

}  // namespace asam

#endif
