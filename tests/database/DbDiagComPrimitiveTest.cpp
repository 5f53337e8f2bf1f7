// The database diagnostic-communication primitive and its collection over hand-made engine
// elements: the request and response getters with their errors, the response types, the
// shared lists, the pass-throughs, registration and removal by name.

#include <climits>
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DataMediator.h"
#include "database/DbDiagComPrimitive.h"
#include "database/DbRequest.h"
#include "database/DbResponse.h"
#include "support/ErrorExpect.h"
#include "support/FakeLocationEngine.h"
#include "support/SystemFixture.h"

using testsupport::locationengine::FakeDiagComPrimitive;
using testsupport::FakeNamedList;
using testsupport::locationengine::FakeRequest;
using testsupport::NamesOf;
using testsupport::ShortNameOf;

namespace {

const char kDatabase[] = "DatabaseException";

// The primitive is bound directly to its engine element here, with no data primitive around it. It
// is declared last, so it is destroyed before the element and the mediator it refers to.
struct DbDiagComPrimitiveTest : ::testing::Test {
    CDataMediator mediator;
    FakeDiagComPrimitive engine{"ReadVin"};
    CMCDDbDiagComPrimitive primitive;

    void SetUp() override
    {
        primitive.SetEngineElement(&engine);
        primitive.SetContext(&mediator);
    }
};

// Builds the full location text from the bare operation name, so Where("GetDbRequest") gives
// "MCDDbDiagComPrimitive::GetDbRequest".
std::string Where(const char* operation) { return std::string("MCDDbDiagComPrimitive::") + operation; }

}  // namespace

TEST_F(DbDiagComPrimitiveTest, RequestIsNotFoundUntilTheEngineHasOneAndIsThenKept)
{
    EXPECT_EQ(primitive.GetObjectType(), 3245u);
    // Asking twice shows that the absence of a request is not remembered. An engine that gains one
    // later is noticed without rebuilding the primitive.
    EXPECT_MCD_ERROR(primitive.GetDbRequest(), 0xE013, kDatabase, Where("GetDbRequest"));
    EXPECT_MCD_ERROR(primitive.GetDbRequest(), 0xE013, kDatabase, Where("GetDbRequest"));
    EXPECT_EQ(engine.asked.request, 2) << "a missing request is asked for on every call";

    // A throwing engine gives 0xE017, while an engine that answers but has no request gives
    // 0xE013, so callers can tell the two apart.
    engine.fail = true;
    EXPECT_MCD_ERROR(primitive.GetDbRequest(), 0xE017, kDatabase, Where("GetDbRequest"));
    engine.fail = false;

    FakeRequest request("ReadVin_RQ");
    engine.request = &request;
    asam::IMCDDbRequest* built = primitive.GetDbRequest();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetObjectType(), 3209u);
    // Comparing the element's address proves the binding to this very request, which an equal
    // short name alone would not.
    EXPECT_EQ(static_cast<CMCDDbRequest*>(built)->EngineElementOf(), &request);
    EXPECT_EQ(ShortNameOf(built), "ReadVin_RQ");
    // From here on the request is kept, so the counter must stand still on the next call.
    const int asked = engine.asked.request;
    EXPECT_EQ(primitive.GetDbRequest(), built);
    EXPECT_EQ(engine.asked.request, asked);
}

TEST_F(DbDiagComPrimitiveTest, ResponsesAreNotFoundUntilTheEngineHasAListAndAreThenKept)
{
    EXPECT_MCD_ERROR(primitive.GetDbResponses(), 0xE013, kDatabase, Where("GetDbResponses"));
    engine.fail = true;
    EXPECT_MCD_ERROR(primitive.GetDbResponses(), 0xE017, kDatabase, Where("GetDbResponses"));
    engine.fail = false;

    FakeNamedList responses;
    // Only names are filled in, without elements behind them. That is enough, since the test reads
    // the collection's type and names and fetches no item.
    responses.names = {"PR_ReadVin", "NR_ReadVin"};
    // The list is present but cannot be counted, so making the collection fails. That is a
    // consistency error and not "not found", which is kept for an absent list.
    responses.failCount = true;
    engine.responses = &responses;
    EXPECT_MCD_ERROR(primitive.GetDbResponses(), 0xE017, kDatabase, Where("GetDbResponses"));
    responses.failCount = false;

    asam::IMCDDbResponses* built = primitive.GetDbResponses();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetObjectType(), 1176u);
    EXPECT_EQ(NamesOf(built), (std::vector<std::string>{"PR_ReadVin", "NR_ReadVin"}));
    EXPECT_EQ(primitive.GetDbResponses(), built);
}

