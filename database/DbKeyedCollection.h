// A named collection whose items also carry a second text (a table row's key, an ECU state
// chart's semantic). Besides the name index it keeps one record per item (position, short name,
// second text), read once when the collection is made, and finds an item by its second text.
// The records never change afterwards; items are built and cached as in the named collection.
#ifndef MCD_DATABASE_DBKEYEDCOLLECTION_H
#define MCD_DATABASE_DBKEYEDCOLLECTION_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index_container.hpp>

#include "database/DbNamedCollection.h"

struct DbItemRecord {
    std::uint32_t position;  // 1..N
    std::string name;
    std::string second;
};

template <class Interface, class ItemInterface, class Item, asam::mcd::MCDObjectType Type, class Context,
          class List>
class DbKeyedCollection : public DbNamedCollection<Interface, ItemInterface, Item, Type, Context, List> {
public:
    // The creator's step after SetEngineList: N from GetCount, then the N names and the N second
    // texts, the latter written by readSecond(list, slots) into N engine slots aligned with the
    // names. Any failure reaches the caller, and the collection then holds no records.
    template <class ReadSecond>
    void FillRecords(ReadSecond&& readSecond)
    {
        const std::uint32_t count = this->GetCount();
        std::vector<EngineNameSlot> names(count);
        std::vector<EngineNameSlot> seconds(count);
        if (count > 0) {
            List* list = this->EngineList();
            list->GetNames(names.data());
            readSecond(*list, seconds.data());
        }
        Records records;
        for (std::uint32_t i = 0; i < count; ++i)
            records.insert(DbItemRecord{i + 1, SlotText(names[i]), SlotText(seconds[i])});
        this->EnterNames(names.data(), count);
        m_records.swap(records);
    }

protected:
    // Of the records with that second text, the one at the lowest position, looked up by its
    // name. No such record, or a failure of the look-up, raises 0xC020 at `operation`.
    ItemInterface* ItemBySecondText(const std::string& second, const char* operation)
    {
        return Guarded(asam::mcd::eRT_NAME_NOT_FOUND, mcderr::kParameterization, ErrorSite(*this, operation),
                       [&] {
                           auto range = m_records.template get<BySecond>().equal_range(second);
                           if (range.first == range.second)
                               throw mcderr::Failure();
                           const DbItemRecord* first = &*range.first;
                           for (auto it = range.first; it != range.second; ++it) {
                               if (it->position < first->position)
                                   first = &*it;
                           }
                           return this->GetItemByName(first->name);
                       });
    }

    // The second texts in ascending order of the texts, one per record, into consecutive
    // 125-byte slots from the first on (each cut to 124 bytes); nothing for null slots.
    void CopySecondTexts(NameSlot* slots) const
    {
        if (!slots)
            return;
        std::size_t slot = 0;
        for (const DbItemRecord& record : m_records.template get<BySecond>())
            CopyName(slots[slot++], record.second);
    }

private:
    struct ByPosition {};
    struct BySecond {};
    struct ByName {};
    typedef boost::multi_index_container<
        DbItemRecord,
        boost::multi_index::indexed_by<
            boost::multi_index::ordered_unique<
                boost::multi_index::tag<ByPosition>,
                boost::multi_index::member<DbItemRecord, std::uint32_t, &DbItemRecord::position>>,
            boost::multi_index::ordered_non_unique<
                boost::multi_index::tag<ByName>,
                boost::multi_index::member<DbItemRecord, std::string, &DbItemRecord::name>>,
            boost::multi_index::ordered_non_unique<
                boost::multi_index::tag<BySecond>,
                boost::multi_index::member<DbItemRecord, std::string, &DbItemRecord::second>>>>
        Records;

    // An engine slot's text up to its NUL, at most 128 bytes.
    static std::string SlotText(const EngineNameSlot& slot)
    {
        return std::string(slot, strnlen(slot, sizeof(EngineNameSlot) - 1));
    }

    Records m_records;
};

#endif
