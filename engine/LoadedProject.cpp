/*
 * Keeps one project's elements findable by kind and two key pointers, and builds its
 * vehicle-information list on first request. ElementFor calls Find, makes a missing element
 * unlocked, then calls Insert; both calls hold m_cacheMutex. Each looks first at the short list
 * that hangs from the XML node, and turns to the hash table when there is no node or that list is
 * full. Entries are not removed before the cache ends, and the look-up relies on that.
 */
#include "engine/LoadedProject.h"

#include <cstdint>

#include "engine/VehicleInfoElement.h"

namespace engine {

LoadedProject::LoadedProject(std::string longName, std::vector<OdxDocument> documents)
    : m_longName(std::move(longName)), m_database(std::move(documents))
{
}

OdxNamedList* LoadedProject::VehicleInformations()
{
    return m_vehicleInformations.Get([this] { return BuildVehicleInformations(); });
}

NamedList* LoadedProject::BuildVehicleInformations()
{
    NamedList* list = m_store.Make<NamedList>();
    const auto& informations = m_database.VehicleInformations();
    if (informations.empty()) {
        ElementTexts texts;
        texts.shortName = m_longName;
        list->Add(m_longName, m_store.Make<VehicleInfoElement>(*this, std::move(texts), nullptr));
    }
    for (const XmlNode* information : informations) {
        ElementTexts texts = TextsOf(information);
        // Copied first, because `texts` is moved from in the same call that needs the name.
        const std::string name = texts.shortName;
        if (!name.empty())
            list->Add(name, m_store.Make<VehicleInfoElement>(*this, std::move(texts), information));
    }
    return list;
}

// m_cache is declared after m_store and so destroyed before it, while the elements' memory still
// exists. An element is either in the table or in a block, so the two loops end each one once.
LoadedProject::ElementCache::~ElementCache()
{
    for (const Slot& slot : m_slots)
        if (slot.element)
            slot.key.kind->destroy(slot.element);
    for (std::size_t block = 0; block < m_entries.size(); ++block) {
        // A block is started only when the last is full: 300 entries make one block of 256 and one
        // of 44.
        const std::size_t used = block + 1 == m_entries.size() ? m_lastBlockUsed : kBlockEntries;
        for (std::size_t i = 0; i < used; ++i)
            m_entries[block][i].kind->destroy(m_entries[block][i].element);
    }
}

LoadedProject::ElementCache::NodeEntry* LoadedProject::ElementCache::OnList(const CacheKey& key, const XmlNode& node,
                                                                            std::size_t& listed)
{
    listed = 0;
    // The node itself is the second key, so only the kind and the first key are compared.
    for (auto* entry = static_cast<NodeEntry*>(const_cast<XmlNode&>(node).GetUserData()); entry;
         entry = entry->next, ++listed)
        if (entry->kind == key.kind && entry->key1 == key.key1)
            return entry;
    return nullptr;
}

void* LoadedProject::ElementCache::Find(const CacheKey& key, const XmlNode* node) const
{
    if (node) {
        std::size_t listed;
        if (const NodeEntry* entry = OnList(key, *node, listed))
            return entry->element;
        // Insert fills the node's list before it uses the table, so a list with room left proves
        // the key is not in the table.
        if (listed < kNodeEntries)
            return nullptr;
    }
    return FindInTable(key);
}

void* LoadedProject::ElementCache::Insert(const CacheKey& key, const XmlNode* node, void* element)
{
    if (node) {
        std::size_t listed;
        // Another thread may have kept an element under this key while `make` ran unlocked; that
        // one wins.
        if (const NodeEntry* entry = OnList(key, *node, listed))
            return entry->element;
        if (listed < kNodeEntries) {
            // Also true before the first insertion, as the count starts at kBlockEntries.
            if (m_lastBlockUsed == kBlockEntries) {
                m_entries.reserve(m_entries.size() + 1);  // before the block, which must not leak
                m_entries.emplace_back(new NodeEntry[kBlockEntries]);
                m_lastBlockUsed = 0;
            }
            XmlNode& owner = const_cast<XmlNode&>(*node);
            // The new entry becomes the head of the node's list. Blocks stay where they are when
            // m_entries grows, so the pointers to entries remain valid.
            NodeEntry* entry = &m_entries.back()[m_lastBlockUsed++];
            *entry = NodeEntry{key.kind, key.key1, element, static_cast<NodeEntry*>(owner.GetUserData())};
            owner.SetUserData(entry);
            return nullptr;
        }
    }
    return InsertInTable(key, element);
}

std::size_t LoadedProject::ElementCache::SlotOf(const CacheKey& key) const
{
    // Pointers differ mostly in their middle bits: multiply them into the high bits and keep those.
    std::uint64_t hash = reinterpret_cast<std::uintptr_t>(key.kind);
    hash = (hash ^ reinterpret_cast<std::uintptr_t>(key.key1)) * 0x9e3779b97f4a7c15ull;
    hash = (hash ^ reinterpret_cast<std::uintptr_t>(key.key2)) * 0xc2b2ae3d27d4eb4full;
    // The mask needs a power of two and a table that is not empty.
    return static_cast<std::size_t>(hash ^ (hash >> 29)) & (m_slots.size() - 1);
}

void* LoadedProject::ElementCache::FindInTable(const CacheKey& key) const
{
    if (m_slots.empty())
        return nullptr;
    const std::size_t mask = m_slots.size() - 1;
    // Wraps at the end of the table and stops at a free slot, which the fill limit in
    // InsertInTable guarantees.
    for (std::size_t i = SlotOf(key);; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (!slot.element)
            return nullptr;
        if (slot.key == key)
            return slot.element;
    }
}

// With 64 slots the 44th element still fits (440 against 448), and the 45th doubles the table
// first.
void* LoadedProject::ElementCache::InsertInTable(const CacheKey& key, void* element)
{
    // At most seven slots in ten are used, so that probe sequences stay short and end.
    if ((m_used + 1) * 10 > m_slots.size() * 7)
        Grow();
    // Taken after Grow(), which changes the mask and the positions.
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = SlotOf(key);
    for (; m_slots[i].element; i = (i + 1) & mask) {
        if (m_slots[i].key == key)
            return m_slots[i].element;
    }
    m_slots[i] = Slot{key, element};
    ++m_used;
    return nullptr;
}

void LoadedProject::ElementCache::Grow()
{
    // Starting at 64 and doubling keeps the size a power of two.
    const std::size_t size = m_slots.empty() ? 64 : m_slots.size() * 2;
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(size, Slot{});
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.element)
            continue;
        // Each position is worked out anew for the larger table; keys need no comparison because
        // the old slots held distinct ones.
        std::size_t i = SlotOf(slot.key);
        while (m_slots[i].element)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

}  // namespace engine
