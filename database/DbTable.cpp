/*
 * Answers for a database table and its rows from their engine elements. A table builds its row
 * collection once and keeps it; a row is then found by its key text. Diagnostic primitives and
 * ECU-state lists are not built here: the engine supplies a key text and an element or list, and
 * the data mediator turns the pair into the object handed out. Failures are reported in three
 * ways, depending on the method: a coded error, a fallback value such as -1, or a null or empty
 * result.
 */
#include "database/DbTable.h"

#include <vector>

#include <boost/make_shared.hpp>

#include "database/DataMediator.h"
#include "database/DbEcuState.h"
#include "database/DbLazyChild.h"
#include "database/DbParameter.h"
#include "interface/IMCDDbEcuState.h"
#include "system/TextHelpers.h"

namespace {

using namespace asam::mcd;

// The parameter type for which GetCodedDefaultValue refuses an answer.
constexpr std::uint32_t kNrcConst = 0x7013;

// Capacities of the key buffers a row writes its list keys into.
constexpr std::size_t kTransitionKeyCapacity = 1000;
constexpr std::size_t kStateKeyCapacity = 10000;


// A row's shared ECU-state list for a semantic: the key the row writes into a buffer of
// `capacity` bytes, the list it answers, and the mediator's collection for that key. Null when
// there is no list or no key, or on any failure.
template <class Result>
Result* SharedStateList(OdxTableRowElement* row, CDataMediator* mediator, const std::string& semantic,
                        std::size_t capacity, void (OdxTableRowElement::*writeKey)(const std::string&, char*),
                        OdxNamedList* (OdxTableRowElement::*askList)(const std::string&),
                        Result* (CDataMediator::*share)(std::string, OdxNamedList*))
{
    // The try spans the buffer allocation and the mediator's call as well as the engine calls, so
    // a state query answers null where other row methods raise an error.
    try {
        if (!row || !mediator)
            return nullptr;
        // Zero-filled, so a writer that leaves the buffer untouched yields an empty key, which
        // counts as no key below.
        std::vector<char> key(capacity, '\0');
        (row->*writeKey)(semantic, key.data());
        // Ends the text inside the buffer whatever was written to the last byte, because the key
        // is read as a C string below. With a capacity of 1000 the key has at most 999 characters.
        key.back() = '\0';
        OdxNamedList* list = (row->*askList)(semantic);
        // Both parts are needed: the mediator receives the list together with the key that names
        // it.
        if (!list || key.front() == '\0')
            return nullptr;
        return (mediator->*share)(std::string(key.data()), list);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CMCDDbTableParameter

CMCDDbTableParameter::CMCDDbTableParameter() = default;
CMCDDbTableParameter::~CMCDDbTableParameter() = default;

// Must not return: the value-returning methods that call it have no return statement of their own
// and rely on the raise to leave them.
void CMCDDbTableParameter::Unsupported(MCDErrorCodes code, const char* kind, const char* operation) const
{
    RaiseError(code, kind, ErrorSite(*this, operation));
}

// An engine failure becomes -1 here and in the other bit and byte getters, so a caller has to test
// for -1 instead of catching an error.
std::int32_t CMCDDbTableParameter::GetBitLength()
{
    return OrFallback<std::int32_t>(-1, [this] { return Element().GetBitLength(); });
}

std::int32_t CMCDDbTableParameter::GetBitPosition()
{
    return OrFallback<std::int32_t>(-1, [this] { return Element().GetBitPosition(); });
}

std::int32_t CMCDDbTableParameter::PassThroughA()
{
    return OrFallback<std::int32_t>(-1, [this] { return Element().PassThroughA(); });
}

std::int32_t CMCDDbTableParameter::GetBytePosition()
{
    return OrFallback<std::int32_t>(-1, [this] { return Element().GetBytePosition(); });
}

void CMCDDbTableParameter::GetCodedDefaultValue(ValueText* value)
{
    Guarded(eDB_VALUE_NOT_COMPLETE, mcderr::kProgramViolation, ErrorSite(*this, "::GetCodedDefaultValue"), [&] {
        // A complex parameter, one of type 0x7013 and a null target are refused with the same code
        // as an engine failure, so the caller can't tell these cases apart by the code.
        if (!value || Element().IsComplex() || Element().GetParameterType() == kNrcConst)
            throw mcderr::Failure();
        // The engine fills a local record, so the caller's one stays unchanged if the engine call
        // throws.
        ValueText fresh{};
        Element().GetCodedDefaultValue(&fresh);
        CopyValueText(fresh, *value);
    });
}

std::uint32_t CMCDDbTableParameter::GetDataType()
{
    return ForwardToElement("::GetDataType", [](OdxTableRowElement& e) { return e.GetDataType(); });
}

// Built from the engine's parameter list on the first call and kept; a missing list is a
// consistency error. The collection gets this row as its owner, passed as a plain
// asam::IMCDObject, and the row's mediator.
asam::IMCDDbParameters* CMCDDbTableParameter::GetDbParameters()
{
    return GetLazyChild(m_children, "MCDDbTableParameter::GetDbParameters",
                        MissingChild::kConsistencyError, [this] { return Element().GetParameterList(); },
                        OwnedCollectionSetup<asam::IMCDObject, CDataMediator>{this, m_mediator});
}

// Fixed at 0 without asking the engine; GetKeys of a row raises an error to match.
std::uint32_t CMCDDbTableParameter::GetKeyCount() { return 0; }

std::uint32_t CMCDDbTableParameter::GetParameterType()
{
    return ForwardToElement("::GetParameterType", [](OdxTableRowElement& e) { return e.GetParameterType(); });
}

std::int32_t CMCDDbTableParameter::PassThroughB()
{
    return ForwardToElement("::PassThroughB", [](OdxTableRowElement& e) { return e.PassThroughB(); });
}

bool CMCDDbTableParameter::IsComplex()
{
    return ForwardToElement("::IsComplex", [](OdxTableRowElement& e) { return e.IsComplex(); });
}

std::int32_t CMCDDbTableParameter::PassThroughC()
{
    return ForwardToElement("::PassThroughC", [](OdxTableRowElement& e) { return e.PassThroughC(); });
}

std::int32_t CMCDDbTableParameter::PassThroughD(char* text)
{
    return ForwardToElement("::PassThroughD", [text](OdxTableRowElement& e) { return e.PassThroughD(text); });
}

std::int32_t CMCDDbTableParameter::PassThroughE()
{
    return ForwardToElement("::PassThroughE", [](OdxTableRowElement& e) { return e.PassThroughE(); });
}

// Answers null, whereas the similar GetDbTableKeyParam raises an error.
asam::IMCDDbParameter* CMCDDbTableParameter::GetKeyParam() { return nullptr; }

void CMCDDbTableParameter::GetCodingDescription(char* description)
{
    // Uses the engine's PassThroughD, as the method of that name does, but under its own operation
    // name and without handing on the number the engine returns.
    ForwardToElement("::GetCodingDescription",
                     [description](OdxTableRowElement& e) { return e.PassThroughD(description); });
}

// This and the following methods down to GetTextTableElements refuse without asking the engine or
// touching their arguments. The code and kind differ from method to method, so keep each pair when
// editing: callers see them as the reason for the refusal.
asam::IMCDDbTable* CMCDDbTableParameter::GetDbTable()
{
    Unsupported(eDB_METHOD_NOT_SUPPORTED, mcderr::kProgramViolation, "::GetDbTable");
}

asam::IMCDDbParameter* CMCDDbTableParameter::GetDbTableKeyParam()
{
    Unsupported(eDB_METHOD_NOT_SUPPORTED, mcderr::kProgramViolation, "::GetDbTableKeyParam");
}

asam::IMCDDbParameters* CMCDDbTableParameter::GetDbTableStructParams()
{
    Unsupported(eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, "::GetDbTableStructParams");
}

asam::IMCDDbUnit* CMCDDbTableParameter::GetDbUnit()
{
    Unsupported(eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, "::GetDbUnit");
}

std::int32_t CMCDDbTableParameter::GetDecimalPlaces()
{
    Unsupported(eDB_NOT_NUMERICAL, mcderr::kDatabase, "::GetDecimalPlaces");
}

void CMCDDbTableParameter::GetDefaultValue(ValueText*)
{
    Unsupported(eDB_INFORMATION_NOT_AVAILABLE, mcderr::kDatabase, "::GetDefaultValue");
}

void CMCDDbTableParameter::GetDefaultValueLong(LongValueText*)
{
    Unsupported(eDB_INFORMATION_NOT_AVAILABLE, mcderr::kDatabase, "::GetDefaultValue");
}

asam::IMCDConstraint* CMCDDbTableParameter::GetInternalConstraint()
{
    Unsupported(eDB_NOT_NUMERICAL, mcderr::kDatabase, "::GetInternalConstraint");
}

void CMCDDbTableParameter::GetKeys(KeyList*)
{
    Unsupported(eDB_METHOD_NOT_SUPPORTED, mcderr::kProgramViolation, "::GetKeys");
}

std::int32_t CMCDDbTableParameter::GetMaxLength()
{
    Unsupported(eDB_NO_MIN_MAX, mcderr::kProgramViolation, "::GetMaxLength");
}

std::int32_t CMCDDbTableParameter::GetMinLength()
{
    Unsupported(eDB_NO_MIN_MAX, mcderr::kProgramViolation, "::GetMinLength");
}

asam::IMCDConstraint* CMCDDbTableParameter::GetPhysicalConstraint()
{
    Unsupported(eDB_NOT_NUMERICAL, mcderr::kDatabase, "::GetPhysicalConstraint");
}

std::int32_t CMCDDbTableParameter::GetRadix()
{
    Unsupported(eDB_DATATYPE_NOT_SUPPORTED, mcderr::kDatabase, "::GetRadix");
}

asam::IMCDDbParameters* CMCDDbTableParameter::GetStructureByKey(const ValueText*)
{
    Unsupported(eDB_METHOD_NOT_SUPPORTED, mcderr::kProgramViolation, "::GetStructureByKey");
}

void CMCDDbTableParameter::GetSystemParameterName(char*)
{
    Unsupported(eRT_INVALID_TYPE, mcderr::kDatabase, "::GetSystemParameterName");
}

asam::IMCDTextTableElements* CMCDDbTableParameter::GetTextTableElements()
{
    Unsupported(eDB_NOT_TEXTTABLE, mcderr::kDatabase, "::GetTextTableElements");
}

// The key writer, the list getter and the mediator method passed here must belong to the same kind
// of list; the template checks only their signatures, so a key writer for states would compile
// here too.
asam::IMCDDbEcuStateTransitions* CMCDDbTableParameter::GetDbEcuStateTransitionsBySemantic(const std::string& semantic)
{
    return SharedStateList(m_element, m_mediator, semantic, kTransitionKeyCapacity,
                           &OdxTableRowElement::GetEcuStateTransitionListKey,
                           &OdxTableRowElement::GetEcuStateTransitionList, &CDataMediator::GetDbEcuStateTransitions);
}

// Works as the transition query does, with the state functions and a key buffer ten times as
// large.
asam::IMCDDbEcuStates* CMCDDbTableParameter::GetDbPreConditionStatesBySemantic(const std::string& semantic)
{
    return SharedStateList(m_element, m_mediator, semantic, kStateKeyCapacity,
                           &OdxTableRowElement::GetPreConditionStateListKey,
                           &OdxTableRowElement::GetPreConditionStateList, &CDataMediator::GetDbEcuStates);
}

asam::IMCDDbEcuStateTransitions* CMCDDbTableParameter::GetDbEcuStateTransitionsByDbObject(
    asam::IMCDDbEcuStateChart* chart)
{
    // SharedStateList already swallows its own failures; this try is for reading the semantic from
    // the chart, which happens before that call.
    try {
        return chart ? GetDbEcuStateTransitionsBySemantic(ChartSemantic(chart)) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

asam::IMCDDbEcuStates* CMCDDbTableParameter::GetDbPreConditionStatesByDbObject(asam::IMCDDbEcuStateChart* chart)
{
    try {
        // A null chart gives null without an engine call; otherwise the chart counts only through
        // its semantic, so two charts with the same semantic get the same answer.
        return chart ? GetDbPreConditionStatesBySemantic(ChartSemantic(chart)) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

void CMCDDbTableParameter::GetKey(ValueText* key)
{
    // A null target, an engine failure and an empty key text all end as eDB_METHOD_NOT_SUPPORTED.
    Guarded(eDB_METHOD_NOT_SUPPORTED, mcderr::kProgramViolation, ErrorSite(*this, "::GetKey"), [&] {
        if (!key)
            throw mcderr::Failure();
        ValueText fresh{};
        Element().GetKey(&fresh);
        CopyValueText(fresh, *key);
        // The copy has already been made, so a row without a key leaves an empty text in the
        // caller's record as well as raising the error.
        if (key->text[0] == '\0')
            throw mcderr::Failure();
    });
}

// ---------------------------------------------------------------------------------------------
// CMCDDbTableParameters

asam::IMCDDbTableParameter* CMCDDbTableParameters::GetItemByKey(const ValueText* key)
{
    static const char kOperation[] = "::GetItemByKey";
    // Raised before the key is read; the copy below dereferences it.
    if (!key)
        RaiseError(eRT_NAME_NOT_FOUND, mcderr::kParameterization, ErrorSite(*this, kOperation));
    ValueText text{};
    CopyValueText(*key, text);
    // Only the text takes part in the search, not the type code: keys with the text "12" and
    // different type codes lead to the same row.
    return ItemBySecondText(text.text, kOperation);
}

// Loads the row keys from the engine list that GetItemByKey later searches. SetEngineList has to
// come first, since the keys are read from that list.
void CMCDDbTableParameters::FillRows()
{
    FillRecords([](OdxTableRowList& list, EngineNameSlot* keys) { list.GetKeys(keys); });
}

// ---------------------------------------------------------------------------------------------
// CMCDDbTable

CMCDDbTable::CMCDDbTable() = default;
CMCDDbTable::~CMCDDbTable() = default;

asam::IMCDDbDiagComPrimitive* CMCDDbTable::GetDbDiagComPrimitiveByConnectorSemantic(const std::string& semantic)
{
    const ErrorSite site(*this, "::GetDbDiagComPrimitiveByConnectorSemantic");
    // The key is fetched under a guard of its own, so an engine failure stays distinct from a
    // semantic that simply has no key.
    const std::string key = Guarded(eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, site,
                                    [&] { return Element().GetDiagComPrimitiveKey(semantic); });
    // No key for the semantic is blamed on the caller's argument, with a parameterization error,
    // not on the database.
    if (key.empty())
        RaiseError(eRT_PARAMETER_OUT_OF_RANGE, mcderr::kParameterization, site);
    return Guarded(eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, site, [&] {
        OdxDiagComPrimitiveElement* primitive = Element().GetDiagComPrimitiveByConnectorSemantic(semantic);
        // A key without a primitive means the data contradicts itself, so this ends as a
        // consistency error, as does a table without a mediator.
        if (!primitive || !m_mediator)
            throw mcderr::Failure();
        return m_mediator->GetDbDiagComPrimitive(key, primitive);
    });
}

asam::IMCDDbDiagComPrimitives* CMCDDbTable::GetDbDiagComPrimitives()
{
    return Guarded(eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, ErrorSite(*this, "::GetDbDiagComPrimitives"),
                   [this] {
                       const std::string key = Element().GetDiagComPrimitiveListKey();
                       // There is no caller's argument to blame here, so an empty key is a
                       // consistency error, unlike in the lookup by semantic.
                       if (key.empty())
                           throw mcderr::Failure();
                       OdxNamedList* list = Element().GetDiagComPrimitiveList();
                       if (!list || !m_mediator)
                           throw mcderr::Failure();
                       return m_mediator->GetDbDiagComPrimitives(key, list);
                   });
}

asam::IMCDDbTableParameters* CMCDDbTable::GetDbTableRows()
{
    // Later calls return here, without an error site, a guard or an engine call. The table keeps
    // ownership of the collection, so the pointer is valid no longer than the table.
    if (CMCDDbTableParameters* kept = m_rows.get())
        return kept;
    return Guarded(eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, ErrorSite(*this, "::GetDbTableRows"), [this] {
        // The collection is kept only when the whole builder succeeds. If the list is missing or
        // loading the keys throws, nothing half-filled remains and the next call starts over.
        return m_rows.GetOrBuild([this] {
            OdxTableRowList* list = Element().GetTableRowList();
            if (!list)
                throw mcderr::Failure();
            auto rows = boost::make_shared<CMCDDbTableParameters>();
            // The list must be set before FillRows, which reads the keys from it.
            rows->SetEngineList(list);
            rows->FillRows();
            // Rows need the mediator for their ECU-state queries, which answer null without one,
            // and for their child parameters.
            rows->SetItemContext(m_mediator);
            return rows;
        });
    });
}

std::uint32_t CMCDDbTable::GetKeyCount()
{
    return ForwardToElement("::GetKeyCount", [](OdxTableElement& e) { return e.GetKeyCount(); });
}

// Failures give an empty list instead of an error, unlike GetKeyCount, which goes through the
// forwarding helper. A null target is ignored.
void CMCDDbTable::GetKeys(KeyList* keys)
{
    if (!keys)
        return;
    // Set before the first engine call, so the caller never sees a stale count.
    keys->count = 0;
    try {
        const std::uint32_t count = Element().GetKeyCount();
        std::vector<ValueText> entries(count);
        // The count starts at 0, so an engine that writes nothing yields no keys. The record only
        // borrows the vector's storage, which must outlive the copy below.
        ValueTextArray record{0, entries.data()};
        // The engine reports how many entries it wrote. With a key count of 3 and a reported 5,
        // the count is cut to 3, the size of both the vector and the caller's slots.
        Element().GetKeys(&record);
        // The caller sized its slots from the key count: never copy more.
        if (record.count > 0 && static_cast<std::uint32_t>(record.count) > count)
            record.count = static_cast<std::int32_t>(count);
        CopyValueTextArray(record, *keys);
    } catch (...) {
        // Needed again because the copy may have set a count before it failed.
        keys->count = 0;
    }
}

std::int32_t CMCDDbTable::GetTableInfo()
{
    return ForwardToElement("::GetTableInfo", [](OdxTableElement& e) { return e.GetTableInfo(); });
}

