/*
 * Turns the parameter list of a database response into a tree of runtime parameters that clients
 * can read, set and measure. BuildResponseParameters fills a collection from the database alone,
 * while DecodeResponseParameters gives it PDU text as its source and runs DecodeAll. A collection
 * keeps positions and names in separate maps, so a lookup by position goes through the name to the
 * owned parameter. Each parameter holds a value record, which SetValue and MarkFailed change and
 * which GetValue, HasError and GetBitLength read. Child collections take over the key text and
 * mediator of their owner, so one response works under one key.
 */
#include "runtime/ResponseParameter.h"

#include <cstring>
#include <set>

#include <boost/make_shared.hpp>

#include "database/DbParameter.h"
#include "database/DbResponse.h"
#include "runtime/DecodeCodes.h"
#include "runtime/DecodeMediator.h"
#include "system/ErrorRaise.h"
#include "system/TextHelpers.h"

using namespace decodecode;

namespace {

constexpr asam::mcd::MCDObjectType kParametersType = static_cast<asam::mcd::MCDObjectType>(1175);
constexpr asam::mcd::MCDObjectType kParameterType = static_cast<asam::mcd::MCDObjectType>(1174);

const char kErrorValue[] = "ERROR VALUE";

// The item at a position of a database list; null when the list does not return it.
template <class List>
auto ItemAt(List* list, std::uint32_t i) -> decltype(list->GetItemByIndex(i))
{
    try {
        return list->GetItemByIndex(i);
    } catch (...) {
        return nullptr;
    }
}
// Counts the terminating null, so the longest text that fits is one character shorter.
constexpr std::size_t kLongTextCapacity = sizeof(LongValueText::text);

}  // namespace

// ---- the collection ----------------------------------------------------------------------

CMCDResponseParameters::CMCDResponseParameters(const std::string& keyText, CDataMediator* mediator,
                                               CMCDResponseParameter* parent)
    : m_key(keyText), m_mediator(mediator), m_parent(parent)
{
}

// m_mediator is declared before m_names and therefore outlives it here: a parameter destroyed with
// the map still reads the mediator through its owner in order to withdraw.
CMCDResponseParameters::~CMCDResponseParameters() = default;

asam::mcd::MCDObjectType CMCDResponseParameters::GetObjectType() { return kParametersType; }

// Counts entered names, not positions. Two positions that share a name count once, so the result
// can be smaller than the highest position.
std::uint32_t CMCDResponseParameters::GetCount() { return static_cast<std::uint32_t>(m_names.size()); }

void CMCDResponseParameters::GetNames(NameSlot* names)
{
    if (!names)
        return;
    std::map<std::uint32_t, std::string> distinct;
    std::set<std::string> seen;
    for (const auto& entry : m_index) {
        // Skips positions whose parameter was never entered and names already listed, which keeps
        // the output within the GetCount slots a caller provides.
        if (entry.second.empty() || !m_names.count(entry.second) || !seen.insert(entry.second).second)
            continue;
        // Renumbers without gaps: positions 1:A, 2:A, 3:B come out as 1:A, 2:B.
        distinct.emplace(static_cast<std::uint32_t>(distinct.size() + 1), entry.second);
    }
    CopyNameSetToArray(names, std::move(distinct));
}

asam::IMCDResponseParameter* CMCDResponseParameters::GetItemByIndex(std::uint32_t index)
{
    if (index == 0 || index > m_index.size())
        RaiseError(asam::mcd::eRT_INDEX_OUT_OF_RANGE, mcderr::kParameterization, ErrorSite(*this, "::GetItemByIndex"));
    // A position whose name could not be made has no entry, so a number within the range can still
    // miss.
    auto name = m_index.find(index);
    if (name == m_index.end())
        RaiseError(asam::mcd::eRT_INDEX_OUT_OF_RANGE, mcderr::kParameterization, ErrorSite(*this, "::GetItemByIndex"));
    return GetItemByName(name->second);
}

asam::IMCDResponseParameter* CMCDResponseParameters::GetItemByName(const std::string& name)
{
    auto found = m_names.find(name);
    if (found == m_names.end())
        RaiseError(asam::mcd::eRT_NAME_NOT_FOUND, mcderr::kParameterization, ErrorSite(*this, "::GetItemByName"));
    // The pointer is borrowed: the map keeps ownership, and the caller must not use it after the
    // collection is gone.
    return found->second.get();
}

