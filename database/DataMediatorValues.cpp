// The data mediator's value records per key text and the propagation of source values to their
// targets. Nothing here locks: callers serialise all use of one location's runtime objects.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "database/DataMediator.h"
#include "database/DbParameter.h"
#include "database/MediatorParticipant.h"
#include "system/Log.h"

namespace {

// What the participant's database parameter answers; fallback when it has none or the engine
// fails, so that a participant without one counts as neither source nor special target.
template <class Read>
std::uint32_t AskDbParameter(IMediatorParticipant* parameter, std::uint32_t fallback, Read read)
{
    // The try covers both the lookup of the database object and the read from it, so the Register
    // methods can ask about any participant without handling errors of their own.
    try {
        CMCDDbParameter* db = parameter->GetDbObject();
        return db ? read(*db) : fallback;
    } catch (...) {
        return fallback;
    }
}

std::uint32_t ParameterTypeOf(IMediatorParticipant* parameter)
{
    return AskDbParameter(parameter, 0, [](CMCDDbParameter& db) { return db.GetParameterType(); });
}

std::uint32_t DbDataTypeOf(IMediatorParticipant* parameter)
{
    return AskDbParameter(parameter, 255, [](CMCDDbParameter& db) { return db.GetDataType(); });
}

bool IsSourceType(std::uint32_t type) { return type == kMediatorLengthKeyType || type == kMediatorTableKeyType; }

// Three states are logged: 0 and 1 have their own words, and every other value, negative ones
// included, gives "iden".
const char* MatchedText(std::int32_t isMatched)
{
    switch (isMatched) {
    case 0:
        return "false";
    case 1:
        return "true";
    default:
        return "iden";
    }
}

void LogRecord(const MatchParamInfo& r)
{
    WriteLog("----->ID:%d  PID:%d  name:%s matchLen:%d  pos:%d-%d {pos:%d-%d} Phy:%s  Code:%s  Err:%s ChildLen:%d  "
             "ChidlErr:%s IsMatched:%s",
             r.ID, r.PID, r.name, r.matchLen, r.BytePos, r.BitPos, r.StartBytePos, r.StartBitPos, r.Phy, r.Code, r.Err,
             r.ChildLen, r.ChildErr ? "true" : "false", MatchedText(r.IsMatched));
}

// Hands the record to the target under (its Key, its LookupText), if there is one.
template <class Table>
void Deliver(const Table& table, MatchParamInfo record, std::int32_t kind)
{
    // Both levels are searched with find, since operator[] would leave an empty entry for each
    // value that has no target. The record is moved away only after both of its texts have served
    // as search keys.
    auto byKey = table.find(record.Key);
    if (byKey == table.end())
        return;
    auto byLink = byKey->second.find(record.LookupText);
    if (byLink != byKey->second.end())
        byLink->second->ApplySourceValue(std::move(record), kind);
}

}  // namespace

void CDataMediator::Idle() {}

void CDataMediator::StoreValueRecord(const std::string& key, const MatchParamInfo& record, bool replace)
{
    // Logged as it came in: the ID in the log may differ from the one the table files the record
    // under.
    LogRecord(record);
    auto table = m_valueTables.find(key);
    // A key's first record is inserted whatever replace says, as there is nothing to replace yet.
    // The table is filled before it enters the map, so a failing Insert leaves no empty table
    // under the key.
    if (table == m_valueTables.end()) {
        ParamValueTable fresh;
        fresh.Insert(record);
        m_valueTables.emplace(key, std::move(fresh));
    } else if (replace) {
        table->second.Replace(record);
    } else {
        table->second.Insert(record);
    }
}

// Ends the life of any table pointer that FindValueTable gave out for this key. An unknown key is
// ignored.
void CDataMediator::RemoveValueTable(const std::string& key) { m_valueTables.erase(key); }

std::uint32_t CDataMediator::GetLastMatchedEndBit(const std::string& key) const
{
    const ParamValueTable* table = FindValueTable(key);
    if (!table)
        return 0;
    // The search expects IDs 1 to n without gaps. With IDs 1, 2 and 5 the count is 3, ID 3 is
    // missing and the answer is 0. The signed 64-bit counter can reach 0 and so end the loop.
    for (std::int64_t id = table->GetCount(); id >= 1; --id) {
        const MatchParamInfo* record = table->GetRecord(static_cast<std::int32_t>(id));
        if (!record)
            return 0;
        // Records without a length are passed over. If ID 2 has matchLen 0 and ID 1 has BytePos 3,
        // BitPos 4 and matchLen 8, the answer is 3 * 8 + 4 + 8 = 36, the first bit after the
        // match.
        if (record->matchLen > 0) {
            // In 64 bits, then held to the range of the answer: no position wraps around.
            const std::int64_t end = static_cast<std::int64_t>(record->BytePos) * 8 + record->BitPos + record->matchLen;
            // A negative sum answers 0 and one beyond 32 bits answers UINT32_MAX: BytePos
            // 600000000 alone gives 4800000000 bits and is held to 4294967295.
            return static_cast<std::uint32_t>(std::min<std::int64_t>(std::max<std::int64_t>(end, 0), UINT32_MAX));
        }
    }
    return 0;
}

