// The decoding loop of a response parameter collection, the preparation and decoding of one
// parameter, the placement of structured parameters, the values that sources hand their targets
// and the look-up of the parameter that a PARAM-SNREF names.

#include <cstring>
#include <regex>

#include <boost/make_shared.hpp>

#include "coding/Codecs.h"
#include "coding/NumberText.h"
#include "database/DbParameter.h"
#include "database/DbResponse.h"
#include "runtime/DecodeCodes.h"
#include "runtime/DecodeMediator.h"
#include "runtime/DecodeStructured.h"
#include "runtime/RequestParameterShared.h"
#include "runtime/ResponseParameter.h"
#include "system/Log.h"
#include "system/XmlPathReader.h"

using namespace decodecode;

namespace {

// The cast is unchecked: the engine element must really hold a TiXmlElement.
const TiXmlElement* XmlOf(OdxParameterElement* element)
{
    return element ? static_cast<const TiXmlElement*>(element->GetXmlElement()) : nullptr;
}

}  // namespace

// ---- the loop ----------------------------------------------------------------------------

void CMCDResponseParameters::DecodeAll()
{
    // Cleared first so that a repeated run does not inherit an old failure. An exception ends the
    // loop at the parameter that threw and survives only as this flag, which SumChildren later
    // turns into an error of the parent.
    m_decodeFailed = false;
    try {
        DecodeLoop();
    } catch (...) {
        m_decodeFailed = true;
    }
}

void CMCDResponseParameters::DecodeLoop()
{
    // The form of the collection decides where the parameters come from. A missing list means that
    // nothing is decoded, which is not a failure by itself.
    std::uint32_t count = 0;
    if (m_form == kResponseList) {
        if (!m_responseList)
            return;
        count = m_responseList->GetCount();
    } else if (m_form == kParameterList) {
        if (!m_parameterList)
            return;
        count = m_parameterList->GetCount();
    } else {
        count = static_cast<std::uint32_t>(m_explicit.size());
    }
    MatchParamInfo working;
    bool muxSeen = false;
    std::uint32_t k = 1;
    auto explicitEntry = m_explicit.begin();
    asam::IMCDDbResponseParameter* previous = nullptr;
    for (std::uint32_t i = 1; i <= count; ++i) {
        // Once a multiplexer has been decoded at this level, a copy of the parent's record is
        // filed ahead of each further parameter, so the newest record again shows the parent's
        // position. The record just before the copy is kept in working: a copy with ID 9 makes
        // working the record with ID 8.
        if (m_parent && muxSeen) {
            MatchParamInfo parentCopy = m_parent->ValueRecord();
            parentCopy.ID = NextRecordId();
            parentCopy.IsMatched = MatchParamInfo::kValid;
            decodemediator::File(m_mediator, m_key, parentCopy);
            working = decodemediator::Record(m_mediator, m_key, parentCopy.ID - 1);
        }
        boost::shared_ptr<CMCDResponseParameter> parameter;
        std::string name;
        if (m_form == kResponseList) {
            asam::IMCDDbResponseParameter* item = m_responseList->GetItemByIndex(i);
            if (!item)
                throw mcderr::Failure();
            parameter = boost::make_shared<CMCDResponseParameter>(this, item);
            parameter->InitRecord(m_pduText);
            name = DbShortName(item);
            // A kNrcConst parameter at the same byte and bit as the entry before it is left out.
            // Since previous moves on even for a skipped entry, a run of three such parameters at
            // byte 2 decodes the first and skips the other two. A negative byte position says
            // nothing about the place, so it never causes a skip.
            const bool skip = previous && i >= 2 && item->GetBytePosition() >= 0 &&
                              item->GetBytePosition() == previous->GetBytePosition() &&
                              item->GetBitPosition() == previous->GetBitPosition() &&
                              item->GetParameterType() == kNrcConst;
            previous = item;
            if (skip)
                continue;
        } else {
            asam::IMCDDbParameter* item = nullptr;
            if (m_form == kParameterList) {
                item = m_parameterList->GetItemByIndex(i);
            } else {
                item = explicitEntry->second.parameter;
                ++explicitEntry;
            }
            if (!item)
                throw mcderr::Failure();
            parameter = boost::make_shared<CMCDResponseParameter>(this, item);
            parameter->InitRecord(m_pduText);
            name = DbShortName(item);
        }
        // The name is set and the parameter entered before decoding, so a parameter whose decoding
        // throws is still in the collection, marked as failed.
        parameter->m_record.name = name;
        Enter(name, parameter);
        IndexPosition(k, name);
        // k counts the entered parameters, not the list entries, so skipped ones leave no gap: if
        // entry 2 of 3 is skipped, entries 1 and 3 get positions 1 and 2.
        ++k;
        std::int32_t result = 0;
        try {
            result = parameter->Decode();
        } catch (...) {
            parameter->MarkFailed();
            throw;
        }
        // A plain parameter that is not present ends the loop, as those behind it are not tried.
        // Structured ones are exempt because their Decode answers 1 or 0 for success, not a match
        // state.
        if (result == MatchParamInfo::kNotPresent && !decodecode::IsStructured(parameter->DataTypeCode()))
            break;
        if (!muxSeen && parameter->DataTypeCode() == kMultiplexer)
            muxSeen = true;
    }
    // The record saved in the loop is filed again as the newest one, which undoes the effect of
    // the parent copies for whoever reads the latest record next.
    if (muxSeen) {
        working.ID = NextRecordId();
        decodemediator::File(m_mediator, m_key, working);
    }
}

