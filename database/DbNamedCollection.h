// The named collection of database items (layout A): a borrowed engine list, the name index
// read once when the collection is made, and the item cache filled by `GetItemByName` and
// `GetItemByIndex`, one slot per position.
// Collections that hand their items a pointer (a data mediator, a registry) pass it as Context;
// the two primitive collections report each new item through a registration callback. The
// engine list is an `OdxNamedList` unless List names another list kind with the same reading
// operations (the table-row list).
#ifndef MCD_DATABASE_DBNAMEDCOLLECTION_H
#define MCD_DATABASE_DBNAMEDCOLLECTION_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/thread/mutex.hpp>

#include "database/DbNameIndex.h"
#include "engine/api/OdxLists.h"
#include "interface/MCDTypes.h"
#include "platform/BlockArena.h"
#include "system/ErrorRaise.h"
#include "system/FreeHelper.h"
#include "system/TextHelpers.h"

struct NoItemContext {};

template <class Interface, class ItemInterface, class Item, asam::mcd::MCDObjectType Type,
          class Context = NoItemContext, class List = OdxNamedList>
class DbNamedCollection : public Interface, public INamedItemRemoval {
public:
    DbNamedCollection() = default;
    DbNamedCollection(const DbNamedCollection&) = delete;
    DbNamedCollection& operator=(const DbNamedCollection&) = delete;
    ~DbNamedCollection()
    {
        // The items end in the order of the members that hold them: removed, unindexed, by position.
        if (m_rare) {
            m_rare->removed.clear();
            m_rare->unindexed.clear();
        }
        std::destroy_n(m_items, m_itemSlots);
    }

    asam::mcd::MCDObjectType GetObjectType() override { return Type; }

    std::uint32_t GetCount() override
    {
        return Guarded(asam::mcd::eDB_INTERFACE_REMOVED, mcderr::kParameterization,
                       ErrorSite(*this, "::GetCount"), [this] {
                           if (!m_list)
                               throw mcderr::Failure();
                           return m_list->GetCount();
                       });
    }

    void GetNames(NameSlot* names) override
    {
        Guarded(asam::mcd::eDB_INTERFACE_REMOVED, mcderr::kParameterization, ErrorSite(*this, "::GetNames"),
                [&] { m_names.CopyTo(names); });
    }

    ItemInterface* GetItemByIndex(std::uint32_t index) override
    {
        if (index == 0 || index > m_names.Count())
            RaiseError(asam::mcd::eRT_INDEX_OUT_OF_RANGE, mcderr::kParameterization,
                       ErrorSite(*this, "::GetItemByIndex"));
        boost::mutex::scoped_lock lock(m_mutex);
        return Guarded(asam::mcd::eRT_NAME_NOT_FOUND, mcderr::kParameterization,
                       ErrorSite(*this, "::GetItemByName"), [&]() -> ItemInterface* {
                           if (index <= m_itemSlots && m_items[index - 1])
                               return m_items[index - 1].get();
                           const std::string_view name = m_names.At(index);
                           return ItemNamed(std::string(name), m_names.Find(name));
                       });
    }

    ItemInterface* GetItemByName(const std::string& name) override
    {
        boost::mutex::scoped_lock lock(m_mutex);
        return Guarded(asam::mcd::eRT_NAME_NOT_FOUND, mcderr::kParameterization,
                       ErrorSite(*this, "::GetItemByName"),
                       [&]() -> ItemInterface* { return ItemNamed(name, m_names.Find(name)); });
    }

    // Drops the cached item of that name and gives its engine element back; never fails. A name
    // that is not cached is left alone.
    void RemoveItemByName(const std::string& name) override { RemoveItem(name, ReleaseUncached::kNo); }

    // The creator's steps: the engine list, then the name index, read once.
    void SetEngineList(List* list) { m_list = list; }
    void FillNameIndex()
    {
        const std::uint32_t count = GetCount();
        try {
            // Few names are read on the stack.
            EngineNameSlot local[16];
            std::vector<EngineNameSlot> many(count > 16 ? count : 0);
            EngineNameSlot* slots = count > 16 ? many.data() : local;
            if (count <= 16)
                std::memset(local, 0, count * sizeof(EngineNameSlot));
            if (count > 0)
                m_list->GetNames(slots);
            EnterNames(slots, count);
        } catch (...) {
        }
    }
    void SetItemContext(Context* context) { m_context = context; }
    void SetRegistration(UseReport report, std::int32_t kind)
    {
        Rare& rare = RareParts();
        rare.report = std::move(report);
        rare.registrationKind = kind;
    }