MatchParamInfo CDataMediator::GetValueRecord(const std::string& key, std::uint32_t id) const
{
    const ParamValueTable* table = FindValueTable(key);
    if (!table)
        return MatchParamInfo();
    const std::uint32_t wanted = id == 0 ? table->GetCount() : id;
    // The table is asked with signed 32-bit IDs; a larger number would not survive the cast below.
    if (wanted > static_cast<std::uint32_t>(INT32_MAX))
        return MatchParamInfo();
    const MatchParamInfo* record = table->GetRecord(static_cast<std::int32_t>(wanted));
    return record ? *record : MatchParamInfo();
}

const ParamValueTable* CDataMediator::FindValueTable(const std::string& key) const
{
    // The pointer leads into the map. It stays good while other keys come and go, until this key's
    // table is removed.
    auto found = m_valueTables.find(key);
    return found == m_valueTables.end() ? nullptr : &found->second;
}

void CDataMediator::RegisterRequestSource(IMediatorParticipant* parameter)
{
    if (!parameter || !IsSourceType(ParameterTypeOf(parameter)))
        return;
    // The source reports through a bare pointer to this mediator, so the mediator must outlive its
    // reports.
    parameter->SetChangeCallback(this, &CDataMediator::OnRequestValueChanged);
}

void CDataMediator::RegisterRequestTarget(IMediatorParticipant* parameter, const std::string& link)
{
    if (!parameter || IsSourceType(ParameterTypeOf(parameter)))
        return;
    // The key is read once, here: a later change of the parameter's Key does not move the entry.
    // emplace leaves an existing link untouched.
    m_requestTargets[parameter->GetValueRecord().Key].emplace(link, parameter);
}

void CDataMediator::RegisterResponseSource(IMediatorParticipant* parameter)
{
    if (!parameter)
        return;
    IMediatorParticipant* source = nullptr;
    if (IsSourceType(ParameterTypeOf(parameter))) {
        source = parameter;
    } else {
        // A parameter that is no source itself is followed to the one it stands for. Any other
        // data type binds nothing.
        switch (parameter->GetDataType()) {
        case kMediatorMultiplexerData:
            if (IMediatorCollection* owner = parameter->GetOwningCollection()) {
                const std::uint32_t count = owner->GetCount();
                // The index asked for equals the count: in a collection of 4 items, item 4 is the
                // source.
                if (count > 0)
                    source = owner->GetItemByIndex(count);
            }
            break;
        case kMediatorReferencedData:
            source = parameter->ResolveParamSnref();
            break;
        default:
            return;
        }
        if (!source)
            return;
        // Deliver searches by the Key and LookupText of the reported record, so the source takes
        // over the parameter's LookupText while keeping its own Key. This comes before the
        // binding, so that reports made through it already carry the right link.
        MatchParamInfo reported = source->GetValueRecord();
        reported.LookupText = parameter->GetValueRecord().LookupText;
        source->TakeValueRecord(reported);
    }
    source->SetChangeCallback(this, &CDataMediator::OnResponseValueChanged);
}

void CDataMediator::RegisterResponseTarget(IMediatorParticipant* parameter, const std::string& link)
{
    if (!parameter)
        return;
    const std::uint32_t dataType = DbDataTypeOf(parameter);
    // These two data types are let in as targets even when the parameter type is that of a source.
    const bool standsForSource = dataType == kMediatorMultiplexerData || dataType == kMediatorReferencedData;
    if (IsSourceType(ParameterTypeOf(parameter)) && !standsForSource)
        return;
    std::map<std::string, IMediatorParticipant*>& targets = m_responseTargets[parameter->GetValueRecord().Key];
    // Must be read before the assignment below, after which the map is never empty.
    const bool hadTargets = !targets.empty();
    targets[link] = parameter;
    if (dataType != kMediatorReferencedData || !hadTargets)
        return;
    // A referenced parameter that joins a key with earlier targets gets the present value at once
    // instead of waiting for the next change. It is already entered under link, so Deliver can
    // find it, provided the referenced record has the same Key.
    if (IMediatorParticipant* referenced = parameter->ResolveParamSnref()) {
        MatchParamInfo value = referenced->GetValueRecord();
        value.LookupText = link;
        OnResponseValueChanged(this, std::move(value), kSourceKindReferenced);
    }
}

void CDataMediator::RemoveKey(const std::string& key)
{
    // Only the references go; the participants themselves and their callbacks are left alone.
    m_requestTargets.erase(key);
    m_responseTargets.erase(key);
}

void CDataMediator::WithdrawParticipant(const IMediatorParticipant* parameter)
{
    // Both tables are searched in full, because one participant may stand under several keys and
    // links. Only addresses are compared, so the call is fit for a destructor.
    for (TargetTable* table : {&m_requestTargets, &m_responseTargets}) {
        for (auto byKey = table->begin(); byKey != table->end();) {
            auto& links = byKey->second;
            for (auto byLink = links.begin(); byLink != links.end();)
                byLink = byLink->second == parameter ? links.erase(byLink) : std::next(byLink);
            // A key goes together with its last link.
            byKey = links.empty() ? table->erase(byKey) : std::next(byKey);
        }
    }
}

// The pointer must have been a CDataMediator* when it became void*, as in RegisterRequestSource;
// the cast back relies on it. A null mediator drops the value.
void CDataMediator::OnRequestValueChanged(void* mediator, MatchParamInfo record, std::int32_t kind)
{
    if (mediator)
        Deliver(static_cast<CDataMediator*>(mediator)->m_requestTargets, std::move(record), kind);
}

void CDataMediator::OnResponseValueChanged(void* mediator, MatchParamInfo record, std::int32_t kind)
{
    if (mediator)
        Deliver(static_cast<CDataMediator*>(mediator)->m_responseTargets, std::move(record), kind);
}