std::int32_t CMCDResponseParameters::DecodeElement(std::uint32_t p)
{
    // Decodes the single explicit entry at position p, so that callers can add and decode elements
    // in turn. It sets m_decodeFailed but does not clear it, so one failure stays visible across
    // all items of a field; callers check that flag, since 0 is also returned for an unknown
    // position.
    if (m_form != kExplicitList)
        return 0;
    auto entry = m_explicit.find(p);
    auto name = m_index.find(p);
    if (entry == m_explicit.end() || name == m_index.end() || name->second.empty())
        return 0;
    try {
        auto parameter = boost::make_shared<CMCDResponseParameter>(this, entry->second.parameter);
        // The parent ID must be in place before InitRecord, which copies it into the record's PID.
        m_parentId = entry->second.parentId;
        parameter->InitRecord(entry->second.pduText);
        parameter->m_record.name = name->second;
        Enter(name->second, parameter);
        try {
            return parameter->Decode();
        } catch (...) {
            parameter->MarkFailed();
            throw;
        }
    } catch (...) {
        m_decodeFailed = true;
        return 0;
    }
}

// ---- one parameter -----------------------------------------------------------------------

void CMCDResponseParameter::InitRecord(const SharedPduText& pduText)
{
    // Fills the record's identity and start position and registers the parameter as a target of
    // the values it depends on. This happens before decoding, so that a source decoded earlier in
    // the PDU can already find it.
    m_record.ID = m_owner->NextRecordId();
    if (m_kind == 1)
        m_record.PID = m_owner->m_parentId;
    m_record.PduText = pduText;
    m_record.Key = m_owner->KeyText();
    OdxParameterElement* element = EngineElement();
    if (!element)
        return;
    m_record.StartBytePos = element->GetBytePosition();
    m_record.StartBitPos = element->GetBitPosition();
    m_record.LookupText = element->GetLookupText();
    CDataMediator* mediator = m_owner->Mediator();
    // An explicit link takes precedence: the parameter is registered under it, and neither the key
    // text nor a length key is considered.
    if (!m_record.LookupText.empty()) {
        decodemediator::RegisterTarget(mediator, this, m_record.LookupText);
        return;
    }
    const std::uint32_t d = DataTypeCode();
    // Without a link of their own these two kinds are registered under the collection's key text.
    // A multiplexer may depend on a length key as well; environment data is not registered for
    // one.
    if (d == kMultiplexer || d == kEnvironmentData) {
        m_record.LookupText = m_record.Key;
        decodemediator::RegisterTarget(mediator, this, m_record.LookupText);
        if (d == kMultiplexer)
            RegisterLengthKeyTarget();
        return;
    }
    RegisterLengthKeyTarget();
}

