#include "engine/ElementStore.h"

#include <algorithm>

#include "platform/Pages.h"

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
    const std::size_t shared = m_arena.SharedBytes();
    const std::size_t blockSize = std::min(kLargestBlock, std::max(kFirstBlock, shared / 4));
    void* place = m_arena.Allocate(size, blockSize);
    // A block of the largest size comes only to a store that has filled four times as much: it
    // will be filled as well, and its pages are made present at once.
    if (blockSize == kLargestBlock && m_arena.SharedBytes() != shared)
        platform::MakePagesPresent(place, blockSize);
    return place;
}

void ElementStore::GiveBack(void* place, std::size_t size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_arena.Release(place, size);
}

}  // namespace engine
