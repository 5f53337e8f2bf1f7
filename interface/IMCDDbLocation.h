// A database location: one diagnostic layer of a logical link, the root of its primitives,
// functional classes, audiences, state charts, fault memories, protocol stacks, tables and
// unit groups. Every collection it hands out belongs to the location.
#ifndef MCD_INTERFACE_IMCDDBLOCATION_H
#define MCD_INTERFACE_IMCDDBLOCATION_H

#include <cstdint>

#include "IMCDObject.h"

namespace asam {

class IMCDDbLocation : public IMCDDbObject {
public:
    virtual IMCDDbAdditionalAudiences* GetDbAdditionalAudiences() = 0;
    virtual IMCDDbDataPrimitives* GetDbDataPrimitives() = 0;
    virtual IMCDDbDiagComPrimitives* GetDbDiagComPrimitives() = 0;
    virtual IMCDDbEcuStateCharts* GetDbEcuStateCharts() = 0;
    virtual IMCDDbFaultMemories* GetDbFaultMemories() = 0;
    virtual IMCDDbFunctionalClasses* GetDbFunctionalClasses() = 0;
    virtual IMCDDbProtocolStacks* GetDbProtocolStacks() = 0;
    virtual IMCDDbTables* GetDbTables() = 0;
    virtual std::int32_t PassThroughA() = 0;
    virtual IMCDDbUnitGroups* GetUnitGroups() = 0;
    virtual std::int32_t PassThroughB() = 0;
    virtual std::int32_t PassThroughC() = 0;
};

}  // namespace asam

#endif
