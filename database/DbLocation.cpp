#include "database/DbLocation.h"

#include "database/DataMediator.h"
#include "database/DbDataPrimitive.h"
#include "database/DbDiagComPrimitive.h"
#include "database/DbEcuState.h"
#include "database/DbFaultMemory.h"
#include "database/DbFunctionalClass.h"
#include "database/DbLazyChild.h"
#include "database/DbProtocolStack.h"
#include "database/DbTable.h"
#include "database/DbUnit.h"

namespace {

typedef OdxNamedList* (OdxLocationElement::*ListQuery)();

OdxNamedList* AskEngine(OdxLocationElement* element, ListQuery query)
{
    if (!element)
        throw mcderr::Failure();
    return (element->*query)();
}

}  // namespace

CMCDDbLocation::CMCDDbLocation() : m_mediator(new CDataMediator) { m_mediator->SetLocation(this); }

CMCDDbLocation::~CMCDDbLocation()
{
    // The mediator goes first, then the registry and the mutexes, last the child collections.
    m_mediator.reset();
}

asam::IMCDDbAdditionalAudiences* CMCDDbLocation::GetDbAdditionalAudiences()
{
    boost::mutex::scoped_lock lock(m_additionalAudiencesMutex);
    return GetLazyChild(m_additionalAudiences, "MCDDbLocation::GetDbAdditionalAudiences",
                        MissingChild::kConsistencyError,
                        [this] { return AskEngine(m_element, &OdxLocationElement::GetAdditionalAudienceList); });
}

asam::IMCDDbDataPrimitives* CMCDDbLocation::GetDbDataPrimitives()
{
    boost::mutex::scoped_lock lock(m_primitivesMutex);
    return GetLazyChild(
        m_dataPrimitives, "MCDDbLocation::GetDbDataPrimitives", MissingChild::kConsistencyError,
        [this] { return AskEngine(m_element, &OdxLocationElement::GetDataPrimitiveList); },
        [this](CMCDDbDataPrimitives& primitives) {
            primitives.SetItemContext(m_mediator.get());
            m_registry.SetDataPrimitives(&primitives);
            primitives.SetRegistration(
                [this](ASAM_MCD_Memory record) { m_registry.RegisterDiagComUse(std::move(record)); },
                ASAM_MCD_Memory::kDbDataPrimitive);
        });
}

asam::IMCDDbDiagComPrimitives* CMCDDbLocation::GetDbDiagComPrimitives()
{
    boost::mutex::scoped_lock lock(m_primitivesMutex);
    return GetLazyChild(
        m_diagComPrimitives, "MCDDbLocation::GetDbDiagComPrimitives", MissingChild::kConsistencyError,
        [this] { return AskEngine(m_element, &OdxLocationElement::GetDiagComPrimitiveList); },
        [this](CMCDDbDiagComPrimitives& primitives) {
            primitives.SetItemContext(m_mediator.get());
            m_registry.SetDiagComPrimitives(&primitives);
            primitives.SetRegistration(
                [this](ASAM_MCD_Memory record) { m_registry.RegisterDiagComUse(std::move(record)); },
                ASAM_MCD_Memory::kDbDiagComPrimitive);
        });
}

asam::IMCDDbEcuStateCharts* CMCDDbLocation::GetDbEcuStateCharts()
{
    boost::mutex::scoped_lock lock(m_ecuStateChartsMutex);
    return GetLazyChild(
        m_ecuStateCharts, "MCDDbLocation::GetDbEcuStateCharts", MissingChild::kConsistencyError,
        [this] { return AskEngine(m_element, &OdxLocationElement::GetEcuStateChartList); },
        [this](CMCDDbEcuStateCharts& charts) { charts.SetItemContext(m_mediator.get()); });
}

asam::IMCDDbFaultMemories* CMCDDbLocation::GetDbFaultMemories()
{
    boost::mutex::scoped_lock lock(m_faultMemoriesMutex);
    if (CMCDDbFaultMemories* kept = m_faultMemories.get())
        return kept;
    if (!m_element)
        return nullptr;
    // An engine exception reaches the caller; a failed build answers null.
    OdxNamedList* list = m_element->GetFaultMemoryList();
    if (!list)
        return nullptr;
    try {
        return m_faultMemories.GetOrBuild([list] { return MakeDbCollection<CMCDDbFaultMemories>(list); });
    } catch (...) {
        return nullptr;
    }
}

asam::IMCDDbFunctionalClasses* CMCDDbLocation::GetDbFunctionalClasses()
{
    boost::mutex::scoped_lock lock(m_functionalClassesMutex);
    return GetLazyChild(
        m_functionalClasses, "MCDDbLocation::GetDbFunctionalClasses", MissingChild::kConsistencyError,
        [this] { return AskEngine(m_element, &OdxLocationElement::GetFunctionalClassList); },
        [this](CMCDDbFunctionalClasses& classes) { classes.SetItemContext(m_mediator.get()); });
}

asam::IMCDDbProtocolStacks* CMCDDbLocation::GetDbProtocolStacks()
{
    boost::mutex::scoped_lock lock(m_protocolStacksMutex);
    try {
        return GetLazyChild(
            m_protocolStacks, "MCDDbLocation::GetDbProtocolStacks", MissingChild::kNull,
            [this] { return AskEngine(m_element, &OdxLocationElement::GetProtocolStackList); },
            [this](CMCDDbProtocolStacks& stacks) { stacks.SetItemContext(m_mediator.get()); });
    } catch (...) {
        return nullptr;
    }
}

asam::IMCDDbTables* CMCDDbLocation::GetDbTables()
{
    return Guarded(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase, ErrorSite(*this, "::GetDbTables"),
                   [this]() -> CMCDDbTables* {
                       return m_tables.GetOrBuild([this]() -> boost::shared_ptr<CMCDDbTables> {
                           OdxNamedList* list = AskEngine(m_element, &OdxLocationElement::GetTableList);
                           if (!list)
                               return nullptr;
                           auto tables = MakeDbCollection<CMCDDbTables>(list);
                           tables->SetItemContext(m_mediator.get());
                           return tables;
                       });
                   });
}

asam::IMCDDbUnitGroups* CMCDDbLocation::GetUnitGroups()
{
    return GetLazyChild(m_unitGroups, "MCDDbLocation::GetUnitGroups", MissingChild::kConsistencyError,
                        [this] { return AskEngine(m_element, &OdxLocationElement::GetUnitGroupList); });
}

std::int32_t CMCDDbLocation::PassThroughA()
{
    return ForwardToElement("::PassThroughA", [](auto& element) { return element.PassThroughA(); });
}

std::int32_t CMCDDbLocation::PassThroughB()
{
    return ForwardToElement("::PassThroughB", [](auto& element) { return element.PassThroughB(); });
}

std::int32_t CMCDDbLocation::PassThroughC()
{
    return ForwardToElement("::PassThroughC", [](auto& element) { return element.PassThroughC(); });
}
