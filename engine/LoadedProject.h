// One opened project inside a service: its ODX database, the store that owns every element
// and list made from it, and the vehicle-information list, built on first request.
// Owned by the service; kept until the service is destroyed.
#ifndef MCD_ENGINE_LOADEDPROJECT_H
#define MCD_ENGINE_LOADEDPROJECT_H

#include <string>
#include <vector>

#include "engine/ElementStore.h"
#include "engine/NamedList.h"
#include "engine/OdxDatabase.h"
#include "engine/OdxDocument.h"

namespace engine {

class LoadedProject {
public:
    LoadedProject(std::string longName, std::vector<OdxDocument> documents);
    LoadedProject(const LoadedProject&) = delete;
    LoadedProject& operator=(const LoadedProject&) = delete;

    const std::string& LongName() const { return m_longName; }
    const OdxDatabase& Database() const { return m_database; }
    ElementStore& Store() { return m_store; }

    // The VEHICLE-INFORMATIONs of the data, or when there are none one vehicle information
    // named after the project; null when the list would be empty. Same list on every call.
    OdxNamedList* VehicleInformations();

private:
    NamedList* BuildVehicleInformations();

    const std::string m_longName;
    const OdxDatabase m_database;
    ElementStore m_store;
    LazyList m_vehicleInformations;
};

}  // namespace engine

#endif
