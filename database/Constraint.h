// The constraints a database parameter hands out, with their intervals and scale constraints,
// and the text-table elements of a parameter. Engine objects are borrowed; a constraint keeps
// its interval and scale-constraint collection, a collection every item it built, a text-table
// element its interval; a scale constraint replaces its interval on every `GetInterval`.
// None of these classes locks: callers serialise concurrent use of one object.
#ifndef MCD_DATABASE_CONSTRAINT_H
#define MCD_DATABASE_CONSTRAINT_H

#include <cstdint>
#include <map>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include "database/DbLazyChild.h"
#include "engine/api/OdxElements.h"
#include "interface/IMCDConstraint.h"
#include "system/ErrorRaise.h"

// A wrapper of one engine element without the name operations of the database elements.
template <class Interface, class EngineElement, asam::mcd::MCDObjectType Type>
class UnnamedDbElement : public Interface {
public:
    typedef EngineElement EngineType;

    asam::mcd::MCDObjectType GetObjectType() override { return Type; }

    // Set by the creator right after construction.
    void SetEngineElement(EngineElement* element) { m_element = element; }
    EngineElement* EngineElementOf() const { return m_element; }

protected:
    EngineElement* m_element = nullptr;
};

// A plain collection over an engine indexed list: positions from 1, each item built on its first
// request and kept. Without a list the collection counts 0 where NullListCountsZero, else its
// count fails like a failing engine.
template <class Interface, class ItemInterface, class Item, asam::mcd::MCDObjectType Type,
          bool NullListCountsZero>
class DbIndexedCollection : public Interface {
public:
    asam::mcd::MCDObjectType GetObjectType() override { return Type; }

    std::uint32_t GetCount() override
    {
        return Guarded(asam::mcd::eDB_INTERFACE_REMOVED, mcderr::kParameterization,
                       ErrorSite(*this, "::GetCount"), [this]() -> std::uint32_t {
                           if (!m_list) {
                               if (NullListCountsZero)
                                   return 0;
                               throw mcderr::Failure();
                           }
                           const std::int32_t count = m_list->GetCount();
                           return count > 0 ? static_cast<std::uint32_t>(count) : 0;
                       });
    }

    ItemInterface* GetItemByIndex(std::uint32_t index) override
    {
        if (Item* cached = m_items.Find(index))
            return cached;
        const ErrorSite site(*this, "::GetItemByIndex");
        if (index == 0)
            RaiseError(asam::mcd::eRT_INDEX_OUT_OF_RANGE, mcderr::kParameterization, site);
        const std::uint32_t count =
            Guarded(asam::mcd::eRT_NAME_NOT_FOUND, mcderr::kParameterization, site, [this] { return GetCount(); });
        if (index > count)
            RaiseError(asam::mcd::eRT_INDEX_OUT_OF_RANGE, mcderr::kParameterization, site);
        return Guarded(asam::mcd::eRT_NAME_NOT_FOUND, mcderr::kParameterization, site, [&]() -> ItemInterface* {
            return m_items.GetOrBuild(index, [&] {
                std::uint32_t asked = index;
                auto* element = OdxKind<typename Item::EngineType>(m_list->GetItemByIndex(&asked));
                if (!element)
                    throw mcderr::Failure();
                auto item = boost::make_shared<Item>();
                item->SetEngineElement(element);
                return item;
            });
        });
    }

    // Set by the creator right after construction.
    void SetEngineList(OdxIndexedList* list) { m_list = list; }
    OdxIndexedList* EngineList() const { return m_list; }

private:
    OdxIndexedList* m_list = nullptr;
    LazyChildren<std::uint32_t, Item> m_items;
};

class CMCDInterval : public UnnamedDbElement<asam::IMCDInterval, OdxIntervalElement, asam::mcd::eMCDINTERVAL> {
public:
    // The caller's record receives the engine's limit; it stays as it was when the engine fails.
    void GetLowerLimit(ValueText* limit) override;
    std::int32_t GetLowerLimitIntervalType() override;
    void GetUpperLimit(ValueText* limit) override;
    std::int32_t GetUpperLimitIntervalType() override;
};

class CMCDScaleConstraint
    : public UnnamedDbElement<asam::IMCDScaleConstraint, OdxScaleConstraintElement, asam::mcd::eMCDCONSTRAINT> {
public:
    // Pass-throughs: engine exceptions reach the caller unchanged.
    std::int32_t GetDescription(char* description) override;
    void GetLongName(char* longName) override;
    void GetValidityText(char* validityText) override;
    std::int32_t GetScaleInfo() override;

    // A new interval on every call; the one of the previous call ends with it.
    asam::IMCDInterval* GetInterval() override;
    std::int32_t GetValidity() override;

private:
    boost::shared_ptr<CMCDInterval> m_interval;
};

class CMCDScaleConstraints
    : public DbIndexedCollection<asam::IMCDScaleConstraints, asam::IMCDScaleConstraint, CMCDScaleConstraint,
                                 asam::mcd::eMCDSCALECONSTRAINTS, true> {};

class CMCDConstraint
    : public UnnamedDbElement<asam::IMCDConstraint, OdxConstraintElement, asam::mcd::eMCDCONSTRAINT> {
public:
    asam::IMCDInterval* GetInterval() override;
    asam::IMCDScaleConstraints* GetScaleConstraints() override;

private:
    LazyChild<CMCDInterval> m_interval;
    LazyChild<CMCDScaleConstraints> m_scaleConstraints;
};

class CMCDTextTableElement
    : public UnnamedDbElement<asam::IMCDTextTableElement, OdxTextTableElement, asam::mcd::eMCDTEXTTABLEELEMENT> {
public:
    asam::IMCDInterval* GetInterval() override;
    // Pass-throughs: engine exceptions reach the caller unchanged.
    void GetLongName(char* longName) override;
    void GetShortName(char* shortName) override;

private:
    LazyChild<CMCDInterval> m_interval;
};

class CMCDTextTableElements
    : public DbIndexedCollection<asam::IMCDTextTableElements, asam::IMCDTextTableElement, CMCDTextTableElement,
                                 asam::mcd::eMCDTEXTTABLEELEMENTS, false> {};

#endif
