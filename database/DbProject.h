// The root of a selected project's database view. It wraps the runtime project, takes its
// names from it and reaches the engine through the project's engine service.
#ifndef MCD_DATABASE_DBPROJECT_H
#define MCD_DATABASE_DBPROJECT_H

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "database/DbLazyChild.h"
#include "interface/IMCDDbProject.h"

class CMCDProject;
class CMCDDbVehicleInformations;

class CMCDDbProject : public asam::IMCDDbProject {
public:
    explicit CMCDDbProject(CMCDProject* project) : m_project(project) {}
    ~CMCDDbProject();

    asam::mcd::MCDObjectType GetObjectType() override;
    void GetDescription(char* description) override;
    void GetLongName(char* longName) override;
    void GetShortName(char* shortName) override;
    asam::IMCDDbVehicleInformations* GetDbVehicleInformations() override;

private:
    CMCDProject* m_project;
    LazyChild<CMCDDbVehicleInformations> m_vehicleInformations;
    boost::mutex m_mutex;
};

#endif
