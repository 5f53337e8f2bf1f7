// An index from names to positions in an owner's sequence of named things: the owner keeps the
// names, the index keeps only positions and hashes in one open-addressing table, so it copies no
// name and allocates nothing per entry. `nameAt(position)` answers the name at a position as
// something a std::string_view is made from; positions stay valid while the owner's sequence
// grows. Not locked itself.
#ifndef MCD_ENGINE_NAMEINDEX_H
#define MCD_ENGINE_NAMEINDEX_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class NameIndex {
public:
    static constexpr std::size_t npos = std::string::npos;

    bool Empty() const { return m_used == 0; }

    // Room for `count` names without growing; nothing for none.
    void Reserve(std::size_t count)
    {
        if (count == 0)
            return;
        std::size_t size = 16;
        while (size * 3 < count * 4)
            size *= 2;
        if (size > m_slots.size())
            Rehash(size);
    }

    // The position kept under the name, or npos.
    template <class NameAt>
    std::size_t Find(std::string_view name, NameAt nameAt) const
    {
        if (m_slots.empty())
            return npos;
        const std::uint32_t hash = HashOf(name);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = m_slots[i];
            if (slot.position == 0)
                return npos;
            if (slot.hash == hash && std::string_view(nameAt(slot.position - 1)) == name)
                return slot.position - 1;
        }
    }

    // Keeps `position` under the name unless the name is kept already; answers the position
    // kept under it, `position` when it is new.
    template <class NameAt>
    std::size_t Insert(std::string_view name, std::size_t position, NameAt nameAt)
    {
        if ((m_used + 1) * 4 > m_slots.size() * 3)
            Rehash(m_slots.empty() ? 16 : m_slots.size() * 2);
        const std::uint32_t hash = HashOf(name);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (slot.position == 0) {
                slot.hash = hash;
                slot.position = static_cast<std::uint32_t>(position + 1);
                ++m_used;
                return position;
            }
            if (slot.hash == hash && std::string_view(nameAt(slot.position - 1)) == name)
                return slot.position - 1;
        }
    }

private:
    struct Slot {
        std::uint32_t hash;
        std::uint32_t position;  // position + 1; 0 for a free slot
    };

    static std::uint32_t HashOf(std::string_view name)
    {
        const std::size_t hash = std::hash<std::string_view>()(name);
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) ^ (static_cast<std::uint64_t>(hash) >> 32));
    }

    // Moves every kept slot into a table of `size` (a power of two) slots.
    void Rehash(std::size_t size)
    {
        std::vector<Slot> slots(size, Slot{0, 0});
        const std::size_t mask = size - 1;
        for (const Slot& slot : m_slots) {
            if (slot.position == 0)
                continue;
            std::size_t i = slot.hash & mask;
            while (slots[i].position != 0)
                i = (i + 1) & mask;
            slots[i] = slot;
        }
        m_slots.swap(slots);
    }

    std::vector<Slot> m_slots;  // a power of two in size, or empty
    std::size_t m_used = 0;
};

}  // namespace engine

#endif
