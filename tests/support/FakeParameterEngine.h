// Hand-made engine parameters, requests and responses for driving the database parameter
// wrappers without ODX data. Every answer is a public field a test sets; `failing` names the
// operations that throw the engine's exception, and `Calls` counts how often each was asked.
#ifndef MCD_TESTS_SUPPORT_FAKEPARAMETERENGINE_H
#define MCD_TESTS_SUPPORT_FAKEPARAMETERENGINE_H

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/FakeEngine.h"

namespace testsupport {

// Parameter-type codes of the engine.
enum : std::uint32_t {
    kValue = 0x7001,
    kReserved = 0x7002,
    kCodedConst = 0x7003,
    kPhysConst = 0x7004,
    kLengthKey = 0x7005,
    kMatchingRequest = 0x7006,
    kSystem = 0x7007,
    kDynamic = 0x7008,
    kTableKey = 0x7009,
    // The codes are not contiguous: 0x7010 follows 0x7009 directly, and 0x7012 is absent. Code
    // that loops over a range of them would meet values with no name here.
    kTableStruct = 0x7010,
    kTableEntry = 0x7011,
    kNrcConst = 0x7013,
};

// Operation bookkeeping shared by the fakes; safe to use from several threads.
class FakeCalls {
public:
    // Holds operation names exactly as the fakes pass them to Note, such as "GetUnit"; a misspelt
    // entry has no effect. Tests write it without the lock while Note reads it, so fill it before
    // other threads start calling.
    std::set<std::string> failing;

    int Calls(const std::string& operation) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Uses find and not the index operator, so asking about an operation that was not called
        // answers 0 and leaves the map unchanged.
        auto found = m_calls.find(operation);
        return found == m_calls.end() ? 0 : found->second;
    }

protected:
    // The fakes call this before they touch their answer or the caller's buffer. A failing
    // operation therefore leaves output arguments as they were.
    void Note(const std::string& operation)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_calls[operation];
        // Checked after the count: with "GetUnit" in failing, the first call throws "GetUnit
        // failure" and Calls("GetUnit") then answers 1. The guard releases the mutex while the
        // exception leaves.
        if (failing.count(operation))
            throw CBaseException(operation + " failure");
    }

private:
    // Mutable so that the const Calls can lock it. A mutex member also makes the fakes built on
    // this class impossible to copy.
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_calls;
};

// Shared by the fakes that fill value records. Text longer than the record's array is cut to its
// size less one.
inline void WriteValue(ValueText* target, std::int32_t type, const std::string& text)
{
    target->type = type;
    std::strncpy(target->text, text.c_str(), sizeof target->text - 1);
    // strncpy adds no terminator when it runs out of room, so the last byte is set in every case.
    target->text[sizeof target->text - 1] = '\0';
}

// Answers with constants and counts nothing; the name calls can still be made to fail through
// failNames.
class FakeUnit : public FakeElement<OdxUnitElement> {
public:
    using FakeElement::FakeElement;
    OdxPhysicalDimensionElement* GetPhysicalDimension() override { return nullptr; }
    OdxNamedList* GetUnitGroupList() override { return nullptr; }
    void GetDisplayName(char* text) override { std::strcpy(text, "km/h"); }
    double GetFactor() override { return 3.6; }
    double GetOffset() override { return 0.0; }
};

class FakeConstraint : public FakeElement<OdxConstraintElement> {
public:
    using FakeElement::FakeElement;
    OdxIntervalElement* GetInterval() override { return nullptr; }
    OdxIndexedList* GetScaleConstraintList() override { return nullptr; }
};

class FakeTextTableElement : public FakeElement<OdxTextTableElement> {
public:
    using FakeElement::FakeElement;
    OdxIntervalElement* GetInterval() override { return nullptr; }
};

class FakeIndexedList : public OdxIndexedList {
public:
    std::int32_t GetCount() override { return static_cast<std::int32_t>(items.size()); }
    // The index counts from 1 and arrives by pointer; it is read and not changed. With two items,
    // 1 answers items[0], 2 answers items[1], and 0 or 3 answers null.
    OdxElement* GetItemByIndex(std::uint32_t* index) override
    {
        // Null is tested before the index is read, and zero is refused because subtracting 1 from
        // it would wrap around to a huge unsigned position.
        if (!index || *index == 0 || *index > items.size())
            return nullptr;
        return items[*index - 1].get();
    }
    std::vector<std::shared_ptr<OdxElement>> items;
};

// The operations below count and fail through Note. The three name calls come from FakeElement and
// bypass it: they do not show up in Calls, and failNames rather than failing makes them throw.
class FakeParameter : public FakeElement<OdxParameterElement>, public FakeCalls {
public:
    using FakeElement::FakeElement;