    List* EngineList() const { return m_list; }

protected:
    // For collections that read their names together with other texts of the items. The names
    // share their block with the slots by position and the first items.
    void EnterNames(const EngineNameSlot* slots, std::uint32_t count)
    {
        const std::size_t slotBytes = platform::BlockArena::Footprint(count * sizeof(ItemPtr));
        m_names.Fill(slots, count, m_arena, slotBytes + BlockItems(count, 0) * ItemPlace());
    }

    // What the collection hands a new item besides its engine element.
    virtual void PrepareItem(Item& item) { HandContext(item, m_context, 0); }

    enum class ReleaseUncached { kNo, kYes };
    // Under the mutex: the cached item leaves the cache, so the next GetItemByName builds a new
    // one, but stays alive with the collection, since plain pointers to it may still be held.
    // The engine element is given back when the item was cached, or always with kYes.
    void RemoveItem(const std::string& name, ReleaseUncached release)
    {
        boost::mutex::scoped_lock lock(m_mutex);
        try {
            bool wasCached = false;
            if (const std::uint32_t position = m_names.Find(name)) {
                if (position <= m_itemSlots && m_items[position - 1]) {
                    RareParts().removed.push_back(std::move(m_items[position - 1]));
                    wasCached = true;
                }
            } else if (m_rare) {
                auto cached = m_rare->unindexed.find(name);
                if (cached != m_rare->unindexed.end()) {
                    m_rare->removed.push_back(std::move(cached->second));
                    m_rare->unindexed.erase(cached);
                    wasCached = true;
                }
            }
            if constexpr (std::is_same<List, OdxNamedList>::value) {
                if (m_list && (wasCached || release == ReleaseUncached::kYes))
                    m_list->ReleaseItemByName(name.c_str());
            }
        } catch (...) {
        }
    }

    Context* m_context = nullptr;

private:
    // Under the mutex: the cached item of that name, or a new one built over the engine element
    // of that name and cached. An item whose name the index holds is kept at the lowest position
    // of that name (position 0: not in the index).
    ItemInterface* ItemNamed(const std::string& name, std::uint32_t position)
    {
        if (name.empty())
            throw mcderr::Failure();
        if (position != 0 && position <= m_itemSlots && m_items[position - 1])
            return m_items[position - 1].get();
        if (position == 0 && m_rare) {
            auto cached = m_rare->unindexed.find(name);
            if (cached != m_rare->unindexed.end())
                return cached->second.get();
        }
        if (!m_list)
            throw mcderr::Failure();
        auto* element = OdxKind<typename Item::EngineType>(m_list->GetItemByName(name));
        if (!element)
            throw mcderr::Failure();
        // A collection walked whole fills its blocks, one asked for a few items takes little. The
        // slots by position come first in the block of the first items, which the names begin.
        const std::size_t blockBytes = BlockItems(m_names.Count(), m_itemsMade) * ItemPlace();
        if (position != 0 && m_itemSlots < m_names.Count())
            CoverPositions(blockBytes);
        ItemPtr item = m_arena.New<Item>(blockBytes);
        Item* made = item.get();
        try {
            item->SetEngineElement(element);
            PrepareItem(*item);
            ++m_itemsMade;
            if (position != 0) {
                m_items[position - 1] = std::move(item);
            } else {
                RareParts().unindexed.emplace(name, std::move(item));
            }
        } catch (...) {
            // Nothing else takes from the arena meanwhile: the place is given back, so that
            // failures asked for again and again cost nothing.
            item.reset();
            m_arena.Release(made, sizeof(Item));
            throw;
        }
        if (m_rare && m_rare->report)
            m_rare->report(RegistrationRecord(name));
        return made;
    }

