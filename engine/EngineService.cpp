/*
 * Keeps the engine parameter and a growing list of loaded projects under one mutex, and serves
 * requests from the project opened last.
 */
#include "engine/EngineService.h"

#include "engine/LoadedProject.h"
#include "engine/ProjectLoader.h"

namespace engine {

EngineService::EngineService() = default;
EngineService::~EngineService() = default;

int EngineService::SetEngineParameter(const std::string& parameter)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_parameter = parameter;
    return 0;
}

int EngineService::OpenProject(const std::string& longName)
{
    // Loading runs before the lock is taken, so other calls do not wait for it and an exception
    // leaves the list as it was.
    auto project = std::make_unique<LoadedProject>(longName, LoadProjectDocuments(longName));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_projects.push_back(std::move(project));
    return 0;
}

OdxNamedList* EngineService::GetVehicleInformationList()
{
    LoadedProject* project = Project();
    return project ? project->VehicleInformations() : nullptr;
}

std::string EngineService::EngineParameter() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_parameter;
}

LoadedProject* EngineService::Project() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The pointer stays valid after the unlock: projects are only appended, and vector growth
    // moves the unique_ptrs, not the projects.
    return m_projects.empty() ? nullptr : m_projects.back().get();
}

}  // namespace engine
