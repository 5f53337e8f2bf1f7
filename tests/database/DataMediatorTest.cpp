// The data mediator's shared objects over hand-made engine lists: one object per key text,
// built over the first list given, failures that keep nothing, and collections whose items are
// built without registration and get the mediator.

#include <string>

#include <gtest/gtest.h>

#include "database/DataMediator.h"
#include "database/DbDiagComPrimitive.h"
#include "support/ErrorExpect.h"
#include "support/FakeLocationEngine.h"
#include "support/SystemFixture.h"

using testsupport::locationengine::FakeDiagComPrimitive;
using testsupport::FakeNamedList;
using testsupport::NamesOf;
using testsupport::ShortNameOf;

namespace {

// Two lists with different names and lengths, so a test can tell from the contents which of them a
// collection was built over.
struct DataMediatorTest : ::testing::Test {
    CDataMediator mediator;
    FakeNamedList first, second;

    void SetUp() override
    {
        first.Add<FakeDiagComPrimitive>("ReadVin");
        first.Add<FakeDiagComPrimitive>("Reset");
        second.Add<FakeDiagComPrimitive>("Other");
    }
};

}  // namespace

TEST_F(DataMediatorTest, OneCollectionPerKeyTextBuiltOverTheFirstList)
{
    asam::IMCDDbDiagComPrimitives* shared = mediator.GetDbDiagComPrimitives("K1", &first);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetObjectType(), 1154u);
    // A snapshot rather than a fixed 0, so that the check covers just the second request with this
    // key.
    const int counted = second.countCalls;
    EXPECT_EQ(mediator.GetDbDiagComPrimitives("K1", &second), shared);
    EXPECT_EQ(second.countCalls, counted) << "the list of a later call is not looked at";
    EXPECT_EQ(NamesOf(shared), (std::vector<std::string>{"ReadVin", "Reset"}));

    // Keys compare byte by byte: a key differing in case is another entry.
    asam::IMCDDbDiagComPrimitives* other = mediator.GetDbDiagComPrimitives("k1", &second);
    EXPECT_NE(other, shared);
    EXPECT_EQ(NamesOf(other), std::vector<std::string>{"Other"});
}

// The failure comes from counting the items while the collection is built, so the error names
// GetCount although the caller asked the mediator.
TEST_F(DataMediatorTest, AFailedBuildKeepsNothingAndTheNextCallBuildsAgain)
{
    first.failCount = true;
    EXPECT_MCD_ERROR(mediator.GetDbDiagComPrimitives("K1", &first), 0xD065, "ParameterizationException",
                     "MCDDbDiagComPrimitives::GetCount");
    first.failCount = false;
    // The same key works at once after the failure, which shows that no broken entry was stored
    // under it.
    asam::IMCDDbDiagComPrimitives* built = mediator.GetDbDiagComPrimitives("K1", &first);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetCount(), 2u);

    // A null list is refused and enters nothing either.
    EXPECT_THROW(mediator.GetDbDiagComPrimitives("K2", nullptr), mcderr::Failure);
    EXPECT_NE(mediator.GetDbDiagComPrimitives("K2", &second), built);
}

// Looking an item up by name and by position must lead to one object; otherwise state held in the
// item would be split between two copies.
TEST_F(DataMediatorTest, ItemsOfASharedCollectionGetTheMediatorAndAreBuiltOnce)
{
    auto* shared = static_cast<CMCDDbDiagComPrimitives*>(mediator.GetDbDiagComPrimitives("K1", &first));
    auto* item = static_cast<CMCDDbDiagComPrimitive*>(shared->GetItemByName("Reset"));
    EXPECT_EQ(ShortNameOf(item), "Reset");
    EXPECT_EQ(item->Mediator(), &mediator);
    const int asked = first.itemCalls;
    EXPECT_EQ(shared->GetItemByName("Reset"), item);
    // Positions start at 1, so "Reset", added second, is found at 2 without another engine call.
    EXPECT_EQ(shared->GetItemByIndex(2), item);
    EXPECT_EQ(first.itemCalls, asked);
}

// Single primitives follow the same rule as collections: the first engine object given for a key
// stays bound.
TEST_F(DataMediatorTest, SinglePrimitivesAreSharedByKeyText)
{
    FakeDiagComPrimitive readVin("ReadVin"), reset("Reset");
    auto* primitive = static_cast<CMCDDbDiagComPrimitive*>(mediator.GetDbDiagComPrimitive("P", &readVin));
    ASSERT_NE(primitive, nullptr);
    EXPECT_EQ(primitive->GetObjectType(), 3245u);
    EXPECT_EQ(primitive->EngineElementOf(), &readVin);
    EXPECT_EQ(primitive->Mediator(), &mediator);
    // The other engine object is ignored because "P" is taken, and the name below still reads
    // "ReadVin".
    EXPECT_EQ(mediator.GetDbDiagComPrimitive("P", &reset), primitive);
    EXPECT_EQ(ShortNameOf(primitive), "ReadVin");

    // A null engine object is refused without using up the key, so the next call with "Q" can
    // build.
    EXPECT_THROW(mediator.GetDbDiagComPrimitive("Q", nullptr), mcderr::Failure);
    auto* later = mediator.GetDbDiagComPrimitive("Q", &reset);
    EXPECT_EQ(ShortNameOf(later), "Reset");
}
