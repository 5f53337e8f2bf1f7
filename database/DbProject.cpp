#include "database/DbProject.h"

#include "database/DbLazyChild.h"
#include "database/DbVehicleInformation.h"
#include "system/Project.h"

CMCDDbProject::~CMCDDbProject() = default;

asam::mcd::MCDObjectType CMCDDbProject::GetObjectType() { return asam::mcd::eMCDDBPROJECT; }
void CMCDDbProject::GetDescription(char* description) { m_project->GetDescription(description); }
void CMCDDbProject::GetLongName(char* longName) { m_project->GetLongName(longName); }
void CMCDDbProject::GetShortName(char* shortName) { m_project->GetShortName(shortName); }

asam::IMCDDbVehicleInformations* CMCDDbProject::GetDbVehicleInformations()
{
    boost::mutex::scoped_lock lock(m_mutex);
    return GetLazyChild(
        m_vehicleInformations, "MCDDbProject::GetDbVehicleInformations", MissingChild::kConsistencyError,
        [this] { return m_project->Service()->GetVehicleInformationList(); },
        [this](CMCDDbVehicleInformations& collection) { collection.SetItemContext(&m_project->FreeHelper()); });
}
