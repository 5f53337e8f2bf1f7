// The locking getters of ECU state charts, states and transitions, the look-ups of their
// collections, and the data primitive, functional class and additional audience collections
// with the mediator's caches of those kinds, called from several threads at once: every thread
// gets the same objects, and each engine object is wrapped once.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DataMediator.h"
#include "database/DbDataPrimitive.h"
#include "database/DbEcuState.h"
#include "database/DbFunctionalClass.h"
#include "support/FakeLocationEngine.h"
#include "support/FakeStateEngine.h"
#include "support/RunTogether.h"

using testsupport::FakeNamedList;
using testsupport::locationengine::FakeDiagComPrimitive;
using testsupport::stateengine::FakeAdditionalAudience;
using testsupport::stateengine::FakeChartList;
using testsupport::stateengine::FakeDataPrimitive;
using testsupport::stateengine::FakeEcuState;
using testsupport::stateengine::FakeEcuStateChart;
using testsupport::stateengine::FakeEcuStateTransition;
using testsupport::stateengine::FakeFunctionalClass;

namespace {

// Calls the getters and look-ups from several threads at once and checks that wrappers are shared,
// not built twice. A test wires up the fakes, lets every thread run the same rounds in a shifted
// order, and has each thread note its pointers in a slot of its own. Afterwards the slots are
// compared with those of thread 0, and the fakes' counters show how often the engine was really
// asked. Equal pointers alone would not reveal a second wrapper that was built and thrown away, so
// both checks are needed.
const int kThreads = 8;
const int kRounds = 40;

// The pointers one thread received. Each round overwrites them, so the comparison sees the last
// value of each field; the engine counters cover the rounds before.
struct SeenCharts {
    asam::IMCDDbEcuStateChart* byName = nullptr;
    asam::IMCDDbEcuStateChart* bySecond = nullptr;
    asam::IMCDDbEcuStateChart* byIndex = nullptr;
    asam::IMCDDbEcuStates* states = nullptr;
    asam::IMCDDbEcuStateTransitions* transitions = nullptr;
    asam::IMCDDbEcuState* start = nullptr;
    asam::IMCDDbEcuState* listed = nullptr;
    asam::IMCDDbEcuStateTransitions* stateTransitions = nullptr;
    asam::IMCDDbEcuStateTransition* transition = nullptr;
    asam::IMCDDbEcuState* source = nullptr;
    asam::IMCDDbEcuState* target = nullptr;
    asam::IMCDDbDiagComPrimitives* primitives = nullptr;
};

}  // namespace