    std::int32_t bitLength = 8, bitPosition = 0, bytePosition = 0;
    std::int32_t decimalPlaces = -1, maxLength = -1, minLength = -1, radix = 10;
    std::uint32_t dataType = 11, parameterType = kValue;
    bool complex = false;
    ValueText defaultValue{}, codedDefault{};
    std::string longDefault;
    std::int32_t longDefaultType = 0;
    std::vector<std::string> keys;
    // Lets the reported count disagree with the entries: two keys and a value of 5 make GetKeys
    // write two entries under a count of 5. GetKeyCount ignores this field and answers 2.
    std::optional<std::int32_t> reportedKeyCount;  // the count GetKeys reports, else the number of keys
    // This and the other raw pointers below are borrowed and start as null, so an unset one plays
    // an engine that has no such object.
    OdxNamedList* children = nullptr;
    OdxNamedList* tableStructParams = nullptr;
    std::map<std::string, OdxNamedList*> structures;  // GetStructureByKey, by key text
    std::map<std::string, OdxNamedList*> listsByKey;  // GetParameterListByKey, by key text
    std::vector<std::string> keysAsked;               // texts passed to GetParameterListByKey
    OdxTableElement* table = nullptr;
    OdxParameterElement* tableKeyParam = nullptr;
    OdxParameterElement* keyParam = nullptr;
    OdxUnitElement* unit = nullptr;
    OdxConstraintElement* internalConstraint = nullptr;
    OdxConstraintElement* physicalConstraint = nullptr;
    OdxIndexedList* textTable = nullptr;
    std::string systemName;

    // The comma expression runs Note first and yields the field second, so the call is counted,
    // may throw, and only then reads its answer. The one-line operations below follow the same
    // pattern.
    std::int32_t GetBitLength() override { return Note("GetBitLength"), bitLength; }
    std::int32_t GetBitPosition() override { return Note("GetBitPosition"), bitPosition; }
    std::int32_t PassThroughA() override { return Note("PassThroughA"), 41; }
    std::int32_t GetBytePosition() override { return Note("GetBytePosition"), bytePosition; }
    std::int32_t GetDecimalPlaces() override { return Note("GetDecimalPlaces"), decimalPlaces; }
    std::int32_t GetMaxLength() override { return Note("GetMaxLength"), maxLength; }
    std::int32_t GetMinLength() override { return Note("GetMinLength"), minLength; }
    std::int32_t GetRadix() override { return Note("GetRadix"), radix; }
    std::uint32_t GetDataType() override { return Note("GetDataType"), dataType; }
    std::uint32_t GetParameterType() override { return Note("GetParameterType"), parameterType; }
    std::uint32_t GetKeyCount() override { return Note("GetKeyCount"), static_cast<std::uint32_t>(keys.size()); }
    bool IsComplex() override { return Note("IsComplex"), complex; }
    std::int32_t PassThroughB() override { return Note("PassThroughB"), 42; }
    void GetDefaultValue(ValueText* value) override
    {
        // Must precede the copy, so that a refused call leaves the caller's record untouched.
        Note("GetDefaultValue");
        *value = defaultValue;
    }
    void GetCodedDefaultValue(ValueText* value) override
    {
        Note("GetCodedDefaultValue");
        *value = codedDefault;
    }
    void GetDefaultValueLong(LongValueText* value) override
    {
        Note("GetDefaultValueLong");
        value->type = longDefaultType;
        std::strncpy(value->text, longDefault.c_str(), sizeof value->text - 1);
    }
    void GetKeys(ValueTextArray* record) override
    {
        Note("GetKeys");
        record->count = reportedKeyCount.value_or(static_cast<std::int32_t>(keys.size()));
        // The loop follows keys and not the reported count, so the caller's record needs room for
        // keys.size() entries even when a smaller count is reported.
        for (std::size_t i = 0; i < keys.size(); ++i)
            WriteValue(&record->entries[i], 1, keys[i]);
    }
    OdxNamedList* GetParameterList() override { return Note("GetParameterList"), children; }
    OdxNamedList* GetTableStructParamList() override { return Note("GetTableStructParamList"), tableStructParams; }
    OdxNamedList* GetStructureByKey(ValueText* key) override
    {
        Note("GetStructureByKey");
        // Matches on the text alone; the type carried in the key record plays no part.
        auto found = structures.find(key->text);
        return found == structures.end() ? nullptr : found->second;
    }
    OdxNamedList* GetParameterListByKey(char* key) override
    {
        Note("GetParameterListByKey");
        // Recorded after Note and before the lookup: a key that finds nothing is listed here,
        // while a call that threw is counted but leaves no text.
        keysAsked.push_back(key);
        auto found = listsByKey.find(key);
        return found == listsByKey.end() ? nullptr : found->second;
    }
    OdxTableElement* GetTable() override { return Note("GetTable"), table; }
    OdxParameterElement* GetTableKeyParam() override { return Note("GetTableKeyParam"), tableKeyParam; }
    OdxParameterElement* GetKeyParam() override { return Note("GetKeyParam"), keyParam; }
    OdxUnitElement* GetUnit() override { return Note("GetUnit"), unit; }
    OdxConstraintElement* GetInternalConstraint() override
    {
        return Note("GetInternalConstraint"), internalConstraint;
    }
    OdxConstraintElement* GetPhysicalConstraint() override
    {
        return Note("GetPhysicalConstraint"), physicalConstraint;
    }
    OdxIndexedList* GetTextTableElementList() override { return Note("GetTextTableElementList"), textTable; }
    void GetSystemParameterName(char* name) override
    {
        Note("GetSystemParameterName");
        std::strcpy(name, systemName.c_str());
    }
    OdxElementNode* GetXmlElement() override { return Note("GetXmlElement"), nullptr; }
    std::string GetLookupText() override { return Note("GetLookupText"), std::string(); }
    std::int32_t PassThroughC() override { return Note("PassThroughC"), 43; }
    std::int32_t PassThroughD(char* text) override
    {
        Note("PassThroughD");
        // The answer shows what pointer came through: "abc" gives 3, an empty text gives 0, and
        // null gives -2, which no length can equal.
        return text ? static_cast<std::int32_t>(std::strlen(text)) : -2;
    }
    std::int32_t PassThroughE() override { return Note("PassThroughE"), 45; }
};

