// Owns every element and list a loaded project hands out, so they all stay valid until the
// service is destroyed; nothing is ever removed. Safe to add to from several threads.
#ifndef MCD_ENGINE_ELEMENTSTORE_H
#define MCD_ENGINE_ELEMENTSTORE_H

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

class ElementStore {
public:
    // A new object owned by the store.
    template <class T, class... Args>
    T* Make(Args&&... args)
    {
        Owned object(new T(std::forward<Args>(args)...), [](void* owned) { delete static_cast<T*>(owned); });
        T* raw = static_cast<T*>(object.get());
        std::lock_guard<std::mutex> lock(m_mutex);
        m_objects.push_back(std::move(object));
        return raw;
    }

private:
    typedef std::unique_ptr<void, void (*)(void*)> Owned;

    std::mutex m_mutex;
    std::vector<Owned> m_objects;
};

}  // namespace engine

#endif
