// The database functional class over hand-made engine elements: its data primitives shared
// through the data mediator by key text, its errors, and its collection.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DataMediator.h"
#include "database/DbDataPrimitive.h"
#include "database/DbFunctionalClass.h"
#include "support/ErrorExpect.h"
#include "support/FakeStateEngine.h"
#include "support/SystemFixture.h"

using testsupport::FakeNamedList;
using testsupport::NamesOf;
using testsupport::ShortNameOf;
using testsupport::stateengine::FakeDataPrimitive;
using testsupport::stateengine::FakeFunctionalClass;

namespace {

const char kDatabase[] = "DatabaseException";
const char kLocation[] = "MCDDbFunctionalClass::GetDbDataPrimitives";

// The two classes have separate engine elements and separate lists but one key text, so only the
// key can make them share a collection. The mediator is declared first and therefore outlives the
// classes that are given its address.
struct DbFunctionalClassTest : ::testing::Test {
    CDataMediator mediator;
    FakeNamedList bodyPrimitives, otherPrimitives;
    FakeFunctionalClass bodyEngine{"FC_Body"}, doorEngine{"FC_Door"};
    CMCDDbFunctionalClass body, door;

    void SetUp() override
    {
        bodyPrimitives.Add<FakeDataPrimitive>("ReadVin");
        bodyPrimitives.Add<FakeDataPrimitive>("Reset");
        otherPrimitives.Add<FakeDataPrimitive>("Other");
        bodyEngine.dataPrimitives = &bodyPrimitives;
        bodyEngine.key = "DP-BODY";
        doorEngine.dataPrimitives = &otherPrimitives;
        doorEngine.key = "DP-BODY";
        // The pairs hold plain pointers, so copying them into the loop variable still binds the
        // fixture's own objects. Each class needs both its engine element and the mediator before
        // it can hand out primitives.
        for (auto bound : {std::make_pair(&body, &bodyEngine), std::make_pair(&door, &doorEngine)}) {
            bound.first->SetEngineElement(bound.second);
            bound.first->SetContext(&mediator);
        }
    }
};

}  // namespace

TEST_F(DbFunctionalClassTest, ClassesWithOneKeyTextShareOneCollection)
{
    EXPECT_EQ(body.GetObjectType(), 1160u);
    EXPECT_EQ(body.GetContextValue(), 0);
    asam::IMCDDbDataPrimitives* primitives = body.GetDbDataPrimitives();
    ASSERT_NE(primitives, nullptr);
    EXPECT_EQ(primitives->GetObjectType(), 3234u);
    EXPECT_EQ(NamesOf(primitives), (std::vector<std::string>{"ReadVin", "Reset"}));

    // Taken before the second class asks, so the comparison below catches any new read of its
    // list.
    const int counted = otherPrimitives.countCalls;
    // The door's own list holds only "Other", yet it receives the collection with "ReadVin" and
    // "Reset". Whoever asks first under a key decides its content.
    EXPECT_EQ(door.GetDbDataPrimitives(), primitives);
    EXPECT_EQ(otherPrimitives.countCalls, counted) << "the second class's list is not used";
    // Asked directly with the other list, the mediator still goes by the key alone.
    EXPECT_EQ(mediator.GetDbDataPrimitives("DP-BODY", &otherPrimitives), primitives);

    // Nothing is kept by the class: the engine is asked on every call.
    EXPECT_EQ(body.GetDbDataPrimitives(), primitives);
    // Two requests through body make two. The door has its own engine element, so its request is
    // not counted here.
    EXPECT_EQ(bodyEngine.askedList, 2);
    EXPECT_EQ(bodyEngine.askedKey, 2);

    // The cast reaches the concrete class, since the test needs its Mediator method.
    auto* item = static_cast<CMCDDbDataPrimitive*>(primitives->GetItemByName("Reset"));
    EXPECT_EQ(item->Mediator(), &mediator);

    // A key text differing in case is another entry.
    doorEngine.key = "dp-body";
    asam::IMCDDbDataPrimitives* other = door.GetDbDataPrimitives();
    EXPECT_NE(other, primitives);
    // Under the new key nothing had been built, so this time the door's own list is used.
    EXPECT_EQ(NamesOf(other), std::vector<std::string>{"Other"});
}

TEST_F(DbFunctionalClassTest, EveryFailureIsTheConsistencyError)
{
    bodyEngine.dataPrimitives = nullptr;
    EXPECT_MCD_ERROR(body.GetDbDataPrimitives(), 0xE017, kDatabase, kLocation);
    // The list is fetched before the key, and a missing list ends the call at once.
    EXPECT_EQ(bodyEngine.askedKey, 0) << "no list, no key asked";
    bodyEngine.dataPrimitives = &bodyPrimitives;

    bodyEngine.fail = true;
    // An engine failure does not pass through as it is; the caller sees the same error as for a
    // missing list.
    EXPECT_MCD_ERROR(body.GetDbDataPrimitives(), 0xE017, kDatabase, kLocation);
    bodyEngine.fail = false;

    // A failure of the mediator while it builds keeps nothing there.
    bodyPrimitives.failCount = true;
    EXPECT_MCD_ERROR(body.GetDbDataPrimitives(), 0xE017, kDatabase, kLocation);
    bodyPrimitives.failCount = false;

    // Tried in two steps: first with neither engine element nor mediator, then with the element
    // alone. Both answer the same error.
    CMCDDbFunctionalClass alone;
    EXPECT_MCD_ERROR(alone.GetDbDataPrimitives(), 0xE017, kDatabase, kLocation);
    alone.SetEngineElement(&bodyEngine);
    EXPECT_MCD_ERROR(alone.GetDbDataPrimitives(), 0xE017, kDatabase, kLocation);  // no mediator

    asam::IMCDDbDataPrimitives* built = body.GetDbDataPrimitives();
    ASSERT_NE(built, nullptr);
    // The successful build holds both "ReadVin" and "Reset", so the failed attempts under the same
    // key left no broken entry in the mediator.
    EXPECT_EQ(built->GetCount(), 2u);
}

TEST_F(DbFunctionalClassTest, CollectionHandsTheMediatorToEachClass)
{
    FakeNamedList classes;
    classes.Add<FakeFunctionalClass>("FC_Body")->dataPrimitives = &bodyPrimitives;
    auto collection = MakeDbCollection<CMCDDbFunctionalClasses>(&classes);
    // The mediator is given to the collection before an item is requested; the item fetched below
    // then carries it.
    collection->SetItemContext(&mediator);
    EXPECT_EQ(collection->GetObjectType(), 1161u);
    auto* item = static_cast<CMCDDbFunctionalClass*>(collection->GetItemByName("FC_Body"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(ShortNameOf(item), "FC_Body");
    EXPECT_EQ(item->Mediator(), &mediator);
    // Indexes start at one here as well, and the lookup by index returns the wrapper already built
    // by name.
    EXPECT_EQ(collection->GetItemByIndex(1), item);
    EXPECT_MCD_ERROR(collection->GetItemByName("FC_None"), 0xC020, "ParameterizationException",
                     "MCDDbFunctionalClasses::GetItemByName");
}
