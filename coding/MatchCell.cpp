/*
 * Works out where a value starts in a PDU held as hexadecimal text, and builds records for values
 * that depend on another one. LocateRecordStart fetches the value table of the record's Key from
 * the mediator and lets PlaceRecord, or FollowPreviousValue for a record without a byte position,
 * derive the start from records filed earlier. The result therefore depends on values being filed
 * in order, parents before their children. MatchKeyRecord builds a key's record as a child of its
 * owner and matches it through a facade.
 */
#include "coding/MatchCell.h"

#include <algorithm>
#include <climits>

#include "coding/MatchFacade.h"
#include "coding/NumberText.h"
#include "database/DataMediator.h"
#include "database/DbParameter.h"
#include "database/ParamValueTable.h"

namespace {

std::int32_t ClampToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::max<std::int64_t>(INT32_MIN, std::min<std::int64_t>(INT32_MAX, value)));
}

std::int64_t StartBit(const MatchParamInfo& record)
{
    return static_cast<std::int64_t>(record.BytePos) * 8 + record.BitPos;
}

void SetStartBit(MatchParamInfo& record, std::int64_t offset)
{
    // A start before bit 0 becomes byte -1, which LocateRecordStart reports as Outside.
    if (offset < 0) {
        record.BytePos = -1;
        record.BitPos = 0;
        return;
    }
    record.BytePos = ClampToInt32(offset / 8);
    record.BitPos = static_cast<std::int32_t>(offset % 8);
}

// A record without a BYTE-POSITION: after the previous value of its list (the latest record with
// the same PID) and everything filed after that value, or at its parent's start.
void FollowPreviousValue(const ParamValueTable& table, MatchParamInfo& record)
{
    const std::int64_t bitInByte = record.StartBitPos == -1 ? 0 : record.StartBitPos;
    std::int64_t end = -1;  // the furthest bit that the previous value and its descendants reach
    // Walks back from the newest record, so whatever was filed after the previous value has
    // already been counted in end when that value itself is reached.
    for (std::int64_t id = table.GetCount(); id >= 1; --id) {
        const MatchParamInfo* r = table.GetRecord(static_cast<std::int32_t>(id));
        if (!r)
            break;
        if (r->ID == record.ID)
            continue;
        // Meeting the parent before any record with the same PID means this record is the first of
        // its list.
        if (record.PID != -1 && r->ID == record.PID) {
            SetStartBit(record, StartBit(*r) + bitInByte);
            return;
        }
        if (r->IsMatched != MatchParamInfo::kNotPresent) {
            const std::int64_t length = std::max<std::int64_t>({0, r->matchLen, static_cast<std::int64_t>(r->ChildLen)});
            end = std::max(end, StartBit(*r) + length);
        }
        if (r->PID == record.PID) {
            // A previous value that is not present adds no length but still lends its start.
            end = std::max(end, StartBit(*r));
            // Rounds up to a whole byte: a 12-bit value at byte 2, bit 0 ends at bit 28, which
            // becomes bit 32; a BIT-POSITION of 3 then gives byte 4, bit 3.
            SetStartBit(record, (end + 7) / 8 * 8 + bitInByte);
            return;
        }
    }
    if (record.PID == -1)
        SetStartBit(record, bitInByte);
}

// Places a record from its key's value table (the table holds at least one record).
void PlaceRecord(const ParamValueTable& table, MatchParamInfo& record)
{
    const std::int32_t count = static_cast<std::int32_t>(table.GetCount());
    if (record.StartBytePos == -1 || record.PID != -1) {
        // The latest record decides whether the value can be present at all.
        if (const MatchParamInfo* last = table.GetRecord(count))
            record.IsMatched = last->IsMatched == MatchParamInfo::kNotPresent ? MatchParamInfo::kNotPresent
                                                                             : MatchParamInfo::kValid;
    }
    if (record.StartBytePos == -1) {
        FollowPreviousValue(table, record);
        return;
    }
    if (record.PID == -1) {
        record.BytePos = record.StartBytePos;
        record.BitPos = record.StartBitPos;
        return;
    }
    // Positions below a parent are relative: byte 1, bit 4 under a parent at byte 3, bit 0 gives 8
    // + 24 + 4 = bit 36, so byte 4, bit 4. When no record carries the parent's ID, the position
    // stays as it came.
    for (std::int64_t id = count; id >= 1; --id) {
        const MatchParamInfo* r = table.GetRecord(static_cast<std::int32_t>(id));
        if (!r)
            return;
        if (r->ID == record.PID) {
            const std::int64_t offset = static_cast<std::int64_t>(record.StartBytePos) * 8 + StartBit(*r) +
                                        (record.StartBitPos == -1 ? 0 : record.StartBitPos);
            SetStartBit(record, offset);
            return;
        }
    }
}

}  // namespace