TEST(DbEcuStateThreads, ChartsStatesAndTransitionsAreBuiltOnce)
{
    // The fake lists count without a lock: each is read under one mutex only.
    FakeNamedList states, transitions, stateTransitions, primitives;
    auto* defaultState = states.Add<FakeEcuState>("Default");
    auto* extended = states.Add<FakeEcuState>("Extended");
    auto* toExtended = transitions.Add<FakeEcuStateTransition>("Default_To_Extended");
    toExtended->source = defaultState;
    toExtended->target = extended;
    // The state gets a list of its own, though its transition has the same name as the chart's.
    // The two collections lock separately, and sharing one fake list would let its plain counters
    // be changed by two threads at once.
    stateTransitions.Add<FakeEcuStateTransition>("Default_To_Extended");
    defaultState->transitions = &stateTransitions;
    primitives.Add<FakeDiagComPrimitive>("StartExtended");

    FakeChartList charts;
    FakeEcuStateChart* session = charts.AddChart("SessionChart", "SESSION");
    charts.AddChart("SecurityChart", "SECURITY");
    session->states = &states;
    session->transitions = &transitions;
    session->start = defaultState;
    session->primitives = &primitives;
    session->primitiveKey = "STP";

    // Declared before the collection so that it outlives the charts, which use it for their
    // primitives.
    CDataMediator mediator;
    auto collection = MakeDbCollection<CMCDDbEcuStateCharts>(&charts);
    collection->SetItemContext(&mediator);

    // Sized before the threads start: each one holds a reference to its element, which a growing
    // vector would invalidate.
    std::vector<SeenCharts> seen(kThreads);
    testsupport::RunTogether(kThreads, [&](int t) {
        SeenCharts& mine = seen[t];
        // In round 0, threads 0, 3 and 6 look up by name, 1, 4 and 7 by semantic, and 2 and 5 by
        // index. Three rounds take a thread through all three ways, so 40 rounds fill all three
        // fields.
        for (int round = 0; round < kRounds; ++round) {
            // Each thread walks the getters in its own order, so first requests collide.
            switch ((t + round) % 3) {
            case 0:
                mine.byName = collection->GetItemByName("SessionChart");
                break;
            case 1:
                mine.bySecond = collection->GetItemBySecondName("SESSION");
                break;
            default:
                mine.byIndex = collection->GetItemByIndex(1);
                break;
            }
            asam::IMCDDbEcuStateChart* chart = collection->GetItemByIndex(1);
            // Even threads ask for the start state first and odd ones for the states, so different
            // getters of one chart overlap as well as equal ones.
            if (t % 2 == 0) {
                mine.start = chart->GetDbStartState();
                mine.states = chart->GetDbEcuStates();
            } else {
                mine.states = chart->GetDbEcuStates();
                mine.start = chart->GetDbStartState();
            }
            mine.transitions = chart->GetDbEcuStateTransitions();
            mine.listed = mine.states->GetItemByName("Default");
            mine.stateTransitions = mine.listed->GetDbEcuStateTransitions();
            mine.transition = mine.transitions->GetItemByName("Default_To_Extended");
            // The same crossing for the two ends of the transition.
            if (t % 2 == 0) {
                mine.source = mine.transition->GetDbSourceState();
                mine.target = mine.transition->GetDbTargetState();
            } else {
                mine.target = mine.transition->GetDbTargetState();
                mine.source = mine.transition->GetDbSourceState();
            }
            mine.primitives = chart->GetDbStateTransitionDiagComPrimitives();
        }
    });

    const SeenCharts& first = seen[0];
    for (const SeenCharts& one : seen) {
        EXPECT_EQ(one.states, first.states);
        EXPECT_EQ(one.transitions, first.transitions);
        EXPECT_EQ(one.start, first.start);
        EXPECT_EQ(one.listed, first.listed);
        EXPECT_EQ(one.stateTransitions, first.stateTransitions);
        EXPECT_EQ(one.transition, first.transition);
        EXPECT_EQ(one.source, first.source);
        EXPECT_EQ(one.target, first.target);
        EXPECT_EQ(one.primitives, first.primitives);
        // Name, semantic and index must lead to one chart object, within a thread and across all
        // of them.
        for (asam::IMCDDbEcuStateChart* chart : {one.byName, one.bySecond, one.byIndex})
            EXPECT_EQ(chart, first.byIndex);
    }
    // Each round looks up the chart twice, so 8 threads with 40 rounds make 640 look-ups, of which
    // one reaches the engine. The ask count for primitives is not checked here, because the chart
    // asks for those on every call.
    EXPECT_EQ(charts.itemCalls, 1);
    EXPECT_EQ(session->asked.states, 1);
    EXPECT_EQ(session->asked.transitions, 1);
    EXPECT_EQ(session->asked.start, 1);
    EXPECT_EQ(defaultState->askedTransitions, 1);
    EXPECT_EQ(toExtended->askedSource, 1);
    EXPECT_EQ(toExtended->askedTarget, 1);
    EXPECT_EQ(primitives.countCalls, 1) << "the shared primitive collection is wrapped once";
    // Only the look-up of Default by name fetches from this list. The start, source and target
    // states come from pointers set directly on the fakes and do not count.
    EXPECT_EQ(states.itemCalls, 1);
    EXPECT_EQ(transitions.itemCalls, 1);
}

namespace {

// What one thread received; the two entries of primitive belong to the two names looked up, in the
// same order.
struct SeenPrimitives {
    asam::IMCDDbDataPrimitive* primitive[2] = {};
    asam::IMCDDbFunctionalClass* functionalClass = nullptr;
    asam::IMCDDbDataPrimitives* classPrimitives = nullptr;
    asam::IMCDDbDataPrimitive* classPrimitive = nullptr;
    asam::IMCDDbAdditionalAudience* audience = nullptr;
    asam::IMCDDbEcuStates* sharedStates = nullptr;
    asam::IMCDDbEcuStateTransitions* sharedTransitions = nullptr;
};

}  // namespace