std::uint32_t CMCDResponseParameters::GetTotalBitLength()
{
    // Runs over the names, so a parameter reachable from two positions is added once. The unsigned
    // sum wraps around at 32 bits.
    std::uint32_t total = 0;
    for (const auto& entry : m_names)
        total += entry.second->GetBitLength();
    return total;
}

CMCDResponseParameter* CMCDResponseParameters::Find(std::uint32_t index) const
{
    auto name = m_index.find(index);
    if (name == m_index.end())
        return nullptr;
    auto found = m_names.find(name->second);
    return found == m_names.end() ? nullptr : found->second.get();
}

std::vector<CMCDResponseParameter*> CMCDResponseParameters::Parameters() const
{
    std::vector<CMCDResponseParameter*> ordered;
    ordered.reserve(m_names.size());
    // Compares parameters by address, because several positions may lead to the same one through a
    // shared name.
    std::set<const CMCDResponseParameter*> seen;
    for (const auto& entry : m_index) {
        auto found = m_names.find(entry.second);
        if (found != m_names.end() && seen.insert(found->second.get()).second)
            ordered.push_back(found->second.get());
    }
    return ordered;
}

bool CMCDResponseParameters::AnyError()
{
    // Checked first because a decoding that ended early may have left out the very parameter that
    // failed, and those present could all look valid.
    if (m_decodeFailed)
        return true;
    for (const auto& entry : m_names)
        if (entry.second->HasError())
            return true;
    return false;
}

std::uint32_t CMCDResponseParameters::GetPduCount() { return static_cast<std::uint32_t>(m_names.size()); }

IPduTextParameter* CMCDResponseParameters::GetPduItem(std::uint32_t index) { return Find(index); }

void CMCDResponseParameters::SetResponseSource(asam::IMCDDbResponseParameters* list, const std::string& pduText)
{
    m_responseList = list;
    m_pduText = pduText;
    m_parentId = -1;
    m_form = kResponseList;
}

void CMCDResponseParameters::SetSource(asam::IMCDDbParameters* list, const SharedPduText& pduText,
                                       std::int32_t parentId)
{
    m_parameterList = list;
    m_pduText = pduText;
    m_parentId = parentId;
    m_form = kParameterList;
}

std::string CMCDResponseParameters::NameWithSuffix(asam::IMCDDbParameter* parameter, std::int32_t n, bool& named)
{
    // The flag separates a failed name from a name that was made, so EnterExplicit can leave the
    // position out of the index.
    named = true;
    try {
        return ParameterName(parameter, n);
    } catch (...) {
        named = false;
        return std::string();
    }
}

void CMCDResponseParameters::IndexPosition(std::uint32_t position, const std::string& name)
{
    m_index.emplace(position, name);
}

bool CMCDResponseParameters::Enter(const std::string& name, const boost::shared_ptr<CMCDResponseParameter>& parameter)
{
    // The first parameter under a name wins. On a duplicate the map is unchanged, and the later
    // one is destroyed once its last holder lets go.
    return m_names.emplace(name, parameter).second;
}

std::uint32_t CMCDResponseParameters::EnterExplicit(asam::IMCDDbParameter* parameter, std::int32_t n)
{
    // Positions start at 1 and follow the size of the map, so entries must not be erased, or a
    // number would be used twice.
    const auto position = static_cast<std::uint32_t>(m_explicit.size() + 1);
    // Stores the current text and parent id with the entry, so a later call that sets other ones
    // does not affect positions entered before.
    m_explicit[position] = ExplicitEntry{parameter, m_pduText, m_parentId};
    m_form = kExplicitList;
    bool named = false;
    const std::string name = NameWithSuffix(parameter, n, named);
    if (named)
        IndexPosition(position, name);
    return position;
}

