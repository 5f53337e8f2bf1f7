// Request parameter collections and parameters: building them from the database request, the
// values they start with, the values the client sets and those a source hands its target.

#include "runtime/RequestParameter.h"

#include <cstring>

#include <boost/make_shared.hpp>

#include "coding/NumberText.h"
#include "database/DataMediator.h"
#include "database/DbRequest.h"
#include "runtime/DecodeCodes.h"
#include "runtime/DecodeMediator.h"
#include "runtime/Request.h"
#include "system/ErrorRaise.h"
#include "system/Log.h"
#include "system/TextHelpers.h"

using namespace decodecode;

namespace {

constexpr asam::mcd::MCDObjectType kParametersType = static_cast<asam::mcd::MCDObjectType>(1195);
constexpr asam::mcd::MCDObjectType kParameterType = static_cast<asam::mcd::MCDObjectType>(1194);
// Both capacities count the terminating zero, so a text fits only when its size is smaller than
// the capacity; hence the >= tests below.
constexpr std::size_t kLongTextCapacity = sizeof(LongValueText::text);
constexpr std::size_t kKeyTextCapacity = sizeof(ValueText::text);

const char kSetValueSite[] = "MCDRequestParameter::SetValue";
const char kBadLength[] = "length from its length key is not a byte count";

// Shared by Set and Propagate: the client gets this same error for a constant, for a checked value
// that cannot be converted and for a target that fails on a new key value.
[[noreturn]] void RaiseConstantValue()
{
    RaiseError(asam::mcd::eRT_CONSTANT_VALUE, mcderr::kParameterization, ErrorSite(kSetValueSite));
}

// Table keys of these data types are handed on in their coded form.
bool IsCodedKeyType(std::uint32_t d) { return d >= 10 && d <= 13; }

}  // namespace

// ---- the collection ----------------------------------------------------------------------

CMCDRequestParameters::CMCDRequestParameters(CMCDRequest* request, CDataMediator* mediator)
    : m_request(request), m_mediator(mediator)
{
}

CMCDRequestParameters::~CMCDRequestParameters() = default;

asam::mcd::MCDObjectType CMCDRequestParameters::GetObjectType() { return kParametersType; }

std::uint32_t CMCDRequestParameters::GetCount() { return static_cast<std::uint32_t>(m_index.size()); }

// The caller provides at least GetCount() slots. They are filled in index order, because m_index
// is an ordered map.
void CMCDRequestParameters::GetNames(NameSlot* names)
{
    if (!names)
        return;
    std::size_t slot = 0;
    for (const auto& entry : m_index)
        CopyName(names[slot++], entry.second);
}

// Indexes run from 1. An unknown one raises, whereas Find answers null for it.
asam::IMCDRequestParameter* CMCDRequestParameters::GetItemByIndex(std::uint32_t index)
{
    auto name = m_index.find(index);
    if (index == 0 || index > m_index.size() || name == m_index.end())
        RaiseError(asam::mcd::eRT_INDEX_OUT_OF_RANGE, mcderr::kParameterization,
                   ErrorSite("MCDRequestParameters::GetItemByIndex"));
    return GetItemByName(name->second);
}

asam::IMCDRequestParameter* CMCDRequestParameters::GetItemByName(const std::string& name)
{
    auto found = m_names.find(name);
    if (found == m_names.end())
        RaiseError(asam::mcd::eRT_NAME_NOT_FOUND, mcderr::kParameterization,
                   ErrorSite("CMCDRequestParameters::GetItemByName"));
    return found->second.get();
}

const std::string& CMCDRequestParameters::KeyText() const { return m_request->KeyText(); }

CMCDRequestParameter* CMCDRequestParameters::Find(std::uint32_t index) const
{
    auto name = m_index.find(index);
    if (name == m_index.end())
        return nullptr;
    auto found = m_names.find(name->second);
    return found == m_names.end() ? nullptr : found->second.get();
}

// The order is by name, not by index. The collection keeps ownership, so the pointers are good
// only as long as it holds the parameters.
std::vector<CMCDRequestParameter*> CMCDRequestParameters::Parameters() const
{
    std::vector<CMCDRequestParameter*> all;
    all.reserve(m_names.size());
    for (const auto& entry : m_names)
        all.push_back(entry.second.get());
    return all;
}

