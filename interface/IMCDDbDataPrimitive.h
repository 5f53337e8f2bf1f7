// Data primitives of a project's database: a diagnostic-communication primitive that also
// carries an audience and additional audiences; the audience with its five flags, and the
// additional audiences of a location or a data primitive.
#ifndef MCD_INTERFACE_IMCDDBDATAPRIMITIVE_H
#define MCD_INTERFACE_IMCDDBDATAPRIMITIVE_H

#include <cstdint>
#include <string>

#include "IMCDDbDiagComPrimitive.h"
#include "IMCDObject.h"

namespace asam {

// The five audience flags: supplier, development, manufacturing, after-sales, after-market.
class IMCDAudience : public IMCDObject {
public:
    virtual bool PassThroughA() = 0;
    virtual bool PassThroughB() = 0;
    virtual bool PassThroughC() = 0;
    virtual bool PassThroughD() = 0;
    virtual bool PassThroughE() = 0;
};

class IMCDDbAdditionalAudience : public IMCDDbObject {};

class IMCDDbAdditionalAudiences : public IMCDNamedCollection {
public:
    virtual IMCDDbAdditionalAudience* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbAdditionalAudience* GetItemByName(const std::string& name) = 0;
};

// Answers every operation of a database diagnostic-communication primitive, then its own.
class IMCDDbDataPrimitive : public IMCDDbDiagComPrimitive {
public:
    virtual IMCDAudience* GetAudience() = 0;
    virtual IMCDDbAdditionalAudiences* GetDbDisabledAdditionalAudiences() = 0;
    // The enabled additional audiences.
    virtual IMCDDbAdditionalAudiences* GetDbOtherAdditionalAudiences() = 0;
    virtual std::int32_t PassThroughE() = 0;
    // Writes the engine's text for the two numbers NUL-terminated into the caller's buffer of
    // 125 bytes, cut to 124.
    virtual void GetEngineText(char* text, std::int32_t first, std::int32_t second) = 0;
    virtual std::int32_t PassThroughF() = 0;
};

class IMCDDbDataPrimitives : public IMCDNamedCollection {
public:
    virtual IMCDDbDataPrimitive* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbDataPrimitive* GetItemByName(const std::string& name) = 0;
};

}  // namespace asam

#endif