void CMCDResponseParameters::AddDbParameter(asam::IMCDDbParameter* parameter, std::int32_t n)
{
    if (!parameter)
        return;
    // The position is taken before the parameter is made. If making it then fails, the position
    // stays in the index, and GetItemByIndex raises for the unknown name.
    const std::uint32_t position = EnterExplicit(parameter, n);
    auto name = m_index.find(position);
    const std::string entered = name == m_index.end() ? std::string() : name->second;
    try {
        auto made = boost::make_shared<CMCDResponseParameter>(this, parameter);
        made->m_record.name = entered;
        OdxParameterElement* element = made->EngineElement();
        // Environment data takes the plain branch even when its element has a parameter list, so
        // no children are built for it here.
        if (element && element->GetParameterList() && made->DataTypeCode() != kEnvironmentData) {
            made->InitRecordFromDb();
            try {
                // BuildChildren swallows its own failures, so the handler below serves the lookup
                // of the child list, which is evaluated first.
                made->BuildChildren(made->GetChildDbParameters(std::string()));
            } catch (...) {
                // The children cannot be had: the parameter stays, in error.
                made->MarkFailed();
            }
        } else {
            made->InitRecordFromDb();
        }
        // When the name is already taken, this position resolves to the earlier parameter and the
        // new one is dropped.
        Enter(entered, made);
    } catch (...) {
    }
}

void CMCDResponseParameters::AddDbParameterWithText(asam::IMCDDbParameter* parameter, const SharedPduText& pduText,
                                                    std::int32_t parentId, std::int32_t n)
{
    if (!parameter)
        return;
    // Must precede EnterExplicit, which copies both members into the new entry.
    m_pduText = pduText;
    m_parentId = parentId;
    EnterExplicit(parameter, n);
}

std::int32_t CMCDResponseParameters::NextRecordId()
{
    return decodemediator::RecordCount(m_mediator, m_key) + 1;
}

// ---- the parameter -----------------------------------------------------------------------

CMCDResponseParameter::CMCDResponseParameter(CMCDResponseParameters* owner, asam::IMCDDbParameter* parameter)
    : m_owner(owner), m_kind(1), m_interfaceParameter(parameter),
      m_dbParameter(dynamic_cast<CMCDDbParameter*>(parameter))
{
    // A null argument also ends here, since the cast of null gives null. Every constructed
    // parameter therefore has a database parameter, and the other methods use it unchecked.
    if (!m_dbParameter)
        throw mcderr::Failure();
}

CMCDResponseParameter::CMCDResponseParameter(CMCDResponseParameters* owner, asam::IMCDDbResponseParameter* parameter)
    : m_owner(owner), m_kind(0), m_responseParameter(parameter)
{
    auto* shell = dynamic_cast<CMCDDbResponseParameter*>(parameter);
    m_dbParameter = shell ? shell->GetInnerParameter() : nullptr;
    if (!m_dbParameter)
        throw mcderr::Failure();
}

CMCDResponseParameter::~CMCDResponseParameter()
{
    // Runs before the members are destroyed, so this parameter withdraws first and its children
    // follow, each through its own owner.
    decodemediator::Withdraw(m_owner ? m_owner->Mediator() : nullptr, this);
}

asam::mcd::MCDObjectType CMCDResponseParameter::GetObjectType() { return kParameterType; }

void CMCDResponseParameter::GetDescription(char* description)
{
    // m_kind tells which of the two interface pointers the constructor set; the other one is null.
    if (m_kind == 0)
        m_responseParameter->GetDescription(description);
    else
        m_interfaceParameter->GetDescription(description);
}

void CMCDResponseParameter::GetLongName(char* longName)
{
    if (m_kind == 0)
        m_responseParameter->GetLongName(longName);
    else
        m_interfaceParameter->GetLongName(longName);
}

void CMCDResponseParameter::GetShortName(char* shortName)
{
    if (m_kind == 0)
        m_responseParameter->GetShortName(shortName);
    else
        m_interfaceParameter->GetShortName(shortName);
}

std::uint32_t CMCDResponseParameter::DataTypeCode()
{
    // The flag is set only after the query succeeds, so a query that throws is repeated on the
    // next call.
    if (!m_dataTypeKnown) {
        m_dataType = m_dbParameter->GetDataType();
        m_dataTypeKnown = true;
    }
    return m_dataType;
}

