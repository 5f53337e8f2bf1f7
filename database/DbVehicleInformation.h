// The vehicle informations of a database project and the collection that lists them; each
// item keeps the project's registry of database logical-link uses for the links below it,
// and owns its database logical-link collection once built.
#ifndef MCD_DATABASE_DBVEHICLEINFORMATION_H
#define MCD_DATABASE_DBVEHICLEINFORMATION_H

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "database/DbElement.h"
#include "database/DbLazyChild.h"
#include "database/DbNamedCollection.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "system/FreeHelper.h"

class CMCDDbLogicalLinks;

class CMCDDbVehicleInformation
    : public DbElement<asam::IMCDDbVehicleInformation, OdxVehicleInfoElement, asam::mcd::eMCDDBVEHICLEINFORMATION> {
public:
    CMCDDbVehicleInformation();
    ~CMCDDbVehicleInformation();

    void SetContext(CFreeHelper* registry) { m_registry = registry; }

    // Built once, registered with the project's registry; 0xE017 when it cannot be built.
    asam::IMCDDbLogicalLinks* GetDbLogicalLinks() override;
    // Engine failures reach the caller.
    std::int32_t PassThroughA() override;

private:
    LazyChild<CMCDDbLogicalLinks> m_logicalLinks;
    boost::mutex m_mutex;
    CFreeHelper* m_registry = nullptr;
};

class CMCDDbVehicleInformations
    : public DbNamedCollection<asam::IMCDDbVehicleInformations, asam::IMCDDbVehicleInformation,
                               CMCDDbVehicleInformation, asam::mcd::eMCDDBVEHICLEINFORMATIONS, CFreeHelper> {};

#endif
