// Matching a PDU handed to a request: the parameters are built anew from the database request
// and each one's value record is filled from the text, structures, the repeated field and
// table-selected structures building their children on the way. Every matched record is filed
// under the request's key text, where later parameters find the position theirs is relative to.

#include <cstring>

#include <boost/make_shared.hpp>

#include "coding/Codecs.h"
#include "coding/MatchCell.h"
#include "database/DataMediator.h"
#include "database/ParamValueTable.h"
#include "runtime/DecodeCodes.h"
#include "runtime/DecodeMediator.h"
#include "runtime/Request.h"
#include "runtime/RequestParameter.h"

using namespace decodecode;

namespace {

const char kNotExpanded[] = "structured parameter not expanded in a request";

// Kinds a request handed in does not expand: fields other than the repeated field,
// multiplexers and environment data.
bool IsUnexpandedKind(std::uint32_t d)
{
    return d == kStaticFieldType || d == kFieldType28 || d == kFieldType29 || d == kFieldType30 ||
           d == kMultiplexer || d == kEnvironmentData;
}

// Reads a position through a member pointer, so byte and bit position share one handler; a getter
// that throws counts as -1 instead of ending the match.
std::int32_t PositionOr(std::int32_t (CMCDDbParameter::*read)(), CMCDDbParameter* parameter)
{
    try {
        return (parameter->*read)();
    } catch (...) {
        return -1;
    }
}

}  // namespace

void CMCDRequestParameters::SetParameterList(asam::IMCDDbParameters* list, std::int32_t parentId)
{
    m_parameterList = list;
    m_parentId = parentId;
    m_mode = kParameterList;
}

// Walks the list in order, since a later item may be placed relative to records the earlier ones
// filed. Each parameter goes through Prepare, Enter and Match before the next is made. A null list
// counts as zero items and gives true with an empty collection.
bool CMCDRequestParameters::FillByMatching(const SharedPduText& pduText)
{
    std::uint32_t count = 0;
    if (m_mode == kRequestList)
        count = m_requestList ? m_requestList->GetCount() : 0;
    else if (m_mode == kParameterList)
        count = m_parameterList ? m_parameterList->GetCount() : 0;
    for (std::uint32_t i = 1; i <= count; ++i) {
        const auto index = static_cast<std::uint32_t>(m_index.size() + 1);
        std::string name;
        try {
            boost::shared_ptr<CMCDRequestParameter> made;
            if (m_mode == kRequestList) {
                asam::IMCDDbRequestParameter* item = m_requestList->GetItemByIndex(i);
                made = boost::make_shared<CMCDRequestParameter>(this, item);
                name = DbShortName(item);
            } else {
                asam::IMCDDbParameter* item = m_parameterList->GetItemByIndex(i);
                made = boost::make_shared<CMCDRequestParameter>(this, dynamic_cast<CMCDDbParameter*>(item));
                name = DbShortName(item);
            }
            made->ValueRecord().name = name;
            made->Prepare(pduText);
            // A failure before this point finds no index to erase and so leaves the names alone,
            // where an earlier parameter of the same name may stand.
            Enter(index, name, made);
            made->Match();
        } catch (...) {
            // The parameter goes; those before it stay and the rest of the list is not built.
            if (m_index.erase(index) && !name.empty())
                m_names.erase(name);
            m_buildFailed = true;
            return false;
        }
    }
    return true;
}

void CMCDRequestParameters::MatchEntry(asam::IMCDDbParameter* parameter, std::int32_t n, const SharedPduText& pduText)
{
    // Counted over m_added, not m_index: a null parameter or one without a name uses up its
    // number, and that position has no parameter.
    const auto entry = static_cast<std::uint32_t>(m_added.size() + 1);
    m_added[entry] = parameter;
    m_mode = kAdded;
    if (!parameter)
        return;
    const std::string name = ParameterName(parameter, n);
    if (name.empty())
        return;
    try {
        auto made = boost::make_shared<CMCDRequestParameter>(this, dynamic_cast<CMCDDbParameter*>(parameter));
        made->ValueRecord().name = name;
        made->Prepare(pduText);
        Enter(entry, name, made);
        made->Match();
    } catch (...) {
        m_index.erase(entry);
        m_names.erase(name);
        m_buildFailed = true;
        // Passed on to the repeated field's loop, which stops there and sets ChildErr; the entries
        // matched before stay in the collection.
        throw;
    }
}

