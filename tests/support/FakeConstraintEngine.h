// Hand-made engine constraints, intervals, scale constraints, text-table elements and indexed
// lists whose answers and failures a test sets, in testsupport::constraintengine (apart from the
// plainer parameter fakes of the same names).
#ifndef MCD_TESTS_SUPPORT_FAKECONSTRAINTENGINE_H
#define MCD_TESTS_SUPPORT_FAKECONSTRAINTENGINE_H

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/FakeEngine.h"

namespace testsupport {
namespace constraintengine {

// Supplies engine elements whose answers are plain public members, so that a test sets what they
// return and which calls throw. Intervals hand out limits, and constraints, scale constraints and
// text-table elements hand out an interval through a shared template. A constraint also leads to
// an indexed list that can hold the scale constraints. Several calls are counted before they can
// fail, so failed attempts count as well. This helper makes the limit records; clearing the record
// first keeps the text terminated, and a text that is too long is cut.
inline ValueText MakeValueText(std::int32_t type, const std::string& text)
{
    ValueText value;
    std::memset(&value, 0, sizeof value);
    value.type = type;
    std::strncpy(value.text, text.c_str(), sizeof value.text - 1);
    return value;
}

class FakeInterval : public FakeElement<OdxIntervalElement> {
public:
    explicit FakeInterval(std::string name = "interval") : FakeElement(std::move(name)) {}
    void GetLowerLimit(ValueText* limit) override { Fill(limit, lower); }
    void GetUpperLimit(ValueText* limit) override { Fill(limit, upper); }
    std::int32_t GetLowerLimitIntervalType() override { return Type(lowerType); }
    std::int32_t GetUpperLimitIntervalType() override { return Type(upperType); }

    // By default the interval runs from 0 to 255 with both ends included.
    ValueText lower = MakeValueText(5, "0");
    ValueText upper = MakeValueText(5, "255");
    std::int32_t lowerType = kOdxLimitClosed, upperType = kOdxLimitClosed;
    bool failLimits = false, failTypes = false;
    std::string receivedText = "<none>";  // the text of the last record handed in

private:
    void Fill(ValueText* limit, const ValueText& value)
    {
        // Reads the caller's record before writing it, so the caller must pass a terminated text.
        // A test can thus see whether the record was cleared beforehand.
        receivedText = limit->text;
        if (failLimits) {
            // Writes to the record before throwing, so a test can tell whether the caller discards
            // what a failed call left behind.
            limit->type = -7;
            std::strcpy(limit->text, "half written");
            throw CBaseException("limit failure");
        }
        *limit = value;
    }
    std::int32_t Type(std::int32_t type)
    {
        if (failTypes)
            throw CBaseException("interval type failure");
        return type;
    }
};

class FakeIndexedList : public OdxIndexedList {
public:
    std::int32_t GetCount() override
    {
        ++countCalls;
        if (failCount)
            throw CBaseException("count failure");
        // A set count wins over the real number, which lets a list claim more or fewer items than
        // it holds, or even a negative number.
        return count ? *count : static_cast<std::int32_t>(items.size());
    }
    OdxElement* GetItemByIndex(std::uint32_t* index) override
    {
        ++itemCalls;
        if (failItems)
            throw CBaseException("item failure");
        // Positions start at 1. The check goes by the real items, not by count: with count set to
        // 5 and two items, position 3 answers null.
        if (*index == 0 || *index > items.size())
            return nullptr;
        return items[*index - 1].get();
    }

    template <class Element>
    Element* Add(const std::string& name)
    {
        // The list shares ownership of the element, so the returned pointer is good for as long as
        // the item stays in the list.
        auto element = std::make_shared<Element>(name);
        items.push_back(element);
        return element.get();
    }
    // The empty entry is included in the number of items, yet its position answers null, just like
    // one outside the list.
    void AddMissing() { items.push_back(nullptr); }

    std::vector<std::shared_ptr<OdxElement>> items;
    std::optional<std::int32_t> count;  // overrides the number of items when set
    bool failCount = false, failItems = false;
    int countCalls = 0, itemCalls = 0;
};

// The interval answer shared by the three element kinds that have one.
template <class Kind>
class FakeWithInterval : public FakeElement<Kind> {
public:
    using FakeElement<Kind>::FakeElement;
    OdxIntervalElement* GetInterval() override
    {
        ++intervalCalls;
        if (failInterval)
            throw CBaseException("interval failure");
        return interval;
    }

    // Not owned: the test keeps the interval alive. Null, the default, stands for an element
    // without one.
    OdxIntervalElement* interval = nullptr;
    bool failInterval = false;
    int intervalCalls = 0;
};

class FakeConstraint : public FakeWithInterval<OdxConstraintElement> {
public:
    explicit FakeConstraint(std::string name = "constraint") : FakeWithInterval(std::move(name)) {}
    OdxIndexedList* GetScaleConstraintList() override
    {
        ++scaleListCalls;
        if (failScaleList)
            throw CBaseException("scale list failure");
        return scaleList;
    }

    // Null unless a test sets it, and not owned by the constraint.
    OdxIndexedList* scaleList = nullptr;
    bool failScaleList = false;
    int scaleListCalls = 0;
};

class FakeScaleConstraint : public FakeWithInterval<OdxScaleConstraintElement> {
public:
    using FakeWithInterval::FakeWithInterval;
    std::int32_t GetValidity() override
    {
        if (failValidity)
            throw CBaseException("validity failure");
        return validity;
    }
    void GetValidityText(char* text) override
    {
        if (failValidity)
            throw CBaseException("validity text failure");
        std::strcpy(text, validityText.c_str());
    }
    std::int32_t GetScaleInfo() override { return scaleInfo; }

    std::int32_t validity = kOdxValid;
    std::string validityText = "signal not available";
    std::int32_t scaleInfo = 0;
    // One switch for both the validity and its text; GetScaleInfo has no failure to set.
    bool failValidity = false;
};

// Adds nothing to the shared interval answer, but gives it the element kind of a text table.
class FakeTextTableElement : public FakeWithInterval<OdxTextTableElement> {
public:
    using FakeWithInterval::FakeWithInterval;
};

}  // namespace constraintengine
}  // namespace testsupport

#endif