    // How many items a new block holds when `made` of `names` are made: as many as were made
    // before (16 at first), never more than the names not yet built.
    static std::size_t BlockItems(std::size_t names, std::size_t made)
    {
        return names > made ? std::min(names - made, std::max<std::size_t>(16, made)) : 1;
    }
    static std::size_t ItemPlace() { return platform::BlockArena::Footprint(sizeof(Item)); }

    // Under the mutex: a slot for every position of the index, the items held moved over. The
    // slots take a place in the arena with `moreBytes` after them in a new block.
    void CoverPositions(std::size_t moreBytes)
    {
        const std::size_t count = m_names.Count();
        const std::size_t bytes = count * sizeof(ItemPtr);
        auto* slots = static_cast<ItemPtr*>(
            m_arena.Allocate(bytes, platform::BlockArena::Footprint(bytes) + moreBytes));
        std::uninitialized_value_construct_n(slots, count);
        for (std::size_t i = 0; i < m_itemSlots; ++i)
            slots[i] = std::move(m_items[i]);
        std::destroy_n(m_items, m_itemSlots);
        m_items = slots;
        m_itemSlots = count;
    }

    template <class I, class C>
    static auto HandContext(I& item, C* context, int) -> decltype(item.SetContext(context), void())
    {
        item.SetContext(context);
    }
    template <class I, class C>
    static void HandContext(I&, C*, long)
    {
    }

    ASAM_MCD_Memory RegistrationRecord(const std::string& name) const
    {
        ASAM_MCD_Memory record;
        record.kind = m_rare->registrationKind;
        record.runtimeName = name;
        record.dbShortName = name;
        record.names.push_back(name);
        return record;
    }

    using ItemPtr = platform::BlockArena::Ptr<Item>;

    // What few collections use, made on first need.
    struct Rare {
        std::map<std::string, ItemPtr> unindexed;  // items whose name the index does not hold
        std::vector<ItemPtr> removed;              // items removed by name, kept alive
        UseReport report;                          // told of every new item
        std::int32_t registrationKind = 0;
    };
    Rare& RareParts()
    {
        if (!m_rare)
            m_rare = std::make_unique<Rare>();
        return *m_rare;
    }

    List* m_list = nullptr;
    DbNameIndex m_names;
    platform::BlockArena m_arena;                    // the items' places: they all end before it goes
    ItemPtr* m_items = nullptr;                      // by position, in the arena, made with the first
    std::size_t m_itemSlots = 0;
    std::size_t m_itemsMade = 0;                     // the items' places taken from the arena
    boost::mutex m_mutex;
    std::unique_ptr<Rare> m_rare;  // under the mutex once the collection is shared
};

// Makes a collection over an engine list: sets the list, reads the names once.
template <class Collection>
boost::shared_ptr<Collection> MakeDbCollection(OdxNamedList* list)
{
    auto collection = boost::make_shared<Collection>();
    collection->SetEngineList(list);
    collection->FillNameIndex();
    return collection;
}

// The parameter collections (layout B): a named collection that also knows the database object
// that built it (borrowed). A new item gets the data mediator first and is then bound to its
// engine element, where the item class has a binding (`SetEngineObject`).
template <class Interface, class ItemInterface, class Item, asam::mcd::MCDObjectType Type, class Owner,
          class Context>
class DbOwnedCollection : public DbNamedCollection<Interface, ItemInterface, Item, Type, Context> {
public:
    void SetOwner(Owner* owner) { m_owner = owner; }
    Owner* OwnerOf() const { return m_owner; }

protected:
    void PrepareItem(Item& item) override
    {
        item.SetContext(this->m_context);
        Bind(item, 0);
    }

private:
    template <class I>
    static auto Bind(I& item, int) -> decltype(item.SetEngineObject(item.EngineElementOf()), void())
    {
        item.SetEngineObject(item.EngineElementOf());
    }
    template <class I>
    static void Bind(I&, long)
    {
    }

    Owner* m_owner = nullptr;
};

// The configure step of a lazy getter that builds a layout-B collection: the owner, and the
// pointer handed to the collection's items.
template <class Owner, class Context>
struct OwnedCollectionSetup {
    Owner* owner;
    Context* context;
    template <class Collection>
    void operator()(Collection& collection) const
    {
        collection.SetOwner(owner);
        collection.SetItemContext(context);
    }
};

#endif
