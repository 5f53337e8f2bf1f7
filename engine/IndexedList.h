// The one indexed list of the engine: elements counted from 1 in the order they were added.
// Filled once by its maker before it is handed out, read-only afterwards; it points to
// elements, which the element store or the project's element cache owns.
#ifndef MCD_ENGINE_INDEXEDLIST_H
#define MCD_ENGINE_INDEXEDLIST_H

#include <cstdint>
#include <vector>

#include "engine/api/OdxLists.h"

namespace engine {

class IndexedList final : public OdxIndexedList {
public:
    // Appends the element; a null element is refused.
    bool Add(OdxElement* element);
    bool Empty() const { return m_elements.empty(); }

    std::int32_t GetCount() override;
    // Index 1 to GetCount(); null for a null index or one outside.
    OdxElement* GetItemByIndex(std::uint32_t* index) override;

private:
    std::vector<OdxElement*> m_elements;
};

}  // namespace engine

#endif
