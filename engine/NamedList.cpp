#include "engine/NamedList.h"

#include <algorithm>
#include <unordered_set>

#include "engine/EngineText.h"

namespace engine {

void NamedList::NameSlots()
{
    m_slotsNamed.Call([this] {
        if (m_longestName <= kListNameBytes)
            return;  // every slot holds its name
        std::unordered_set<std::string> taken;
        for (const Entry& entry : m_entries)
            if (entry.name.size() <= kListNameBytes)
                taken.insert(entry.name);
        m_slotNames.resize(m_entries.size());
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const Entry& entry = m_entries[i];
            if (entry.name.size() <= kListNameBytes)
                continue;
            std::string slot = entry.name.substr(0, CutLength(entry.name, kListNameBytes));
            // Two long names with the same first bytes: the later one ends in "~" and its position.
            for (std::size_t tag = i + 1; taken.count(slot) != 0; tag += m_entries.size()) {
                const std::string suffix = "~" + std::to_string(tag);
                slot = entry.name.substr(0, CutLength(entry.name, kListNameBytes - suffix.size())) + suffix;
            }
            taken.insert(slot);
            m_slots.emplace(slot, i);
            m_slotNames[i] = slot;
        }
    });
}

std::size_t NamedList::PositionOf(const std::string& name) const
{
    if (m_index.empty()) {
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].name == name)
                return i;
        return std::string::npos;
    }
    const auto found = m_index.find(name);
    return found == m_index.end() ? std::string::npos : found->second;
}

bool NamedList::Add(const std::string& name, OdxElement* element, const std::string& secondName)
{
    if (name.empty() || !element || PositionOf(name) != std::string::npos)
        return false;
    const std::size_t position = m_entries.size();
    m_entries.push_back(Entry{name, element});
    if (!m_index.empty()) {
        m_index.emplace(name, position);
    } else if (m_entries.size() > kUnindexed) {
        m_index.reserve(m_entries.size() * 2);
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            m_index.emplace(m_entries[i].name, i);
    }
    if (!secondName.empty() || !m_secondNames.empty()) {
        m_secondNames.resize(m_entries.size());
        m_secondNames.back() = secondName;
    }
    m_longestName = std::max(m_longestName, name.size());
    return true;
}

std::uint32_t NamedList::GetCount() { return static_cast<std::uint32_t>(m_entries.size()); }

void NamedList::GetNames(EngineNameSlot* names)
{
    if (!names)
        return;
    NameSlots();
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        CopyCut(SlotName(i), names[i], kListNameBytes);
}

OdxElement* NamedList::GetItemByName(const std::string& name)
{
    const std::size_t position = PositionOf(name);
    if (position != std::string::npos)
        return m_entries[position].element;
    NameSlots();
    const auto slot = m_slots.find(name);
    return slot == m_slots.end() ? nullptr : m_entries[slot->second].element;
}

void NamedList::ReleaseItemByName(const char*) {}

void NamedList::GetSecondNames(EngineNameSlot* names)
{
    if (!names)
        return;
    static const std::string none;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        CopyCut(i < m_secondNames.size() ? m_secondNames[i] : none, names[i], kListNameBytes);
}

}  // namespace engine
