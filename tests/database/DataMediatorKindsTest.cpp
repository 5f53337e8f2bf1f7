// The data mediator's shared collections of data primitives, ECU state transitions, ECU states
// and functional classes, and the primitive's shared lists that reach them.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DataMediator.h"
#include "database/DbDataPrimitive.h"
#include "database/DbDiagComPrimitive.h"
#include "database/DbEcuState.h"
#include "database/DbFunctionalClass.h"
#include "support/ErrorExpect.h"
#include "support/FakeLocationEngine.h"
#include "support/FakeStateEngine.h"
#include "support/SystemFixture.h"

using testsupport::FakeNamedList;
using testsupport::NamesOf;
using testsupport::locationengine::FakeDiagComPrimitive;
using testsupport::stateengine::FakeDataPrimitive;
using testsupport::stateengine::FakeEcuState;
using testsupport::stateengine::FakeEcuStateTransition;
using testsupport::stateengine::FakeFunctionalClass;

namespace {

// One kind of the mediator: its getter, the object type of its collections, and whether its
// items receive the mediator.
struct Kind {
    const char* name;
    // The getters return different collection interfaces; the function type converts each result
    // to the common base so that one test body can handle them.
    std::function<asam::IMCDNamedCollection*(CDataMediator&, const std::string&, OdxNamedList*)> get;
    // Adds a fake element of the matching kind, since a list must hold elements that the
    // collection can wrap.
    std::function<void(FakeNamedList&, const std::string&)> add;
    asam::mcd::MCDObjectType type;
};

// The element type is fixed by the template argument, so the returned function needs no state and
// only takes the list and the name.
template <class Element>
std::function<void(FakeNamedList&, const std::string&)> Adder()
{
    return [](FakeNamedList& list, const std::string& name) { list.Add<Element>(name); };
}

// The table that drives the tests below. A new kind of shared collection needs one row here to get
// the sharing and failure checks.
std::vector<Kind> Kinds()
{
    return {
        {"data primitives",
         [](CDataMediator& m, const std::string& key, OdxNamedList* list) { return m.GetDbDataPrimitives(key, list); },
         Adder<FakeDataPrimitive>(), asam::mcd::eMCDDBDATAPRIMITIVES},
        {"ECU state transitions",
         [](CDataMediator& m, const std::string& key, OdxNamedList* list) {
             return m.GetDbEcuStateTransitions(key, list);
         },
         Adder<FakeEcuStateTransition>(), asam::mcd::eMCDDBECUSTATETRANSITIONS},
        {"ECU states",
         [](CDataMediator& m, const std::string& key, OdxNamedList* list) { return m.GetDbEcuStates(key, list); },
         Adder<FakeEcuState>(), asam::mcd::eMCDDBECUSTATES},
        {"functional classes",
         [](CDataMediator& m, const std::string& key, OdxNamedList* list) {
             return m.GetDbFunctionalClasses(key, list);
         },
         Adder<FakeFunctionalClass>(), asam::mcd::eMCDDBFUNCTIONALCLASSES},
    };
}

}  // namespace

// The key text alone decides which collection is returned. A caller that reuses a key with a
// different list silently gets the items of the first list.
TEST(DataMediatorKinds, OneCollectionPerKeyTextBuiltOverTheFirstList)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        // A fresh mediator for each kind, so that no entry under "K" is left over from the kind
        // before.
        CDataMediator mediator;
        FakeNamedList first, second;
        kind.add(first, "A");
        kind.add(first, "B");
        kind.add(second, "C");

        asam::IMCDNamedCollection* shared = kind.get(mediator, "K", &first);
        ASSERT_NE(shared, nullptr);
        EXPECT_EQ(shared->GetObjectType(), kind.type);
        EXPECT_EQ(NamesOf(shared), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(kind.get(mediator, "K", &second), shared);
        EXPECT_EQ(second.countCalls, 0) << "the list of a later call is not looked at";

        // Keys are case sensitive: "k" is a new entry, and this time the second list is used.
        asam::IMCDNamedCollection* other = kind.get(mediator, "k", &second);
        EXPECT_NE(other, shared);
        EXPECT_EQ(NamesOf(other), std::vector<std::string>{"C"});
    }
}

