// Fault memories and their trouble codes: the location's fault-memory collection, a fault
// memory that hands out trouble codes by number and trouble-code collections by two numbers,
// and the trouble code itself. Engine objects are borrowed; a fault memory keeps every trouble
// code and collection it has built for its own life.
#ifndef MCD_DATABASE_DBFAULTMEMORY_H
#define MCD_DATABASE_DBFAULTMEMORY_H

#include <cstdint>
#include <map>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "database/DbElement.h"
#include "database/DbLazyChild.h"
#include "database/DbNamedCollection.h"
#include "interface/IMCDDbFaultMemory.h"

class CMCDDbDiagTroubleCode
    : public DbElement<asam::IMCDDbDiagTroubleCode, OdxDiagTroubleCodeElement, asam::mcd::eMCDDBDIAGTROUBLECODE> {
public:
    // Pure forwards: engine failures reach the caller.
    std::int32_t PassThroughA() override;
    void GetEmptyText(char* text) override;
    std::int32_t PassThroughB() override;
    std::int32_t PassThroughC() override;
    std::int32_t PassThroughD() override;
    std::int32_t PassThroughE() override;
};

class CMCDDbDiagTroubleCodes
    : public DbNamedCollection<asam::IMCDDbDiagTroubleCodes, asam::IMCDDbDiagTroubleCode, CMCDDbDiagTroubleCode,
                               asam::mcd::eMCDDBDIAGTROUBLECODES> {};

class CMCDDbFaultMemory
    : public DbElement<asam::IMCDDbFaultMemory, OdxFaultMemoryElement, asam::mcd::eMCDDBFAULTMEMORY> {
public:
    CMCDDbFaultMemory();
    ~CMCDDbFaultMemory();

    // Both hold the fault memory's one mutex for the whole call. Null when the engine has
    // nothing (asked again next time) or building fails; engine exceptions reach the caller.
    asam::IMCDDbDiagTroubleCode* GetDbDiagTroubleCodeByNumber(std::uint32_t number) override;
    asam::IMCDDbDiagTroubleCodes* GetDbDiagTroubleCodes(std::uint32_t first, std::uint32_t second) override;

private:
    LazyChildren<std::uint32_t, CMCDDbDiagTroubleCode> m_codesByNumber;
    LazyChildren<std::string, CMCDDbDiagTroubleCodes> m_codeLists;  // "first|second"
    boost::mutex m_mutex;
};

// Made by the location: MakeDbCollection over the engine's fault-memory list.
class CMCDDbFaultMemories
    : public DbNamedCollection<asam::IMCDDbFaultMemories, asam::IMCDDbFaultMemory, CMCDDbFaultMemory,
                               asam::mcd::eMCDDBFAULTMEMORIES> {};

#endif
