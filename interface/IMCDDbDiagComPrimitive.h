// A database diagnostic-communication primitive: the description of one diagnostic service,
// leading to its request, its responses, the state transitions and pre-condition states it
// refers to and its functional classes; and the collection of a location's primitives.
#ifndef MCD_INTERFACE_IMCDDBDIAGCOMPRIMITIVE_H
#define MCD_INTERFACE_IMCDDBDIAGCOMPRIMITIVE_H

#include <cstdint>
#include <string>

#include "IMCDObject.h"

namespace asam {

class IMCDDbDiagComPrimitive : public IMCDDbObject {
public:
    virtual IMCDDbEcuStateTransitions* GetDbEcuStateTransitionsByDbObject(IMCDDbEcuStateChart* chart) = 0;
    virtual IMCDDbEcuStateTransitions* GetDbEcuStateTransitionsBySemantic(const std::string& semantic) = 0;
    virtual IMCDDbFunctionalClasses* GetDbFunctionalClasses() = 0;
    virtual IMCDDbEcuStates* GetDbPreConditionStatesByDbObject(IMCDDbEcuStateChart* chart) = 0;
    virtual IMCDDbEcuStates* GetDbPreConditionStatesBySemantic(const std::string& semantic) = 0;
    virtual IMCDDbRequest* GetDbRequest() = 0;
    // Positive responses, then negative ones, then the layer's global negative responses.
    virtual IMCDDbResponses* GetDbResponses() = 0;
    // 0x6F01 positive, 0x6F02 negative, 0x6F03 global negative responses.
    virtual IMCDDbResponses* GetDbResponsesByType(std::int32_t type) = 0;
    virtual std::int32_t PassThroughA() = 0;
    virtual std::int32_t PassThroughB() = 0;
    virtual std::int32_t PassThroughC() = 0;
    virtual std::int32_t PassThroughD() = 0;
};

class IMCDDbDiagComPrimitives : public IMCDNamedCollection {
public:
    virtual IMCDDbDiagComPrimitive* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbDiagComPrimitive* GetItemByName(const std::string& name) = 0;
};

}  // namespace asam

#endif