// A request or response parameter over its own parameter element (made with it, same name).
template <class Kind>
class FakeShellParameter : public FakeElement<Kind>, public FakeCalls {
public:
    // The inner element gets a prefixed name, "inner P" for a shell named "P", so a test can tell
    // which of the two a name was read from.
    explicit FakeShellParameter(const std::string& name)
        : FakeElement<Kind>(name), parameter(std::make_shared<FakeParameter>("inner " + name))
    {
    }
    OdxParameterElement* GetParameter() override
    {
        Note("GetParameter");
        // The shell keeps ownership and hands out a plain pointer, valid while the shell holds the
        // element. The flag answers null without discarding the inner parameter.
        return withoutParameter ? nullptr : parameter.get();
    }
    // Answers another shell of the same kind, not the inner parameter element; null until a test
    // sets it.
    Kind* GetLengthKey() override { return Note("GetLengthKey"), lengthKey; }
    bool PassThroughF() override { return Note("PassThroughF"), true; }

    std::shared_ptr<FakeParameter> parameter;
    bool withoutParameter = false;
    Kind* lengthKey = nullptr;
};

typedef FakeShellParameter<OdxRequestParameterElement> FakeRequestParameter;

// Adds the constant values to the shell. Inherited operations and this one count through the same
// FakeCalls base, so one failing set serves them all.
class FakeResponseParameter : public FakeShellParameter<OdxResponseParameterElement> {
public:
    using FakeShellParameter::FakeShellParameter;
    OdxNrcConstValues* GetNrcConstValues() override
    {
        Note("GetNrcConstValues");
        if (withoutBlock)
            return nullptr;
        // The block is filled afresh on each call, so changes a test makes to values or
        // reportedCount show up at the next one. With one value and a reportedCount of 3, the
        // block says 3 but still points at a single value.
        block.count = reportedCount.value_or(static_cast<std::int32_t>(values.size()));
        // Points into the vector's own storage and copies nothing: growing values or destroying
        // this fake invalidates the pointer in a block already handed out.
        block.values = values.data();
        return &block;
    }
    std::vector<ValueText> values;
    std::optional<std::int32_t> reportedCount;  // else the number of values
    // Separates two cases: set, the call answers null; unset with no values, it answers a block
    // whose count is 0.
    bool withoutBlock = false;

private:
    // A member and not a local, because its address is returned. All calls share it, so a later
    // call overwrites what an earlier caller still holds.
    OdxNrcConstValues block{};
};

// Unlike the request of the same name in the locationengine namespace, this one has settable
// answers and counts its operations.
class FakeRequest : public FakeElement<OdxRequestElement>, public FakeCalls {
public:
    using FakeElement::FakeElement;
    OdxNamedList* GetRequestParameterList() override { return Note("GetRequestParameterList"), parameters; }
    void GetDefaultPdu(ValueText* pdu) override
    {
        Note("GetDefaultPdu");
        *pdu = defaultPdu;
    }
    // Each pass-through has its own count and its own value, 1 to 5, so a mixed-up call shows in
    // both.
    std::int32_t PassThroughA() override { return Note("PassThroughA"), 1; }
    std::int32_t PassThroughB() override { return Note("PassThroughB"), 2; }
    std::int32_t PassThroughC() override { return Note("PassThroughC"), 3; }
    std::int32_t PassThroughD() override { return Note("PassThroughD"), 4; }
    std::int32_t PassThroughE() override { return Note("PassThroughE"), 5; }

    OdxNamedList* parameters = nullptr;
    ValueText defaultPdu{};
};

// Follows the same pattern as the request above; the parameter list is borrowed from the test.
class FakeResponse : public FakeElement<OdxResponseElement>, public FakeCalls {
public:
    using FakeElement::FakeElement;
    OdxNamedList* GetResponseParameterList() override { return Note("GetResponseParameterList"), parameters; }
    std::int32_t PassThroughA() override { return Note("PassThroughA"), 11; }
    std::int32_t PassThroughB() override { return Note("PassThroughB"), 12; }

    OdxNamedList* parameters = nullptr;
};

}  // namespace testsupport

#endif
