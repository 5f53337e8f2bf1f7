// One opened project inside a service: its ODX database, the store that owns every element
// and list made from it, the cache of the elements made per (layer, node), and the
// vehicle-information list, built on first request. Owned by the service; kept until the
// service is destroyed.
#ifndef MCD_ENGINE_LOADEDPROJECT_H
#define MCD_ENGINE_LOADEDPROJECT_H

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/ElementStore.h"
#include "engine/NamedList.h"
#include "engine/OdxDatabase.h"
#include "engine/OdxDocument.h"
#include "engine/XmlNode.h"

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
    // call. `make` answers an element of the store (`Store().New<T>(...)`), or null for none; it
    // runs without the cache locked, so it may ask the cache itself, and when threads race it
    // may run more than once: one result is kept, the others are dropped (so `make` only
    // constructs). A pair answered null is asked again next time. The cache owns its elements
    // for the project's life.
    // Element kinds add their own uses through a `For(...)` of their own; keys of different
    // kinds T never collide.
    template <class T, class Key2, class Make>
    T* ElementFor(const void* key1, Key2 key2, Make make)
    {
        const CacheKey key{KindTag<T>(), key1, key2};
        const XmlNode* node = nullptr;
        if constexpr (std::is_pointer<Key2>::value && std::is_convertible<Key2, const XmlNode*>::value)
            node = key2 && key2->KeepsUserData() ? key2 : nullptr;
        {
            std::lock_guard<std::mutex> lock(m_cacheMutex);
            if (void* found = m_cache.Find(key, node))
                return static_cast<T*>(found);
        }
        ElementStore::Ptr<T> made = make();
        if (!made)
            return nullptr;
        std::lock_guard<std::mutex> lock(m_cacheMutex);
        if (void* found = m_cache.Insert(key, node, made.get()))
            return static_cast<T*>(found);
        return made.release();
    }

private:
    // What the cache knows of an element kind: one per kind, its address the kind's part of a key.
    struct ElementKind {
        void (*destroy)(void*);
    };
    template <class T>
    static const ElementKind* KindTag()
    {
        static const ElementKind kind{[](void* kept) { ElementStore::Destroy()(static_cast<T*>(kept)); }};
        return &kind;
    }

    struct CacheKey {
        const ElementKind* kind;
        const void* key1;
        const void* key2;

        bool operator==(const CacheKey& other) const
        {
            return key1 == other.key1 && key2 == other.key2 && kind == other.kind;
        }
    };

    // The cached elements, which it ends (their memory is the store's). An element whose second
    // key is an ODX node is kept on a short list that the node's user data starts (a node has
    // only a few, and is at hand when asked for); the others, and those past the list's length,
    // in an open-addressing table: one probe sequence per look-up and no allocation per element.
    // Not locked itself.
    class ElementCache {
    public:
        ElementCache() = default;
        ElementCache(const ElementCache&) = delete;
        ElementCache& operator=(const ElementCache&) = delete;
        ~ElementCache();

        // The element kept under the key, or null; `node` is the key's second part when it
        // is a node, else null.
        void* Find(const CacheKey& key, const XmlNode* node) const;
        // The element kept under the key, or null after keeping `element` under it; the cache
        // ends what it keeps as its kind says.
        void* Insert(const CacheKey& key, const XmlNode* node, void* element);

    private:
        struct Slot {
            CacheKey key;
            void* element;  // null for a free slot
        };
        struct NodeEntry {
            const ElementKind* kind;
            const void* key1;
            void* element;
            NodeEntry* next;  // the node's entry kept before, or null
        };
        static constexpr std::size_t kNodeEntries = 4;  // on one node's list
        static constexpr std::size_t kBlockEntries = 256;

        // The entry on the node's list kept under the key, or null; `listed` counts the entries
        // before it, or all of them.
        static NodeEntry* OnList(const CacheKey& key, const XmlNode& node, std::size_t& listed);
        void* FindInTable(const CacheKey& key) const;
        void* InsertInTable(const CacheKey& key, void* element);
        std::size_t SlotOf(const CacheKey& key) const;
        void Grow();

        std::vector<Slot> m_slots;  // a power of two in size, or empty
        std::size_t m_used = 0;
        std::vector<std::unique_ptr<NodeEntry[]>> m_entries;  // blocks of kBlockEntries
        std::size_t m_lastBlockUsed = kBlockEntries;
    };

    NamedList* BuildVehicleInformations();

    const std::string m_longName;
    const OdxDatabase m_database;
    ElementStore m_store;
    LazyList m_vehicleInformations;
    std::mutex m_cacheMutex;
    ElementCache m_cache;
};

}  // namespace engine

#endif
