#include "engine/ElementStore.h"

#include <algorithm>

namespace engine {

ElementStore::~ElementStore()
{
    for (const Owned& owned : m_owned)
        owned.destroy(owned.object);
}

void* ElementStore::Place(std::size_t size)
{
    // Each block a quarter of those before, within bounds: a project barely used takes little,
    // and the free end of the newest block stays a small part of the whole.
    constexpr std::size_t kFirstBlock = 1024;
    constexpr std::size_t kLargestBlock = 64 * 1024;
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_arena.Allocate(size, std::min(kLargestBlock, std::max(kFirstBlock, m_arena.SharedBytes() / 4)));
}

void ElementStore::GiveBack(void* place, std::size_t size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_arena.Release(place, size);
}

}  // namespace engine
