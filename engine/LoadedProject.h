// One opened project inside a service: its ODX database, the store that owns every element
// and list made from it, the cache of the elements made per (layer, node), and the
// vehicle-information list, built on first request. Owned by the service; kept until the
// service is destroyed.
#ifndef MCD_ENGINE_LOADEDPROJECT_H
#define MCD_ENGINE_LOADEDPROJECT_H

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <typeindex>
#include <typeinfo>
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

    // THE cache of engine elements per (key1, key2), for every element kind of the engine:
    // usually (viewed layer, ODX node), so that the same pair gives the same element on every
    // call. `make` answers a std::unique_ptr<T> (or null for none); it runs without the cache
    // locked, so it may ask the cache itself, and when threads race it may run more than once:
    // one result is kept, the others are dropped (so `make` only constructs). A pair answered
    // null is asked again next time. The cache owns its elements for the project's life.
    // Element kinds add their own uses through a `For(...)` of their own; keys of different
    // kinds T never collide.
    template <class T, class Make>
    T* ElementFor(const void* key1, const void* key2, Make make)
    {
        const CacheKey key(std::type_index(typeid(T)), key1, key2);
        {
            std::lock_guard<std::mutex> lock(m_cacheMutex);
            const auto found = m_cache.find(key);
            if (found != m_cache.end())
                return static_cast<T*>(found->second.get());
        }
        std::unique_ptr<T> made = make();
        if (!made)
            return nullptr;
        std::lock_guard<std::mutex> lock(m_cacheMutex);
        const auto kept = m_cache.emplace(key, std::shared_ptr<void>(std::move(made)));
        return static_cast<T*>(kept.first->second.get());
    }

private:
    typedef std::tuple<std::type_index, const void*, const void*> CacheKey;

    NamedList* BuildVehicleInformations();

    const std::string m_longName;
    const OdxDatabase m_database;
    ElementStore m_store;
    LazyList m_vehicleInformations;
    std::mutex m_cacheMutex;
    std::map<CacheKey, std::shared_ptr<void>> m_cache;
};

}  // namespace engine

#endif
