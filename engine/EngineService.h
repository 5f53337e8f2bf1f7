// The engine service of one selected project: keeps the engine parameter, opens the project's
// ODX data and hands out its lists. Owns every project it opened, so elements handed out stay
// valid until the service is destroyed even when a later OpenProject replaced the data.
#ifndef MCD_ENGINE_ENGINESERVICE_H
#define MCD_ENGINE_ENGINESERVICE_H

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/api/OdxService.h"

namespace engine {

class LoadedProject;

class EngineService final : public OdxService {
public:
    EngineService();
    ~EngineService() override;

    int SetEngineParameter(const std::string& parameter) override;
    // Loads the project; on success its data replaces the data of an earlier call, on failure
    // (CBaseException) the earlier data stays.
    int OpenProject(const std::string& longName) override;
    // Null before a project is open.
    OdxNamedList* GetVehicleInformationList() override;

    std::string EngineParameter() const;
    // The project opened last, or null.
    LoadedProject* Project() const;

private:
    mutable std::mutex m_mutex;
    std::string m_parameter;
    std::vector<std::unique_ptr<LoadedProject>> m_projects;
};

}  // namespace engine

#endif
