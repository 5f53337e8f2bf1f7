// ECU state charts of a location: charts with their semantic as second name, states,
// transitions with source and target, the start state, the primitives that perform a chart's
// transitions, and a primitive's or table row's transitions and pre-condition states by semantic.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/DiagComPrimitiveElement.h"
#include "engine/EcuStateElement.h"
#include "tests/engine/CollectionsTestSupport.h"

using enginetest::CollectionsProject;
using enginetest::Contains;
using enginetest::Item;
using enginetest::LongName;
using enginetest::Names;
using enginetest::SecondNames;
using enginetest::ShortName;

namespace {

// Checks that the charts, states, transitions and primitives reached from a layer are found by
// name and resolve to shared elements. The tests start from a layer's chart list and go on to a
// chart's lists, or ask the engine by node and semantic. Names are compared for content and order,
// pointers to show that two routes end at the same element. Dangling references in the project's
// data are expected to give null, and the tests look for some of them in the store's log text.
class EcuStates : public CollectionsProject {
protected:
    // Fetches the chart list anew on each call, so tests that compare results of two calls also
    // rely on the engine answering with the same elements. Many callers dereference the result at
    // once, so the name has to exist in that layer.
    OdxEcuStateChartElement* Chart(const std::string& name, const std::string& layer = "BV_Engine")
    {
        return Item<OdxEcuStateChartElement>(engine::EcuStateChartListOf(Project(), Layer(layer)), name);
    }
    // Turns null into a plain text, so a table row can expect a missing state in the same way as a
    // named one.
    std::string NameOf(OdxElement* element) { return element ? ShortName(element) : "<null>"; }
};

TEST_F(EcuStates, ChartsCarryTheirSemanticAsSecondName)
{
    OdxNamedList* charts = engine::EcuStateChartListOf(Project(), Layer("BV_Engine"));
    // Vectors are compared element by element, so the order of the list is part of the
    // expectation, here and in the other tests.
    EXPECT_EQ((std::vector<std::string>{"SC_Session", "SC_Security", "SC_Spare"}), Names(charts));
    // Second names line up with the names by position and may repeat: SC_Session and SC_Spare both
    // carry SESSION.
    EXPECT_EQ((std::vector<std::string>{"SESSION", "SECURITY", "SESSION"}), SecondNames(charts));
    // Asking again must give the same list object, not an equal one.
    EXPECT_EQ(charts, engine::EcuStateChartListOf(Project(), Layer("BV_Engine")));
    // Inherited by the variant, as its own elements.
    OdxNamedList* variant = engine::EcuStateChartListOf(Project(), Layer("EV_Engine"));
    EXPECT_EQ(Names(charts), Names(variant));
    // Equal names are not enough here: the variant's SC_Session has to be a different element from
    // the base variant's.
    EXPECT_NE(charts->GetItemByName("SC_Session"), variant->GetItemByName("SC_Session"));
    // A layer without charts answers null, not an empty list, so callers must test the pointer
    // before using it.
    EXPECT_EQ(nullptr, engine::EcuStateChartListOf(Project(), Layer("PR_Uds")));

    // Room for 124 bytes of text and the terminator, the size that element texts are written to.
    char semantic[125];
    // With the buffer full of 'x', the comparison below holds only if GetSemantic writes the
    // terminator itself.
    std::memset(semantic, 'x', sizeof semantic);
    Chart("SC_Security")->GetSemantic(semantic);
    EXPECT_STREQ("SECURITY", semantic);
    EXPECT_EQ("sessions", LongName(Chart("SC_Session")));
}

TEST_F(EcuStates, ChartsListTheirStatesAndTransitions)
{
    OdxEcuStateChartElement* session = Chart("SC_Session");
    ASSERT_NE(nullptr, session);
    OdxNamedList* states = session->GetEcuStateList();
    OdxNamedList* transitions = session->GetEcuStateTransitionList();
    EXPECT_EQ((std::vector<std::string>{"Default", "Extended", "Programming"}), Names(states));
    // Broken stays in the list although its target cannot be resolved; the failure shows only when
    // the target is asked for.
    EXPECT_EQ((std::vector<std::string>{"ToExtended", "ToDefault", "Broken"}), Names(transitions));
    EXPECT_EQ(states, session->GetEcuStateList());
    EXPECT_EQ("default session", LongName(states->GetItemByName("Default")));

    // Source, target and start state are the chart's state elements.
    struct Case {
        // The source and target are state names; "<null>" stands for a reference that resolves to
        // nothing, as NameOf writes it.
        const char* transition;
        const char* source;
        const char* target;
    };
    const Case cases[] = {
        {"ToExtended", "Default", "Extended"},
        {"ToDefault", "Extended", "Default"},
        {"Broken", "Extended", "<null>"},  // TARGET-SNREF names no state: logged
    };
    for (const Case& c : cases) {
        auto* transition = Item<OdxEcuStateTransitionElement>(transitions, c.transition);
        // ASSERT ends the test here, because the lines below dereference the transition.
        ASSERT_NE(nullptr, transition) << c.transition;
        EXPECT_EQ(c.source, NameOf(transition->GetSourceState())) << c.transition;
        EXPECT_EQ(c.target, NameOf(transition->GetTargetState())) << c.transition;
        // The name was compared above; this compares the pointer, so a second element of the same
        // name would fail.
        EXPECT_EQ(states->GetItemByName(c.source), transition->GetSourceState());
    }
    EXPECT_TRUE(Contains(store.LogText(), "TARGET-SNREF SHORT-NAME=\"Nowhere\" names no state of chart SC_Session"));
    EXPECT_EQ(states->GetItemByName("Default"), session->GetStartState());
    // Two calls in a row must resolve to the same state element.
    EXPECT_EQ(session->GetStartState(), session->GetStartState());

    // The security chart's START-STATE-SNREF names no state.
    EXPECT_EQ(nullptr, Chart("SC_Security")->GetStartState());
    EXPECT_TRUE(Contains(store.LogText(), "START-STATE-SNREF SHORT-NAME=\"Gone\""));
    // A chart without transitions.
    EXPECT_EQ(nullptr, Chart("SC_Spare")->GetEcuStateTransitionList());
    EXPECT_EQ(nullptr, Chart("SC_Spare")->GetStartState());
}

TEST_F(EcuStates, AStateListsTheTransitionsLeavingItAndNullWithoutAny)
{
    OdxNamedList* states = Chart("SC_Session")->GetEcuStateList();
    // The chart's own list serves as the reference: the lists of the states must hold these very
    // elements.
    OdxNamedList* transitions = Chart("SC_Session")->GetEcuStateTransitionList();
    struct Case {
        const char* state;
        std::vector<std::string> transitions;
    };
    // The rows follow the sources checked in the test before: ToDefault and Broken both leave
    // Extended. Broken counts although it has no target, since the source alone decides where a
    // transition is listed.
    const Case cases[] = {
        {"Default", {"ToExtended"}},
        {"Extended", {"ToDefault", "Broken"}},
        {"Programming", {}},
    };
    for (const Case& c : cases) {
        auto* state = Item<OdxEcuStateElement>(states, c.state);
        ASSERT_NE(nullptr, state) << c.state;
        OdxNamedList* list = state->GetEcuStateTransitionList();
        EXPECT_EQ(c.transitions, Names(list)) << c.state;
        // Names gives an empty vector for the null list of Programming, so the comparison above
        // cannot tell null from an empty list. This check does.
        if (c.transitions.empty()) {
            EXPECT_EQ(nullptr, list) << c.state;
        }
        // For Programming the loop has no rounds, so its null list is never dereferenced.
        for (const std::string& name : c.transitions)
            EXPECT_EQ(transitions->GetItemByName(name), list->GetItemByName(name)) << name;
    }
}

TEST_F(EcuStates, AChartsTransitionPrimitivesAreTheDiagCommsReferringIntoIt)
{
    struct Case {
        const char* chart;
        std::vector<std::string> primitives;
    };
    const Case cases[] = {
        // Reset's references dangle or name a state: it performs no transition of the chart.
        {"SC_Session", {"ReadIdent", "WriteIdent", "FlashJob"}},
        {"SC_Security", {"ReadIdent"}},
        {"SC_Spare", {}},
    };
    // Filled in the order of the cases: keys[0] belongs to SC_Session, keys[1] to SC_Security and
    // keys[2] to SC_Spare.
    std::vector<std::string> keys;
    for (const Case& c : cases) {
        OdxEcuStateChartElement* chart = Chart(c.chart);
        OdxNamedList* list = chart->GetStateTransitionPrimitiveList();
        EXPECT_EQ(c.primitives, Names(list)) << c.chart;
        // The list is kept by the engine: a second call gives the same pointer, or null again for
        // a chart that has none.
        EXPECT_EQ(list, chart->GetStateTransitionPrimitiveList());
        // The expected element is obtained by another route: the layer finds the DiagComm by name
        // and For gives the primitive for it. The list must hold that same pointer, not a
        // primitive of its own.
        for (const std::string& name : c.primitives)
            EXPECT_EQ(engine::DiagComPrimitiveElement::For(
                          Project(), Layer("BV_Engine"),
                          Layer("BV_Engine").Find(engine::LayerItemKind::DiagComm, name)->element),
                      list->GetItemByName(name));
        // The key is asked for every chart, also for SC_Spare, which no primitive refers into: a
        // key exists and is not empty even where the list has no entries.
        keys.push_back(chart->GetStateTransitionPrimitiveListKey());
        EXPECT_FALSE(keys.back().empty()) << c.chart;
    }
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_NE(keys[1], keys[2]);
    // The key is the same when asked again, so it can be stored and compared later.
    EXPECT_EQ(keys[0], Chart("SC_Session")->GetStateTransitionPrimitiveListKey());
    // The variant leaves Reset out; its chart lists the same three primitives.
    EXPECT_EQ((std::vector<std::string>{"ReadIdent", "WriteIdent", "FlashJob"}),
              Names(Chart("SC_Session", "EV_Engine")->GetStateTransitionPrimitiveList()));
}

TEST_F(EcuStates, APrimitivesTransitionsAndPreConditionsBySemantic)
{
    const engine::DiagLayer& layer = Layer("BV_Engine");
    // The functions below take the XML node of the primitive, not its element, together with the
    // layer and the semantic.
    const engine::XmlNode* read = Node("EC.DS.ReadIdent");
    struct Case {
        const char* semantic;
        std::vector<std::string> transitions;
        std::vector<std::string> preConditions;
    };
    // ReadIdent refers into two charts, and the semantic picks which references count. It must
    // match exactly: "session" in lower case finds nothing, and neither does an empty semantic.
    const Case cases[] = {
        {"SESSION", {"ToExtended"}, {"Default"}},
        {"SECURITY", {"Unlock"}, {"Locked"}},
        {"session", {}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        OdxNamedList* transitions = engine::EcuStateTransitionListOf(Project(), layer, read, c.semantic);
        OdxNamedList* preConditions = engine::PreConditionStateListOf(Project(), layer, read, c.semantic);
        EXPECT_EQ(c.transitions, Names(transitions)) << c.semantic;
        EXPECT_EQ(c.preConditions, Names(preConditions)) << c.semantic;
        // For the two semantics without a match this compares null with null or one list with
        // itself; in the other rows it shows that the list is made once.
        EXPECT_EQ(transitions, engine::EcuStateTransitionListOf(Project(), layer, read, c.semantic));
        EXPECT_EQ(preConditions, engine::PreConditionStateListOf(Project(), layer, read, c.semantic));
        // A key is given even when the semantic matches nothing, so it does not tell whether there
        // is a list.
        EXPECT_FALSE(engine::EcuStateTransitionListKeyOf(Project(), layer, read, c.semantic).empty());
        EXPECT_FALSE(engine::PreConditionStateListKeyOf(Project(), layer, read, c.semantic).empty());
    }
    // The elements are the charts'.
    OdxEcuStateChartElement* session = Chart("SC_Session");
    EXPECT_EQ(session->GetEcuStateTransitionList()->GetItemByName("ToExtended"),
              engine::EcuStateTransitionListOf(Project(), layer, read, "SESSION")->GetItemByName("ToExtended"));
    EXPECT_EQ(session->GetEcuStateList()->GetItemByName("Default"),
              engine::PreConditionStateListOf(Project(), layer, read, "SESSION")->GetItemByName("Default"));

    // Keys are equal exactly when the lists are: WriteIdent shares ReadIdent's pre-conditions,
    // not its transitions.
    const engine::XmlNode* write = Node("EC.DS.WriteIdent");
    EXPECT_EQ(engine::PreConditionStateListKeyOf(Project(), layer, read, "SESSION"),
              engine::PreConditionStateListKeyOf(Project(), layer, write, "SESSION"));
    EXPECT_NE(engine::EcuStateTransitionListKeyOf(Project(), layer, read, "SESSION"),
              engine::EcuStateTransitionListKeyOf(Project(), layer, write, "SESSION"));
    // The semantic takes part in the key: SESSION leads to Default and SECURITY to Locked.
    EXPECT_NE(engine::PreConditionStateListKeyOf(Project(), layer, read, "SESSION"),
              engine::PreConditionStateListKeyOf(Project(), layer, read, "SECURITY"));
    // Pre-conditions and transitions of the same primitive and semantic have keys that differ as
    // well.
    EXPECT_NE(engine::PreConditionStateListKeyOf(Project(), layer, read, "SESSION"),
              engine::EcuStateTransitionListKeyOf(Project(), layer, read, "SESSION"));
    // No chart has the semantic "none", so both lists are without entries and two different
    // primitives share one key.
    EXPECT_EQ(engine::EcuStateTransitionListKeyOf(Project(), layer, read, "none"),
              engine::EcuStateTransitionListKeyOf(Project(), layer, write, "none"));

    // A dangling reference and one naming a state among the transitions are left out.
    const engine::XmlNode* reset = Node("EC.DS.Reset");
    // With its references left out Reset has no transition at all, and the answer is null, not an
    // empty list.
    EXPECT_EQ(nullptr, engine::EcuStateTransitionListOf(Project(), layer, reset, "SESSION"));
    EXPECT_TRUE(Contains(store.LogText(), "ID-REF=\"EC.STT.Gone\""));
    // A null node is accepted and answered with null.
    EXPECT_EQ(nullptr, engine::EcuStateTransitionListOf(Project(), layer, nullptr, "SESSION"));
    EXPECT_EQ(nullptr, engine::PreConditionStateListOf(Project(), layer, nullptr, "SESSION"));
}

}  // namespace

namespace {

// A chart without SEMANTIC has an empty second name; a long one is cut to fit the name buffer.
TEST(EcuStateCharts, SemanticsAreCutToTheNameBuffer)
{
    // Longer than both limits, so the one text is cut to 128 bytes in a list slot and to 124 in an
    // element text.
    const std::string longSemantic(300, 's');
    enginetest::ProjectStore store;
    // The file has to be in the store before the service opens the project by the name given here.
    // The long semantic is spliced between two raw strings; chart C1 has no SEMANTIC element.
    store.AddFile("Charts", ".odx-d",
                  enginetest::Container("DLC_Charts", R"(
<BASE-VARIANTS><BASE-VARIANT ID="BV"><SHORT-NAME>BV</SHORT-NAME>
<STATE-CHARTS>
  <STATE-CHART ID="C1"><SHORT-NAME>Plain</SHORT-NAME>
    <STATES><STATE ID="S1"><SHORT-NAME>Only</SHORT-NAME></STATE></STATES></STATE-CHART>
  <STATE-CHART ID="C2"><SHORT-NAME>Long</SHORT-NAME><SEMANTIC>)" +
                                                          longSemantic + R"(</SEMANTIC>
    <STATES><STATE ID="S2"><SHORT-NAME>Only</SHORT-NAME></STATE></STATES></STATE-CHART>
</STATE-CHARTS>
</BASE-VARIANT></BASE-VARIANTS>)"));
    enginetest::Service service;
    ASSERT_EQ(0, service->OpenProject("Charts"));
    // There is no fixture here, so project and layer come straight from the service. Both are
    // dereferenced, which needs the open above to have succeeded.
    OdxNamedList* charts =
        engine::EcuStateChartListOf(*service.Engine().Project(), *service.Database().FindLayer("BV"));
    // Plain comes first with an empty second name, which keeps the positions in step with the
    // names.
    EXPECT_EQ((std::vector<std::string>{"", longSemantic.substr(0, 128)}), SecondNames(charts));
    // The 8 bytes past the usual 125 are a guard that shows a write beyond the buffer a caller
    // would pass.
    char semantic[125 + 8];
    std::memset(semantic, 'x', sizeof semantic);
    Item<OdxEcuStateChartElement>(charts, "Long")->GetSemantic(semantic);
    EXPECT_EQ(longSemantic.substr(0, 124), semantic);
    // Text fills bytes 0 to 123 and the terminator sits at 124, so 125 is the first byte that must
    // be untouched.
    EXPECT_EQ('x', semantic[125]);
    // Two charts' states of one name are two elements.
    EXPECT_NE(Item<OdxEcuStateChartElement>(charts, "Plain")->GetEcuStateList()->GetItemByName("Only"),
              Item<OdxEcuStateChartElement>(charts, "Long")->GetEcuStateList()->GetItemByName("Only"));
}

}  // namespace
