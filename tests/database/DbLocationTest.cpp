// The database location over a hand-made engine location: each getter's child built once
// and kept, what each getter answers when the engine has no list or fails, the one data
// mediator it shares, and the pass-throughs.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DataMediator.h"
#include "database/DbDiagComPrimitive.h"
#include "database/DbLocation.h"
#include "database/DbUnit.h"
#include "support/ErrorExpect.h"
#include "support/FakeLocationEngine.h"
#include "support/FakeUnitEngine.h"
#include "support/SystemFixture.h"

using testsupport::locationengine::FakeDiagComPrimitive;
using testsupport::locationengine::FakeLocation;
using testsupport::FakeNamedList;
using testsupport::unitengine::FakeUnitGroup;
using testsupport::NamesOf;
using testsupport::ShortNameOf;

namespace {

const char kDatabase[] = "DatabaseException";

// The engine location starts without any lists, so each test first sees the answer for a missing
// list and then attaches what it needs.
struct DbLocationTest : ::testing::Test {
    FakeLocation engine{"BV_Engine"};
    CMCDDbLocation location;
    FakeNamedList list;

    void SetUp() override { location.SetEngineElement(&engine); }
};

}  // namespace

TEST_F(DbLocationTest, NamesAndPassThroughs)
{
    EXPECT_EQ(location.GetObjectType(), 1030u);
    EXPECT_EQ(ShortNameOf(&location), "BV_Engine");
    // The three values differ, so a call forwarded to the wrong engine method would be noticed.
    EXPECT_EQ(location.PassThroughA(), 201);
    EXPECT_EQ(location.PassThroughB(), 202);
    EXPECT_EQ(location.PassThroughC(), 203);
    engine.failPassThrough = true;
    EXPECT_THROW(location.PassThroughB(), CBaseException);
}

TEST_F(DbLocationTest, PrimitivesAreBuiltOnceWithTheLocationsMediator)
{
    // Three causes are tried in turn: no list, a failing engine call, and a list whose count
    // fails. All give the same error, so a caller cannot tell them apart by it.
    EXPECT_MCD_ERROR(location.GetDbDiagComPrimitives(), 0xE017, kDatabase, "MCDDbLocation::GetDbDiagComPrimitives");
    engine.failLists[FakeLocation::kDiagComPrimitives] = true;
    EXPECT_MCD_ERROR(location.GetDbDiagComPrimitives(), 0xE017, kDatabase, "MCDDbLocation::GetDbDiagComPrimitives");
    engine.failLists[FakeLocation::kDiagComPrimitives] = false;
    engine.lists[FakeLocation::kDiagComPrimitives] = &list;
    list.failCount = true;
    EXPECT_MCD_ERROR(location.GetDbDiagComPrimitives(), 0xE017, kDatabase, "MCDDbLocation::GetDbDiagComPrimitives");
    list.failCount = false;

    // Added before the first successful build, so the collection has an item to look up.
    list.Add<FakeDiagComPrimitive>("ReadVin");
    asam::IMCDDbDiagComPrimitives* primitives = location.GetDbDiagComPrimitives();
    ASSERT_NE(primitives, nullptr);
    EXPECT_EQ(primitives->GetObjectType(), 1154u);
    EXPECT_EQ(location.GetDbDiagComPrimitives(), primitives);
    // Three failed attempts and one success make four. The second successful request was answered
    // from the kept collection, while no failure was kept.
    EXPECT_EQ(engine.asked[FakeLocation::kDiagComPrimitives], 4);

    auto* item = static_cast<CMCDDbDiagComPrimitive*>(primitives->GetItemByName("ReadVin"));
    // Checked for null first, because otherwise the comparison below would also pass if neither
    // side had a mediator.
    ASSERT_NE(location.Mediator(), nullptr);
    EXPECT_EQ(item->Mediator(), location.Mediator());
    EXPECT_EQ(primitives->GetItemByName("ReadVin"), item);
}

