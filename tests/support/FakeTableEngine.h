// Hand-made engine tables, table rows, fault memories and trouble codes for driving the table
// and fault-memory wrappers without ODX data. Answers are public fields a test sets; `failing`
// names the operations that throw the engine's exception, and `Calls` counts how often each
// operation was asked (safe from several threads).
#ifndef MCD_TESTS_SUPPORT_FAKETABLEENGINE_H
#define MCD_TESTS_SUPPORT_FAKETABLEENGINE_H

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/FakeEngine.h"
#include "support/FakeParameterEngine.h"

namespace testsupport {
namespace tableengine {

// Writes text into a buffer the fake was given, cut to capacity - 1 bytes.
inline void WriteText(char* target, std::size_t capacity, const std::string& text)
{
    // Capacity must be at least 1, since capacity - 1 is unsigned and would wrap at 0. With
    // capacity 4, "abcdef" is cut to "abc" and the terminator goes into the fourth byte.
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

// A TABLE-ROW. Every parameter operation is counted, so a test can tell that the wrapper did
// not ask the engine.
class FakeTableRow : public FakeElement<OdxTableRowElement>, public FakeCalls {
public:
    using FakeElement::FakeElement;

    std::int32_t bitLength = 8, bitPosition = 0, bytePosition = 1;
    std::uint32_t dataType = 27, parameterType = kTableEntry;
    bool complex = false;
    ValueText key{1, "0x01"};
    ValueText codedDefault{5, "17"};
    OdxNamedList* children = nullptr;
    std::string codingText = "row coding";  // written by PassThroughD into a given buffer
    // One entry feeds two operations: the first half answers the key query and the second half the
    // list query for the same semantic. The list is borrowed.
    std::map<std::string, std::pair<std::string, OdxNamedList*>> transitions;  // semantic -> key, list
    std::map<std::string, std::pair<std::string, OdxNamedList*>> states;
    // The operations still respect their own limits of 1000 and 10000 bytes. A value of 2000
    // therefore fills 1000 bytes for a transition key and 2000 for a state key.
    std::size_t keyWriteLength = 0;  // when set, the list-key operations fill this many bytes without a NUL

    std::int32_t GetBitLength() override { return Note("GetBitLength"), bitLength; }
    std::int32_t GetBitPosition() override { return Note("GetBitPosition"), bitPosition; }
    std::int32_t PassThroughA() override { return Note("PassThroughA"), 51; }
    std::int32_t GetBytePosition() override { return Note("GetBytePosition"), bytePosition; }
    // Constants from here on have no field behind them; a test can only count these calls or make
    // them throw.
    std::int32_t GetDecimalPlaces() override { return Note("GetDecimalPlaces"), 2; }
    std::int32_t GetMaxLength() override { return Note("GetMaxLength"), 4; }
    std::int32_t GetMinLength() override { return Note("GetMinLength"), 1; }
    std::int32_t GetRadix() override { return Note("GetRadix"), 16; }
    std::uint32_t GetDataType() override { return Note("GetDataType"), dataType; }
    std::uint32_t GetParameterType() override { return Note("GetParameterType"), parameterType; }
    // Independent of GetKeys, which reports a count of 0.
    std::uint32_t GetKeyCount() override { return Note("GetKeyCount"), 3; }
    bool IsComplex() override { return Note("IsComplex"), complex; }
    std::int32_t PassThroughB() override { return Note("PassThroughB"), 52; }
    void GetDefaultValue(ValueText* value) override { Note("GetDefaultValue"), WriteValue(value, 1, "d"); }
    void GetCodedDefaultValue(ValueText* value) override
    {
        Note("GetCodedDefaultValue");
        *value = codedDefault;
    }
    void GetDefaultValueLong(LongValueText* value) override { Note("GetDefaultValueLong"), value->text[0] = 'x'; }
    void GetKeys(ValueTextArray* keys) override { Note("GetKeys"), keys->count = 0; }
    OdxNamedList* GetParameterList() override { return Note("GetParameterList"), children; }
    // The four list queries share children and ignore any key they are given, so only their counts
    // tell them apart.
    OdxNamedList* GetTableStructParamList() override { return Note("GetTableStructParamList"), children; }
    OdxNamedList* GetStructureByKey(ValueText*) override { return Note("GetStructureByKey"), children; }
    OdxNamedList* GetParameterListByKey(char*) override { return Note("GetParameterListByKey"), children; }
    OdxTableElement* GetTable() override { return Note("GetTable"), nullptr; }
    // The row answers itself as its own key parameter, so the pointer lives as long as the row
    // does.
    OdxParameterElement* GetTableKeyParam() override { return Note("GetTableKeyParam"), this; }
    OdxParameterElement* GetKeyParam() override { return Note("GetKeyParam"), this; }
    // Unit, constraints and text table are members handed out by address: they are not null, and
    // they are valid while the row exists. Both constraint queries answer the same object.
    OdxUnitElement* GetUnit() override { return Note("GetUnit"), &unit; }
    OdxConstraintElement* GetInternalConstraint() override { return Note("GetInternalConstraint"), &constraint; }
    OdxConstraintElement* GetPhysicalConstraint() override { return Note("GetPhysicalConstraint"), &constraint; }
    OdxIndexedList* GetTextTableElementList() override { return Note("GetTextTableElementList"), &textTable; }
    void GetSystemParameterName(char* name) override { Note("GetSystemParameterName"), std::strcpy(name, "sys"); }
    OdxElementNode* GetXmlElement() override { return Note("GetXmlElement"), nullptr; }
    std::string GetLookupText() override { return Note("GetLookupText"), std::string(); }
    std::int32_t PassThroughC() override { return Note("PassThroughC"), 53; }
    std::int32_t PassThroughD(char* text) override
    {
        Note("PassThroughD");
        // A null buffer skips the write and nothing else. The answer is 54 either way, unlike
        // FakeParameter, which answers the length of the text it was given.
        if (text)
            std::strcpy(text, codingText.c_str());
        return 54;
    }
    std::int32_t PassThroughE() override { return Note("PassThroughE"), 55; }

    OdxNamedList* GetEcuStateTransitionList(const std::string& semantic) override
    {
        Note("GetEcuStateTransitionList");
        // Find returns a temporary pair; the list pointer is copied out of it before it goes, so
        // nothing dangles.
        return Find(transitions, semantic).second;
    }
    OdxNamedList* GetPreConditionStateList(const std::string& semantic) override
    {
        Note("GetPreConditionStateList");
        return Find(states, semantic).second;
    }
    void GetEcuStateTransitionListKey(const std::string& semantic, char* target) override
    {
        Note("GetEcuStateTransitionListKey");
        // The caller's buffer must hold 1000 bytes here. The temporary pair lives until the whole
        // statement ends, so passing its text by reference is valid.
        WriteKey(target, 1000, Find(transitions, semantic).first);
    }
    void GetPreConditionStateListKey(const std::string& semantic, char* target) override
    {
        Note("GetPreConditionStateListKey");
        // Ten times the room of the transition key, so the two operations need differently sized
        // buffers from the caller.
        WriteKey(target, 10000, Find(states, semantic).first);
    }
    void GetKey(ValueText* target) override
    {
        Note("GetKey");
        *target = key;
    }

private:
    static std::pair<std::string, OdxNamedList*> Find(
        const std::map<std::string, std::pair<std::string, OdxNamedList*>>& lists, const std::string& semantic)
    {
        auto found = lists.find(semantic);
        // An unknown semantic gives an empty pair: the key query then writes an empty text and the
        // list query answers null.
        return found == lists.end() ? std::pair<std::string, OdxNamedList*>() : found->second;
    }
    void WriteKey(char* target, std::size_t capacity, const std::string& text) const
    {
        // A nonzero keyWriteLength wins over the stored text, which is then not looked at.
        if (keyWriteLength > 0)
            std::memset(target, 'k', std::min(keyWriteLength, capacity));
        else
            WriteText(target, capacity, text);
    }

    FakeUnit unit{"RowUnit"};
    FakeConstraint constraint{"RowConstraint"};
    // Left empty, so it reports a count of 0 and answers null for every index.
    FakeIndexedList textTable;
};

// The rows of a table: names and keys aligned, as the engine lists them.
class FakeTableRowList : public OdxTableRowList, public FakeCalls {
public:
    std::uint32_t GetCount() override
    {
        Note("GetCount");
        // Changes only the number reported. GetNames and GetKeys still write one slot per row, so
        // with two rows and a reportedCount of 1 the caller's array must nevertheless hold two.
        return reportedCount.value_or(static_cast<std::uint32_t>(rows.size()));
    }
    void GetNames(EngineNameSlot* slots) override
    {
        Note("GetNames");
        // Uses the same row order as GetKeys, which is what keeps name i and key i together.
        for (std::size_t i = 0; i < rows.size(); ++i)
            WriteText(slots[i], sizeof(EngineNameSlot), rows[i].first);
    }
    OdxElement* GetItemByName(const std::string& name) override
    {
        Note("GetItemByName");
        // Looks in elements, not rows: a row put into rows by hand is listed with its name and key
        // but answers null here.
        auto found = elements.find(name);
        return found == elements.end() ? nullptr : found->second.get();
    }
    void GetKeys(EngineNameSlot* slots) override
    {
        Note("GetKeys");
        for (std::size_t i = 0; i < rows.size(); ++i)
            WriteText(slots[i], sizeof(EngineNameSlot), rows[i].second);
    }

    // Keeps the three places in step: the row's name, its key in the list, and the key the element
    // itself reports.
    FakeTableRow* Add(const std::string& name, const std::string& key)
    {
        rows.emplace_back(name, key);
        // The index operator creates an empty pointer for a new name, which the check below fills.
        // A known name keeps its element, so pointers returned earlier stay valid.
        auto& element = elements[name];
        if (!element)
            element = std::make_shared<FakeTableRow>(name);
        // Runs for repeated names too. Adding ("R", "1") and then ("R", "2") lists two rows with
        // keys 1 and 2, but both names lead to one element, whose key is now "2".
        WriteValue(&element->key, 1, key);
        return element.get();
    }

    std::vector<std::pair<std::string, std::string>> rows;  // name, key
    std::map<std::string, std::shared_ptr<FakeTableRow>> elements;
    std::optional<std::uint32_t> reportedCount;  // else the number of rows
};

// Rows, keys and primitives are separate fields with nothing linking them; a test that needs them
// to agree has to set them that way.
class FakeTable : public FakeElement<OdxTableElement>, public FakeCalls {
public:
    using FakeElement::FakeElement;

    OdxTableRowList* rows = nullptr;
    std::map<std::string, std::string> primitiveKeys;  // connector semantic -> key text
    // Separate from primitiveKeys, so a semantic can have a key text without a primitive behind
    // it, or a primitive without a key.
    std::map<std::string, OdxDiagComPrimitiveElement*> primitives;
    std::string primitiveListKey = "TAB-PRIMS";
    OdxNamedList* primitiveList = nullptr;
    std::vector<std::string> keys;
    std::optional<std::int32_t> reportedKeyCount;  // the count GetKeys writes, else the number of keys

    OdxTableRowList* GetTableRowList() override { return Note("GetTableRowList"), rows; }
    std::string GetDiagComPrimitiveKey(const std::string& semantic) override
    {
        Note("GetDiagComPrimitiveKey");
        auto found = primitiveKeys.find(semantic);
        // An unknown semantic answers an empty string here, where the matching primitive query
        // answers null.
        return found == primitiveKeys.end() ? std::string() : found->second;
    }
    OdxDiagComPrimitiveElement* GetDiagComPrimitiveByConnectorSemantic(const std::string& semantic) override
    {
        Note("GetDiagComPrimitiveByConnectorSemantic");
        auto found = primitives.find(semantic);
        return found == primitives.end() ? nullptr : found->second;
    }
    std::string GetDiagComPrimitiveListKey() override { return Note("GetDiagComPrimitiveListKey"), primitiveListKey; }
    OdxNamedList* GetDiagComPrimitiveList() override { return Note("GetDiagComPrimitiveList"), primitiveList; }
    // Answers the real number of keys even when reportedKeyCount makes GetKeys claim another.
    std::uint32_t GetKeyCount() override { return Note("GetKeyCount"), static_cast<std::uint32_t>(keys.size()); }
    void GetKeys(ValueTextArray* record) override
    {
        Note("GetKeys");
        record->count = reportedKeyCount.value_or(static_cast<std::int32_t>(keys.size()));
        // Writes all keys whatever count was reported, so the record must have room for
        // keys.size() entries.
        for (std::size_t i = 0; i < keys.size(); ++i)
            WriteValue(&record->entries[i], 1, keys[i]);
    }
    std::int32_t GetTableInfo() override { return Note("GetTableInfo"), 61; }
};

// Each operation has its own value, 71 to 75, and its own count, so a wrapper that forwards to the
// wrong one is visible.
class FakeTroubleCode : public FakeElement<OdxDiagTroubleCodeElement>, public FakeCalls {
public:
    using FakeElement::FakeElement;
    std::int32_t PassThroughA() override { return Note("PassThroughA"), 71; }
    std::int32_t PassThroughB() override { return Note("PassThroughB"), 72; }
    std::int32_t PassThroughC() override { return Note("PassThroughC"), 73; }
    std::int32_t PassThroughD() override { return Note("PassThroughD"), 74; }
    std::int32_t PassThroughE() override { return Note("PassThroughE"), 75; }
};

// A DTC-DOP: trouble codes by number, and lists by the two numbers in the caller's order.
class FakeFaultMemory : public FakeElement<OdxFaultMemoryElement>, public FakeCalls {
public:
    using FakeElement::FakeElement;

    OdxDiagTroubleCodeElement* GetDiagTroubleCodeByNumber(std::uint32_t number) override
    {
        Note("GetDiagTroubleCodeByNumber");
        // Note has already released the mutex of FakeCalls, so the two locks are not held together
        // and their order cannot cause a deadlock. The name here means this class's own mutex,
        // which hides the private one in the base.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = codes.find(number);
        return found == codes.end() ? nullptr : found->second.get();
    }
    OdxNamedList* GetDiagTroubleCodeList(std::uint32_t first, std::uint32_t second) override
    {
        Note("GetDiagTroubleCodeList");
        std::lock_guard<std::mutex> lock(m_mutex);
        // The pair is matched in the order given: a list stored under {1, 5} is not found by
        // asking for 5 and 1, so swapped numbers answer null. The numbers are not treated as a
        // range.
        auto found = lists.find({first, second});
        return found == lists.end() ? nullptr : found->second;
    }

    FakeTroubleCode* AddCode(std::uint32_t number, const std::string& name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto& code = codes[number];
        // Replaces any code already stored under the number, and the map drops its hold on the old
        // one. FakeTableRowList::Add differs: it keeps the existing element.
        code = std::make_shared<FakeTroubleCode>(name);
        return code.get();
    }

    std::map<std::uint32_t, std::shared_ptr<FakeTroubleCode>> codes;
    // Filled directly by the test, without the lock the query takes, so do that before threads
    // share this element. The lists themselves are borrowed.
    std::map<std::pair<std::uint32_t, std::uint32_t>, OdxNamedList*> lists;

private:
    // Guards the two maps inside the methods. It does not extend to a code already handed out,
    // which protects its own counters through FakeCalls.
    std::mutex m_mutex;
};

}  // namespace tableengine
}  // namespace testsupport

#endif
