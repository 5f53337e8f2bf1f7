// The runtime project: the identity under which the engine serves one selected project. Owned
// by the system's project collection; keeps the engine service, the database project and the
// runtime logical links (each built on first request) and the registry of database link uses.
#ifndef MCD_SYSTEM_PROJECT_H
#define MCD_SYSTEM_PROJECT_H

#include <functional>
#include <list>
#include <utility>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "engine/api/OdxService.h"
#include "interface/IMCDProject.h"
#include "system/FreeHelper.h"
#include "system/ProjectStore.h"

class CMCDSystem;
class CMCDDbProject;
class CMCDLogicalLinks;

class CMCDProject : public asam::IMCDProject {
public:
    typedef std::function<void(void* userData, CMCDProject* project)> SelectionCallback;

    CMCDProject();
    ~CMCDProject();

    asam::mcd::MCDObjectType GetObjectType() override;
    void GetDescription(char* description) override;
    void GetLongName(char* longName) override;
    void GetShortName(char* shortName) override;
    void Reserved1() override;
    asam::IMCDDbProject* GetDbProject() override;
    asam::IMCDLogicalLinks* GetLogicalLinks() override;
    asam::IMCDObject* Reserved2() override;

    // Drops the runtime links, then the database project, then has the engine destroy the service.
    void ReleaseChildren();

    // Set by the selection before the project is stored.
    void SetRecord(const ProjectDescriptionRecord& record) { m_record = record; }
    void SetSystem(CMCDSystem* system, CreateODXServiceFn create, DestroyODXServiceFn destroy);
    void SetService(OdxService* service) { m_service = service; }
    void AddSelectionCallback(SelectionCallback callback, void* userData);
    void RunSelectionCallbacks();

    const ProjectDescriptionRecord& Record() const { return m_record; }
    OdxService* Service() const { return m_service; }
    DestroyODXServiceFn DestroyService() const { return m_destroyService; }
    CFreeHelper& FreeHelper() { return m_freeHelper; }

private:
    std::list<std::pair<SelectionCallback, void*>> m_callbacks;
    ProjectDescriptionRecord m_record;
    boost::shared_ptr<CMCDDbProject> m_dbProject;
    boost::shared_ptr<CMCDLogicalLinks> m_logicalLinks;
    CMCDSystem* m_system = nullptr;
    OdxService* m_service = nullptr;
    CreateODXServiceFn m_createService = nullptr;
    DestroyODXServiceFn m_destroyService = nullptr;
    boost::mutex m_mutex;
    CFreeHelper m_freeHelper;
};

#endif
