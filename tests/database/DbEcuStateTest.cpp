// ECU state charts, states and transitions over hand-made engine elements: the chart
// collection's records and look-up by semantic, the kept children with their errors, the
// chart's transition primitives shared through the data mediator, and the semantic's buffer.

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DataMediator.h"
#include "database/DbDiagComPrimitive.h"
#include "database/DbEcuState.h"
#include "database/DbLazyChild.h"
#include "support/ErrorExpect.h"
#include "support/FakeLocationEngine.h"
#include "support/FakeStateEngine.h"
#include "support/SystemFixture.h"

using testsupport::FakeNamedList;
using testsupport::NamesOf;
using testsupport::ShortNameOf;
using testsupport::locationengine::FakeDiagComPrimitive;
using testsupport::stateengine::FakeChartList;
using testsupport::stateengine::FakeEcuState;
using testsupport::stateengine::FakeEcuStateChart;
using testsupport::stateengine::FakeEcuStateTransition;

namespace {

// Checks the ECU state wrappers against fake engine elements that count how often they are asked
// and can be told to fail. A test fills fake lists, binds a wrapper or collection to them, and
// then compares returned pointers, error codes, error locations and ask counts. Two rules run
// through the cases: a child that was built is handed out again without asking the engine, and a
// failed attempt leaves nothing behind, so a later call can succeed. Transition primitives differ,
// because the data mediator keeps them under a key text and not the chart. The mediator and the
// fakes are used by raw pointer, so they are declared before the wrappers that use them.
const char kDatabase[] = "DatabaseException";
const char kParameterization[] = "ParameterizationException";

std::vector<std::string> SecondNamesOf(asam::IMCDDbEcuStateCharts* charts)
{
    // One slot per chart, sized from the collection's own count, since GetSecondNames receives
    // only a pointer and no length.
    std::vector<NameSlot> slots(charts->GetCount());
    if (!slots.empty())
        charts->GetSecondNames(slots.data());
    return std::vector<std::string>(slots.begin(), slots.end());
}

// Three charts; the first and the third share a semantic, and the third sorts first by name.
struct DbEcuStateChartsTest : ::testing::Test {
    // The mediator and the list are declared before the collection and so destroyed after it; the
    // collection works on their addresses.
    CDataMediator mediator;
    FakeChartList list;
    boost::shared_ptr<CMCDDbEcuStateCharts> charts;

    void SetUp() override
    {
        list.AddChart("SessionChart", "SESSION");
        list.AddChart("SecurityChart", "ECU-SECURITY");
        list.AddChart("AltSession", "SESSION");
        charts = MakeDbCollection<CMCDDbEcuStateCharts>(&list);
        // Set before the first look-up, so that charts built later carry this mediator; the shared
        // semantic test reads it back from an item.
        charts->SetItemContext(&mediator);
    }
};

}  // namespace

// Names follow the order in which the charts were added, while second names come back sorted as
// text. The two arrays are therefore not parallel: slot 0 holds SessionChart in one and
// ECU-SECURITY in the other. Duplicates stay, so SESSION appears twice.
TEST_F(DbEcuStateChartsTest, NamesInPositionOrderSecondNamesInTextOrder)
{
    EXPECT_EQ(charts->GetObjectType(), 3509u);
    EXPECT_EQ(charts->GetCount(), 3u);
    EXPECT_EQ(NamesOf(charts.get()), (std::vector<std::string>{"SessionChart", "SecurityChart", "AltSession"}));
    EXPECT_EQ(SecondNamesOf(charts.get()), (std::vector<std::string>{"ECU-SECURITY", "SESSION", "SESSION"}));
    EXPECT_NO_THROW(charts->GetSecondNames(nullptr));
}

