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
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            Entry& entry = m_entries[i];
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
            entry.slotName = slot;
        }
    });
}

bool NamedList::Add(const std::string& name, OdxElement* element, const std::string& secondName)
{
    if (name.empty() || !element || !m_index.emplace(name, m_entries.size()).second)
        return false;
    m_entries.push_back(Entry{name, secondName, element, std::string()});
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
        CopyCut(SlotName(m_entries[i]), names[i], kListNameBytes);
}

OdxElement* NamedList::GetItemByName(const std::string& name)
{
    const auto found = m_index.find(name);
    if (found != m_index.end())
        return m_entries[found->second].element;
    NameSlots();
    const auto slot = m_slots.find(name);
    return slot == m_slots.end() ? nullptr : m_entries[slot->second].element;
}

void NamedList::ReleaseItemByName(const char*) {}

void NamedList::GetSecondNames(EngineNameSlot* names)
{
    if (!names)
        return;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        CopyCut(m_entries[i].secondName, names[i], kListNameBytes);
}

}  // namespace engine
