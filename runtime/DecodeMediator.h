// What the decoding of response parameters asks of the data mediator's value tables and of the
// coding engine, in one place: filing and reading value records of a key text, registering and
// withdrawing sources and targets, matching one record through the matching facade and
// converting a value set by the client. Nothing here keeps state; the mediator is borrowed.
#ifndef MCD_RUNTIME_DECODEMEDIATOR_H
#define MCD_RUNTIME_DECODEMEDIATOR_H

#include <cstdint>
#include <functional>
#include <string>

#include "coding/MatchParamInfo.h"

class CDataMediator;
class CMCDDbParameter;
class CMCDResponseParameter;

namespace decodemediator {

// Files a copy of the record under the key; replace as StoreValueRecord's flag.
void File(CDataMediator* mediator, const std::string& key, const MatchParamInfo& record, bool replace = false);
// Number of records in the key's table; 0 without one.
std::int32_t RecordCount(CDataMediator* mediator, const std::string& key);
// The record with exactly that ID (0: the one whose ID equals the number of records), or a new one.
MatchParamInfo Record(CDataMediator* mediator, const std::string& key, std::int32_t id);
// Whether the key's table holds a record with that ID.
bool HasRecord(CDataMediator* mediator, const std::string& key, std::int32_t id);
// Calls visit(record) for the records of the key with ID at most the number of records, largest
// ID first, until visit answers false.
void VisitDescending(CDataMediator* mediator, const std::string& key,
                     const std::function<bool(const MatchParamInfo&)>& visit);
std::uint32_t LastMatchedEndBit(CDataMediator* mediator, const std::string& key);
// The largest end bit (BytePos * 8 + BitPos + matchLen, 64-bit) of the records with an ID of at
// least firstId and a matchLen above 0; -1 when there is none.
std::int64_t LargestEndBitFrom(CDataMediator* mediator, const std::string& key, std::int32_t firstId);
void DropTable(CDataMediator* mediator, const std::string& key);
void DropTargets(CDataMediator* mediator, const std::string& key);

void RegisterSource(CDataMediator* mediator, CMCDResponseParameter* parameter);
void RegisterTarget(CDataMediator* mediator, CMCDResponseParameter* parameter, const std::string& link);
// Removes every entry that refers to the parameter. Never throws.
void Withdraw(CDataMediator* mediator, CMCDResponseParameter* parameter) noexcept;

// The record matched through the matching facade over the database parameter.
MatchParamInfo Match(CMCDDbParameter* parameter, CDataMediator* mediator, const MatchParamInfo& record);
// Converts the record's Phy to its coded form; false when refused.
bool Convert(CMCDDbParameter* parameter, CDataMediator* mediator, MatchParamInfo& record, bool check);

}  // namespace decodemediator

#endif