IPduTextParameter* CMCDRequestParameters::GetPduItem(std::uint32_t index) { return Find(index); }

// A parameter that failed to build is in neither map, so looking at the items alone would miss it;
// m_buildFailed remembers it.
bool CMCDRequestParameters::AnyError() { return m_buildFailed || AnyItemInError(*this); }

// Names have to be unique within a collection. With a repeated name the later parameter replaces
// the earlier one in m_names, and both indexes lead to the later one.
void CMCDRequestParameters::Enter(std::uint32_t index, const std::string& name,
                                  const boost::shared_ptr<CMCDRequestParameter>& made)
{
    made->ValueRecord().name = name;
    m_index[index] = name;
    m_names[name] = made;
}

void CMCDRequestParameters::AddDbParameter(asam::IMCDDbParameter* parameter, std::int32_t n)
{
    if (!parameter)
        return;
    // Since a failed parameter is erased from m_added again, the indexes stay without gaps: when
    // the second of three fails, m_added is back to size 1 and the third gets index 2.
    const auto index = static_cast<std::uint32_t>(m_added.size() + 1);
    m_added[index] = parameter;
    m_mode = kAdded;
    try {
        const std::string name = ParameterName(parameter, n);
        // A parameter of another class makes the cast null. The constructor then throws, and the
        // catch below records the failure.
        auto made = boost::make_shared<CMCDRequestParameter>(this, dynamic_cast<CMCDDbParameter*>(parameter));
        made->ValueRecord().name = name;
        // A structured parameter gets children and no value of its own; any other gets its
        // starting value and its mediator registrations from InitValue.
        if (made->HasEngineChildren())
            made->BuildChildren(made->ChildList(std::string()));
        else
            made->InitValue();
        Enter(index, name, made);
    } catch (...) {
        // Nothing is left under the index: the builder never meets a hole, and the request
        // reports the failure as an error.
        m_added.erase(index);
        m_buildFailed = true;
    }
}

// ---- the parameter -----------------------------------------------------------------------

CMCDRequestParameter::CMCDRequestParameter(CMCDRequestParameters* owner, CMCDDbParameter* parameter)
    : m_owner(owner), m_mode(1), m_dbParameter(parameter)
{
    if (!m_dbParameter)
        throw mcderr::Failure();
}

CMCDRequestParameter::CMCDRequestParameter(CMCDRequestParameters* owner, asam::IMCDDbRequestParameter* parameter)
    : m_owner(owner), m_mode(0), m_requestParameter(parameter)
{
    auto* shell = dynamic_cast<CMCDDbRequestParameter*>(parameter);
    m_dbParameter = shell ? shell->GetInnerParameter() : nullptr;
    if (!m_dbParameter)
        throw mcderr::Failure();
}

CMCDRequestParameter::~CMCDRequestParameter()
{
    // Children first: they withdraw while this parameter still exists.
    m_children.reset();
    // The mediator was given this parameter as source and possibly as target, so it has to forget
    // it before the object is gone. Nothing may be thrown out of the destructor.
    try {
        if (CDataMediator* mediator = m_owner->Mediator())
            mediator->WithdrawParticipant(this);
    } catch (...) {
    }
}

asam::mcd::MCDObjectType CMCDRequestParameter::GetObjectType() { return kParameterType; }

// Only the names and the description depend on the mode. Types, lengths, units and defaults come
// from m_dbParameter in both modes.
asam::IMCDDbParameter* CMCDRequestParameter::NamedSource() const
{
    if (m_mode == 0)
        return m_requestParameter;
    return m_dbParameter;
}

void CMCDRequestParameter::GetDescription(char* description) { NamedSource()->GetDescription(description); }

void CMCDRequestParameter::GetLongName(char* longName) { NamedSource()->GetLongName(longName); }

void CMCDRequestParameter::GetShortName(char* shortName) { NamedSource()->GetShortName(shortName); }

std::uint32_t CMCDRequestParameter::GetDataType()
{
    // Both types are read once and together. The flag is set last, so a read that throws is
    // repeated on the next call. ParameterTypeCode relies on this call to fill m_parameterType.
    if (!m_typesKnown) {
        m_dataType = m_dbParameter->GetDataType();
        m_parameterType = m_dbParameter->GetParameterType();
        m_typesKnown = true;
    }
    return m_dataType;
}

