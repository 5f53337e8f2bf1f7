// The vehicle informations of a database project and the collection that lists them; each
// item keeps the project's registry of database logical-link uses for the links below it.
#ifndef MCD_DATABASE_DBVEHICLEINFORMATION_H
#define MCD_DATABASE_DBVEHICLEINFORMATION_H

#include <boost/thread/mutex.hpp>

#include "database/DbElement.h"
#include "database/DbNamedCollection.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "system/FreeHelper.h"

class CMCDDbVehicleInformation
    : public DbElement<asam::IMCDDbVehicleInformation, OdxVehicleInfoElement, asam::mcd::eMCDDBVEHICLEINFORMATION> {
public:
    void SetContext(CFreeHelper* registry) { m_registry = registry; }

private:
    boost::mutex m_mutex;
    CFreeHelper* m_registry = nullptr;
};

class CMCDDbVehicleInformations
    : public DbNamedCollection<asam::IMCDDbVehicleInformations, asam::IMCDDbVehicleInformation,
                               CMCDDbVehicleInformation, asam::mcd::eMCDDBVEHICLEINFORMATIONS, CFreeHelper> {};

#endif
