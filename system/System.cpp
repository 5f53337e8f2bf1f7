/*
 * Creates the one system object and selects and deselects projects through it. The first request
 * loads the engine library, makes the project collection and scans the store, and only then
 * publishes the object. Selecting a project creates an engine service for it, sets that service
 * up, opens the project and stores it in the collection. Deselecting leaves the release to the
 * collection.
 */
#include "system/System.h"

#include <boost/exception/exception.hpp>
#include <boost/make_shared.hpp>

#include "database/DbProjectDescriptions.h"
#include "interface/MCDSystemService.h"
#include "platform/Paths.h"
#include "system/ErrorRaise.h"
#include "system/Project.h"
#include "system/TextHelpers.h"

namespace {

const char kEngineLibrary[] = "libVesmer.so";
const char kEngineLoadFailure[] = "加载ODX解析引擎失败!";

// Released when the library is unloaded, which destroys the system object.
boost::shared_ptr<CMCDSystem> SystemInstance;

// An address inside this library (never interposed), to find the folder it was loaded from.
void LibraryAnchor() {}

[[noreturn]] void RaiseEngineLoadFailure()
{
    // The injector derives from both CMCDException and boost::exception, so the text can be
    // attached with << and a handler for CMCDException still catches the result.
    boost::exception_detail::error_info_injector<asam::CMCDException> raised{asam::CMCDException()};
    raised << asam::ErrorStructInfo(kEngineLoadFailure);
    throw raised;
}

}  // namespace

extern "C" asam::IMCDSystem* GetMCDSystemService() { return CMCDSystem::GetInstance(); }
extern "C" asam::IMCDSystem* MCDSystem() __attribute__((alias("GetMCDSystemService")));

CMCDSystem* CMCDSystem::GetInstance()
{
    if (SystemInstance)
        return SystemInstance.get();
    auto system = boost::make_shared<CMCDSystem>();
    // The steps work on a local object: if one throws, SystemInstance stays empty and the next
    // call starts again.
    system->LoadEngineLibrary();
    system->CreateProjectCollection();
    system->ScanProjects();
    SystemInstance = system;
    return SystemInstance.get();
}

CMCDSystem::CMCDSystem() = default;

CMCDSystem::~CMCDSystem()
{
    // The projects hold engine services and pointers to functions of the engine library, so they
    // are dropped first and the library last.
    m_projects.reset();
    m_projectDescriptions.reset();
    m_engineLibrary.reset();
}

void CMCDSystem::LoadEngineLibrary()
{
    m_engineLibrary =
        platform::DynamicLibrary::OpenBeside(kEngineLibrary, reinterpret_cast<const void*>(&LibraryAnchor));
    if (!m_engineLibrary)
        RaiseEngineLoadFailure();
    m_createService =
        reinterpret_cast<CreateODXServiceFn>(m_engineLibrary->Symbol("CreateODXServiceByID_API"));
    // The spelling is part of the symbol name being looked up and must stay as it is.
    m_destroyService =
        reinterpret_cast<DestroyODXServiceFn>(m_engineLibrary->Symbol("DestoryODXServiceByID_API"));
    if (!m_createService || !m_destroyService)
        RaiseEngineLoadFailure();
}

void CMCDSystem::CreateProjectCollection() { m_projects = boost::make_shared<CMCDProjectCollection>(); }

asam::mcd::MCDObjectType CMCDSystem::GetObjectType() { return asam::mcd::eMCDSYSTEM; }
void CMCDSystem::GetDescription(char* description) { CopyName(description, std::string()); }
void CMCDSystem::GetLongName(char* longName) { CopyName(longName, std::string()); }
void CMCDSystem::GetShortName(char* shortName) { CopyName(shortName, std::string()); }
void CMCDSystem::Reserved1() {}
void CMCDSystem::Reserved2() {}

asam::IMCDDbProjectDescriptions* CMCDSystem::GetDbProjectDescriptions()
{
    // Each call scans again, and the system then drops its reference to the list that an earlier
    // call returned.
    ScanProjects();
    return m_projectDescriptions.get();
}

// The value is passed on when a project is selected; projects selected before keep what their
// service was given.
void CMCDSystem::SetEngineParameter(const std::string& parameter) { m_engineParameter = parameter; }

asam::IMCDProject* CMCDSystem::SelectProjectByName(const std::string& name)
{
    {
        // The lock covers only the lookup, not the engine work below. Two threads may therefore
        // both build a project of the same name, which StoreProject settles later.
        boost::mutex::scoped_lock lock(m_mutex);
        if (CMCDProject* selected = m_projects->FindProject(name))
            return selected;
    }
    boost::shared_ptr<CMCDProject> project;
    bool serviceAsked = false;
    // A failed selection stores nothing and gives back the engine service it asked for.
    auto discard = [&] {
        // Without the flag, a failure before the engine was asked would make it destroy a service
        // that was never requested.
        if (serviceAsked && m_destroyService)
            m_destroyService(project.get());
        project.reset();
    };
    try {
        project = boost::make_shared<CMCDProject>();
        const std::string longName = platform::PathRoundTrip(name);
        // This failure comes before the engine is asked, so discard only drops the project.
        if (longName.empty())
            throw mcderr::Failure();
        ProjectDescriptionRecord record;
        record.shortName = name;
        record.longName = longName;
        record.pdxFlag = -1;
        project->SetRecord(record);
        project->SetSystem(this, m_createService, m_destroyService);
        // Set before the call, so that a create that throws or returns null is still followed by a
        // destroy for this project.
        serviceAsked = true;
        OdxService* service = m_createService(project.get());
        if (!service)
            throw mcderr::Failure();
        project->SetService(service);
        // The parameter and the callbacks come before OpenProject, so they apply to a service that
        // has not been told to open the project yet.
        service->SetEngineParameter(m_engineParameter);
        project->RunSelectionCallbacks();
        service->OpenProject(longName);
        CMCDProject* stored = nullptr;
        {
            boost::mutex::scoped_lock lock(m_mutex);
            stored = m_projects->StoreProject(name, project);
        }
        // A selection of the same name that finished first keeps its project, which another
        // thread may hold already: this one gives its own service back and hands out that one.
        if (stored != project.get()) {
            // A failed release must not spoil the selection, because the stored project is a valid
            // result.
            try {
                project->ReleaseChildren();
            } catch (...) {
            }
            project.reset();
        }
        return stored;
    } catch (const CBaseException& engineFailure) {
        asam::CMCDSampleException raised;
        // The engine's message is taken over before discard has the engine destroy the service.
        raised << asam::ErrorStructInfo(OdxExceptionMessage(engineFailure));
        discard();
        throw raised;
    } catch (...) {
        // Failures other than CBaseException, including the ones thrown above, are reported as a
        // name that was not found.
        discard();
        RaiseError(asam::mcd::eRT_NAME_NOT_FOUND, mcderr::kParameterization,
                   ErrorSite("MCDSystem::SelectProjectByName"));
    }
}

void CMCDSystem::DeselectProject(asam::IMCDProject* project)
{
    if (!project)
        return;
    // Found by its address among the selected projects: a project deselected before is gone
    // and must not be asked for its name.
    try {
        m_projects->RemoveProject(project);
    } catch (...) {
    }
}

void CMCDSystem::DeselectAllProjects()
{
    // The collection already swallows failed releases; this handler catches what else may throw,
    // such as locking the mutex.
    try {
        m_projects->RemoveAllProjects();
    } catch (...) {
    }
}
