// Functional classes of a project's database: a functional class leads to the data
// primitives of its class.
#ifndef MCD_INTERFACE_IMCDDBFUNCTIONALCLASS_H
#define MCD_INTERFACE_IMCDDBFUNCTIONALCLASS_H

#include <cstdint>
#include <string>

#include "IMCDObject.h"

namespace asam {

class IMCDDbFunctionalClass : public IMCDDbObject {
public:
    virtual IMCDDbDataPrimitives* GetDbDataPrimitives() = 0;
    // Has no value to give: answers 0.
    virtual std::int32_t GetContextValue() = 0;
};

class IMCDDbFunctionalClasses : public IMCDNamedCollection {
public:
    virtual IMCDDbFunctionalClass* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbFunctionalClass* GetItemByName(const std::string& name) = 0;
};

}  // namespace asam

#endif
