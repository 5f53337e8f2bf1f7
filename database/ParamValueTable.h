// The value records filed under one key text (one request or response): copies owned by the
// table, ordered by ID, each ID at most once. No locks: the callers serialise all use.
#ifndef MCD_DATABASE_PARAMVALUETABLE_H
#define MCD_DATABASE_PARAMVALUETABLE_H

#include <cstdint>
#include <map>
#include <string>

#include "coding/MatchParamInfo.h"

class ParamValueTable {
public:
    typedef std::map<std::int32_t, MatchParamInfo> Records;

    // Files the record under the ID it carries; false (and nothing stored) when that ID is taken.
    bool Insert(const MatchParamInfo& record);
    // Replaces the record of the same LookupText, the new one taking its ID; without one the
    // record gets ID = number of records + 1 and is inserted.
    void Replace(MatchParamInfo record);

    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_records.size()); }
    // The record with exactly that ID, or null.
    const MatchParamInfo* GetRecord(std::int32_t id) const;
    // The record with the lowest ID whose LookupText equals the text, or null.
    const MatchParamInfo* GetRecordByLookupText(const std::string& lookupText) const;
    const Records& GetRecords() const { return m_records; }

private:
    Records m_records;
};

#endif
