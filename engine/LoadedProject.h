// One opened project inside a service: its ODX database, the store that owns every element
// and list made from it, the cache of the elements made per (layer, node), and the
// vehicle-information list, built on first request. Owned by the service; kept until the
// service is destroyed.
#ifndef MCD_ENGINE_LOADEDPROJECT_H
#define MCD_ENGINE_LOADEDPROJECT_H

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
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
        const CacheKey key{KindTag<T>(), key1, key2};
        {
            std::lock_guard<std::mutex> lock(m_cacheMutex);
            const auto found = m_cache.find(key);
            if (found != m_cache.end())
                return static_cast<T*>(found->second.get());
        }
        std::unique_ptr<T> made = make();
        if (!made)
            return nullptr;
        Kept element(made.release(), [](void* kept) { delete static_cast<T*>(kept); });
        std::lock_guard<std::mutex> lock(m_cacheMutex);
        const auto kept = m_cache.emplace(key, std::move(element));
        return static_cast<T*>(kept.first->second.get());
    }

private:
    // One address per element kind: the kind's part of a cache key.
    template <class T>
    static const void* KindTag()
    {
        static const char tag = 0;
        return &tag;
    }

    struct CacheKey {
        const void* kind;
        const void* key1;
        const void* key2;
        bool operator==(const CacheKey& other) const
        {
            return kind == other.kind && key1 == other.key1 && key2 == other.key2;
        }
    };
    struct CacheKeyHash {
        std::size_t operator()(const CacheKey& key) const
        {
            std::size_t hash = 0;
            for (const void* part : {key.kind, key.key1, key.key2})
                hash ^= std::hash<const void*>()(part) + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
            return hash;
        }
    };
    typedef std::unique_ptr<void, void (*)(void*)> Kept;

    NamedList* BuildVehicleInformations();

    const std::string m_longName;
    const OdxDatabase m_database;
    ElementStore m_store;
    LazyList m_vehicleInformations;
    std::mutex m_cacheMutex;
    std::unordered_map<CacheKey, Kept, CacheKeyHash> m_cache;
};

}  // namespace engine

#endif
