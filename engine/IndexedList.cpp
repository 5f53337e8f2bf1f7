/*
 * Holds element pointers in the order they were added and hands them out by an index that starts
 * at 1.
 */
#include "engine/IndexedList.h"

#include <limits>

namespace engine {

bool IndexedList::Add(OdxElement* element)
{
    // The size limit keeps the cast in GetCount() within 32 signed bits.
    if (!element || m_elements.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return false;
    m_elements.push_back(element);
    return true;
}

std::int32_t IndexedList::GetCount() { return static_cast<std::int32_t>(m_elements.size()); }

OdxElement* IndexedList::GetItemByIndex(std::uint32_t* index)
{
    if (!index || *index == 0 || *index > m_elements.size())
        return nullptr;
    return m_elements[*index - 1];
}

}  // namespace engine