TEST_F(DbLocationTest, MissingListsAndEngineFailuresOfTheOtherGetters)
{
    // One row for each getter that raises when its list is missing: the engine list it reads, the
    // place its error must name, and the call itself with the result dropped.
    struct Case {
        FakeLocation::List list;
        const char* location;
        std::function<void()> call;
    };
    const std::vector<Case> raising = {
        {FakeLocation::kAudiences, "MCDDbLocation::GetDbAdditionalAudiences",
         [&] { location.GetDbAdditionalAudiences(); }},
        {FakeLocation::kDataPrimitives, "MCDDbLocation::GetDbDataPrimitives", [&] { location.GetDbDataPrimitives(); }},
        {FakeLocation::kEcuStateCharts, "MCDDbLocation::GetDbEcuStateCharts", [&] { location.GetDbEcuStateCharts(); }},
        {FakeLocation::kFunctionalClasses, "MCDDbLocation::GetDbFunctionalClasses",
         [&] { location.GetDbFunctionalClasses(); }},
    };
    for (const Case& one : raising) {
        // The first call meets a missing list and the second a failing engine. Both must raise the
        // same error and name the getter that was called.
        EXPECT_MCD_ERROR(one.call(), 0xE017, kDatabase, one.location);
        engine.failLists[one.list] = true;
        EXPECT_MCD_ERROR(one.call(), 0xE017, kDatabase, one.location);
        EXPECT_EQ(engine.asked[one.list], 2) << one.location << ": a missing list is asked for again";
    }

    // Fault memories, protocol stacks and tables answer null without a list; on an engine
    // failure the fault memories pass it on, the stacks swallow it and the tables raise.
    EXPECT_EQ(location.GetDbFaultMemories(), nullptr);
    EXPECT_EQ(location.GetDbProtocolStacks(), nullptr);
    EXPECT_EQ(location.GetDbTables(), nullptr);
    // The same location is used again, so these calls also show that the null answers above were
    // not kept.
    for (auto kind : {FakeLocation::kFaultMemories, FakeLocation::kProtocolStacks, FakeLocation::kTables})
        engine.failLists[kind] = true;
    EXPECT_THROW(location.GetDbFaultMemories(), CBaseException);
    // Null in both rounds, so the result alone does not reveal the failure. Only the count of two
    // below proves that the engine was asked again.
    EXPECT_EQ(location.GetDbProtocolStacks(), nullptr);
    // The one getter of these three that turns the engine failure into the database error.
    EXPECT_MCD_ERROR(location.GetDbTables(), 0xE017, kDatabase, "MCDDbLocation::GetDbTables");
    EXPECT_EQ(engine.asked[FakeLocation::kFaultMemories], 2);
    EXPECT_EQ(engine.asked[FakeLocation::kProtocolStacks], 2);
    EXPECT_EQ(engine.asked[FakeLocation::kTables], 2);
}

TEST_F(DbLocationTest, UnitGroupsAreBuiltOnceAndRetriedAfterAFailure)
{
    // Missing list, then failing engine, then success, all on one location, so a failure that was
    // wrongly kept would spoil the later steps.
    EXPECT_MCD_ERROR(location.GetUnitGroups(), 0xE017, kDatabase, "MCDDbLocation::GetUnitGroups");
    engine.failLists[FakeLocation::kUnitGroups] = true;
    EXPECT_MCD_ERROR(location.GetUnitGroups(), 0xE017, kDatabase, "MCDDbLocation::GetUnitGroups");
    engine.failLists[FakeLocation::kUnitGroups] = false;
    list.Add<FakeUnitGroup>("Speeds");
    engine.lists[FakeLocation::kUnitGroups] = &list;
    asam::IMCDDbUnitGroups* groups = location.GetUnitGroups();
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->GetObjectType(), 1252u);
    EXPECT_EQ(NamesOf(groups), std::vector<std::string>{"Speeds"});
    EXPECT_EQ(location.GetUnitGroups(), groups);
    // Two failures and one success make three; the repeated request for the groups did not reach
    // the engine.
    EXPECT_EQ(engine.asked[FakeLocation::kUnitGroups], 3);
}

TEST(DbLocationWithoutElement, EveryGetterAnswersItsFailureWithoutACrash)
{
    // Never bound to an engine element. The getters must notice this themselves before they use
    // it.
    CMCDDbLocation location;
    EXPECT_MCD_ERROR(location.GetDbDiagComPrimitives(), 0xE017, kDatabase, "MCDDbLocation::GetDbDiagComPrimitives");
    EXPECT_MCD_ERROR(location.GetUnitGroups(), 0xE017, kDatabase, "MCDDbLocation::GetUnitGroups");
    // Without an element the pass-throughs and the names report a program violation (0xD065),
    // while the getters for child objects above report the database error (0xE017).
    EXPECT_MCD_ERROR(location.PassThroughA(), 0xD065, "ProgramViolationException", "MCDDbLocation::PassThroughA");
    char name[125];
    EXPECT_MCD_ERROR(location.GetShortName(name), 0xD065, "ProgramViolationException",
                     "MCDDbLocation::GetShortName");
}