IMatchCell::~IMatchCell() = default;

RecordStart LocateRecordStart(CDataMediator* mediator, std::int32_t& bytePos, std::int32_t& bitPos,
                              MatchParamInfo& record)
{
    // Given positions are not compared with the PDU's length, so the caller must still test that
    // its bits fit.
    if (bytePos != -1 && bitPos != -1)
        return bytePos < 0 || bitPos < 0 ? RecordStart::Outside : RecordStart::Inside;
    const ParamValueTable* table = mediator ? mediator->FindValueTable(record.Key) : nullptr;
    if (!table || table->GetCount() == 0) {
        bytePos = bitPos = record.BytePos = record.BitPos = 0;
        return RecordStart::Inside;
    }
    PlaceRecord(*table, record);
    if (record.IsMatched == MatchParamInfo::kNotPresent)
        return RecordStart::Outside;
    // During placement IsMatched only carried presence; from here the record counts as failed
    // until a cell matches it.
    record.IsMatched = MatchParamInfo::kFailed;
    if (record.BytePos < 0 || record.BitPos < 0)
        return RecordStart::Outside;
    const std::int64_t offset = StartBit(record);
    const std::int64_t end = static_cast<std::int64_t>(record.PduText.size()) * 4;
    if (offset > end)
        return RecordStart::Outside;
    bytePos = record.BytePos;
    bitPos = record.BitPos;
    return offset == end ? RecordStart::AtEnd : RecordStart::Inside;
}

bool IMatchCell::ResolvePosition(std::int32_t& bytePos, std::int32_t& bitPos, MatchParamInfo& record)
{
    return LocateRecordStart(m_mediator, bytePos, bitPos, record) == RecordStart::Inside;
}

bool IMatchCell::CheckPhysConstant(MatchParamInfo& record, CMCDDbParameter* parameter)
{
    if (!parameter || parameter->GetParameterType() != kMatchParamPhysConst)
        return true;
    ValueText constant{};
    parameter->GetDefaultValue(&constant);
    constant.text[sizeof constant.text - 1] = '\0';
    // Only a valid record is compared, so one marked not present keeps that mark.
    if (record.Phy != constant.text && record.IsMatched == MatchParamInfo::kValid)
        record.IsMatched = MatchParamInfo::kFailed;
    return true;
}

MatchParamInfo& IMatchCell::MakeNextRecord(MatchParamInfo& out, const MatchParamInfo& previous, std::int32_t bits)
{
    out = previous;
    out.Phy.clear();
    out.Code.clear();
    out.IsMatched = MatchParamInfo::kValid;
    out.PID = previous.ID;
    out.ID = previous.ID + 1;
    // Starts right behind previous, without rounding: 12 bits at byte 1, bit 0 put the next record
    // at bit 20, which is byte 2, bit 4.
    SetStartBit(out, static_cast<std::int64_t>(previous.matchLen) + StartBit(previous));
    out.matchLen = bits;
    return out;
}

MatchParamInfo& IMatchCell::MakeSiblingRecord(MatchParamInfo& out, const MatchParamInfo& previous)
{
    out = previous;
    out.Phy.clear();
    out.Code.clear();
    out.IsMatched = MatchParamInfo::kFailed;
    out.matchLen = 0;
    // previous becomes the parent, which lets PlaceRecord add the new record's own position to
    // that of previous.
    out.PID = previous.ID;
    out.ID = previous.ID + 1;
    return out;
}

MatchParamInfo IMatchCell::MatchKeyRecord(CMCDDbParameter* key, const MatchParamInfo& owner, std::int32_t keyBytePos,
                                          std::int32_t keyBitPos)
{
    MatchParamInfo keyRecord;
    MakeSiblingRecord(keyRecord, owner);
    keyRecord.StartBytePos = keyBytePos;
    keyRecord.StartBitPos = keyBitPos;
    CFacadeMatchParamMeth facade(key, m_mediator, keyRecord);
    facade.Match();
    return facade.TakeRecord();
}

bool ParsePositionText(const std::string& text, std::int32_t& value)
{
    std::int64_t parsed = 0;
    // value is written only on success; 3000000000, for example, is refused because it exceeds the
    // signed 32-bit range.
    if (ParseDecimalInt64(text, parsed) != NumberTextResult::kOk || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(parsed);
    return true;
}