std::uint32_t CMCDResponseParameter::ParameterTypeCode() { return m_dbParameter->GetParameterType(); }

std::uint32_t CMCDResponseParameter::GetDataType() { return DataTypeCode(); }

CMCDDbParameter* CMCDResponseParameter::GetDbObject() { return m_dbParameter; }

void CMCDResponseParameter::SetChangeCallback(void* userData, ValueChangedFunction function)
{
    m_callback.Bind(userData, function);
}

IMediatorCollection* CMCDResponseParameter::GetOwningCollection()
{
    return m_owner ? m_owner->AsMediatorCollection() : nullptr;
}

void CMCDResponseParameter::NotifyChanged(std::int32_t kind)
{
    m_callback.Notify(m_record, kind);
}

OdxParameterElement* CMCDResponseParameter::EngineElement() const { return m_dbParameter->GetEngineElement(); }

asam::IMCDDbUnit* CMCDResponseParameter::GetDbUnit()
{
    // A parameter with children has no unit of its own. For a structure, this call may create the
    // child collection.
    if (GetParameters())
        return nullptr;
    return m_dbParameter->GetDbUnit();
}

void CMCDResponseParameter::GetValue(LongValueText* value)
{
    if (!value)
        return;
    if (GetParameters()) {
        value->type = static_cast<std::int32_t>(kNoDataType);
        value->text[0] = '\0';
        return;
    }
    // Falls back on the type in the record when the database query throws, so reading a value
    // still gives a result.
    std::uint32_t type = static_cast<std::uint32_t>(m_record.DataType);
    try {
        type = DataTypeCode();
    } catch (...) {
    }
    value->type = static_cast<std::int32_t>(type);
    // The text needs room for its terminator: a length of capacity minus one is copied whole,
    // while a length equal to the capacity gives the error text instead of a cut value.
    if (m_record.IsMatched == MatchParamInfo::kFailed || m_record.Phy.size() >= kLongTextCapacity)
        CopyText(value->text, kLongTextCapacity, kErrorValue);
    else
        std::memcpy(value->text, m_record.Phy.c_str(), m_record.Phy.size() + 1);
}

void CMCDResponseParameter::AddItems(std::uint32_t count)
{
    if (!m_children)
        return;
    asam::IMCDDbParameters* list = GetChildDbParameters(std::string());
    if (!list)
        return;
    AddRepetitions(*m_children, list, count, m_repetition);
}

asam::IMCDResponseParameters* CMCDResponseParameter::GetParameters()
{
    // ReplaceChildren takes the same mutex, which is not recursive, so m_children is assigned
    // directly below rather than through that method.
    boost::mutex::scoped_lock lock(m_mutex);
    if (m_children)
        return m_children.get();
    try {
        if (DataTypeCode() != kStructure)
            return nullptr;
        asam::IMCDDbParameters* list = m_dbParameter->GetDbParameters();
        auto children = boost::make_shared<CMCDResponseParameters>(m_owner->KeyText(), m_owner->Mediator(), this);
        // Only the source is set and nothing is decoded, so the new collection has a count of 0 at
        // this point.
        children->SetSource(list, m_record.PduText, m_record.ID);
        m_children = children;
        // Tells HasError to go on judging by the record, so that merely reading the children
        // cannot change the reported state.
        m_readChildren = true;
        return m_children.get();
    } catch (...) {
        return nullptr;
    }
}

bool CMCDResponseParameter::HasChildError()
{
    if (!m_children)
        return false;
    return m_children->DecodeFailed() || AnyItemInError(*m_children);
}

bool CMCDResponseParameter::HasError()
{
    if (m_failed)
        return true;
    // Children built only because they were read leave the decoded state as it was.
    const bool decodedChildren = m_children && !m_readChildren;
    const bool r = decodedChildren ? HasChildError() : m_record.IsMatched != MatchParamInfo::kValid;
    std::uint32_t d = static_cast<std::uint32_t>(m_record.DataType);
    try {
        d = DataTypeCode();
    } catch (...) {
    }
    // Only a repeated field with an apparent error needs the closer look below; any other result
    // is final.
    if (d != kRepeatedField || !r)
        return r;
    if (decodedChildren) {
        // A repeated field counts as faulty only if its first repetition matched something. With
        // no repetitions at all, Find gives null and the field is not in error.
        CMCDResponseParameter* first = m_children->Find(1);
        return m_children->GetCount() > 0 && first && first->HasMatchedLeaf();
    }
    return m_decoded;
}