// SESSION belongs to positions 1 and 3. The look-up must return position 1, SessionChart, although
// AltSession would come first if names decided. Name, semantic and index then have to yield the
// same object, not equal copies.
TEST_F(DbEcuStateChartsTest, ASharedSemanticFindsTheChartAtTheLowerPosition)
{
    asam::IMCDDbEcuStateChart* session = charts->GetItemBySecondName("SESSION");
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->GetObjectType(), 3508u);
    EXPECT_EQ(ShortNameOf(session), "SessionChart");
    EXPECT_EQ(charts->GetItemByName("SessionChart"), session);
    EXPECT_EQ(charts->GetItemByIndex(1), session);
    EXPECT_EQ(ShortNameOf(charts->GetItemBySecondName("ECU-SECURITY")), "SecurityChart");
    EXPECT_EQ(static_cast<CMCDDbEcuStateChart*>(session)->Mediator(), &mediator);

    // Both kinds of name look-up report this one location, so a failed GetItemBySecondName also
    // names GetItemByName.
    const char location[] = "MCDDbEcuStateCharts::GetItemByName";
    EXPECT_MCD_ERROR(charts->GetItemBySecondName("NONE"), 0xC020, kParameterization, location);
    // The semantic is compared with case, so the lower-case spelling finds nothing.
    EXPECT_MCD_ERROR(charts->GetItemBySecondName("session"), 0xC020, kParameterization, location);
    EXPECT_MCD_ERROR(charts->GetItemByName(""), 0xC020, kParameterization, location);
    EXPECT_MCD_ERROR(charts->GetItemByName("Unknown"), 0xC020, kParameterization, location);
    // Positions count from 1. With three charts, 0 and 4 are the nearest values outside the range,
    // and they give 0xC01F instead of the name look-up's 0xC020.
    EXPECT_MCD_ERROR(charts->GetItemByIndex(0), 0xC01F, kParameterization, "MCDDbEcuStateCharts::GetItemByIndex");
    EXPECT_MCD_ERROR(charts->GetItemByIndex(4), 0xC01F, kParameterization, "MCDDbEcuStateCharts::GetItemByIndex");

    // The engine no longer answering the chart is a failed look-up by second name too.
    list.elements.erase("AltSession");
    // Position 3 is still within the records, so this is not a range error: the index leads to a
    // name the engine no longer answers, and that gives the code and location of a failed name
    // look-up.
    EXPECT_MCD_ERROR(charts->GetItemByIndex(3), 0xC020, kParameterization, location);
    // A second collection over the same list has no charts built yet, so its look-up must go to
    // the failing engine. The older collection built SecurityChart earlier and still returns it.
    auto fresh = MakeDbCollection<CMCDDbEcuStateCharts>(&list);
    list.failItems = true;
    EXPECT_MCD_ERROR(fresh->GetItemBySecondName("ECU-SECURITY"), 0xC020, kParameterization, location);
    EXPECT_EQ(ShortNameOf(charts->GetItemBySecondName("ECU-SECURITY")), "SecurityChart") << "cached";
}

// Each of the three engine reads behind the records is made to fail in turn. The exception must
// leave MakeDbCollection, and a collection whose load failed must hold no records at all, not the
// part read before the failure.
TEST(DbEcuStateCharts, AFailedLoadReachesTheCreatorAndLeavesNoRecords)
{
    struct Case {
        const char* what;
        std::function<void(FakeChartList&)> breakIt;
    };
    const std::vector<Case> cases = {
        {"count", [](FakeChartList& l) { l.failCount = true; }},
        {"names", [](FakeChartList& l) { l.failNames = true; }},
        {"second names", [](FakeChartList& l) { l.failSeconds = true; }},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        FakeChartList list;
        list.AddChart("SessionChart", "SESSION");
        one.breakIt(list);
        EXPECT_ANY_THROW(MakeDbCollection<CMCDDbEcuStateCharts>(&list));

        // The load is repeated step by step on a local object, because MakeDbCollection throws and
        // leaves no collection to inspect.
        CMCDDbEcuStateCharts charts;
        charts.SetEngineList(&list);
        EXPECT_ANY_THROW(charts.FillNameIndex());
        // Only the count fault is cleared, since GetCount needs the engine's answer. It then
        // reports 1 although no record was loaded, which is why index 1 below is out of range and
        // the semantic is unknown.
        list.failCount = false;
        EXPECT_EQ(charts.GetCount(), 1u);
        EXPECT_MCD_ERROR(charts.GetItemByIndex(1), 0xC01F, kParameterization, "MCDDbEcuStateCharts::GetItemByIndex");
        EXPECT_MCD_ERROR(charts.GetItemBySecondName("SESSION"), 0xC020, kParameterization,
                         "MCDDbEcuStateCharts::GetItemByName");
    }

    // An empty list is a valid load, not a failure: the collection exists, its count is 0, and
    // even the lowest position is out of range.
    FakeChartList empty;
    auto none = MakeDbCollection<CMCDDbEcuStateCharts>(&empty);
    EXPECT_EQ(none->GetCount(), 0u);
    EXPECT_MCD_ERROR(none->GetItemByIndex(1), 0xC01F, kParameterization, "MCDDbEcuStateCharts::GetItemByIndex");
}

