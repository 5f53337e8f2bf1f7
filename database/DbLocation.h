// The database location: one diagnostic layer of a database logical link and the root of
// everything it holds. It builds each of its child collections on the first request and keeps
// it; it owns the data mediator that the objects below it share and the registry of
// diagnostic-communication uses that its two primitive collections report to.
#ifndef MCD_DATABASE_DBLOCATION_H
#define MCD_DATABASE_DBLOCATION_H

#include <memory>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "database/DbElement.h"
#include "database/DbLazyChild.h"
#include "interface/IMCDDbLocation.h"
#include "system/FreeHelper.h"

class CDataMediator;
class CMCDDbAdditionalAudiences;
class CMCDDbEcuStateCharts;
class CMCDDbFunctionalClasses;
class CMCDDbFaultMemories;
class CMCDDbProtocolStacks;
class CMCDDbDiagComPrimitives;
class CMCDDbDataPrimitives;
class CMCDDbTables;
class CMCDDbUnitGroups;

class CMCDDbLocation : public DbElement<asam::IMCDDbLocation, OdxLocationElement, asam::mcd::eMCDDBLOCATION> {
public:
    CMCDDbLocation();
    ~CMCDDbLocation();
    CMCDDbLocation(const CMCDDbLocation&) = delete;
    CMCDDbLocation& operator=(const CMCDDbLocation&) = delete;

    asam::IMCDDbAdditionalAudiences* GetDbAdditionalAudiences() override;
    asam::IMCDDbDataPrimitives* GetDbDataPrimitives() override;
    asam::IMCDDbDiagComPrimitives* GetDbDiagComPrimitives() override;
    asam::IMCDDbEcuStateCharts* GetDbEcuStateCharts() override;
    asam::IMCDDbFaultMemories* GetDbFaultMemories() override;
    asam::IMCDDbFunctionalClasses* GetDbFunctionalClasses() override;
    asam::IMCDDbProtocolStacks* GetDbProtocolStacks() override;
    asam::IMCDDbTables* GetDbTables() override;
    std::int32_t PassThroughA() override;
    asam::IMCDDbUnitGroups* GetUnitGroups() override;
    std::int32_t PassThroughB() override;
    std::int32_t PassThroughC() override;

    // Shared by every object below the location; valid while the location lives.
    CDataMediator* Mediator() const { return m_mediator.get(); }
    CComFreeHelper& Registry() { return m_registry; }

private:
    LazyChild<CMCDDbAdditionalAudiences> m_additionalAudiences;
    LazyChild<CMCDDbEcuStateCharts> m_ecuStateCharts;
    LazyChild<CMCDDbFunctionalClasses> m_functionalClasses;
    LazyChild<CMCDDbFaultMemories> m_faultMemories;
    LazyChild<CMCDDbProtocolStacks> m_protocolStacks;
    LazyChild<CMCDDbDiagComPrimitives> m_diagComPrimitives;
    LazyChild<CMCDDbDataPrimitives> m_dataPrimitives;
    LazyChild<CMCDDbTables> m_tables;
    LazyChild<CMCDDbUnitGroups> m_unitGroups;
    boost::mutex m_additionalAudiencesMutex;
    boost::mutex m_ecuStateChartsMutex;
    boost::mutex m_functionalClassesMutex;
    boost::mutex m_primitivesMutex;  // both primitive collections
    boost::mutex m_faultMemoriesMutex;
    boost::mutex m_protocolStacksMutex;
    std::unique_ptr<CDataMediator> m_mediator;
    CComFreeHelper m_registry;
};

#endif
