#include "engine/ElementStore.h"

#include <algorithm>

namespace engine {

namespace {

constexpr std::size_t kAlign = alignof(std::max_align_t);
constexpr std::size_t kFirstBlock = 1024;
constexpr std::size_t kLargestBlock = 64 * 1024;

std::size_t Rounded(std::size_t size) { return (size + kAlign - 1) / kAlign * kAlign; }

}  // namespace

ElementStore::~ElementStore()
{
    for (const Owned& owned : m_owned)
        owned.destroy(owned.object);
}

void* ElementStore::Allocate(std::size_t size)
{
    size = Rounded(std::max<std::size_t>(size, 1));
    std::lock_guard<std::mutex> lock(m_mutex);
    if (static_cast<std::size_t>(m_end - m_next) < size) {
        m_blocks.reserve(m_blocks.size() + 1);  // before the block, which must not leak
        if (size > kLargestBlock) {
            m_blocks.emplace_back(::operator new(size));
            return m_blocks.back().get();
        }
        // Each block a quarter of those before it, within bounds: a project barely used takes
        // little, and the free end of the newest block stays a small part of the whole.
        const std::size_t blockSize = std::max(size, std::min(kLargestBlock, std::max(kFirstBlock, m_blocksSize / 4)));
        m_blocksSize += blockSize;
        m_blocks.emplace_back(::operator new(blockSize));
        m_next = static_cast<char*>(m_blocks.back().get());
        m_end = m_next + blockSize;
    }
    void* place = m_next;
    m_next += size;
    return place;
}

void ElementStore::Release(void* place, std::size_t size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (static_cast<char*>(place) + Rounded(std::max<std::size_t>(size, 1)) == m_next)
        m_next = static_cast<char*>(place);
}

}  // namespace engine