// The way a location builds its chart collection: the lazy getter's collection steps read the
// records, and a failed load is the getter's consistency error.
TEST(DbEcuStateCharts, ALazyGetterLoadsTheRecords)
{
    FakeChartList list;
    list.AddChart("SessionChart", "SESSION");
    list.failSeconds = true;
    LazyChild<CMCDDbEcuStateCharts> member;
    const char location[] = "MCDDbLocation::GetDbEcuStateCharts";
    // Every call passes the same member, so the calls show what a failed attempt leaves in it.
    auto get = [&] {
        return GetLazyChild(member, location, MissingChild::kConsistencyError,
                            [&]() -> OdxNamedList* { return &list; });
    };
    EXPECT_MCD_ERROR(get(), 0xE017, kDatabase, location);
    // The member must stay empty after the failure; a half-loaded collection kept here would be
    // returned by the next call, which instead has to load afresh.
    EXPECT_FALSE(member);
    list.failSeconds = false;
    asam::IMCDDbEcuStateCharts* charts = get();
    EXPECT_EQ(SecondNamesOf(charts), std::vector<std::string>{"SESSION"});
    EXPECT_EQ(ShortNameOf(charts->GetItemBySecondName("SESSION")), "SessionChart");
}

// A 128-character semantic is copied out as 124 characters plus the terminator. The cut applies
// only to the copy: looking up all 128 characters still finds the chart.
TEST(DbEcuStateCharts, LongSemanticsAreCutToTheirSlots)
{
    FakeChartList list;
    list.AddChart("Chart", std::string(128, 'S'));
    auto charts = MakeDbCollection<CMCDDbEcuStateCharts>(&list);
    NameSlot slots[2];
    // The second slot is filled with a marker so that a write running over the end of the first
    // one shows up in slots[1][0].
    std::memset(slots, '#', sizeof slots);
    charts->GetSecondNames(slots);
    EXPECT_EQ(std::strlen(slots[0]), 124u);
    EXPECT_EQ(slots[1][0], '#');
    // The whole semantic is the record's second name.
    EXPECT_EQ(ShortNameOf(charts->GetItemBySecondName(std::string(128, 'S'))), "Chart");
}

namespace {

// A chart with two states and one transition between them.
struct DbEcuStateChartTest : ::testing::Test {
    CDataMediator mediator;
    FakeEcuStateChart engine{"SessionChart"};
    FakeNamedList states, transitions;
    // These three point at elements held in the lists above and are valid only as long as the
    // lists are.
    FakeEcuState* defaultState = nullptr;
    FakeEcuState* extended = nullptr;
    FakeEcuStateTransition* toExtended = nullptr;
    CMCDDbEcuStateChart chart;

    // Links the states and the transition to each other but leaves the chart element without
    // states, transitions, start state or primitives. A test sets those itself and can so observe
    // the missing case first.
    void SetUp() override
    {
        defaultState = states.Add<FakeEcuState>("Default");
        extended = states.Add<FakeEcuState>("Extended");
        toExtended = transitions.Add<FakeEcuStateTransition>("Default_To_Extended");
        toExtended->source = defaultState;
        toExtended->target = extended;
        defaultState->transitions = &transitions;
        chart.SetEngineElement(&engine);
        chart.SetContext(&mediator);
    }
};

std::string ChartWhere(const char* operation) { return std::string("MCDDbEcuStateChart::") + operation; }

}  // namespace