bool CMCDResponseParameter::HasMatchedLeaf()
{
    if (!m_children)
        return m_decoded;
    // Follows the first child at each level until a parameter without children answers with
    // m_decoded. Later siblings are not consulted.
    CMCDResponseParameter* first = m_children->Find(1);
    return m_children->GetCount() > 0 && first && first->HasMatchedLeaf();
}

std::uint32_t CMCDResponseParameter::GetBitLength()
{
    // For a parameter with children, the length comes from the record's ChildLen and is not summed
    // again here.
    if (m_children)
        return m_record.ChildLen;
    return static_cast<std::uint32_t>(m_record.matchLen);
}

IPduTextParameters* CMCDResponseParameter::GetPduChildren() { return m_children.get(); }

void CMCDResponseParameter::TakeValueRecord(const MatchParamInfo& record) { m_record = record; }

void CMCDResponseParameter::MarkFailed()
{
    // HasError tests this flag before anything else, so the error holds even for a repeated field
    // or for children without errors.
    m_failed = true;
    m_record.IsMatched = MatchParamInfo::kFailed;
    m_record.ChildErr = true;
}

void CMCDResponseParameter::ReplaceChildren(const boost::shared_ptr<CMCDResponseParameters>& children)
{
    // Releasing the old collection may destroy it, so pointers obtained earlier from GetParameters
    // must not be used afterwards.
    boost::mutex::scoped_lock lock(m_mutex);
    m_children = children;
    m_readChildren = false;
}

void CMCDResponseParameter::BuildChildren(asam::IMCDDbParameters* list)
{
    if (!list)
        return;
    try {
        auto children = boost::make_shared<CMCDResponseParameters>(m_owner->KeyText(), m_owner->Mediator(), this);
        // Repetitions are numbered from 1: the first build of a repeated field passes 1, the next
        // 2. Other types pass -1 and get no suffix.
        const std::int32_t n = DataTypeCode() == kRepeatedField ? m_repetition : -1;
        AddListItems(*children, list, n);
        // Attached only once filled, so a failure above leaves the earlier children and the
        // repetition number as they were.
        ReplaceChildren(children);
        ++m_repetition;
    } catch (...) {
    }
}

asam::IMCDDbParameters* CMCDResponseParameter::GetChildDbParameters(const std::string& key)
{
    // A multiplexer always selects its list by key, even when the key is empty.
    if (key.empty() && DataTypeCode() != kMultiplexer)
        return m_dbParameter->GetDbParameters();
    return m_dbParameter->GetDbParametersByKey(key);
}

void CMCDResponseParameter::SetValue(const LongValueText* value)
{
    if (!value)
        return;
    try {
        OdxParameterElement* element = EngineElement();
        // A parameter with a parameter list takes its content from its children, so a value set on
        // it is ignored.
        if (element && element->GetParameterList())
            return;
        // Set ahead of the type checks, so HasMatchedLeaf sees a constant or reserved parameter as
        // decoded although its record stays untouched.
        m_decoded = true;
        const std::uint32_t t = ParameterTypeCode();
        const std::uint32_t d = DataTypeCode();
        if (t == kReserved || t == kCodedConst)
            return;
        const bool source = t == kValueType || t == kPhysConst || t == kLengthKey || t == kSystem || t == kTableKey;
        if (!source && d == kNoDataType)
            return;
        // Conversion works on a copy, so m_record keeps its old values when Convert answers false
        // or throws.
        MatchParamInfo work = m_record;
        // A physical constant converts the text already in its record, not the caller's. For the
        // others, strnlen limits the read to the array if the terminator is absent.
        if (t != kPhysConst)
            work.Phy.assign(value->text, strnlen(value->text, kLongTextCapacity));
        // The last argument is false only for a trouble code in one of the source types.
        if (!decodemediator::Convert(m_dbParameter, m_owner->Mediator(), work, !source || d != kTroubleCode))
            return;
        m_record.IsMatched = MatchParamInfo::kValid;
        m_record.matchLen = work.matchLen;
        m_record.Phy = work.Phy;
        m_record.Code = work.Code;
        m_record.DataType = static_cast<std::int32_t>(kNoDataType);
        if (!source)
            return;
        if (!work.LookupText.empty())
            decodemediator::File(m_owner->Mediator(), m_owner->KeyText(), m_record, true);
        // The parameter type goes before the data type: a length key that holds a trouble code is
        // still reported as kSourceLength.
        const std::int32_t kind = t == kLengthKey ? kSourceLength
                                  : t == kTableKey ? kSourceTableKey
                                  : d == kTroubleCode ? kSourceTroubleCode
                                                      : kSourceOther;
        // Comes after the record is updated, because the callback is handed that record.
        NotifyChanged(kind);
    } catch (const asam::CMCDException&) {
        throw;
    } catch (...) {
        // Failures of the engine or of a conversion leave the state of before.
    }
}

