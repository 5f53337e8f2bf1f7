// Memory for many objects that go together: places handed out one after another from blocks,
// all freed at once when the arena goes, in place of an allocation per object. The owner says
// how large a new block is, ends its objects itself before the arena goes, and locks where it
// shares the arena between threads.
#ifndef MCD_PLATFORM_BLOCKARENA_H
#define MCD_PLATFORM_BLOCKARENA_H

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace platform {

class BlockArena {
public:
    // Ends an object made in an arena; its memory stays the arena's.
    struct Destroy {
        template <class T>
        void operator()(T* object) const
        {
            object->~T();
        }
    };
    template <class T>
    using Ptr = std::unique_ptr<T, Destroy>;

    BlockArena() = default;
    BlockArena(const BlockArena&) = delete;
    BlockArena& operator=(const BlockArena&) = delete;

    // A place of `size` bytes with the standard alignment. When the newest block has no room, a
    // new block of `blockSize` bytes is taken; a larger object gets a block of its own, and the
    // newest block stays in use.
    void* Allocate(std::size_t size, std::size_t blockSize);
    // Gives the place back when it was the last one handed out; otherwise it stays unused.
    void Release(void* place, std::size_t size);
    // The bytes a place of that size takes in a block.
    static std::size_t Footprint(std::size_t size)
    {
        constexpr std::size_t kAlign = alignof(std::max_align_t);
        return (std::max<std::size_t>(size, 1) + kAlign - 1) / kAlign * kAlign;
    }
    // What the blocks shared by several objects hold together.
    std::size_t SharedBytes() const { return m_sharedBytes; }

    // A new T in a place of the arena (as `Allocate` takes it); a T whose making throws gives its
    // place back.
    template <class T, class... Args>
    Ptr<T> New(std::size_t blockSize, Args&&... args);

private:
    struct FreeBlock {
        void operator()(void* block) const { ::operator delete(block); }
    };

    using Block = std::unique_ptr<void, FreeBlock>;

    // The first block, apart, so that an arena of one block takes one allocation.
    Block m_first;
    std::vector<Block> m_blocks;
    char* m_next = nullptr;  // the free space of the newest shared block
    char* m_end = nullptr;
    std::size_t m_sharedBytes = 0;
};

// Makes a T in `place`, taken from an arena; hands the place to `giveBack` when the making throws.
template <class T, class GiveBack, class... Args>
BlockArena::Ptr<T> MakeAt(void* place, GiveBack giveBack, Args&&... args)
{
    static_assert(alignof(T) <= alignof(std::max_align_t), "an arena's blocks keep the standard alignment");
    try {
        return BlockArena::Ptr<T>(new (place) T(std::forward<Args>(args)...));
    } catch (...) {
        giveBack(place);
        throw;
    }
}

template <class T, class... Args>
BlockArena::Ptr<T> BlockArena::New(std::size_t blockSize, Args&&... args)
{
    return MakeAt<T>(Allocate(sizeof(T), blockSize), [this](void* place) { Release(place, sizeof(T)); },
                     std::forward<Args>(args)...);
}

}  // namespace platform

#endif