std::uint32_t CMCDRequestParameter::ParameterTypeCode()
{
    GetDataType();
    return m_parameterType;
}

bool CMCDRequestParameter::HasEngineChildren()
{
    // A negative value means the engine element has not been asked yet; afterwards the answer is
    // kept as 0 or 1.
    if (m_engineChildren < 0) {
        OdxParameterElement* element = m_dbParameter->GetEngineElement();
        m_engineChildren = element && element->GetParameterList() ? 1 : 0;
    }
    return m_engineChildren == 1;
}

asam::IMCDDbUnit* CMCDRequestParameter::GetDbUnit() { return m_dbParameter->GetDbUnit(); }

void CMCDRequestParameter::GetValue(LongValueText* value)
{
    if (!value)
        return;
    value->type = static_cast<std::int32_t>(kNoDataType);
    value->text[0] = '\0';
    // A structured parameter, or a value that does not fit the record, answers no value.
    if (m_children || m_record.Phy.size() >= kLongTextCapacity)
        return;
    value->type = static_cast<std::int32_t>(GetDataType());
    std::memcpy(value->text, m_record.Phy.c_str(), m_record.Phy.size() + 1);
}

void CMCDRequestParameter::AddItems(std::uint32_t count)
{
    // Repetitions are added only to an existing child collection. m_repeat goes along for the
    // numbering; BuildChildren steps it once for each list it builds.
    if (!m_children)
        return;
    if (asam::IMCDDbParameters* list = ChildList(std::string()))
        AddRepetitions(*m_children, list, count, m_repeat);
}

bool CMCDRequestParameter::HasError()
{
    const std::uint32_t d = GetDataType();
    if (m_children)
        return m_record.ChildErr || m_children->AnyError();
    // A repeated field that gets here has no children, thus no repetitions, and that is not an
    // error.
    if (d == kRepeatedField)
        return false;
    if (m_record.IsMatched == MatchParamInfo::kValid)
        return false;
    // Asking for the error can change the parameter: a plain value of data type 3 that was never
    // set is given an empty text first. Only kNotPresent qualifies, so a parameter marked kFailed
    // stays in error.
    if (!HasEngineChildren() && ParameterTypeCode() == kValueType && d == 3 &&
        m_record.IsMatched == MatchParamInfo::kNotPresent) {
        LongValueText empty;
        empty.type = 0;
        empty.text[0] = '\0';
        try {
            SetValue(&empty);
        } catch (...) {
        }
    }
    // Read again, because SetValue may have changed the record. It returns quietly when the empty
    // text cannot be converted, and the parameter then remains in error.
    return m_record.IsMatched != MatchParamInfo::kValid;
}

// A fixed length from the database wins. Otherwise the length found by matching or delivered by a
// length key counts, and -1 stands for no known length.
std::int32_t CMCDRequestParameter::GetBitLength()
{
    const std::int32_t length = m_dbParameter->GetBitLength();
    if (length > 0)
        return length;
    return m_record.matchLen > 0 ? m_record.matchLen : -1;
}

IMediatorCollection* CMCDRequestParameter::GetOwningCollection() { return m_owner->AsMediatorCollection(); }

asam::IMCDDbParameters* CMCDRequestParameter::ChildList(const std::string& key)
{
    if (key.empty())
        return m_dbParameter->GetDbParameters();
    return m_dbParameter->GetDbParametersByKey(key);
}

void CMCDRequestParameter::BuildChildren(asam::IMCDDbParameters* list)
{
    if (!list)
        return;
    // The collection is filled completely before it becomes m_children, so a failure midway leaves
    // the former children and the repetition number as they were.
    try {
        auto children = boost::make_shared<CMCDRequestParameters>(m_owner->Request(), m_owner->Mediator());
        children->SetParentId(m_record.ID);
        // Only a repeated field passes its running number on to its items; for other parameters -1
        // is passed instead.
        AddListItems(*children, list, GetDataType() == kRepeatedField ? m_repeat : -1);
        ++m_repeat;
        m_children = children;
    } catch (...) {
    }
}

// ---- values ------------------------------------------------------------------------------

void CMCDRequestParameter::RegisterTarget(const std::string& link)
{
    // The link is remembered only after the mediator has taken it, so RegisterAgain repeats just
    // the registrations that succeeded.
    if (CDataMediator* mediator = m_owner->Mediator()) {
        mediator->RegisterRequestTarget(this, link);
        m_targetLink = link;
    }
}