// ---- the seam ----------------------------------------------------------------------------

boost::shared_ptr<CMCDResponseParameters> BuildResponseParameters(asam::IMCDDbResponse* dbResponse,
                                                                  const std::string& keyText,
                                                                  CDataMediator* mediator)
{
    try {
        if (!dbResponse)
            return nullptr;
        asam::IMCDDbResponseParameters* list = dbResponse->GetDbResponseParameters();
        auto parameters = boost::make_shared<CMCDResponseParameters>(keyText, mediator, nullptr);
        const std::uint32_t count = list->GetCount();
        for (std::uint32_t i = 1; i <= count; ++i) {
            auto* shell = dynamic_cast<CMCDDbResponseParameter*>(ItemAt(list, i));
            // Stops at the first item that is missing or of another class. If item 3 of 4 cannot
            // be had, items 1 and 2 are kept and 4 is not tried.
            if (!shell)
                break;
            parameters->AddDbParameter(shell->GetInnerParameter(), -1);
        }
        return parameters;
    } catch (...) {
        return nullptr;
    }
}

boost::shared_ptr<CMCDResponseParameters> DecodeResponseParameters(asam::IMCDDbResponse* dbResponse,
                                                                   const std::string& pduText,
                                                                   const std::string& keyText,
                                                                   CDataMediator* mediator)
{
    // Clears what an earlier decoding left under the same key, so old values cannot mix with the
    // new ones.
    ReleaseResponseKey(mediator, keyText);
    boost::shared_ptr<CMCDResponseParameters> parameters;
    try {
        if (dbResponse) {
            asam::IMCDDbResponseParameters* list = dbResponse->GetDbResponseParameters();
            parameters = boost::make_shared<CMCDResponseParameters>(keyText, mediator, nullptr);
            parameters->SetResponseSource(list, pduText);
        }
    } catch (...) {
        parameters.reset();
    }
    // Runs outside the try blocks, so an exception leaving DecodeAll would reach the caller and
    // skip the drop below.
    if (parameters)
        parameters->DecodeAll();
    try {
        // Drops the value table only. Target entries stay, unlike in ReleaseResponseKey.
        decodemediator::DropTable(mediator, keyText);
    } catch (...) {
    }
    return parameters;
}

void ReleaseResponseKey(CDataMediator* mediator, const std::string& keyText) noexcept
{
    // An exception leaving a noexcept function would end the program, so failures stop here.
    try {
        decodemediator::DropTable(mediator, keyText);
        decodemediator::DropTargets(mediator, keyText);
    } catch (...) {
    }
}

asam::IMCDResponseParameters* ResponseParametersInterface(CMCDResponseParameters* parameters)
{
    return parameters;
}

bool ResponseParametersHaveError(CMCDResponseParameters* parameters) noexcept
{
    if (!parameters)
        return true;
    try {
        // A check that throws counts as an error, so the caller never takes an unreadable
        // collection for a good one.
        return parameters->AnyError();
    } catch (...) {
        return true;
    }
}

std::uint32_t ResponseParametersBitLength(CMCDResponseParameters* parameters) noexcept
{
    if (!parameters)
        return 0;
    try {
        return parameters->GetTotalBitLength();
    } catch (...) {
        return 0;
    }
}
