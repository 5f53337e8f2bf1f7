// A selected project: its database view and its runtime logical links.
#ifndef MCD_INTERFACE_IMCDPROJECT_H
#define MCD_INTERFACE_IMCDPROJECT_H

#include "IMCDObject.h"

namespace asam {

class IMCDProject : public IMCDNamedObject {
public:
    virtual void Reserved1() = 0;  // without effect
    virtual IMCDDbProject* GetDbProject() = 0;
    // Null when the collection cannot be built.
    virtual IMCDLogicalLinks* GetLogicalLinks() = 0;
    virtual IMCDObject* Reserved2() = 0;  // without effect, answers null
};

}  // namespace asam

#endif
