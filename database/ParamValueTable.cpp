/*
 * Keeps value records in a map ordered by ID, where looking up an ID is a map search and looking
 * up a text walks the records in ascending ID order.
 */
#include "database/ParamValueTable.h"

#include <utility>

bool ParamValueTable::Insert(const MatchParamInfo& record)
{
    // emplace leaves an existing entry untouched and reports false in second.
    return m_records.emplace(record.ID, record).second;
}

void ParamValueTable::Replace(MatchParamInfo record)
{
    for (auto& entry : m_records) {
        if (entry.second.LookupText == record.LookupText) {
            // Keeps the record's own ID equal to its map key.
            record.ID = entry.first;
            entry.second = std::move(record);
            return;
        }
    }
    record.ID = static_cast<std::int32_t>(m_records.size() + 1);
    m_records.emplace(record.ID, std::move(record));
}

const MatchParamInfo* ParamValueTable::GetRecord(std::int32_t id) const
{
    auto found = m_records.find(id);
    return found == m_records.end() ? nullptr : &found->second;
}

const MatchParamInfo* ParamValueTable::GetRecordByLookupText(const std::string& lookupText) const
{
    for (const auto& entry : m_records)
        if (entry.second.LookupText == lookupText)
            return &entry.second;
    return nullptr;
}
