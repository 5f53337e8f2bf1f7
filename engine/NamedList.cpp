/*
 * Keeps elements in insertion order under unique names and finds them by name or by the shortened
 * name shown in a fixed-size slot. Both ways of adding check the name and then meet in Append,
 * which keeps entries, index and second names in step. Slot names are worked out once, on the
 * first listing or the first failed lookup by name, so the list must be complete before it is
 * read.
 */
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
        // Names that fit are reserved first, wherever they stand, so a cut name cannot take the
        // place of a real one further down.
        std::unordered_set<std::string> taken;
        for (const Entry& entry : m_entries)
            if (entry.name->size() <= kListNameBytes)
                taken.insert(*entry.name);
        m_slotNames.resize(m_entries.size());
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const std::string& name = NameAt(i);
            if (name.size() <= kListNameBytes)
                continue;
            std::string slot = name.substr(0, CutLength(name, kListNameBytes));
            // Two long names with the same first bytes: the later one ends in "~" and its position.
            for (std::size_t tag = i + 1; taken.count(slot) != 0; tag += m_entries.size()) {
                const std::string suffix = "~" + std::to_string(tag);
                // The cut leaves room for the suffix, so the slot name still fits: "~2" costs the
                // name at least two bytes.
                slot = name.substr(0, CutLength(name, kListNameBytes - suffix.size())) + suffix;
            }
            taken.insert(slot);
            m_slots.emplace(slot, i);
            m_slotNames[i] = slot;
        }
    });
}

std::size_t NamedList::PositionOf(const std::string& name) const
{
    if (m_index.Empty()) {
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (NameAt(i) == name)
                return i;
        return std::string::npos;
    }
    return m_index.Find(name, [this](std::size_t i) -> const std::string& { return NameAt(i); });
}

bool NamedList::Add(const std::string& name, OdxElement* element, const std::string& secondName)
{
    if (name.empty() || !element || PositionOf(name) != std::string::npos)
        return false;
    // Nodes of a forward_list do not move, so the pointer stored in the entry stays valid as more
    // names are added.
    m_copies.push_front(name);
    return Append(&m_copies.front(), element, secondName);
}

bool NamedList::AddKept(const std::string& name, OdxElement* element)
{
    if (name.empty() || !element || PositionOf(name) != std::string::npos)
        return false;
    // Only the address is stored, so a temporary string must not be passed.
    return Append(&name, element, std::string());
}

bool NamedList::Append(const std::string* name, OdxElement* element, const std::string& secondName)
{
    const std::size_t position = m_entries.size();
    m_entries.push_back(Entry{name, element});
    const auto nameAt = [this](std::size_t i) -> const std::string& { return NameAt(i); };
    if (!m_index.Empty()) {
        m_index.Insert(*name, position, nameAt);
    } else if (m_entries.size() > kUnindexed) {
        // The ninth entry brings the index in: room for 18 names gives 32 slots, and all nine
        // entries are inserted, the new one included.
        m_index.Reserve(m_entries.size() * 2);
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            m_index.Insert(NameAt(i), i, nameAt);
    }
    if (!secondName.empty() || !m_secondNames.empty()) {
        // Entries added before the first second name are filled up with empty ones. From then on
        // the vector grows with each entry, so its back belongs to the new one.
        m_secondNames.resize(m_entries.size());
        m_secondNames.back() = secondName;
    }
    m_longestName = std::max(m_longestName, name->size());
    return true;
}

std::uint32_t NamedList::GetCount() { return static_cast<std::uint32_t>(m_entries.size()); }

void NamedList::GetNames(EngineNameSlot* names)
{
    if (!names)
        return;
    NameSlots();
    // The caller's array needs at least GetCount slots.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        CopyCut(SlotName(i), names[i], kListNameBytes);
}

OdxElement* NamedList::GetItemByName(const std::string& name)
{
    // A full name takes precedence over a slot name, and a hit avoids working out the slot names.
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
