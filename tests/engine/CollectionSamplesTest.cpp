// Every collection of every layer of the public sample databases is walked through without an
// error, and a few facts read by hand from their XML hold. Skipped without the samples.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/EcuStateElement.h"
#include "engine/ProtocolParameterElement.h"
#include "tests/engine/CollectionsTestSupport.h"

namespace fs = boost::filesystem;
using engine::LayerItemKind;
using enginetest::Item;
using enginetest::Names;
using enginetest::ProjectStore;
using enginetest::SecondNames;
using enginetest::Service;
using enginetest::ShortName;

namespace {

// Every item of the list answers its name under the name the list gives it.
void ExpectNamedItems(OdxNamedList* list, const std::string& where)
{
    // Null is accepted and stands for "nothing of this kind here", so callers can pass engine
    // results straight in. A list that does exist must hold at least one item: having nothing is
    // expected as null, not as an empty list.
    if (!list)
        return;
    EXPECT_NE(0u, list->GetCount()) << where;
    const std::vector<std::string> names = Names(list);
    // A repeated name shrinks the set but not the vector: "a", "b", "a" gives 3 names against 2 in
    // the set. Names have to be unique because the loop below finds each item by its name alone.
    EXPECT_EQ(names.size(), std::set<std::string>(names.begin(), names.end()).size()) << where;
    for (const std::string& name : names) {
        OdxElement* item = list->GetItemByName(name);
        ASSERT_NE(nullptr, item) << where << " " << name;
        // Only the first 124 characters of the listed name count, so a longer one still matches an
        // element whose name is cut to that length.
        EXPECT_EQ(name.substr(0, 124), ShortName(item)) << where;
        // The buffer starts uninitialised, so the length check below depends on GetDescription
        // writing a terminator even for an element that has no description.
        char description[125];
        item->GetDescription(description);
        EXPECT_LT(std::strlen(description), 125u);
    }
}

// Calls the getters of one parameter and then itself for each child, extending `where` by ".name"
// so that a failure shows the path. Most results are dropped, since the point is that the calls
// return without an error. A failed ASSERT leaves only the current call; siblings are still walked
// until the check in WalkProject notices it.
void WalkParameter(OdxParameterElement* parameter, const std::string& where, int depth = 0)
{
    ASSERT_NE(nullptr, parameter) << where;
    // Callers start at depth 0, so 64 levels (0 to 63) pass. A structure that contained itself
    // would end here as a test failure and not as a stack overflow.
    ASSERT_LT(depth, 64) << where;
    ValueText value{};
    parameter->GetDefaultValue(&value);
    parameter->GetCodedDefaultValue(&value);
    LongValueText longValue{};
    parameter->GetDefaultValueLong(&longValue);
    parameter->GetBitLength();
    parameter->GetDataType();
    parameter->GetParameterType();
    parameter->GetDecimalPlaces();
    parameter->GetRadix();
    parameter->GetUnit();
    parameter->GetXmlElement();
    // A parameter without children may answer null here. ExpectNamedItems returns at once for that
    // and Names yields nothing, so the recursion ends without a check of its own.
    OdxNamedList* children = parameter->GetParameterList();
    ExpectNamedItems(children, where);
    for (const std::string& name : Names(children))
        WalkParameter(Item<OdxParameterElement>(children, name), where + "." + name, depth + 1);
}

// Shared by the transition lists of states, charts, services and table rows. Many of these are
// null, which passes as an empty walk. The source and target states are only asked for; a null
// state is not counted as a failure.
void WalkTransitions(OdxNamedList* transitions, const std::string& where)
{
    ExpectNamedItems(transitions, where);
    for (const std::string& name : Names(transitions)) {
        auto* transition = Item<OdxEcuStateTransitionElement>(transitions, name);
        ASSERT_NE(nullptr, transition) << where << " " << name;
        transition->GetSourceState();
        transition->GetTargetState();
    }
}

// Walks every collection of the layer and every element in it.
void WalkLayer(engine::LoadedProject& project, const engine::DiagLayer& layer)
{
    // The layer's name starts the failure messages below, because one test walks many layers and a
    // bare element name would not tell which one failed.
    const std::string where = layer.ShortName();
    ExpectNamedItems(engine::AdditionalAudienceListOf(project, layer), where + " audiences");

    OdxNamedList* dataPrimitives = engine::DataPrimitiveListOf(project, layer);
    ExpectNamedItems(dataPrimitives, where + " data primitives");
    for (const std::string& name : Names(dataPrimitives)) {
        auto* primitive = Item<OdxDataPrimitiveElement>(dataPrimitives, name);
        ASSERT_NE(nullptr, primitive);
        // These two answers may not be null, unlike the audience lists below. A data primitive has
        // to lead to its communication primitive, and it has an audience object even when its XML
        // has no AUDIENCE.
        ASSERT_NE(nullptr, primitive->GetDiagComPrimitive()) << where << " " << name;
        ASSERT_NE(nullptr, primitive->GetAudience()) << where << " " << name;
        ExpectNamedItems(primitive->GetAdditionalAudienceList(), where + " " + name);
        ExpectNamedItems(primitive->GetEnabledAdditionalAudienceList(), where + " " + name);
    }

    OdxNamedList* classes = engine::FunctionalClassListOf(project, layer);
    ExpectNamedItems(classes, where + " functional classes");
    for (const std::string& name : Names(classes)) {
        auto* functionalClass = Item<OdxFunctionalClassElement>(classes, name);
        ExpectNamedItems(functionalClass->GetDataPrimitiveList(), where + " " + name);
        // The key has to be there even when the list above is null, as for a class that no service
        // refers to, so an empty key can't be used as the sign of an empty list.
        EXPECT_FALSE(functionalClass->GetDataPrimitiveListKey().empty());
    }

    OdxNamedList* charts = engine::EcuStateChartListOf(project, layer);
    ExpectNamedItems(charts, where + " charts");
    // The second names of the charts are the semantics by which transitions and precondition
    // states are asked for further down. The set keeps one of each, so two charts sharing a
    // semantic don't double the work. A layer without charts leaves it empty, and the loops over
    // semantics then do nothing.
    std::set<std::string> semantics;
    for (const std::string& semantic : enginetest::SecondNames(charts))
        semantics.insert(semantic);
    for (const std::string& name : Names(charts)) {
        auto* chart = Item<OdxEcuStateChartElement>(charts, name);
        OdxNamedList* states = chart->GetEcuStateList();
        ExpectNamedItems(states, where + " " + name);
        for (const std::string& state : Names(states))
            WalkTransitions(Item<OdxEcuStateElement>(states, state)->GetEcuStateTransitionList(), where + " " + state);
        // The chart is asked for its own transition list as well as each state for its list above,
        // since these are separate getters and either could fail alone.
        WalkTransitions(chart->GetEcuStateTransitionList(), where + " " + name);
        chart->GetStartState();
        ExpectNamedItems(chart->GetStateTransitionPrimitiveList(), where + " " + name);
        EXPECT_FALSE(chart->GetStateTransitionPrimitiveListKey().empty());
    }

    // These functions take the XML element of a service, not its name or list element, so the loop
    // runs over the items of the layer's view.
    for (const engine::LayerItem& item : layer.View().Items(LayerItemKind::DiagComm)) {
        ExpectNamedItems(engine::FunctionalClassListOf(project, layer, item.element), where + " " + item.shortName);
        EXPECT_FALSE(engine::FunctionalClassListKeyOf(project, layer, item.element).empty());
        for (const std::string& semantic : semantics) {
            // A service need not refer to the chart of every semantic, so both lists may be null.
            // Their keys, checked below, must be non-empty all the same.
            WalkTransitions(engine::EcuStateTransitionListOf(project, layer, item.element, semantic), where);
            ExpectNamedItems(engine::PreConditionStateListOf(project, layer, item.element, semantic), where);
            EXPECT_FALSE(engine::EcuStateTransitionListKeyOf(project, layer, item.element, semantic).empty());
            EXPECT_FALSE(engine::PreConditionStateListKeyOf(project, layer, item.element, semantic).empty());
        }
    }

    OdxNamedList* memories = engine::FaultMemoryListOf(project, layer);
    ExpectNamedItems(memories, where + " fault memories");
    for (const std::string& name : Names(memories)) {
        auto* memory = Item<OdxFaultMemoryElement>(memories, name);
        // The bounds span the whole range of a 32-bit number, so no trouble code is left out
        // because of its value.
        OdxNamedList* codes = memory->GetDiagTroubleCodeList(0, 0xFFFFFFFFu);
        ExpectNamedItems(codes, where + " " + name);
        for (const std::string& code : Names(codes)) {
            auto* element = Item<OdxDiagTroubleCodeElement>(codes, code);
            // Goes the way back: the number taken from the element must find a trouble code in the
            // same memory. Any element will do, so the check doesn't require the lookup to return
            // this very one.
            EXPECT_NE(nullptr, memory->GetDiagTroubleCodeByNumber(static_cast<std::uint32_t>(element->PassThroughA())));
        }
    }

    OdxNamedList* tables = engine::TableListOf(project, layer);
    ExpectNamedItems(tables, where + " tables");
    for (const std::string& name : Names(tables)) {
        auto* table = Item<OdxTableElement>(tables, name);
        std::vector<ValueText> entries(table->GetKeyCount());
        // The caller owns the storage, which is sized by GetKeyCount beforehand. The count starts
        // at 0 and GetKeys has to set it, so a call that wrote nothing would fail the comparison
        // below for a table that has keys.
        ValueTextArray keys{0, entries.data()};
        table->GetKeys(&keys);
        EXPECT_EQ(table->GetKeyCount(), static_cast<std::uint32_t>(keys.count));
        ExpectNamedItems(table->GetDiagComPrimitiveList(), where + " " + name);
        OdxTableRowList* rows = table->GetTableRowList();
        // A table may have no row list. Only the row checks are skipped then; its keys and
        // primitives have been checked already.
        if (!rows)
            continue;
        // GetNames receives a bare pointer and no size, so the slots must be allocated from
        // GetCount first.
        std::vector<EngineNameSlot> slots(rows->GetCount());
        rows->GetNames(slots.data());
        for (const EngineNameSlot& slot : slots) {
            auto* row = OdxKind<OdxTableRowElement>(rows->GetItemByName(slot));
            ASSERT_NE(nullptr, row) << where << " " << slot;
            // A table row is itself a parameter element, so the same walk covers the row and, by
            // recursion, the parameters beneath it.
            WalkParameter(row, where + " " + slot);
            ValueText key{};
            row->GetKey(&key);
            for (const std::string& semantic : semantics) {
                // Rows write their keys into buffers of the caller, while the functions for
                // services return strings. The walk only makes these calls and doesn't look at the
                // text written.
                char transitionKey[1000];
                char stateKey[10000];
                row->GetEcuStateTransitionListKey(semantic, transitionKey);
                row->GetPreConditionStateListKey(semantic, stateKey);
                WalkTransitions(row->GetEcuStateTransitionList(semantic), where);
            }
        }
    }

    OdxNamedList* stacks = engine::ProtocolStackListOf(project, layer);
    ExpectNamedItems(stacks, where + " stacks");
    // The parameters of a stack are asked for by its XML node, so this loop takes the nodes and
    // not the elements of the list checked above.
    for (const engine::XmlNode* stack : engine::ProtocolStacksOf(project.Database(), layer)) {
        OdxNamedList* parameters = engine::ProtocolParameterListOf(project, layer, stack);
        ExpectNamedItems(parameters, where + " " + engine::ShortNameOf(stack));
        for (const std::string& name : Names(parameters))
            WalkParameter(Item<OdxParameterElement>(parameters, name), where + " " + name);
    }
}

void WalkProject(Service& service, const std::string& project)
{
    ASSERT_EQ(0, service->OpenProject(project)) << project;
    // An ASSERT that fails inside WalkLayer returns only from the function it stands in. This
    // wrapper notices it and ends the walk at that layer, while mere EXPECT failures let the
    // remaining layers be walked.
    for (const auto& layer : service.Database().Layers())
        ASSERT_NO_FATAL_FAILURE(WalkLayer(*service.Engine().Project(), *layer)) << project;
}

TEST(CollectionSamples, SomersaultWalksAndShowsItsCollections)
{
    SKIP_WITHOUT_SAMPLES();
    ProjectStore store;
    store.AddCopy("somersault", testsupport::SamplesDir() / "somersault/somersault.pdx");
    Service service;
    ASSERT_NO_FATAL_FAILURE(WalkProject(service, "somersault"));
    engine::LoadedProject& project = *service.Engine().Project();
    const engine::DiagLayer& base = *service.Database().FindLayer("somersault_base_variant");

    // The charts are the lazy variant's, though the base variant's services refer to them.
    const engine::DiagLayer& lazy = *service.Database().FindLayer("somersault_lazy");
    EXPECT_EQ(nullptr, engine::EcuStateChartListOf(project, base));
    OdxNamedList* charts = engine::EcuStateChartListOf(project, lazy);
    // Whole vectors are compared, so the order of the charts counts too. The second name is the
    // semantic: "annoyed_chart" answers to "annoyed", the word passed to the transition lookups
    // below.
    EXPECT_EQ((std::vector<std::string>{"annoyed_chart", "angry_chart"}), Names(charts));
    EXPECT_EQ((std::vector<std::string>{"annoyed", "angry"}), SecondNames(charts));
    auto* annoyed = Item<OdxEcuStateChartElement>(charts, "annoyed_chart");
    ASSERT_NE(nullptr, annoyed);
    EXPECT_EQ("in_bed", ShortName(annoyed->GetStartState()));
    EXPECT_EQ((std::vector<std::string>{"get_up", "get_up_to_park"}),
              Names(OdxKind<OdxEcuStateElement>(annoyed->GetEcuStateList()->GetItemByName("in_bed"))
                        ->GetEcuStateTransitionList()));

    // The service comes from the base variant, whose own chart list was just found to be null. Its
    // transitions and states must be found nevertheless, through its references. The semantic
    // selects among them: "annoyed" gives two transitions, "angry" only get_up.
    const engine::XmlNode* start = base.Find(LayerItemKind::DiagComm, "session_start")->element;
    EXPECT_EQ((std::vector<std::string>{"get_up", "get_up_to_park"}),
              Names(engine::EcuStateTransitionListOf(project, base, start, "annoyed")));
    EXPECT_EQ((std::vector<std::string>{"get_up"}),
              Names(engine::EcuStateTransitionListOf(project, base, start, "angry")));
    EXPECT_EQ((std::vector<std::string>{"in_bed"}),
              Names(engine::PreConditionStateListOf(project, base, start, "angry")));

    OdxNamedList* dataPrimitives = engine::DataPrimitiveListOf(project, base);
    auto* testerPresent = Item<OdxDataPrimitiveElement>(dataPrimitives, "tester_present");
    ASSERT_NE(nullptr, testerPresent);
    EXPECT_TRUE(testerPresent->GetAudience()->PassThroughA());
    EXPECT_FALSE(testerPresent->GetAudience()->PassThroughB());  // IS-DEVELOPMENT="false"
    EXPECT_EQ((std::vector<std::string>{"attentive_admirer", "anyone"}),
              Names(testerPresent->GetEnabledAdditionalAudienceList()));
    EXPECT_EQ((std::vector<std::string>{"attentive_admirer"}),
              Names(Item<OdxDataPrimitiveElement>(dataPrimitives, "report_status")->GetAdditionalAudienceList()));
    EXPECT_EQ((std::vector<std::string>{"session_start", "session_stop"}),
              Names(Item<OdxFunctionalClassElement>(engine::FunctionalClassListOf(project, base), "session")
                        ->GetDataPrimitiveList()));

    auto* table = Item<OdxTableElement>(engine::TableListOf(project, base), "last_flip_details");
    ASSERT_NE(nullptr, table);
    OdxTableRowList* rows = table->GetTableRowList();
    // One key per row, in the order of the rows. The keys are compared as text but are not sorted
    // as text, which would put "10" before "3".
    std::vector<EngineNameSlot> keys(rows->GetCount());
    rows->GetKeys(keys.data());
    EXPECT_EQ((std::vector<std::string>{"0", "3", "5", "10"}), std::vector<std::string>(keys.begin(), keys.end()));
    EXPECT_FALSE(OdxKind<OdxTableRowElement>(rows->GetItemByName("none"))->IsComplex());
    EXPECT_TRUE(OdxKind<OdxTableRowElement>(rows->GetItemByName("forward_grudging"))->IsComplex());

    // The protocol's COMPARAM-REFs value the stack's parameters; others keep their defaults.
    const engine::XmlNode* stack =
        service.Database().Ids().Find("PS_ISO_15765_3_on_ISO_15765_2_on_ISO_11898_2_DWCAN", std::string(), nullptr);
    OdxNamedList* parameters = engine::ProtocolParameterListOf(project, base, stack);
    // One value serves all three lookups. The expected texts differ from each other, so a getter
    // that left it untouched would show the previous parameter's text and fail.
    ValueText value{};
    Item<OdxParameterElement>(parameters, "CP_TesterPresentMessage")->GetDefaultValue(&value);
    EXPECT_STREQ("3e00", value.text);
    Item<OdxParameterElement>(parameters, "CP_CanTransmissionTime")->GetDefaultValue(&value);
    EXPECT_STREQ("100000", value.text);
    Item<OdxParameterElement>(parameters, "CP_Baudrate")->GetDefaultValue(&value);
    EXPECT_STREQ("500000", value.text);
}

TEST(CollectionSamples, EveryCdaPdxWalks)
{
    SKIP_WITHOUT_SAMPLES();
    // Counts the projects so that a directory without any .pdx file fails the test at the end;
    // otherwise a loop that never ran would pass.
    int walked = 0;
    for (fs::directory_iterator it(testsupport::SamplesDir() / "opensovd-cda"), end; it != end; ++it) {
        if (it->path().extension() != ".pdx")
            continue;
        const std::string project = it->path().stem().string();
        // Store and service are made anew for each file, so every project is opened on its own.
        // The service is declared second and is therefore destroyed first, while the store still
        // exists.
        ProjectStore store;
        store.AddCopy(project, it->path());
        Service service;
        ASSERT_NO_FATAL_FAILURE(WalkProject(service, project));
        ++walked;
    }
    EXPECT_GT(walked, 0);
}

TEST(CollectionSamples, SyntheticSetWalksAndShowsItsCollections)
{
    SKIP_WITHOUT_SAMPLES();
    testsupport::ArchiveFiles files;
    // The iterator gives the files in no specified order, so the order within the archive can
    // differ between machines and the facts below must not depend on it.
    for (fs::directory_iterator it(testsupport::SamplesDir() / "opensovd-synthetic/synthetic-odx"), end; it != end;
         ++it)
        files.emplace_back(it->path().filename().string(), testsupport::ReadFile(it->path()));
    ProjectStore store;
    store.AddPdx("synthetic", files);
    Service service;
    ASSERT_NO_FATAL_FAILURE(WalkProject(service, "synthetic"));
    engine::LoadedProject& project = *service.Engine().Project();
    const engine::DiagLayer& base = *service.Database().FindLayer("SynthECU");

    auto* memory = Item<OdxFaultMemoryElement>(engine::FaultMemoryListOf(project, base), "MainDTCDOP");
    ASSERT_NE(nullptr, memory);
    // The number is the code's digits read as hexadecimal: P0100 is 0x0100, which is 256. The
    // range 0 to 1000 in the next check takes in P0200 as well.
    EXPECT_EQ("P0100", ShortName(memory->GetDiagTroubleCodeByNumber(256)));
    EXPECT_EQ((std::vector<std::string>{"P0100", "P0200"}), Names(memory->GetDiagTroubleCodeList(0, 1000)));

    auto* table = Item<OdxTableElement>(engine::TableListOf(project, base), "VariantTable");
    ASSERT_NE(nullptr, table);
    // The same table leads to different services depending on the semantic of the connector, so
    // reading and writing have to be told apart by that word and not by position.
    EXPECT_EQ("ReadDataByIdentifier", ShortName(table->GetDiagComPrimitiveByConnectorSemantic("READ")));
    EXPECT_EQ("DiagnosticSessionControl", ShortName(table->GetDiagComPrimitiveByConnectorSemantic("WRITE")));

    // The base variant's COMPARAM-REF of CP_Timeout names protocol and stack.
    const engine::XmlNode* stack = service.Database().Ids().Find("ps_uds_can", std::string(), nullptr);
    // Starts zeroed, so a getter that writes nothing fails the comparison with "3000".
    ValueText value{};
    Item<OdxParameterElement>(engine::ProtocolParameterListOf(project, base, stack), "CP_Timeout")
        ->GetDefaultValue(&value);
    EXPECT_STREQ("3000", value.text);
}

}  // namespace