void CMCDResponseParameter::InitRecordFromDb()
{
    // Fills the record from the database description alone, without a PDU. The state starts as
    // failed and becomes valid just for the kinds whose value the database itself supplies.
    m_record.IsMatched = MatchParamInfo::kFailed;
    m_record.Key = m_owner->KeyText();
    CDataMediator* mediator = m_owner->Mediator();
    const std::uint32_t t = ParameterTypeCode();
    OdxParameterElement* element = EngineElement();
    if (t == kReserved || t == kCodedConst || t == kPhysConst) {
        m_record.StartBytePos = m_dbParameter->GetBytePosition();
        m_record.StartBitPos = m_dbParameter->GetBitPosition();
        m_record.IsMatched = MatchParamInfo::kValid;
        // A read that fails leaves the text as it was.
        auto read = [this](void (CMCDDbParameter::*get)(ValueText*), std::string& text) {
            ValueText value{};
            try {
                (m_dbParameter->*get)(&value);
                // Terminated by force, so that the assignment to a string cannot run past the
                // buffer.
                value.text[sizeof value.text - 1] = '\0';
                text = value.text;
            } catch (...) {
            }
        };
        read(&CMCDDbParameter::GetDefaultValue, m_record.Phy);
        read(&CMCDDbParameter::GetCodedDefaultValue, m_record.Code);
    } else if (t == kLengthKey || t == kTableKey) {
        // The keys keep their link text in the record but are not registered as targets: they
        // supply the value that others wait for.
        if (element) {
            m_record.StartBytePos = element->GetBytePosition();
            m_record.StartBitPos = element->GetBitPosition();
            m_record.LookupText = element->GetLookupText();
        }
    } else if (t == kTableStruct) {
        if (element) {
            m_record.StartBytePos = element->GetBytePosition();
            m_record.StartBitPos = element->GetBitPosition();
            // The structure is the receiving side of a table key, so its link is registered as a
            // target, if there is one.
            const std::string link = element->GetLookupText();
            if (!link.empty())
                decodemediator::RegisterTarget(mediator, this, link);
        }
    } else {
        m_record.StartBytePos = m_dbParameter->GetBytePosition();
        m_record.StartBitPos = m_dbParameter->GetBitPosition();
        const std::uint32_t d = DataTypeCode();
        if (d == kMultiplexer || d == kEnvironmentData) {
            // The record's own ID serves as link text here, whereas InitRecord uses the
            // collection's key text.
            m_record.LookupText = std::to_string(m_record.ID);
            decodemediator::RegisterTarget(mediator, this, m_record.LookupText);
        } else {
            RegisterLengthKeyTarget();
        }
    }
    decodemediator::RegisterSource(mediator, this);
}

void CMCDResponseParameter::RegisterLengthKeyTarget()
{
    const std::string link = LengthKeyLink(EngineElement());
    if (!link.empty())
        decodemediator::RegisterTarget(m_owner->Mediator(), this, link);
}