void CMCDRequestParameter::RegisterLengthReference()
{
    const std::string link = LengthKeyLink(m_dbParameter->GetEngineElement());
    if (!link.empty())
        RegisterTarget(link);
}

// Used by CMCDRequest::SetPdu after it has dropped the request's targets. It repeats the links
// down the whole tree but does not call InitValue, which would reset the state of values the
// client has set.
void CMCDRequestParameter::RegisterAgain()
{
    if (!m_targetLink.empty())
        RegisterTarget(m_targetLink);
    if (m_children)
        for (CMCDRequestParameter* child : m_children->Parameters())
            child->RegisterAgain();
}

// The parameter type decides the start. Constants are valid at once with their defaults, keys take
// the lookup text, a table structure registers under its lookup text to wait for its key, and the
// rest register only if a length key governs them.
void CMCDRequestParameter::InitValue()
{
    m_record.IsMatched = MatchParamInfo::kNotPresent;
    m_record.Key = m_owner->KeyText();
    const std::uint32_t t = ParameterTypeCode();
    OdxParameterElement* element = m_dbParameter->GetEngineElement();
    if (t == kReserved || t == kCodedConst || t == kPhysConst) {
        m_record.IsMatched = MatchParamInfo::kValid;
        ValueText value{};
        m_dbParameter->GetDefaultValue(&value);
        value.text[sizeof value.text - 1] = '\0';
        m_record.Phy = value.text;
        // The coded default is optional: when it cannot be read, the constant stays valid with its
        // physical text alone.
        try {
            ValueText coded{};
            m_dbParameter->GetCodedDefaultValue(&coded);
            coded.text[sizeof coded.text - 1] = '\0';
            m_record.Code = coded.text;
        } catch (...) {
            m_record.Code.clear();
        }
        // The encoder takes a constant's width from its length.
        try {
            const std::int32_t length = m_dbParameter->GetBitLength();
            if (length > 0)
                m_record.matchLen = length;
        } catch (...) {
        }
    } else if (t == kLengthKey || t == kTableKey) {
        // Set files and propagates a key only when the record has a lookup text, so without one a
        // new key value reaches no target.
        if (element)
            m_record.LookupText = element->GetLookupText();
    } else if (t == kTableStruct) {
        const std::string link = element ? element->GetLookupText() : std::string();
        if (!link.empty())
            RegisterTarget(link);
    } else {
        RegisterLengthReference();
    }
    // Done for each parameter type, although Propagate later notifies only for length keys and
    // table keys.
    if (CDataMediator* mediator = m_owner->Mediator())
        mediator->RegisterRequestSource(this);
}

void CMCDRequestParameter::SetValueChecked(const LongValueText* value) { Set(value, true); }

void CMCDRequestParameter::SetValue(const LongValueText* value) { Set(value, false); }

// The check flag decides what a failed conversion does: SetValueChecked raises, SetValue only logs
// and keeps the old value. Reserved and coded constants raise in both cases, while a null value, a
// structured parameter or a type not listed below is ignored.
void CMCDRequestParameter::Set(const LongValueText* value, bool check)
{
    if (!value || HasEngineChildren())
        return;
    const std::uint32_t t = ParameterTypeCode();
    if (t == kReserved || t == kCodedConst)
        RaiseConstantValue();
    if (t != kValueType && t != kPhysConst && t != kLengthKey && t != kSystem && t != kTableKey)
        return;
    // The conversion works on a copy, so a failure leaves m_record untouched. For a physical
    // constant the client's text is not used; its own Phy is converted again.
    MatchParamInfo work = m_record;
    if (t != kPhysConst)
        work.Phy.assign(value->text, strnlen(value->text, kLongTextCapacity));
    bool converted = false;
    try {
        converted = decodemediator::Convert(m_dbParameter, m_owner->Mediator(), work, check);
    } catch (...) {
        converted = false;
    }
    if (!converted) {
        WriteLog("----->[Match] id:%d  pid:%d  name:%s  phy:%s  Err:%s  byte:%d  bit:%d", work.ID, work.PID,
                 work.name, work.Phy, work.Err, work.BytePos, work.BitPos);
        if (check)
            RaiseConstantValue();
        return;
    }
    m_record.SetResult(work.matchLen, work.Phy, work.Code, static_cast<std::int32_t>(kNoDataType));
    if (work.LookupText.empty())
        return;
    // Filing comes before Propagate, so the mediator already holds the new key value when the
    // targets are notified.
    decodemediator::File(m_owner->Mediator(), m_owner->KeyText(), m_record, true);
    Propagate();
}

