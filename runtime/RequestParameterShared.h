// What runtime request and response parameters have in common, written once: the collection as
// the data mediator sees it, the change callback of the participant role, the names of
// parameters (short name and repetition number), the walk of a database parameter list into a
// collection (once, or repeated with a counter), HasError over a collection's items, and the
// link text of a parameter whose length a length key gives.
#ifndef MCD_RUNTIME_REQUESTPARAMETERSHARED_H
#define MCD_RUNTIME_REQUESTPARAMETERSHARED_H

#include <cstdint>
#include <string>

#include "coding/MatchParamInfo.h"
#include "database/MediatorParticipant.h"
#include "interface/IMCDDbParameter.h"

class OdxParameterElement;

// A collection as the mediator sees it: Owner answers GetCount and Find(index) (null when no
// parameter is at that position).
template <class Owner>
class MediatorCollectionView : public IMediatorCollection {
public:
    explicit MediatorCollectionView(Owner& owner) : m_owner(owner) {}
    std::uint32_t GetCount() override { return m_owner.GetCount(); }
    IMediatorParticipant* GetItemByIndex(std::uint32_t index) override { return m_owner.Find(index); }

private:
    Owner& m_owner;
};

// The change callback that the mediator binds to a value source; empty until bound.
class ChangeCallback {
public:
    void Bind(void* userData, ValueChangedFunction function)
    {
        m_userData = userData;
        m_function = function;
    }
    bool Bound() const { return m_function != nullptr; }
    // Hands a copy of the record on; nothing when unbound.
    void Notify(const MatchParamInfo& record, std::int32_t kind) const
    {
        if (m_function)
            m_function(m_userData, record, kind);
    }

private:
    void* m_userData = nullptr;
    ValueChangedFunction m_function = nullptr;
};

// The short name of a database object read into its 125-byte buffer.
template <class Item>
std::string DbShortName(Item* item)
{
    NameSlot buffer = {};
    item->GetShortName(buffer);
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

// The name of a parameter in its collection: the short name, with "_" and n unless n is -1.
std::string ParameterName(asam::IMCDDbParameter* parameter, std::int32_t n);

// "(-)?\d+" as a whole.
bool IsSignedDecimalText(const std::string& text);

// The ID-REF of DIAG-CODED-TYPE/LENGTH-KEY-REF when the parameter's data object has a coded type
// of PARAM-LENGTH-INFO-TYPE; empty otherwise (no element, no data object).
std::string LengthKeyLink(OdxParameterElement* element);

// Adds the list's items 1 to count to the collection with repetition number n; a missing item,
// or one that cannot be read, ends the walk.
template <class Collection>
void AddListItems(Collection& collection, asam::IMCDDbParameters* list, std::int32_t n)
{
    const std::uint32_t count = list->GetCount();
    for (std::uint32_t i = 1; i <= count; ++i) {
        asam::IMCDDbParameter* item = nullptr;
        try {
            item = list->GetItemByIndex(i);
        } catch (...) {
            return;
        }
        if (!item)
            return;
        collection.AddDbParameter(item, n);
    }
}

// Adds the list's items `rounds` times, each round numbered with the counter, which then grows.
template <class Collection>
void AddRepetitions(Collection& collection, asam::IMCDDbParameters* list, std::uint32_t rounds, std::int32_t& counter)
{
    for (std::uint32_t round = 0; round < rounds; ++round) {
        AddListItems(collection, list, counter);
        ++counter;
    }
}

// True when an item at a position 1 to GetCount answers HasError; missing items are skipped.
template <class Collection>
bool AnyItemInError(Collection& collection)
{
    const std::uint32_t count = collection.GetCount();
    for (std::uint32_t i = 1; i <= count; ++i)
        if (auto* item = collection.Find(i))
            if (item->HasError())
                return true;
    return false;
}

#endif