std::int32_t CMCDResponseParameter::Decode()
{
    CDataMediator* mediator = m_owner->Mediator();
    const std::string& key = m_owner->KeyText();
    decodemediator::RegisterSource(mediator, this);
    // Set before the work starts, so a parameter whose decoding throws counts as decoded too.
    m_decoded = true;
    const std::uint32_t d = DataTypeCode();
    m_record.DataType = static_cast<std::int32_t>(d);
    if (IsStructured(d)) {
        // With an empty table there is nothing to be placed against: the first structured
        // parameter starts at byte 0, bit 0, whatever its own start position says.
        if (decodemediator::RecordCount(mediator, key) > 0) {
            ResolvePosition(m_record);
        } else {
            m_record.BytePos = m_record.BitPos = 0;
            m_record.StartBytePos = m_record.StartBitPos = 0;
            m_record.IsMatched = MatchParamInfo::kValid;
        }
        // The record is filed before any child is decoded, because children find their parent's
        // position in the table through their PID. A length of 0 keeps the container out of
        // LargestEndBitFrom, which counts matched bits. The table holds a copy, so what the driver
        // later writes to m_record does not reach it.
        m_record.matchLen = 0;
        decodemediator::File(mediator, key, m_record);
        if (d == kPlacedOnly)
            return 0;
        return DecodeStructured(*this, d) ? 1 : 0;
    }
    // The facade works on a copy; its result replaces the record and is filed so that later
    // parameters can be placed after it.
    m_record = decodemediator::Match(m_dbParameter, mediator, m_record);
    decodemediator::File(mediator, key, m_record);
    return m_record.IsMatched;
}

void CMCDResponseParameter::ResolvePosition(MatchParamInfo& record)
{
    // Turns the start position, which is relative to the parent, into BytePos and BitPos within
    // the PDU and carries over whether the PDU has already run out. The record may be the
    // parameter's own or a start record made by a field or multiplexer driver.
    CDataMediator* mediator = m_owner->Mediator();
    const std::string& key = record.Key;
    // The address check limits the sibling rule to the parameter's own record. A driver's start
    // record with a negative start goes on to the parent rule below, where -1 counts as 0.
    if (record.StartBytePos < 0 && &record == &m_record) {
        // Without a BYTE-POSITION of its own the parameter follows the one before it in its
        // list, or starts where its parent starts when it is the first.
        CMCDResponseParameter* before = nullptr;
        for (CMCDResponseParameter* sibling : m_owner->Parameters()) {
            if (sibling == this)
                break;
            before = sibling;
        }
        std::int64_t start = 0;
        if (before) {
            const MatchParamInfo& b = before->m_record;
            const std::int64_t end = static_cast<std::int64_t>(b.BytePos) * 8 + b.BitPos + before->GetBitLength();
            // Rounded up to a whole byte: a predecessor at byte 2, bit 0 with 12 bits ends at bit
            // 28, so this parameter starts at bit 32, byte 4.
            start = (end + 7) / 8 * 8;
        } else if (record.PID != -1) {
            const MatchParamInfo parent = decodemediator::Record(mediator, key, record.PID);
            start = static_cast<std::int64_t>(parent.BytePos) * 8 + parent.BitPos;
        }
        // The bit offset is added after rounding, so it counts from the start of that byte.
        start += record.StartBitPos < 0 ? 0 : record.StartBitPos;
        // A start whose byte number would not fit a signed 32-bit integer is treated as lying
        // outside the PDU.
        const bool beyond = start > 0x7FFFFFFFLL * 8 || start < 0;
        record.BytePos = beyond ? -1 : static_cast<std::int32_t>(start / 8);
        record.BitPos = beyond ? 0 : static_cast<std::int32_t>(start % 8);
        const MatchParamInfo latest = decodemediator::Record(mediator, key, 0);
        record.IsMatched = latest.IsMatched == MatchParamInfo::kNotPresent || beyond ? MatchParamInfo::kNotPresent
                                                                                    : MatchParamInfo::kValid;
        return;
    }
    // Without a parent the start position is already absolute and is taken over unchanged;
    // IsMatched stays as it was.
    if (record.PID == -1) {
        record.BytePos = record.StartBytePos;
        record.BitPos = record.StartBitPos;
        return;
    }
    if (decodemediator::RecordCount(mediator, key) == 0) {
        WriteLog("*****>match params error:%d", record.ID);
        return;
    }
    bool first = true;
    decodemediator::VisitDescending(mediator, key, [&](const MatchParamInfo& visited) {
        // The first record visited is the newest one within the count: if it was not present,
        // neither is this record. The walk then goes on down to the parent.
        if (first) {
            record.IsMatched = visited.IsMatched == MatchParamInfo::kNotPresent ? MatchParamInfo::kNotPresent
                                                                                : MatchParamInfo::kValid;
            first = false;
        }
        if (visited.ID != record.PID)
            return true;
        // Start byte 2, bit 4 under a parent at byte 3, bit 6 gives 16 + 24 + 4 + 6 = 50 bits,
        // that is byte 6, bit 2.
        const std::uint32_t b = static_cast<std::uint32_t>(record.StartBytePos == -1 ? 0 : record.StartBytePos) * 8u +
                                static_cast<std::uint32_t>(visited.BytePos) * 8u +
                                static_cast<std::uint32_t>(record.StartBitPos == -1 ? 0 : record.StartBitPos) +
                                static_cast<std::uint32_t>(visited.BitPos);
        record.BytePos = static_cast<std::int32_t>(b / 8);
        record.BitPos = static_cast<std::int32_t>(b % 8);
        return false;
    });
}