void CMCDRequestParameter::Propagate()
{
    const std::uint32_t t = ParameterTypeCode();
    if (!m_callback.Bound() || (t != kLengthKey && t != kTableKey))
        return;
    // The kind passed here is what ApplySourceValue uses to choose between a new length and a new
    // structure.
    try {
        m_callback.Notify(m_record, t == kLengthKey ? kSourceLength : kSourceTableKey);
    } catch (...) {
        // The source keeps its value; the client sees the interface's error.
        RaiseConstantValue();
    }
}

void CMCDRequestParameter::MarkInError(const char* reason)
{
    m_record.IsMatched = MatchParamInfo::kFailed;
    m_record.Err = reason;
}

// The source record is taken by value, so nothing done to the target can alter it. An unknown kind
// is ignored.
void CMCDRequestParameter::ApplySourceValue(MatchParamInfo source, std::int32_t kind)
{
    if (kind == kSourceLength)
        ApplyLength(source);
    else if (kind == kSourceTableKey)
        ApplyStructureKey(source);
}

void CMCDRequestParameter::ApplyLength(const MatchParamInfo& source)
{
    std::int64_t bytes = 0;
    // The key's coded text counts bytes and the record needs bits: "4" becomes 32. The limit
    // INT32_MAX / 8 is 268435455, whose 2147483640 bits still fit the 32-bit length.
    if (ParseDecimalInt64(source.Code, bytes) != NumberTextResult::kOk || bytes < 0 || bytes > INT32_MAX / 8) {
        m_record.SetResult(0, std::string(), std::string(), static_cast<std::int32_t>(kNoDataType));
        MarkInError(kBadLength);
        // Thrown only after the parameter has been emptied and marked, so it stays in error even
        // if the exception is caught further up.
        throw mcderr::Failure();
    }
    // A new length discards the present value, so a length key has to be set before the value it
    // governs.
    m_record.SetResult(static_cast<std::int32_t>(bytes * 8), std::string(), std::string(),
                       static_cast<std::int32_t>(kNoDataType));
    // kFailed rather than kNotPresent keeps HasError from filling in an empty text; the parameter
    // is in error until it gets a value again.
    m_record.IsMatched = MatchParamInfo::kFailed;
}

// The type of the table's key parameter decides which form is looked up: the coded one for types
// 10 to 13, the physical one otherwise or when there is no key parameter.
std::string CMCDRequestParameter::KeyTypeText(const MatchParamInfo& source)
{
    asam::IMCDDbParameter* keyParameter = m_dbParameter->GetDbTableKeyParam();
    return keyParameter && IsCodedKeyType(keyParameter->GetDataType()) ? source.Code : source.Phy;
}

namespace {

// A key too long for the fixed buffer and a lookup that throws both answer null, so the caller can
// go on to its second attempt.
asam::IMCDDbParameters* StructureFor(CMCDDbParameter* parameter, const std::string& key)
{
    if (key.size() >= kKeyTextCapacity)
        return nullptr;
    ValueText text{};
    std::memcpy(text.text, key.c_str(), key.size() + 1);
    try {
        return parameter->GetStructureByKey(&text);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

void CMCDRequestParameter::ApplyStructureKey(const MatchParamInfo& source)
{
    // The children belong to the former key and go first. When the new key leads to no structure,
    // the parameter is left without children instead of with those of another key.
    m_children.reset();
    try {
        asam::IMCDDbParameters* list = StructureFor(m_dbParameter, KeyTypeText(source));
        // A numeric key gets a second attempt in its coded form. With Phy "5" and Code "05", for
        // example, "05" is tried after "5" has found nothing; equal texts would only repeat the
        // same lookup.
        if (!list && IsSignedDecimalText(source.Phy) && source.Phy != source.Code)
            list = StructureFor(m_dbParameter, source.Code);
        if (list)
            BuildChildren(list);
    } catch (...) {
    }
}
