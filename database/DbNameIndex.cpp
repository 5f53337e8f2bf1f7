#include "database/DbNameIndex.h"

#include <algorithm>
#include <cstring>

void DbNameIndex::Fill(const EngineNameSlot* slots, std::uint32_t count)
{
    const std::uint32_t held = Count();
    if (slots == nullptr || count <= held)
        return;
    std::size_t bytes = m_text.size();
    for (std::uint32_t i = held; i < count; ++i)
        bytes += strnlen(slots[i], sizeof(EngineNameSlot)) + 1;
    m_text.reserve(bytes);
    m_end.reserve(count);
    for (std::uint32_t i = held; i < count; ++i) {
        const std::size_t length = strnlen(slots[i], sizeof(EngineNameSlot));
        m_text.append(slots[i], CutLength(slots[i], length, sizeof(EngineNameSlot) - 1, TextEncoding::kUtf8));
        m_text.push_back('\0');
        m_end.push_back(static_cast<std::uint32_t>(m_text.size()));
    }
    if (count <= kScanned)
        return;
    m_byName.resize(count);
    for (std::uint32_t p = 1; p <= count; ++p)
        m_byName[p - 1] = p;
    std::sort(m_byName.begin(), m_byName.end(), [this](std::uint32_t a, std::uint32_t b) {
        const int order = At(a).compare(At(b));
        return order < 0 || (order == 0 && a < b);
    });
}

std::uint32_t DbNameIndex::Find(std::string_view name) const
{
    if (m_byName.empty()) {
        for (std::uint32_t p = 1; p <= Count(); ++p) {
            if (At(p) == name)
                return p;
        }
        return 0;
    }
    auto found = std::lower_bound(m_byName.begin(), m_byName.end(), name,
                                  [this](std::uint32_t position, std::string_view text) { return At(position) < text; });
    return found != m_byName.end() && At(*found) == name ? *found : 0;
}

void DbNameIndex::CopyTo(NameSlot* slots, TextEncoding encoding) const
{
    if (slots == nullptr)
        return;
    for (std::uint32_t p = 1; p <= Count(); ++p)
        CopyName(slots[p - 1], At(p), encoding);
}