TEST_F(DbDiagComPrimitiveTest, ResponsesByTypeRefuseOtherTypesBeforeAskingTheEngine)
{
    // The accepted types are 0x6F01 to 0x6F03. The values tried are both neighbours, zero, a
    // negative number and the two ends of the int range, where subtracting a base before the range
    // check could overflow.
    for (std::int32_t type : {0x6F00, 0x6F04, 0, -1, INT_MIN, INT_MAX}) {
        EXPECT_MCD_ERROR(primitive.GetDbResponsesByType(type), 0xC014, "ProgramViolationException",
                         Where("GetDbResponsesByType"));
    }
    // The type is checked first, so none of the six refused values reached the engine.
    EXPECT_EQ(engine.asked.responsesByType, 0);
}

TEST_F(DbDiagComPrimitiveTest, ResponsesByTypeAreOneCollectionPerTypeApartFromAllResponses)
{
    FakeNamedList positive, negative, global, all;
    positive.names = {"PR"};
    negative.names = {"NR"};
    global.names = {"GNR"};
    all.names = {"PR", "NR", "GNR"};
    // Type 0x6F02 is left out at first, so the same type can be seen to fail and later to succeed.
    engine.responsesByType = {{0x6F01, &positive}, {0x6F03, &global}};
    engine.responses = &all;

    // No list for 0x6F02 yet: an error that stores nothing, then built once the engine answers.
    EXPECT_MCD_ERROR(primitive.GetDbResponsesByType(0x6F02), 0xE017, kDatabase, Where("GetDbResponsesByType"));
    engine.fail = true;
    EXPECT_MCD_ERROR(primitive.GetDbResponsesByType(0x6F02), 0xE017, kDatabase, Where("GetDbResponsesByType"));
    engine.fail = false;
    // The list is supplied only after two failures, and the next call must pick it up.
    engine.responsesByType[0x6F02] = &negative;

    asam::IMCDDbResponses* byType[3];
    for (std::int32_t type = 0x6F01; type <= 0x6F03; ++type) {
        // The offset turns the types into array places, from 0x6F01 at 0 to 0x6F03 at 2.
        byType[type - 0x6F01] = primitive.GetDbResponsesByType(type);
        ASSERT_NE(byType[type - 0x6F01], nullptr) << type;
    }
    EXPECT_EQ(NamesOf(byType[0]), std::vector<std::string>{"PR"});
    EXPECT_EQ(NamesOf(byType[1]), std::vector<std::string>{"NR"});
    EXPECT_EQ(NamesOf(byType[2]), std::vector<std::string>{"GNR"});
    const int asked = engine.asked.responsesByType;
    // Asking again for the middle type returns its own collection, so building the collection for
    // 0x6F03 afterwards did not replace it.
    EXPECT_EQ(primitive.GetDbResponsesByType(0x6F02), byType[1]);
    EXPECT_EQ(engine.asked.responsesByType, asked);

    // The list of all responses comes from a separate engine answer and is kept apart, although it
    // repeats the names held by the lists per type.
    asam::IMCDDbResponses* every = primitive.GetDbResponses();
    for (asam::IMCDDbResponses* one : byType)
        EXPECT_NE(every, one);
}