// ---- values handed in by a source --------------------------------------------------------

void CMCDResponseParameter::ApplySourceValue(MatchParamInfo source, std::int32_t kind)
{
    // The source's coded value is a length in bytes and becomes this parameter's length in bits:
    // "12" gives 96. The previous value is cleared, and the state stays failed because only the
    // length is known so far. The upper limit, 268435455, is the largest byte count whose bits fit
    // a signed 32-bit integer.
    if (kind == kSourceLength) {
        std::int64_t bytes = 0;
        const bool number = ParseDecimalInt64(source.Code, bytes) == NumberTextResult::kOk;
        m_record.Phy.clear();
        m_record.Code.clear();
        m_record.DataType = static_cast<std::int32_t>(kNoDataType);
        m_record.IsMatched = MatchParamInfo::kFailed;
        // A length that is negative, too large or not a number leaves the target in error.
        if (!number || bytes < 0 || bytes > 0x7FFFFFFF / 8) {
            m_record.matchLen = 0;
            m_failed = true;
            return;
        }
        m_record.matchLen = static_cast<std::int32_t>(bytes * 8);
        return;
    }
    if (kind == kSourceTableKey) {
        // The old children go first, so that a key without a structure does not leave those of the
        // previous key behind.
        ReplaceChildren(nullptr);
        m_record.IsMatched = MatchParamInfo::kFailed;
        std::string keyText = source.Phy;
        try {
            asam::IMCDDbParameter* tableKey = m_dbParameter->GetDbTableKeyParam();
            const std::uint32_t keyType = tableKey ? tableKey->GetDataType() : 0;
            // For key types 10 to 13 the coded value selects the structure. If the type cannot be
            // read, the physical value stays in use.
            if (keyType >= 10 && keyType <= 13)
                keyText = source.Code;
        } catch (...) {
        }
        asam::IMCDDbParameters* list = StructureByKeyText(*this, keyText);
        // A second attempt with the coded value is made if the physical one is a whole number,
        // such as "-5", and the two texts differ.
        if (!list && std::regex_match(source.Phy, std::regex("(-)?\\d+")) && source.Phy != source.Code)
            list = StructureByKeyText(*this, source.Code);
        if (list)
            BuildChildren(list);
        return;
    }
    if (kind == kSourceTroubleCode) {
        ReplaceChildren(nullptr);
        m_record.IsMatched = MatchParamInfo::kFailed;
        asam::IMCDDbParameters* list = GetChildDbParameters(std::string());
        if (!list)
            return;
        // The hexadecimal text becomes decimal because MatchDtcValues compares it with the
        // database's text: "1A2B" becomes "6699".
        const std::string v = std::to_string(HexToUInt64(source.Phy));
        std::vector<asam::IMCDDbParameter*> parameters = ItemParametersFor(*this, list, v);
        if (parameters.empty())
            return;
        auto children = boost::make_shared<CMCDResponseParameters>(m_owner->KeyText(), m_owner->Mediator(), this);
        for (asam::IMCDDbParameter* parameter : parameters)
            children->AddDbParameter(parameter, -1);
        // Attached once complete; the children are built here but not decoded.
        ReplaceChildren(children);
        return;
    }
    ReplaceChildren(nullptr);
    m_record.IsMatched = MatchParamInfo::kFailed;
    const std::uint32_t n = m_owner->GetCount();
    MatchParamInfo copy =
        static_cast<CMCDResponseParameter*>(m_owner->GetItemByIndex(n - 1))->ValueRecord();
    CMCDDbParameter* keyParameter = m_dbParameter->GetKeyParam();
    if (copy.IsMatched == MatchParamInfo::kFailed || !keyParameter)
        return;
    // The coded value is rewritten as a small PDU of its own, four bits to a hex digit: 8 bits
    // with the value 12 give "0C". The key parameter is then matched against that text.
    copy.PduText = DecimalToHex(copy.Code, static_cast<std::uint32_t>(copy.matchLen < 0 ? 0 : copy.matchLen / 4));
    copy.Key = m_owner->KeyText();
    CDataMediator* mediator = m_owner->Mediator();
    // The table is dropped before the match so that older records do not influence it, and again
    // afterwards so that the trial record does not remain. Everything filed earlier under this key
    // is lost as well.
    decodemediator::DropTable(mediator, copy.Key);
    copy = decodemediator::Match(keyParameter, mediator, copy);
    decodemediator::DropTable(mediator, copy.Key);
    if (copy.IsMatched != MatchParamInfo::kValid)
        return;
    asam::IMCDDbParameters* list = nullptr;
    try {
        // A failed selection is treated like a missing case: the parameter is left without
        // children.
        list = GetChildDbParameters(copy.Phy);
    } catch (...) {
    }
    if (list)
        BuildChildren(list);
}

