// Owns every element and list a loaded project hands out, so they all stay valid until the
// service is destroyed; nothing is ever removed. Its objects live in blocks of its own, freed all
// at once with the store, so that a project with many thousand elements is made and dropped
// without a call to the allocator per element. Safe to add to from several threads.
#ifndef MCD_ENGINE_ELEMENTSTORE_H
#define MCD_ENGINE_ELEMENTSTORE_H

#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace engine {

class ElementStore {
public:
    // Ends an object made by `New`; its memory goes with the store.
    struct Destroy {
        template <class T>
        void operator()(T* object) const
        {
            object->~T();
        }
    };
    template <class T>
    using Ptr = std::unique_ptr<T, Destroy>;

    ElementStore() = default;
    ElementStore(const ElementStore&) = delete;
    ElementStore& operator=(const ElementStore&) = delete;
    ~ElementStore();

    // A new object in the store's memory, ended by its owner; it must not outlive the store.
    template <class T, class... Args>
    Ptr<T> New(Args&&... args)
    {
        static_assert(alignof(T) <= alignof(std::max_align_t), "the store's blocks keep the standard alignment");
        void* place = Allocate(sizeof(T));
        try {
            return Ptr<T>(new (place) T(std::forward<Args>(args)...));
        } catch (...) {
            Release(place, sizeof(T));
            throw;
        }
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

    void* Allocate(std::size_t size);
    // Gives back the place of an object whose making failed, when it was the last one handed out.
    void Release(void* place, std::size_t size);

    struct FreeBlock {
        void operator()(void* block) const { ::operator delete(block); }
    };

    std::mutex m_mutex;
    std::vector<Owned> m_owned;
    std::vector<std::unique_ptr<void, FreeBlock>> m_blocks;
    char* m_next = nullptr;  // the free space of the newest shared block
    char* m_end = nullptr;
    std::size_t m_blocksSize = 0;  // of the shared blocks; a large object has a block of its own
};

}  // namespace engine

#endif
