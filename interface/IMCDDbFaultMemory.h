// Fault memories and their diagnostic trouble codes: a location lists its fault memories, and
// a fault memory hands out a trouble code by its number and collections of trouble codes.
#ifndef MCD_INTERFACE_IMCDDBFAULTMEMORY_H
#define MCD_INTERFACE_IMCDDBFAULTMEMORY_H

#include <cstdint>
#include <string>

#include "IMCDObject.h"

namespace asam {

class IMCDDbDiagTroubleCode : public IMCDDbObject {
public:
    virtual std::int32_t PassThroughA() = 0;
    // Writes the empty text (a single NUL) into the caller's buffer.
    virtual void GetEmptyText(char* text) = 0;
    virtual std::int32_t PassThroughB() = 0;
    virtual std::int32_t PassThroughC() = 0;
    virtual std::int32_t PassThroughD() = 0;
    virtual std::int32_t PassThroughE() = 0;
};

class IMCDDbDiagTroubleCodes : public IMCDNamedCollection {
public:
    virtual IMCDDbDiagTroubleCode* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbDiagTroubleCode* GetItemByName(const std::string& name) = 0;
};

class IMCDDbFaultMemory : public IMCDDbObject {
public:
    // The trouble code of that number, or null when the database has none.
    virtual IMCDDbDiagTroubleCode* GetDbDiagTroubleCodeByNumber(std::uint32_t number) = 0;
    // The trouble codes the two numbers select, or null when there are none.
    virtual IMCDDbDiagTroubleCodes* GetDbDiagTroubleCodes(std::uint32_t first, std::uint32_t second) = 0;
};

class IMCDDbFaultMemories : public IMCDNamedCollection {
public:
    virtual IMCDDbFaultMemory* GetItemByIndex(std::uint32_t index) = 0;
    virtual IMCDDbFaultMemory* GetItemByName(const std::string& name) = 0;
};

}  // namespace asam

#endif