IMediatorParticipant* CMCDResponseParameter::ResolveParamSnref()
{
    try {
        // Other kinds of parameter get null, as does any failure on the way; callers must be ready
        // to go on without a named parameter.
        if (DataTypeCode() != kEnvironmentData)
            return nullptr;
        const std::string name = GetXmlPathText(XmlOf(EngineElement()), "PARAM-SNREF", "SHORT-NAME", false);
        if (name.empty())
            return nullptr;
        // Nearest first: the parameters before this one, then those after it, then the
        // collections above; so each environment block finds the trouble code of its own item.
        const CMCDResponseParameter* self = this;
        for (CMCDResponseParameters* collection = m_owner; collection;) {
            const std::vector<CMCDResponseParameter*> ordered = collection->Parameters();
            std::size_t mine = ordered.size();
            for (std::size_t i = 0; i < ordered.size(); ++i)
                if (ordered[i] == self)
                    mine = i;
            // With this parameter at index 2 of 5, the candidates are tried in the order 1, 0, 3,
            // 4; the parameter itself is left out.
            std::vector<CMCDResponseParameter*> order;
            for (std::size_t i = mine < ordered.size() ? mine : ordered.size(); i-- > 0;)
                order.push_back(ordered[i]);
            for (std::size_t i = mine < ordered.size() ? mine + 1 : 0; i < ordered.size(); ++i)
                order.push_back(ordered[i]);
            for (CMCDResponseParameter* candidate : order) {
                char buffer[256] = {};
                try {
                    candidate->GetShortName(buffer);
                } catch (...) {
                    // A candidate whose name cannot be read is passed over instead of ending the
                    // search.
                    continue;
                }
                buffer[sizeof buffer - 1] = '\0';
                if (name == buffer)
                    return candidate;
            }
            CMCDResponseParameter* parent = collection->Parent();
            if (!parent)
                break;
            // One level up, the parent takes the place of the searching parameter, so its own
            // neighbours are tried nearest first.
            self = parent;
            collection = parent->Owner();
        }
    } catch (...) {
    }
    return nullptr;
}
