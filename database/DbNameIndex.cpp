#include "database/DbNameIndex.h"

#include <algorithm>
#include <cstring>

void DbNameIndex::Fill(const EngineNameSlot* slots, std::uint32_t count, platform::BlockArena& arena,
                       std::size_t moreBytes)
{
    const std::uint32_t held = m_count;
    if (slots == nullptr || count <= held)
        return;
    const std::uint32_t heldBytes = held > 0 ? m_data[held - 1] : 0;
    std::size_t bytes = heldBytes;
    for (std::uint32_t i = held; i < count; ++i)
        bytes += strnlen(slots[i], sizeof(EngineNameSlot)) + 1;
    const std::size_t size = (TextOffset(count) + (bytes + 3) / 4) * sizeof(std::uint32_t);
    auto* data = static_cast<std::uint32_t*>(arena.Allocate(size, platform::BlockArena::Footprint(size) + moreBytes));
    std::uint32_t* end = data;
    char* text = reinterpret_cast<char*>(data + TextOffset(count));
    if (held > 0) {
        std::copy(m_data, m_data + held, end);
        std::memcpy(text, Text(), heldBytes);
    }
    std::uint32_t at = heldBytes;
    for (std::uint32_t i = held; i < count; ++i) {
        const std::size_t length = strnlen(slots[i], sizeof(EngineNameSlot));
        const std::size_t cut = CutLength(slots[i], length, sizeof(EngineNameSlot) - 1, TextEncoding::kUtf8);
        std::memcpy(text + at, slots[i], cut);
        at += static_cast<std::uint32_t>(cut);
        text[at++] = '\0';
        end[i] = at;
    }
    m_data = data;
    m_count = count;
    if (count <= kScanned)
        return;
    std::uint32_t* byName = m_data + count;
    for (std::uint32_t p = 1; p <= count; ++p)
        byName[p - 1] = p;
    std::sort(byName, byName + count, [this](std::uint32_t a, std::uint32_t b) {
        const int order = At(a).compare(At(b));
        return order < 0 || (order == 0 && a < b);
    });
}

std::uint32_t DbNameIndex::Find(std::string_view name) const
{
    const std::uint32_t* byName = ByName();
    if (!byName) {
        for (std::uint32_t p = 1; p <= m_count; ++p) {
            if (At(p) == name)
                return p;
        }
        return 0;
    }
    const std::uint32_t* found = std::lower_bound(byName, byName + m_count, name, [this](std::uint32_t position,
                                                                                         std::string_view text) {
        return At(position) < text;
    });
    return found != byName + m_count && At(*found) == name ? *found : 0;
}

void DbNameIndex::CopyTo(NameSlot* slots, TextEncoding encoding) const
{
    if (slots == nullptr)
        return;
    for (std::uint32_t p = 1; p <= Count(); ++p)
        CopyName(slots[p - 1], At(p), encoding);
}