// Covers two kinds of sharing: items built once by their collection, and whole collections built
// once by the mediator for a key text, reached through a functional class or by calling the
// mediator directly.
TEST(DbDataPrimitiveThreads, CollectionsAndSharedKindsAreBuiltOnce)
{
    FakeDiagComPrimitive readVinService("ReadVin"), resetService("Reset");
    // The fake lists count without a lock: each is read under one collection's mutex only.
    FakeNamedList dataPrimitives, classPrimitives, classes, audiences, states, transitions;
    // Both lists hold separate elements with equal names over the same two services, so a wrapper
    // mixed up between the collections would be noticed.
    for (FakeNamedList* list : {&dataPrimitives, &classPrimitives}) {
        list->Add<FakeDataPrimitive>("ReadVin")->primitive = &readVinService;
        list->Add<FakeDataPrimitive>("Reset")->primitive = &resetService;
    }
    auto* body = classes.Add<FakeFunctionalClass>("FC_Body");
    body->dataPrimitives = &classPrimitives;
    body->key = "DP";
    audiences.Add<FakeAdditionalAudience>("Workshop");
    states.Add<FakeEcuState>("Default");
    transitions.Add<FakeEcuStateTransition>("Default_To_Extended");

    CDataMediator mediator;
    // Atomic because the registration callback may run on whichever thread happens to build the
    // item.
    std::atomic<int> registered{0};
    auto located = MakeDbCollection<CMCDDbDataPrimitives>(&dataPrimitives);
    located->SetItemContext(&mediator);
    located->SetRegistration([&](ASAM_MCD_Memory) { ++registered; }, ASAM_MCD_Memory::kDbDataPrimitive);
    auto functionalClasses = MakeDbCollection<CMCDDbFunctionalClasses>(&classes);
    functionalClasses->SetItemContext(&mediator);
    auto additionalAudiences = MakeDbCollection<CMCDDbAdditionalAudiences>(&audiences);

    const std::vector<std::string> names = {"ReadVin", "Reset"};
    std::vector<SeenPrimitives> seen(kThreads);
    testsupport::RunTogether(kThreads, [&](int t) {
        SeenPrimitives& mine = seen[t];
        for (int round = 0; round < kRounds; ++round) {
            // Neighbouring threads start with different names: in round 0 thread 0 takes ReadVin
            // and thread 1 takes Reset, and in round 1 they swap.
            const std::size_t k = static_cast<std::size_t>(t + round) % names.size();
            mine.primitive[k] = located->GetItemByName(names[k]);
            mine.functionalClass = functionalClasses->GetItemByName("FC_Body");
            mine.classPrimitives = mine.functionalClass->GetDbDataPrimitives();
            mine.classPrimitive = mine.classPrimitives->GetItemByIndex(1);
            mine.audience = additionalAudiences->GetItemByName("Workshop");
            // All threads pass the same key, so the first requests compete to build the one
            // collection stored under it.
            mine.sharedStates = mediator.GetDbEcuStates("S", &states);
            mine.sharedTransitions = mediator.GetDbEcuStateTransitions("T", &transitions);
        }
    });

    const SeenPrimitives& first = seen[0];
    for (const SeenPrimitives& one : seen) {
        for (std::size_t k = 0; k < names.size(); ++k)
            EXPECT_EQ(one.primitive[k], first.primitive[k]);
        EXPECT_EQ(one.functionalClass, first.functionalClass);
        EXPECT_EQ(one.classPrimitives, first.classPrimitives);
        EXPECT_EQ(one.classPrimitive, first.classPrimitive);
        EXPECT_EQ(one.audience, first.audience);
        EXPECT_EQ(one.sharedStates, first.sharedStates);
        EXPECT_EQ(one.sharedTransitions, first.sharedTransitions);
    }
    // One registration for each of the two items of the located collection, however many threads
    // asked. The primitive reached through the functional class does not add to this counter.
    EXPECT_EQ(registered, 2);
    // Both are named ReadVin and rest on the same service, but they come from different
    // collections and so are different objects.
    EXPECT_NE(static_cast<asam::IMCDDbDataPrimitive*>(first.classPrimitive), first.primitive[0]);
    // Two names were looked up here, so two items were fetched; from the class's list only
    // position 1 was requested, which makes one.
    EXPECT_EQ(dataPrimitives.itemCalls, 2);
    EXPECT_EQ(classPrimitives.itemCalls, 1);
    EXPECT_EQ(classPrimitives.countCalls, 1) << "the shared collection is built once";
    EXPECT_EQ(classes.itemCalls, 1);
    EXPECT_EQ(audiences.itemCalls, 1);
    // The names are loaded once per key, so a single count call shows that no second collection
    // was built, not even one that was discarded.
    EXPECT_EQ(states.countCalls, 1);
    EXPECT_EQ(transitions.countCalls, 1);
}