void CMCDRequestParameter::Prepare(const SharedPduText& pduText)
{
    CDataMediator* mediator = m_owner->Mediator();
    const std::string& key = m_owner->KeyText();
    // Numbered after the records already under the key: with 4 there, the ID is 5. Children take
    // it as their PID, so it must be set before they are built.
    m_record.ID = decodemediator::RecordCount(mediator, key) + 1;
    if (m_owner->ParentId() != -1)
        m_record.PID = m_owner->ParentId();
    m_record.PduText = pduText;
    m_record.Key = key;
    OdxParameterElement* element = m_dbParameter->GetEngineElement();
    if (!element)
        return;
    m_record.LookupText = element->GetLookupText();
    if (m_record.LookupText.empty())
        RegisterLengthReference();
    else
        RegisterTarget(m_record.LookupText);
}

void CMCDRequestParameter::Match()
{
    CDataMediator* mediator = m_owner->Mediator();
    const std::string& key = m_owner->KeyText();
    if (mediator)
        mediator->RegisterRequestSource(this);
    const std::uint32_t d = GetDataType();
    if (d == kStructure || d == kRepeatedField || d == kTableStructure) {
        Place();
        // A structured parameter is filed before its children are matched, because they look for
        // the start they are relative to among the filed records.
        decodemediator::File(mediator, key, m_record);
        if (d == kStructure)
            MatchStructure();
        else if (d == kRepeatedField)
            MatchRepeatedField();
        else
            MatchKeyedStructure();
        return;
    }
    if (IsUnexpandedKind(d)) {
        MarkInError(kNotExpanded);
        decodemediator::File(mediator, key, m_record);
        return;
    }
    // The whole record is replaced by the result, so name, ID, key and PDU text must already be in
    // the one passed in.
    m_record = decodemediator::Match(m_dbParameter, mediator, m_record);
    // Matching gives a trouble code's number in decimal; on the request side its coded form is
    // its digits, as the conversion gives them and the encoder writes them.
    if (d == kTroubleCode && m_record.IsMatched == MatchParamInfo::kValid)
        m_record.Code = m_record.Phy;
    decodemediator::File(mediator, key, m_record);
}

void CMCDRequestParameter::Place()
{
    // Placed where its own position puts it, as the matching engine places a value: its children
    // are read relative to that start.
    m_record.StartBytePos = PositionOr(&CMCDDbParameter::GetBytePosition, m_dbParameter);
    m_record.StartBitPos = PositionOr(&CMCDDbParameter::GetBitPosition, m_dbParameter);
    m_record.matchLen = 0;
    std::int32_t bytePos = -1;
    std::int32_t bitPos = -1;
    // Only the returned state is used; the two positions are dropped. A start inside the PDU makes
    // the record valid before any child is matched.
    const RecordStart start = LocateRecordStart(m_owner->Mediator(), bytePos, bitPos, m_record);
    m_record.IsMatched = start == RecordStart::Outside ? MatchParamInfo::kNotPresent : MatchParamInfo::kValid;
}

// The children get the same PDU text, not a cut-out, with this record's ID as their parent.
// FillByMatching reports a failure by its result, and the children made before it are kept and
// summed.
void CMCDRequestParameter::MatchStructure()
{
    auto children = boost::make_shared<CMCDRequestParameters>(m_owner->Request(), m_owner->Mediator());
    children->SetParameterList(ChildList(std::string()), m_record.ID);
    m_children = children;
    if (!children->FillByMatching(m_record.PduText))
        m_record.ChildErr = true;
    SumChildren();
}

