/*
 * Places are cut from the front of the newest shared block; a new block is taken only when what is
 * left there is too short.
 */
#include "platform/BlockArena.h"

namespace platform {

void* BlockArena::Allocate(std::size_t size, std::size_t blockSize)
{
    size = Footprint(size);
    // Both pointers start null, so the first call always takes a block.
    if (static_cast<std::size_t>(m_end - m_next) >= size) {
        void* place = m_next;
        m_next += size;
        return place;
    }
    const bool shared = size <= blockSize;
    if (shared)
        blockSize = Footprint(blockSize);
    Block block(::operator new(shared ? blockSize : size));
    char* place = static_cast<char*>(block.get());
    if (!m_first)
        m_first = std::move(block);
    else
        m_blocks.push_back(std::move(block));
    if (shared) {
        // A larger object has a block of its own; the newest shared block stays in use.
        m_sharedBytes += blockSize;
        m_next = place + size;
        m_end = place + blockSize;
    }
    return place;
}

void BlockArena::Release(void* place, std::size_t size)
{
    // Only the same size that Allocate got leads back to m_next.
    if (static_cast<char*>(place) + Footprint(size) == m_next)
        m_next = static_cast<char*>(place);
}

}  // namespace platform
