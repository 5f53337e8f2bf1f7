// Owns every element and list a loaded project hands out, so they all stay valid until the
// service is destroyed; nothing is ever removed. Its objects live in the blocks of its arena,
// freed all at once with the store, so that a project of many thousand elements is made and
// dropped without an allocation per element. Safe to add to from several threads.
#ifndef MCD_ENGINE_ELEMENTSTORE_H
#define MCD_ENGINE_ELEMENTSTORE_H

#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/BlockArena.h"

namespace engine {

class ElementStore {
public:
    using Destroy = platform::BlockArena::Destroy;
    template <class T>
    using Ptr = platform::BlockArena::Ptr<T>;

    ElementStore() = default;
    ElementStore(const ElementStore&) = delete;
    ElementStore& operator=(const ElementStore&) = delete;
    ~ElementStore();

    // A new object in the store's memory, ended by its owner; it must not outlive the store. It is
    // made outside the store's lock, so that its making may add to the store.
    template <class T, class... Args>
    Ptr<T> New(Args&&... args)
    {
        return platform::MakeAt<T>(
            Place(sizeof(T)), [this](void* place) { GiveBack(place, sizeof(T)); }, std::forward<Args>(args)...);
    }

    // A new object owned by the store and ended with it.
    template <class T, class... Args>
    T* Make(Args&&... args)
    {
        Ptr<T> object = New<T>(std::forward<Args>(args)...);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_owned.push_back(Owned{object.get(), [](void* owned) { Destroy()(static_cast<T*>(owned)); }});
        return object.release();
    }

private:
    struct Owned {
        void* object;
        void (*destroy)(void*);
    };

    void* Place(std::size_t size);
    void GiveBack(void* place, std::size_t size);

    std::mutex m_mutex;
    std::vector<Owned> m_owned;
    platform::BlockArena m_arena;
};

}  // namespace engine

#endif
