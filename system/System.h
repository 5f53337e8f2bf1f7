// The process-wide system object: loads the ODX engine library, keeps the selected projects
// and the latest scan of the project store. Made by the first call of the entry point.
#ifndef MCD_SYSTEM_SYSTEM_H
#define MCD_SYSTEM_SYSTEM_H

#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "engine/api/OdxService.h"
#include "interface/IMCDSystem.h"
#include "platform/DynamicLibrary.h"
#include "system/ProjectCollection.h"

class CMCDDbProjectDescriptions;

class CMCDSystem : public asam::IMCDSystem {
public:
    // The body of the entry point: the one system object, made on the first call.
    static CMCDSystem* GetInstance();

    CMCDSystem();
    virtual ~CMCDSystem();

    asam::mcd::MCDObjectType GetObjectType() override;
    void GetDescription(char* description) override;
    void GetLongName(char* longName) override;
    void GetShortName(char* shortName) override;
    void Reserved1() override;
    asam::IMCDDbProjectDescriptions* GetDbProjectDescriptions() override;
    asam::IMCDProject* SelectProjectByName(const std::string& name) override;
    void SetEngineParameter(const std::string& parameter) override;
    void DeselectProject(asam::IMCDProject* project) override;
    void DeselectAllProjects() override;
    bool ImportProject(const std::string& source, const std::string& longName,
                       const std::string& description) override;
    void Reserved2() override;

    void LoadEngineLibrary();
    void CreateProjectCollection();
    void ScanProjects();

private:
    std::string m_engineParameter;
    boost::shared_ptr<CMCDProjectCollection> m_projects;
    boost::shared_ptr<CMCDDbProjectDescriptions> m_projectDescriptions;
    boost::mutex m_mutex;
    CreateODXServiceFn m_createService = nullptr;
    DestroyODXServiceFn m_destroyService = nullptr;
    std::unique_ptr<platform::DynamicLibrary> m_engineLibrary;
};

#endif