// An entry must be made only after the build succeeded. If a failed one stayed behind, the key
// would be blocked and the last call could not return a working collection.
TEST(DataMediatorKinds, AFailedBuildKeepsNothingAndTheNextCallBuildsAgain)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        CDataMediator mediator;
        FakeNamedList list;
        kind.add(list, "A");
        list.failCount = true;
        // The exception's type is left open because the kinds share this line; the null list below
        // has one common type.
        EXPECT_ANY_THROW(kind.get(mediator, "K", &list));
        EXPECT_THROW(kind.get(mediator, "K", nullptr), mcderr::Failure);
        list.failCount = false;
        asam::IMCDNamedCollection* built = kind.get(mediator, "K", &list);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->GetCount(), 1u);
    }
}

// Items need the mediator so that they can reach shared collections themselves. A data primitive
// must also pass it on to the primitive it wraps, which is checked separately.
TEST(DataMediatorKinds, ItemsOfDataPrimitiveAndFunctionalClassCollectionsGetTheMediator)
{
    CDataMediator mediator;
    FakeNamedList primitives, classes;
    primitives.Add<FakeDataPrimitive>("ReadVin");
    classes.Add<FakeFunctionalClass>("FC_Body");
    // The interfaces do not expose the mediator, hence the casts to the implementing classes.
    auto* primitive = static_cast<CMCDDbDataPrimitive*>(mediator.GetDbDataPrimitives("P", &primitives)->GetItemByName("ReadVin"));
    EXPECT_EQ(primitive->Mediator(), &mediator);
    EXPECT_EQ(primitive->InnerPrimitive()->Mediator(), &mediator);
    auto* functionalClass =
        static_cast<CMCDDbFunctionalClass*>(mediator.GetDbFunctionalClasses("F", &classes)->GetItemByName("FC_Body"));
    EXPECT_EQ(functionalClass->Mediator(), &mediator);
}

// Two primitives with different names report the same key text for a semantic, and the mediator
// gives both the same collection object. Transitions and states use separate keys, "T-KEY" and
// "S-KEY".
TEST(DataMediatorKinds, PrimitivesWithOneKeyTextShareTheirStateLists)
{
    CDataMediator mediator;
    FakeNamedList transitions, states;
    transitions.Add<FakeEcuStateTransition>("Default_To_Extended");
    states.Add<FakeEcuState>("Default");
    FakeDiagComPrimitive first("StartSession"), second("StopSession");
    CMCDDbDiagComPrimitive one, two;
    // The pairs are copied, but they hold pointers, so the loop sets up the original objects.
    for (auto bound : {std::make_pair(&one, &first), std::make_pair(&two, &second)}) {
        bound.second->transitionKeys["Session"] = "T-KEY";
        bound.second->transitionLists["Session"] = &transitions;
        bound.second->stateKeys["Session"] = "S-KEY";
        bound.second->stateLists["Session"] = &states;
        bound.first->SetEngineElement(bound.second);
        // Gives the primitive the mediator through which its lists are shared.
        bound.first->SetContext(&mediator);
    }
    asam::IMCDDbEcuStateTransitions* shared = one.GetDbEcuStateTransitionsBySemantic("Session");
    ASSERT_NE(shared, nullptr);
    // Pointer equality is the point: equal contents would also come from two separately built
    // collections.
    EXPECT_EQ(two.GetDbEcuStateTransitionsBySemantic("Session"), shared);
    EXPECT_EQ(shared->GetItemByName("Default_To_Extended")->GetObjectType(), 3514u);
    asam::IMCDDbEcuStates* sharedStates = one.GetDbPreConditionStatesBySemantic("Session");
    EXPECT_EQ(two.GetDbPreConditionStatesBySemantic("Session"), sharedStates);
    EXPECT_EQ(NamesOf(sharedStates), std::vector<std::string>{"Default"});
}