// Takes each getter through the same sequence: no child, a failing engine, then an answer. The
// first two give the same consistency error and must not be remembered, otherwise the third could
// not succeed. After that the same pointer has to come back with no further engine call.
TEST_F(DbEcuStateChartTest, KeptChildrenFailUntilTheEngineAnswersAndAreThenBuiltOnce)
{
    // One getter under test: how to call it, how to make the engine answer it, and which counter
    // records that the engine was asked.
    struct Case {
        const char* operation;
        std::function<asam::IMCDObject*()> get;
        std::function<void()> answer;
        std::atomic<int>* asked;
        asam::mcd::MCDObjectType type;
    };
    const std::vector<Case> cases = {
        {"GetDbEcuStates", [&] { return chart.GetDbEcuStates(); }, [&] { engine.states = &states; },
         &engine.asked.states, asam::mcd::eMCDDBECUSTATES},
        {"GetDbEcuStateTransitions", [&] { return chart.GetDbEcuStateTransitions(); },
         [&] { engine.transitions = &transitions; }, &engine.asked.transitions, asam::mcd::eMCDDBECUSTATETRANSITIONS},
        {"GetDbStartState", [&] { return chart.GetDbStartState(); }, [&] { engine.start = defaultState; },
         &engine.asked.start, asam::mcd::eMCDDBECUSTATE},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.operation);
        EXPECT_MCD_ERROR(one.get(), 0xE017, kDatabase, ChartWhere(one.operation));
        engine.fail = true;
        EXPECT_MCD_ERROR(one.get(), 0xE017, kDatabase, ChartWhere(one.operation));
        engine.fail = false;
        one.answer();
        asam::IMCDObject* built = one.get();
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->GetObjectType(), one.type);
        // The counter is read after the build because failed attempts may have raised it already;
        // only its standing still across the next call matters.
        const int asked = *one.asked;
        EXPECT_EQ(one.get(), built);
        EXPECT_EQ(*one.asked, asked);
    }
    // A failure while filling the names keeps nothing either.
    CMCDDbEcuStateChart other;
    // A new chart is needed, since the first one already keeps its states. The shared engine
    // element still answers with the list set by the loop, so the count is now the only thing that
    // fails.
    other.SetEngineElement(&engine);
    states.failCount = true;
    EXPECT_MCD_ERROR(other.GetDbEcuStates(), 0xE017, kDatabase, ChartWhere("GetDbEcuStates"));
    states.failCount = false;
    EXPECT_EQ(NamesOf(other.GetDbEcuStates()), (std::vector<std::string>{"Default", "Extended"}));

    // With no engine element bound, a child getter reports the same consistency error as for a
    // missing child.
    CMCDDbEcuStateChart unbound;
    EXPECT_MCD_ERROR(unbound.GetDbStartState(), 0xE017, kDatabase, ChartWhere("GetDbStartState"));
}

// The engine state Default is reached as start state, as list item and as source of a transition.
// Each route keeps its own wrapper, so comparing pointers does not tell whether two states are the
// same; the engine element behind them does.
TEST_F(DbEcuStateChartTest, StatesReachedDifferentWaysAreDistinctObjects)
{
    engine.states = &states;
    engine.start = defaultState;
    engine.transitions = &transitions;
    asam::IMCDDbEcuState* start = chart.GetDbStartState();
    asam::IMCDDbEcuState* listed = chart.GetDbEcuStates()->GetItemByName("Default");
    asam::IMCDDbEcuStateTransition* transition = chart.GetDbEcuStateTransitions()->GetItemByIndex(1);
    EXPECT_EQ(ShortNameOf(transition), "Default_To_Extended");
    asam::IMCDDbEcuState* source = transition->GetDbSourceState();
    EXPECT_EQ(ShortNameOf(start), "Default");
    EXPECT_EQ(ShortNameOf(source), "Default");
    EXPECT_NE(start, listed);
    EXPECT_NE(source, listed);
    EXPECT_NE(source, start);
    EXPECT_EQ(transition->GetDbSourceState(), source);
    // Two calls for the source state have been made by now, and the engine was asked once.
    EXPECT_EQ(toExtended->askedSource, 1);
    EXPECT_EQ(ShortNameOf(transition->GetDbTargetState()), "Extended");
    EXPECT_EQ(static_cast<CMCDDbEcuState*>(start)->EngineElementOf(), defaultState);
    EXPECT_NE(chart.GetDbEcuStates(), nullptr);
}