TEST_F(DbDiagComPrimitiveTest, SharedListsFailWithTheirOwnLocationTexts)
{
    FakeNamedList transitions, states, classes;
    // `answer` sets the key and the list of the fake independently, so each can be absent while
    // the other is present.
    struct Case {
        const char* operation;
        std::function<void()> call;
        std::function<void(bool withKey, bool withList)> answer;
    };
    const std::vector<Case> cases = {
        {"GetDbEcuStateTransitionsBySemantic", [&] { primitive.GetDbEcuStateTransitionsBySemantic("Session"); },
         [&](bool key, bool list) {
             engine.transitionKeys["Session"] = key ? "T1" : "";
             engine.transitionLists["Session"] = list ? &transitions : nullptr;
         }},
        {"GetDbPreConditionStatesBySemantic", [&] { primitive.GetDbPreConditionStatesBySemantic("Session"); },
         [&](bool key, bool list) {
             engine.stateKeys["Session"] = key ? "S1" : "";
             engine.stateLists["Session"] = list ? &states : nullptr;
         }},
        {"GetDbFunctionalClasses", [&] { primitive.GetDbFunctionalClasses(); },
         [&](bool key, bool list) {
             engine.functionalClassKey = key ? "F1" : "";
             engine.functionalClassList = list ? &classes : nullptr;
         }},
    };
    for (const Case& one : cases) {
        // No list, an empty key and an engine failure each end in the getter's consistency error.
        for (auto answer : {std::make_pair(true, false), std::make_pair(false, true)}) {
            // The pairs give first a key without a list, then a list with an empty key. Both parts
            // are needed for a shared collection.
            one.answer(answer.first, answer.second);
            EXPECT_MCD_ERROR(one.call(), 0xE017, kDatabase, Where(one.operation));
        }
        engine.fail = true;
        EXPECT_MCD_ERROR(one.call(), 0xE017, kDatabase, Where(one.operation));
        engine.fail = false;
    }
    // Each case makes three calls, and all three ask for the key.
    EXPECT_EQ(engine.asked.transitionKey, 3);
    // The list is asked for only twice. An empty key does not keep the list from being read, but
    // an engine failure already ends the call at the key.
    EXPECT_EQ(engine.asked.stateList, 2);
    EXPECT_EQ(engine.asked.classKey, 3);

    // Without a mediator the same calls fail the same way, without a crash.
    CMCDDbDiagComPrimitive alone;
    alone.SetEngineElement(&engine);
    EXPECT_MCD_ERROR(alone.GetDbFunctionalClasses(), 0xE017, kDatabase, Where("GetDbFunctionalClasses"));
}

TEST_F(DbDiagComPrimitiveTest, ChartGettersFailWithoutAChart)
{
    EXPECT_MCD_ERROR(primitive.GetDbEcuStateTransitionsByDbObject(nullptr), 0xE017, kDatabase,
                     Where("GetDbEcuStateTransitionsByDbObject"));
    EXPECT_MCD_ERROR(primitive.GetDbPreConditionStatesByDbObject(nullptr), 0xE017, kDatabase,
                     Where("GetDbPreConditionStatesByDbObject"));
    // Both calls failed on the null object before any key was requested, so the engine counters
    // are still zero.
    EXPECT_EQ(engine.asked.transitionKey, 0);
    EXPECT_EQ(engine.asked.stateKey, 0);
}

TEST_F(DbDiagComPrimitiveTest, PassThroughsForwardAndLetEngineFailuresThrough)
{
    EXPECT_EQ(primitive.PassThroughA(), 301);
    EXPECT_EQ(primitive.PassThroughB(), 302);
    EXPECT_EQ(primitive.PassThroughC(), 303);
    EXPECT_EQ(primitive.PassThroughD(), 304);
    // Pass-throughs do not turn an engine failure into an error of their own, unlike the getters
    // for requests, responses and shared lists.
    engine.fail = true;
    EXPECT_THROW(primitive.PassThroughA(), CBaseException);
    EXPECT_THROW(primitive.PassThroughD(), CBaseException);

    CMCDDbDiagComPrimitive unbound;
    EXPECT_MCD_ERROR(unbound.PassThroughB(), 0xD065, "ProgramViolationException",
                     "MCDDbDiagComPrimitive::PassThroughB");
    // Having no element counts as inconsistent and not as "not found": the same getter gives
    // 0xE013 when an element is bound but has no request.
    EXPECT_MCD_ERROR(unbound.GetDbRequest(), 0xE017, kDatabase, Where("GetDbRequest"));
    EXPECT_MCD_ERROR(unbound.GetDbResponsesByType(0x6F01), 0xE017, kDatabase, Where("GetDbResponsesByType"));
}

namespace {

struct DbDiagComPrimitivesTest : ::testing::Test {
    CDataMediator mediator;
    FakeNamedList list;
    boost::shared_ptr<CMCDDbDiagComPrimitives> collection;
    std::vector<ASAM_MCD_Memory> reports;

    void SetUp() override
    {
        list.Add<FakeDiagComPrimitive>("ReadVin");
        list.Add<FakeDiagComPrimitive>("Reset");
        list.names.push_back("Ghost");  // listed, but the engine has no element for it
        collection = MakeDbCollection<CMCDDbDiagComPrimitives>(&list);
        collection->SetItemContext(&mediator);
        // The callback stores each record in the fixture. It is set before any look-up, since
        // building an item is what triggers a report.
        collection->SetRegistration([this](ASAM_MCD_Memory record) { reports.push_back(record); },
                                    ASAM_MCD_Memory::kDbDiagComPrimitive);
    }
};

}  // namespace

