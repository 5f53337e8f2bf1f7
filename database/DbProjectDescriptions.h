// The projects of the latest scan of the project store. The collection owns the scan's
// records; each description item refers to its record and lives as long as the collection.
#ifndef MCD_DATABASE_DBPROJECTDESCRIPTIONS_H
#define MCD_DATABASE_DBPROJECTDESCRIPTIONS_H

#include <cstddef>
#include <map>
#include <string>

#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index_container.hpp>
#include <boost/shared_ptr.hpp>

#include "database/DbLazyChild.h"
#include "interface/IMCDDbProject.h"
#include "system/ProjectStore.h"

class CMCDDbProjectDescription : public asam::IMCDDbProjectDescription {
public:
    explicit CMCDDbProjectDescription(const ProjectDescriptionRecord* record) : m_record(record) {}

    asam::mcd::MCDObjectType GetObjectType() override;
    void GetDescription(char* description) override;
    void GetLongName(char* longName) override;
    void GetShortName(char* shortName) override;

private:
    const ProjectDescriptionRecord* m_record;
};

class CMCDDbProjectDescriptions : public asam::IMCDDbProjectDescriptions {
public:
    asam::mcd::MCDObjectType GetObjectType() override;
    std::uint32_t GetCount() override;
    void GetNames(NameSlot* names) override;
    asam::IMCDDbProjectDescription* GetItemByIndex(std::uint32_t index) override;
    asam::IMCDDbProjectDescription* GetItemByName(const std::string& name) override;

    // Used by the scan.
    void Add(const ProjectDescriptionRecord& record);
    std::size_t Size() const { return m_records.size(); }

private:
    struct ByIndex {};
    struct ByShortName {};
    typedef boost::multi_index_container<
        ProjectDescriptionRecord,
        boost::multi_index::indexed_by<
            boost::multi_index::ordered_unique<
                boost::multi_index::tag<ByIndex>,
                boost::multi_index::member<ProjectDescriptionRecord, std::int32_t, &ProjectDescriptionRecord::index>>,
            boost::multi_index::ordered_non_unique<
                boost::multi_index::tag<ByShortName>,
                boost::multi_index::member<ProjectDescriptionRecord, std::string,
                                           &ProjectDescriptionRecord::shortName>>>>
        Records;

    Records m_records;
    LazyChildren<std::string, CMCDDbProjectDescription> m_items;
};

#endif
