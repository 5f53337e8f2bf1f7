// The one named list of the engine: elements in insertion order under unique names (the first
// of a duplicated name wins), with optional second names. Filled once by its maker before it
// is handed out, read-only afterwards; it points to elements, which the element store owns.
// A name slot holds 128 bytes: an item whose name is longer is listed under a slot name (its
// name cut, made unique where two cuts meet), under which it is found as under its name, so
// that every item counted is reachable by what its slot says.
// `LazyList` holds the list an element builds on first request.
#ifndef MCD_ENGINE_NAMEDLIST_H
#define MCD_ENGINE_NAMEDLIST_H

#include <cstdint>
#include <forward_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/NameIndex.h"
#include "engine/OnceFlag.h"
#include "engine/api/OdxLists.h"

namespace engine {

class NamedList final : public OdxNamedList {
public:
    // Adds the element under (a copy of) the name; an empty or taken name or a null element is refused.
    bool Add(const std::string& name, OdxElement* element, const std::string& secondName = std::string());
    // The same for a name that outlives the list (an element's own, which the project keeps):
    // the list points to it instead of copying it.
    bool AddKept(const std::string& name, OdxElement* element);
    // Room for `count` entries, for a maker that knows how many it adds.
    void Reserve(std::size_t count) { m_entries.reserve(count); }
    bool Empty() const { return m_entries.empty(); }

    std::uint32_t GetCount() override;
    void GetNames(EngineNameSlot* names) override;
    OdxElement* GetItemByName(const std::string& name) override;
    void ReleaseItemByName(const char* name) override;
    void GetSecondNames(EngineNameSlot* names) override;

private:
    struct Entry {
        const std::string* name;  // kept by the element, or in m_copies
        OdxElement* element;
    };
    // A list this short is searched from the front; a longer one through its index.
    static constexpr std::size_t kUnindexed = 8;

    bool Append(const std::string* name, OdxElement* element, const std::string& secondName);
    const std::string& NameAt(std::size_t i) const { return *m_entries[i].name; }
    // The position of the name among the entries, or npos.
    std::size_t PositionOf(const std::string& name) const;
    // Gives every entry whose name is too long for a slot its slot name, once, on the first read.
    void NameSlots();
    const std::string& SlotName(std::size_t i) const
    {
        return i < m_slotNames.size() && !m_slotNames[i].empty() ? m_slotNames[i] : NameAt(i);
    }

    std::vector<Entry> m_entries;
    std::forward_list<std::string> m_copies;  // the names given to Add
    std::vector<std::string> m_secondNames;  // empty until an entry has one, then one per entry
    NameIndex m_index;  // empty while the list is short
    std::size_t m_longestName = 0;
    OnceFlag m_slotsNamed;
    std::vector<std::string> m_slotNames;                  // where a name is too long: its slot name
    std::unordered_map<std::string, std::size_t> m_slots;  // slot names that are not names
};

// The list of one owner, built by the owner's function once, on the first request, the
// same pointer (or null for an empty list) on every later one.
class LazyList {
public:
    template <class Build>
    OdxNamedList* Get(Build build)
    {
        m_built.Call([&] {
            NamedList* list = build();
            m_list = list && !list->Empty() ? list : nullptr;
        });
        return m_list;
    }

private:
    OnceFlag m_built;
    NamedList* m_list = nullptr;
};

}  // namespace engine

#endif