TEST_F(DbDiagComPrimitivesTest, EachNewPrimitiveIsReportedOnceWithAKind3Record)
{
    auto* item = static_cast<CMCDDbDiagComPrimitive*>(collection->GetItemByName("ReadVin"));
    EXPECT_EQ(item->Mediator(), &mediator);
    // The position finds the item that was built by name, so this second look-up adds no record.
    EXPECT_EQ(collection->GetItemByIndex(1), item);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].id, 0);
    EXPECT_EQ(reports[0].kind, 3);
    EXPECT_EQ(reports[0].object, nullptr);
    EXPECT_EQ(reports[0].runtimeName, "ReadVin");
    EXPECT_EQ(reports[0].dbShortName, "ReadVin");
    EXPECT_EQ(reports[0].names, std::vector<std::string>{"ReadVin"});

    // "Ghost" is in the name index but cannot be built, so the look-up fails and must not leave a
    // record behind.
    EXPECT_MCD_ERROR(collection->GetItemByName("Ghost"), 0xC020, "ParameterizationException",
                     "MCDDbDiagComPrimitives::GetItemByName");
    // Three names are listed, "Ghost" included, so 4 is the first position out of range.
    EXPECT_MCD_ERROR(collection->GetItemByIndex(4), 0xC01F, "ParameterizationException",
                     "MCDDbDiagComPrimitives::GetItemByIndex");
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(DbDiagComPrimitivesTest, RemovalAlwaysReleasesAndKeepsTheRemovedPrimitiveValid)
{
    collection->RemoveItemByName("Reset");  // never built: the engine release is called all the same
    EXPECT_EQ(list.released, std::vector<std::string>{"Reset"});

    FakeNamedList responses;
    responses.names = {"PR_ReadVin"};
    // The responses are attached to the engine element before the getter is called, so that the
    // primitive has a child by the time it is removed.
    static_cast<FakeDiagComPrimitive*>(list.elements["ReadVin"].get())->responses = &responses;
    asam::IMCDDbDiagComPrimitive* removed = collection->GetItemByName("ReadVin");
    asam::IMCDDbResponses* removedResponses = removed->GetDbResponses();
    collection->RemoveItemByName("ReadVin");
    EXPECT_EQ(list.released, (std::vector<std::string>{"Reset", "ReadVin"}));
    // Both removals leave the name index as it was, including its order.
    EXPECT_EQ(NamesOf(collection.get()), (std::vector<std::string>{"ReadVin", "Reset", "Ghost"}));

    // A pointer handed out before the removal still answers, with its children.
    EXPECT_EQ(ShortNameOf(removed), "ReadVin");
    EXPECT_EQ(NamesOf(removedResponses), std::vector<std::string>{"PR_ReadVin"});
    // The removed primitive still owns the responses it built earlier and returns that same
    // collection.
    EXPECT_EQ(removed->GetDbResponses(), removedResponses);

    // The next look-up builds a new primitive over the element the engine still knows.
    asam::IMCDDbDiagComPrimitive* rebuilt = collection->GetItemByName("ReadVin");
    EXPECT_NE(rebuilt, removed);
    EXPECT_EQ(ShortNameOf(rebuilt), "ReadVin");
    // "ReadVin" was built twice and reported each time. "Reset" was removed without ever being
    // built, so it adds no record.
    EXPECT_EQ(reports.size(), 2u);

    // An empty name raises no error here, unlike in a look-up, and it is still passed on to the
    // engine's release.
    collection->RemoveItemByName("");  // swallowed like any other
    EXPECT_EQ(list.released.back(), "");
}

TEST_F(DbDiagComPrimitivesTest, RemovalLeavesTheMediatorsPrimitiveOverTheSameElementIntact)
{
    auto* element = static_cast<FakeDiagComPrimitive*>(list.elements["Reset"].get());
    // The mediator is given the same engine element the collection uses, so two primitives refer
    // to it.
    asam::IMCDDbDiagComPrimitive* shared = mediator.GetDbDiagComPrimitive("Reset-key", element);
    // This builds the collection's own primitive, so the removal that follows really has an item
    // to drop.
    collection->GetItemByName("Reset");
    collection->RemoveItemByName("Reset");
    EXPECT_EQ(ShortNameOf(shared), "Reset");
    EXPECT_EQ(shared->PassThroughA(), 301);
    // The mediator still finds its primitive under the key, so removal from the collection did not
    // touch the mediator's cache.
    EXPECT_EQ(mediator.GetDbDiagComPrimitive("Reset-key", element), shared);
}
