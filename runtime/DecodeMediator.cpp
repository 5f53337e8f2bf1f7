/*
 * Forwards the decoder's requests to the data mediator's value tables and to the coding facades.
 * The table functions accept a null mediator and answer as if the key had no records, so callers
 * need no check of their own. Match and Convert instead hand the mediator straight to a facade
 * built for that single call. Decoding files a record first and later reads it back by key and ID
 * to place what follows.
 */
#include "runtime/DecodeMediator.h"

#include "coding/Convert.h"
#include "coding/MatchFacade.h"
#include "database/DataMediator.h"
#include "database/ParamValueTable.h"
#include "runtime/ResponseParameter.h"

namespace decodemediator {

void File(CDataMediator* mediator, const std::string& key, const MatchParamInfo& record, bool replace)
{
    if (mediator)
        mediator->StoreValueRecord(key, record, replace);
}

std::int32_t RecordCount(CDataMediator* mediator, const std::string& key)
{
    const ParamValueTable* table = mediator ? mediator->FindValueTable(key) : nullptr;
    return table ? static_cast<std::int32_t>(table->GetCount()) : 0;
}

// A negative ID yields a new record before the cast to unsigned could turn -1 into 4294967295.
MatchParamInfo Record(CDataMediator* mediator, const std::string& key, std::int32_t id)
{
    if (!mediator || id < 0)
        return MatchParamInfo();
    return mediator->GetValueRecord(key, static_cast<std::uint32_t>(id));
}

bool HasRecord(CDataMediator* mediator, const std::string& key, std::int32_t id)
{
    const ParamValueTable* table = mediator ? mediator->FindValueTable(key) : nullptr;
    return table && table->GetRecord(id);
}

// The walk holds an iterator into the table, so visit must not drop that table.
void VisitDescending(CDataMediator* mediator, const std::string& key,
                     const std::function<bool(const MatchParamInfo&)>& visit)
{
    const ParamValueTable* table = mediator ? mediator->FindValueTable(key) : nullptr;
    if (!table)
        return;
    const ParamValueTable::Records& records = table->GetRecords();
    // The count serves as the highest ID visited: with IDs 1, 2 and 5 the count is 3, so 5 is
    // passed over and 2 and 1 are visited.
    const auto n = static_cast<std::int32_t>(records.size());
    // Records with an ID of at most n, largest first.
    for (auto it = records.upper_bound(n); it != records.begin();) {
        --it;
        if (!visit(it->second))
            return;
    }
}

std::uint32_t LastMatchedEndBit(CDataMediator* mediator, const std::string& key)
{
    return mediator ? mediator->GetLastMatchedEndBit(key) : 0;
}

std::int64_t LargestEndBitFrom(CDataMediator* mediator, const std::string& key, std::int32_t firstId)
{
    const ParamValueTable* table = mediator ? mediator->FindValueTable(key) : nullptr;
    std::int64_t largest = -1;
    if (!table)
        return largest;
    const ParamValueTable::Records& records = table->GetRecords();
    for (auto it = records.lower_bound(firstId); it != records.end(); ++it) {
        const MatchParamInfo& r = it->second;
        // Byte 3, bit 4 and 8 matched bits end at 3 * 8 + 4 + 8 = 36; widening before the
        // multiplication keeps large byte positions from overflowing.
        if (r.matchLen > 0)
            largest = std::max<std::int64_t>(
                largest, static_cast<std::int64_t>(r.BytePos) * 8 + r.BitPos + r.matchLen);
    }
    return largest;
}

void DropTable(CDataMediator* mediator, const std::string& key)
{
    if (mediator)
        mediator->RemoveValueTable(key);
}

void DropTargets(CDataMediator* mediator, const std::string& key)
{
    if (mediator)
        mediator->RemoveKey(key);
}

void RegisterSource(CDataMediator* mediator, CMCDResponseParameter* parameter)
{
    if (mediator)
        mediator->RegisterResponseSource(parameter);
}

void RegisterTarget(CDataMediator* mediator, CMCDResponseParameter* parameter, const std::string& link)
{
    if (mediator)
        mediator->RegisterResponseTarget(parameter, link);
}

void Withdraw(CDataMediator* mediator, CMCDResponseParameter* parameter) noexcept
{
    // An exception leaving a noexcept function would end the process, so a failure to withdraw is
    // dropped here.
    try {
        if (mediator)
            mediator->WithdrawParticipant(parameter);
    } catch (...) {
    }
}

MatchParamInfo Match(CMCDDbParameter* parameter, CDataMediator* mediator, const MatchParamInfo& record)
{
    CFacadeMatchParamMeth facade(parameter, mediator, record);
    facade.Match();
    return facade.TakeRecord();
}

bool Convert(CMCDDbParameter* parameter, CDataMediator* mediator, MatchParamInfo& record, bool check)
{
    CFacadeConvertParamMeth facade(mediator);
    return facade.Convert(parameter, record, check);
}

}  // namespace decodemediator
