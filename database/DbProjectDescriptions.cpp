#include "database/DbProjectDescriptions.h"

#include <boost/make_shared.hpp>

#include "system/ErrorRaise.h"
#include "system/TextHelpers.h"

asam::mcd::MCDObjectType CMCDDbProjectDescription::GetObjectType()
{
    return asam::mcd::eMCDDBPROJECTDESCRIPTION;
}
void CMCDDbProjectDescription::GetDescription(char* description) { CopyName(description, m_record->description, TextEncoding::kAnsi); }
void CMCDDbProjectDescription::GetLongName(char* longName) { CopyName(longName, m_record->longName, TextEncoding::kAnsi); }
void CMCDDbProjectDescription::GetShortName(char* shortName) { CopyName(shortName, m_record->shortName, TextEncoding::kAnsi); }

asam::mcd::MCDObjectType CMCDDbProjectDescriptions::GetObjectType()
{
    return asam::mcd::eMCDDBPROJECTDESCRIPTIONS;
}

std::uint32_t CMCDDbProjectDescriptions::GetCount() { return static_cast<std::uint32_t>(m_records.size()); }

void CMCDDbProjectDescriptions::GetNames(NameSlot* names)
{
    std::map<std::uint32_t, std::string> byPosition;
    std::uint32_t position = 0;
    for (const ProjectDescriptionRecord& record : m_records.get<ByIndex>())
        byPosition[++position] = record.shortName;
    CopyNameSetToArray(names, byPosition, TextEncoding::kAnsi);
}

asam::IMCDDbProjectDescription* CMCDDbProjectDescriptions::GetItemByIndex(std::uint32_t index)
{
    const auto& byIndex = m_records.get<ByIndex>();
    auto found = index == 0 || index > m_records.size() ? byIndex.end()
                                                       : byIndex.find(static_cast<std::int32_t>(index));
    if (found == byIndex.end())
        RaiseError(asam::mcd::eRT_INDEX_OUT_OF_RANGE, mcderr::kDatabase, ErrorSite(*this, "::GetItemByIndex"));
    return GetItemByName(found->shortName);
}

asam::IMCDDbProjectDescription* CMCDDbProjectDescriptions::GetItemByName(const std::string& name)
{
    return Guarded(asam::mcd::eRT_NAME_NOT_FOUND, mcderr::kPlain, ErrorSite(*this, "::GetItemByName"),
                   [&]() -> asam::IMCDDbProjectDescription* {
                       return m_items.GetOrBuild(name, [&] {
                           const auto& byName = m_records.get<ByShortName>();
                           auto found = byName.find(name);
                           if (found == byName.end())
                               throw mcderr::Failure();
                           return boost::make_shared<CMCDDbProjectDescription>(&*found);
                       });
                   });
}

void CMCDDbProjectDescriptions::Add(const ProjectDescriptionRecord& record) { m_records.insert(record); }
