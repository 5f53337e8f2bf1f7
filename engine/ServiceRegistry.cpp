// The two entry points of the engine library: one service per project object, kept in a map
// under a mutex so that projects may be selected and dropped from several threads.
#include <map>
#include <memory>
#include <mutex>

#include "engine/EngineService.h"
#include "engine/api/OdxService.h"

namespace {

struct Registry {
    std::mutex mutex;
    std::map<CMCDProject*, std::unique_ptr<engine::EngineService>> services;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

}  // namespace

extern "C" ODX_API OdxService* CreateODXServiceByID_API(CMCDProject* project)
{
    try {
        Registry& registry = TheRegistry();
        std::lock_guard<std::mutex> lock(registry.mutex);
        std::unique_ptr<engine::EngineService>& service = registry.services[project];
        // A project object asked for twice keeps the service it has: the caller may hold it.
        if (!service)
            service = std::make_unique<engine::EngineService>();
        return service.get();
    } catch (...) {
        return nullptr;
    }
}

extern "C" ODX_API void DestoryODXServiceByID_API(CMCDProject* project)
{
    try {
        std::unique_ptr<engine::EngineService> service;
        {
            Registry& registry = TheRegistry();
            std::lock_guard<std::mutex> lock(registry.mutex);
            const auto found = registry.services.find(project);
            if (found == registry.services.end())
                return;
            service = std::move(found->second);
            registry.services.erase(found);
        }
    } catch (...) {
        // Destroying never fails towards the caller.
    }
}
