// One service's further collections asked from many threads at once: every thread must get the
// same lists and elements, built once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ProtocolParameterElement.h"
#include "support/RunTogether.h"
#include "tests/engine/CollectionsTestSupport.h"

using enginetest::CollectionsProject;
using enginetest::Item;
using enginetest::Names;

namespace {

// An even number splits the threads equally: four begin with the base variant and four with the
// variant.
constexpr int kThreads = 8;

// Uses the base fixture for its stored project. Walk is static and takes the service as an
// argument, because the test opens a new service for each round and leaves the fixture's own one
// alone.
class CollectionThreads : public CollectionsProject {
protected:
    // Every list and element a walk of the layer meets, in a fixed order.
    static std::vector<const void*> Walk(enginetest::Service& service, const std::string& layerName)
    {
        engine::LoadedProject& project = *service.Engine().Project();
        const engine::DiagLayer& layer = *service.Database().FindLayer(layerName);
        std::vector<const void*> seen;
        // Records the address of the list and then that of each item. A null list still adds one
        // entry, so a list that only one thread failed to get shows up as a difference at that
        // place.
        const auto list = [&](OdxNamedList* named) {
            seen.push_back(named);
            for (const std::string& name : Names(named))
                seen.push_back(named->GetItemByName(name));
        };
        list(engine::AdditionalAudienceListOf(project, layer));
        OdxNamedList* dataPrimitives = engine::DataPrimitiveListOf(project, layer);
        list(dataPrimitives);
        for (const std::string& name : Names(dataPrimitives)) {
            auto* primitive = Item<OdxDataPrimitiveElement>(dataPrimitives, name);
            seen.push_back(primitive->GetDiagComPrimitive());
            list(primitive->GetAdditionalAudienceList());
            list(primitive->GetEnabledAdditionalAudienceList());
        }
        OdxNamedList* classes = engine::FunctionalClassListOf(project, layer);
        list(classes);
        for (const std::string& name : Names(classes))
            list(Item<OdxFunctionalClassElement>(classes, name)->GetDataPrimitiveList());
        OdxNamedList* charts = engine::EcuStateChartListOf(project, layer);
        list(charts);
        for (const std::string& name : Names(charts)) {
            auto* chart = Item<OdxEcuStateChartElement>(charts, name);
            list(chart->GetEcuStateList());
            list(chart->GetEcuStateTransitionList());
            list(chart->GetStateTransitionPrimitiveList());
            seen.push_back(chart->GetStartState());
        }
        for (const engine::LayerItem& item : layer.View().Items(engine::LayerItemKind::DiagComm))
            for (const char* semantic : {"SESSION", "SECURITY"}) {
                list(engine::EcuStateTransitionListOf(project, layer, item.element, semantic));
                list(engine::PreConditionStateListOf(project, layer, item.element, semantic));
                // This list doesn't depend on the semantic, so it is asked for and recorded twice
                // per service, which also covers asking again for a list that exists already.
                list(engine::FunctionalClassListOf(project, layer, item.element));
            }
        OdxNamedList* memories = engine::FaultMemoryListOf(project, layer);
        list(memories);
        for (const std::string& name : Names(memories)) {
            auto* memory = Item<OdxFaultMemoryElement>(memories, name);
            list(memory->GetDiagTroubleCodeList(0, 1000));
            seen.push_back(memory->GetDiagTroubleCodeByNumber(256));
        }
        OdxNamedList* tables = engine::TableListOf(project, layer);
        list(tables);
        for (const std::string& name : Names(tables)) {
            auto* table = Item<OdxTableElement>(tables, name);
            seen.push_back(table->GetTableRowList());
            list(table->GetDiagComPrimitiveList());
            // Each table with rows in this fixture needs both R_One and R_Two, since the row found
            // is used without a check.
            if (OdxTableRowList* rows = table->GetTableRowList())
                for (const char* row : {"R_One", "R_Two"})
                    list(OdxKind<OdxTableRowElement>(rows->GetItemByName(row))->GetParameterList());
        }
        list(engine::ProtocolStackListOf(project, layer));
        for (const engine::XmlNode* stack : engine::ProtocolStacksOf(project.Database(), layer))
            list(engine::ProtocolParameterListOf(project, layer, stack));
        return seen;
    }
};

TEST_F(CollectionThreads, AllThreadsGetTheSameElements)
{
    // Each round needs a new service: in one that has been walked the lists are built already, and
    // the threads would no longer meet while building them.
    for (int round = 0; round < 5; ++round) {
        enginetest::Service fresh;
        ASSERT_EQ(0, fresh->OpenProject("Engines"));
        // Sized before the threads start. Each thread writes only to its own element and the outer
        // vector never grows, so no lock is needed.
        std::vector<std::vector<const void*>> walks(kThreads);
        testsupport::RunTogether(kThreads, [&](int t) {
            // Half the threads start from the variant, so that builds of both layers interleave.
            const char* first = t % 2 ? "EV_Engine" : "BV_Engine";
            const char* second = t % 2 ? "BV_Engine" : "EV_Engine";
            walks[t] = Walk(fresh, first);
            const std::vector<const void*> more = Walk(fresh, second);
            // Brings all results into one order, base variant first. Thread 0 walks BV then EV and
            // appends the second; thread 1 walks EV then BV and puts the second in front. Both end
            // as BV followed by EV, so they can be compared entry by entry.
            walks[t].insert(t % 2 ? walks[t].begin() : walks[t].end(), more.begin(), more.end());
        });
        for (int t = 1; t < kThreads; ++t)
            EXPECT_EQ(walks[0], walks[t]) << "thread " << t << " round " << round;
        // Equal walks prove little if they are nearly empty, so a minimum size is required too.
        EXPECT_GT(walks[0].size(), 100u);
    }
}

}  // namespace