// Matches the child list round after round into one collection, the names told apart by the
// repetition number, until the PDU is used up, a round gains nothing or an entry throws.
void CMCDRequestParameter::MatchRepeatedField()
{
    asam::IMCDDbParameters* list = ChildList(std::string());
    if (!list)
        return;
    const std::uint32_t count = list->GetCount();
    auto children = boost::make_shared<CMCDRequestParameters>(m_owner->Request(), m_owner->Mediator());
    children->SetParentId(m_record.ID);
    CDataMediator* mediator = m_owner->Mediator();
    const std::string& key = m_owner->KeyText();
    const std::uint64_t pduBits = static_cast<std::uint64_t>(m_record.PduText.size()) * 4;
    std::uint64_t reached = decodemediator::LastMatchedEndBit(mediator, key);
    try {
        for (std::int32_t repetition = 1; count > 0; ++repetition) {
            for (std::uint32_t i = 1; i <= count; ++i)
                children->MatchEntry(list->GetItemByIndex(i), repetition, m_record.PduText);
            // Checked after a complete round, so a list with items is matched at least once unless
            // an entry throws. With 10 hexadecimal digits (40 bits), an end at 8 before the field
            // and 16 bits a round, the ends 24 and 40 give two repetitions.
            const std::uint64_t end = decodemediator::LastMatchedEndBit(mediator, key);
            // A repetition that consumes nothing ends the field.
            if (end >= pduBits || end <= reached)
                break;
            reached = end;
        }
    } catch (...) {
        m_record.ChildErr = true;
    }
    m_children = children;
    SumChildren();
}

// Chooses the child list by a key value matched earlier: a filed record with the same link as this
// parameter supplies its Phy. The key must therefore be filed before this parameter is matched.
// Without an element, link, table or key value there are no children and the record is not
// present.
void CMCDRequestParameter::MatchKeyedStructure()
{
    m_record.IsMatched = MatchParamInfo::kNotPresent;
    OdxParameterElement* element = m_dbParameter->GetEngineElement();
    if (!element)
        return;
    const std::string link = element->GetLookupText();
    if (link.empty())
        return;
    CDataMediator* mediator = m_owner->Mediator();
    const ParamValueTable* table = mediator ? mediator->FindValueTable(m_owner->KeyText()) : nullptr;
    if (!table)
        return;
    std::string key;
    for (const auto& entry : table->GetRecords())
        if (entry.second.LookupText == link) {
            // The first record with the link decides, even when its Phy is empty; the search does
            // not go on to another.
            key = entry.second.Phy;
            break;
        }
    if (key.empty())
        return;
    asam::IMCDDbParameter* keyParameter = m_dbParameter->GetDbTableKeyParam();
    const std::uint32_t keyType = keyParameter ? keyParameter->GetDataType() : 0;
    // For these data types the key text is read as hexadecimal and looked up in decimal: "1F"
    // becomes "31".
    if (keyType >= 10 && keyType <= 13)
        key = std::to_string(HexToUInt64(key));
    asam::IMCDDbParameters* list = nullptr;
    // Key and terminator must fit the fixed buffer. A longer key is not looked up, and the null
    // list then gives an empty collection without setting ChildErr.
    if (key.size() < sizeof(ValueText::text)) {
        ValueText text{};
        std::memcpy(text.text, key.c_str(), key.size() + 1);
        try {
            list = m_dbParameter->GetStructureByKey(&text);
        } catch (...) {
            list = nullptr;
        }
    }
    auto children = boost::make_shared<CMCDRequestParameters>(m_owner->Request(), m_owner->Mediator());
    children->SetParameterList(list, m_record.ID);
    m_children = children;
    if (!children->FillByMatching(m_record.PduText))
        m_record.ChildErr = true;
    SumChildren();
}

// Looks at direct children only: one with children of its own brings the ChildLen it has already
// summed, a plain one its matchLen. Lengths 8 and 16 and a nested sum of 24 add 48. The sum is
// added to the present ChildLen, so a second call would count the children twice.
void CMCDRequestParameter::SumChildren()
{
    const std::uint32_t count = m_children->GetCount();
    for (std::uint32_t i = 1; i <= count; ++i) {
        CMCDRequestParameter* child = m_children->Find(i);
        if (!child)
            continue;
        m_record.ChildLen += child->Children() ? child->ValueRecord().ChildLen
                                               : static_cast<std::uint32_t>(child->ValueRecord().matchLen);
        if (child->HasError())
            m_record.ChildErr = true;
    }
}