// A transition whose state is absent and one whose engine fails give the same error. The target is
// set before the failure is switched on, so the second error can only come from the failure.
TEST(DbEcuStateTransition, MissingOrFailingStatesAreTheConsistencyError)
{
    FakeEcuStateTransition engine("Orphan");
    CMCDDbEcuStateTransition transition;
    transition.SetEngineElement(&engine);
    EXPECT_EQ(transition.GetObjectType(), 3514u);
    EXPECT_MCD_ERROR(transition.GetDbSourceState(), 0xE017, kDatabase, "MCDDbEcuStateTransition::GetDbSourceState");
    EXPECT_MCD_ERROR(transition.GetDbTargetState(), 0xE017, kDatabase, "MCDDbEcuStateTransition::GetDbTargetState");
    FakeEcuState target("Target");
    engine.target = &target;
    engine.fail = true;
    EXPECT_MCD_ERROR(transition.GetDbTargetState(), 0xE017, kDatabase, "MCDDbEcuStateTransition::GetDbTargetState");
    engine.fail = false;
    asam::IMCDDbEcuState* built = transition.GetDbTargetState();
    EXPECT_EQ(ShortNameOf(built), "Target");
    EXPECT_EQ(transition.GetDbTargetState(), built);
}

TEST(DbEcuState, AStateWithoutTransitionsFailsUntilItHasSome)
{
    FakeEcuState engine("Default");
    CMCDDbEcuState state;
    state.SetEngineElement(&engine);
    EXPECT_EQ(state.GetObjectType(), 3506u);
    const char location[] = "MCDDbEcuState::GetDbEcuStateTransitions";
    EXPECT_MCD_ERROR(state.GetDbEcuStateTransitions(), 0xE017, kDatabase, location);
    engine.fail = true;
    EXPECT_MCD_ERROR(state.GetDbEcuStateTransitions(), 0xE017, kDatabase, location);
    engine.fail = false;

    FakeNamedList transitions;
    transitions.Add<FakeEcuStateTransition>("Default_To_Extended");
    engine.transitions = &transitions;
    asam::IMCDDbEcuStateTransitions* built = state.GetDbEcuStateTransitions();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetObjectType(), 3515u);
    EXPECT_EQ(NamesOf(built), std::vector<std::string>{"Default_To_Extended"});
    EXPECT_EQ(state.GetDbEcuStateTransitions(), built);
    // Three askings: the missing answer, the failure and the successful build. The repeated call
    // before this line adds none.
    EXPECT_EQ(engine.askedTransitions, 3);
}

TEST(DbEcuStates, CollectionWrapsStatesAndItsNoOperationDoesNothing)
{
    FakeNamedList list;
    list.Add<FakeEcuState>("Default");
    auto states = MakeDbCollection<CMCDDbEcuStates>(&list);
    EXPECT_EQ(states->GetObjectType(), 3507u);
    states->NoOperation();
    asam::IMCDDbEcuState* state = states->GetItemByName("Default");
    // The wrapper must refer to the very element held by the list, not to a copy of it.
    EXPECT_EQ(static_cast<CMCDDbEcuState*>(state)->EngineElementOf(), list.elements["Default"].get());
    EXPECT_MCD_ERROR(states->GetItemByName("Extended"), 0xC020, kParameterization, "MCDDbEcuStates::GetItemByName");
    EXPECT_MCD_ERROR(states->GetItemByIndex(2), 0xC01F, kParameterization, "MCDDbEcuStates::GetItemByIndex");
}

