#include "engine/NamedList.h"

#include "engine/EngineText.h"

namespace engine {

bool NamedList::Add(const std::string& name, OdxElement* element, const std::string& secondName)
{
    if (name.empty() || !element || !m_index.emplace(name, m_entries.size()).second)
        return false;
    m_entries.push_back(Entry{name, secondName, element});
    return true;
}

std::uint32_t NamedList::GetCount() { return static_cast<std::uint32_t>(m_entries.size()); }

void NamedList::GetNames(EngineNameSlot* names)
{
    if (!names)
        return;
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        CopyCut(m_entries[i].name, names[i], kListNameBytes);
}

OdxElement* NamedList::GetItemByName(const std::string& name)
{
    const auto found = m_index.find(name);
    return found == m_index.end() ? nullptr : m_entries[found->second].element;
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
