/*
 * Represents an open runtime project and builds its two children, the database project and the
 * logical links, on first request. The links get callbacks into the project's use registry, which
 * ties them to the project's lifetime. ReleaseChildren drops both children and ends the service; a
 * later getter call would build new ones.
 */
#include "system/Project.h"

#include <boost/make_shared.hpp>

#include "database/DbProject.h"
#include "runtime/LogicalLink.h"
#include "system/ErrorRaise.h"
#include "system/Log.h"
#include "system/TextHelpers.h"

CMCDProject::CMCDProject()
{
    WriteLog("===============>[System] [CMCDProject 打开工程]");
}

CMCDProject::~CMCDProject()
{
    WriteLog("===============>[System] [CMCDProject 关闭工程]: [%s]", m_record.longName);
}

asam::mcd::MCDObjectType CMCDProject::GetObjectType() { return asam::mcd::eMCDPROJECT; }

void CMCDProject::GetDescription(char* description) { CopyName(description, std::string()); }

void CMCDProject::GetLongName(char* longName) { CopyName(longName, m_record.longName, TextEncoding::kAnsi); }

void CMCDProject::GetShortName(char* shortName) { CopyName(shortName, m_record.shortName, TextEncoding::kAnsi); }

void CMCDProject::Reserved1() {}

asam::IMCDDbProject* CMCDProject::GetDbProject()
{
    // Held while the database project is built, so concurrent first calls share one object. The
    // mutex is not recursive: the CMCDDbProject constructor must not call back into this method.
    boost::mutex::scoped_lock lock(m_mutex);
    return Guarded(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase,
                   ErrorSite("MCDProject::GetDbProject"), [this] {
                       if (!m_dbProject)
                           m_dbProject = boost::make_shared<CMCDDbProject>(this);
                       return m_dbProject.get();
                   });
}

asam::IMCDLogicalLinks* CMCDProject::GetLogicalLinks()
{
    if (m_logicalLinks)
        return m_logicalLinks.get();
    return OrFallback<asam::IMCDLogicalLinks*>(nullptr, [this] {
        auto links = boost::make_shared<CMCDLogicalLinks>();
        WriteLog("=====>[System] {CFreeHelper::RegisterLL}");
        // The callbacks keep a plain pointer to a member of this project, so they must not run
        // after the project is gone.
        CFreeHelper* registry = &m_freeHelper;
        links->SetRegistration([registry](ASAM_MCD_Memory record) { registry->RegisterDbLogicalLinkUse(record); });
        links->SetRelease([registry](ASAM_MCD_Memory record) { return registry->ReleaseDbLogicalLink(record); });
        links->SetOwner(this);
        // Stored last, so links whose setup failed are never kept and the next call tries again.
        m_logicalLinks = links;
        return m_logicalLinks.get();
    });
}

asam::IMCDObject* CMCDProject::Reserved2() { return nullptr; }

void CMCDProject::ReleaseChildren()
{
    // The links go first, while the database project and the registry behind their callbacks still
    // exist.
    m_logicalLinks.reset();
    m_dbProject.reset();
    if (m_destroyService)
        m_destroyService(this);
    m_service = nullptr;
}

void CMCDProject::SetSystem(CMCDSystem* system, CreateODXServiceFn create, DestroyODXServiceFn destroy)
{
    m_system = system;
    m_createService = create;
    m_destroyService = destroy;
}

void CMCDProject::AddSelectionCallback(SelectionCallback callback, void* userData)
{
    m_callbacks.emplace_back(std::move(callback), userData);
}

void CMCDProject::RunSelectionCallbacks()
{
    // Callbacks run in the order they were added; one that throws ends the loop, and the exception
    // reaches the caller.
    for (auto& entry : m_callbacks)
        entry.first(entry.second, this);
}