// Follows the primitives from the chart's engine element through the mediator, which keeps one
// collection per key text. The chart refuses a missing list, an empty key, a failing engine or an
// absent mediator with the same consistency error, and it asks the engine anew on every call.
TEST_F(DbEcuStateChartTest, TransitionPrimitivesAreSharedByKeyTextAndAnEmptyKeyIsRefused)
{
    const std::string location = ChartWhere("GetDbStateTransitionDiagComPrimitives");
    FakeNamedList primitives, others;
    primitives.Add<FakeDiagComPrimitive>("StartExtended");
    others.Add<FakeDiagComPrimitive>("Other");

    EXPECT_MCD_ERROR(chart.GetDbStateTransitionDiagComPrimitives(), 0xE017, kDatabase, location);
    engine.primitives = &primitives;
    // An empty key text.
    EXPECT_MCD_ERROR(chart.GetDbStateTransitionDiagComPrimitives(), 0xE017, kDatabase, location);
    engine.fail = true;
    EXPECT_MCD_ERROR(chart.GetDbStateTransitionDiagComPrimitives(), 0xE017, kDatabase, location);
    engine.fail = false;
    // The key is now valid, so the mediator is reached and the load itself fails. Nothing may stay
    // stored under STP-KEY, because the call below uses that key again and must succeed.
    primitives.failCount = true;
    engine.primitiveKey = "STP-KEY";
    EXPECT_MCD_ERROR(chart.GetDbStateTransitionDiagComPrimitives(), 0xE017, kDatabase, location);
    primitives.failCount = false;

    asam::IMCDDbDiagComPrimitives* shared = chart.GetDbStateTransitionDiagComPrimitives();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetObjectType(), 1154u);
    EXPECT_EQ(NamesOf(shared), std::vector<std::string>{"StartExtended"});
    // The key alone decides: a different list is passed, yet the collection built from the first
    // list comes back.
    EXPECT_EQ(mediator.GetDbDiagComPrimitives("STP-KEY", &others), shared);
    auto* item = static_cast<CMCDDbDiagComPrimitive*>(shared->GetItemByName("StartExtended"));
    EXPECT_EQ(item->Mediator(), &mediator);

    // A second chart with the same key text gets the same collection; an empty key text never
    // reaches the mediator, so two such charts cannot share one by accident.
    FakeEcuStateChart secondEngine("SecurityChart");
    secondEngine.primitives = &others;
    secondEngine.primitiveKey = "STP-KEY";
    CMCDDbEcuStateChart second;
    second.SetEngineElement(&secondEngine);
    second.SetContext(&mediator);
    EXPECT_EQ(second.GetDbStateTransitionDiagComPrimitives(), shared);
    secondEngine.primitiveKey = "";
    EXPECT_MCD_ERROR(second.GetDbStateTransitionDiagComPrimitives(), 0xE017, kDatabase, location);
    // The mediator itself accepts an empty key text and builds a collection for it, so the refusal
    // above is the chart's own check.
    EXPECT_EQ(mediator.GetDbDiagComPrimitives("", &others)->GetCount(), 1u);

    // The difference to the kept children: the returned collection is the same, but the engine's
    // counter rises by one with each call.
    const int asked = engine.asked.primitives;
    EXPECT_EQ(chart.GetDbStateTransitionDiagComPrimitives(), shared);
    EXPECT_EQ(engine.asked.primitives, asked + 1) << "the chart keeps nothing";

    CMCDDbEcuStateChart noMediator;
    noMediator.SetEngineElement(&engine);
    EXPECT_MCD_ERROR(noMediator.GetDbStateTransitionDiagComPrimitives(), 0xE017, kDatabase, location);
}

// Text getters receive a bare pointer and have to keep to 125 characters including the terminator.
// A null buffer is ignored, and engine failures are thrown to the caller.
TEST_F(DbEcuStateChartTest, SemanticAndNamesStayInsideTheCallersBuffer)
{
    // Eight characters more than the getter may use, to serve as a guard zone.
    char buffer[125 + 8];
    engine.semantic = "SESSION";
    chart.GetSemantic(buffer);
    EXPECT_STREQ(buffer, "SESSION");

    engine.semantic = std::string(400, 'S');
    std::memset(buffer, '#', sizeof buffer);
    chart.GetSemantic(buffer);
    EXPECT_EQ(std::strlen(buffer), 124u);
    // 400 characters are cut to 124, so the terminator sits at index 124 and indexes 125 to 132
    // must still hold the marker.
    for (std::size_t i = 125; i < sizeof buffer; ++i)
        EXPECT_EQ(buffer[i], '#') << "written past the buffer at " << i;
    EXPECT_NO_THROW(chart.GetSemantic(nullptr));

    engine.fail = true;
    EXPECT_THROW(chart.GetSemantic(buffer), CBaseException);
    engine.fail = false;

    EXPECT_EQ(ShortNameOf(&chart), "SessionChart");
    chart.GetLongName(buffer);
    EXPECT_STREQ(buffer, "long SessionChart");
    engine.failNames = true;
    EXPECT_MCD_ERROR(chart.GetShortName(buffer), 0xD065, "ProgramViolationException", ChartWhere("GetShortName"));

    // Unlike the child getters, a text getter without an engine element reports a program
    // violation, 0xD065.
    CMCDDbEcuStateChart unbound;
    EXPECT_MCD_ERROR(unbound.GetSemantic(buffer), 0xD065, "ProgramViolationException", ChartWhere("GetSemantic"));
}
