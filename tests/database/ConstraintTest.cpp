// Constraints, intervals, scale constraints and text-table elements over hand-made engine
// objects: what each operation hands out, what is kept and what is rebuilt, and the errors.

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "database/Constraint.h"
#include "database/DbLazyChild.h"
#include "support/ErrorExpect.h"
#include "support/FakeConstraintEngine.h"

using testsupport::constraintengine::FakeConstraint;
using testsupport::constraintengine::FakeIndexedList;
using testsupport::constraintengine::FakeInterval;
using testsupport::constraintengine::FakeScaleConstraint;
using testsupport::constraintengine::FakeTextTableElement;
using testsupport::constraintengine::MakeValueText;

namespace {

// Exception kinds expected next to the error codes. Code 0xD065 occurs with two of them:
// ParameterizationException when a collection's count fails, ProgramViolationException elsewhere
// in these tests. Checking the code alone would therefore not tell them apart.
const char kConsistency[] = "DatabaseException";
const char kParameterization[] = "ParameterizationException";
const char kProgramViolation[] = "ProgramViolationException";

// Compares raw bytes, including whatever follows the terminator in the text, so a stray write
// anywhere in the record is noticed.
bool SameRecord(const ValueText& a, const ValueText& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Fills the type as well as the text. With a non-zero fill the text has no terminator, so it must
// not be read as a string until a call has written it.
ValueText Filled(char fill)
{
    ValueText record;
    std::memset(&record, fill, sizeof record);
    return record;
}

// The engine object is declared first and therefore outlives the interval that points to it.
struct IntervalTest : ::testing::Test {
    FakeInterval engine;
    CMCDInterval interval;
    void SetUp() override { interval.SetEngineElement(&engine); }
};

}  // namespace

// The engine is given an empty record rather than the caller's, and its answer is then copied
// over. Both records start with old content here, which would appear in receivedText if the
// caller's record were passed straight through.
TEST_F(IntervalTest, LimitsAreCopiedFromAFreshEmptyRecord)
{
    EXPECT_EQ(interval.GetObjectType(), 3223u);
    engine.lower = MakeValueText(7, "-40");
    engine.upper = MakeValueText(7, "");  // INFINITE: no limit on that side
    ValueText lower = Filled('#');
    interval.GetLowerLimit(&lower);
    EXPECT_EQ(engine.receivedText, "");
    EXPECT_EQ(lower.type, 7);
    EXPECT_STREQ(lower.text, "-40");

    // An empty limit must replace the old text as well as the type; otherwise "stale" would look
    // like a real limit.
    ValueText upper = MakeValueText(1, "stale");
    interval.GetUpperLimit(&upper);
    EXPECT_EQ(engine.receivedText, "");
    EXPECT_EQ(upper.type, 7);
    EXPECT_STREQ(upper.text, "");

    // An engine text without its NUL is cut to the record.
    std::memset(engine.lower.text, 'd', sizeof engine.lower.text);
    interval.GetLowerLimit(&lower);
    // The record keeps 259 characters and uses its last byte for the NUL.
    EXPECT_EQ(std::string(lower.text), std::string(259, 'd'));
}

// The limit getters swallow engine failures. A caller can notice one only because its record is
// unchanged, so the record must not be cleared or half written beforehand.
TEST_F(IntervalTest, FailingLimitsLeaveTheCallersRecordAsItWas)
{
    engine.failLimits = true;
    // Both getters share one signature, so a member pointer runs the same check on each side.
    for (auto limit : {&asam::IMCDInterval::GetLowerLimit, &asam::IMCDInterval::GetUpperLimit}) {
        ValueText record = Filled('#');
        const ValueText before = record;
        (interval.*limit)(&record);
        EXPECT_TRUE(SameRecord(record, before));
    }
    interval.GetLowerLimit(nullptr);  // no record: nothing written, no failure

    // An interval without an engine object behaves like one whose engine fails: no exception and
    // no write.
    CMCDInterval bare;
    ValueText record = Filled('#');
    const ValueText before = record;
    bare.GetUpperLimit(&record);
    EXPECT_TRUE(SameRecord(record, before));
}

TEST_F(IntervalTest, IntervalTypesAndTheirFailures)
{
    // The two sides get different types so that a getter reading the wrong side is caught: open
    // becomes 0x6D01 and closed 0x6D02.
    engine.lowerType = kOdxLimitOpen;
    engine.upperType = kOdxLimitClosed;
    EXPECT_EQ(interval.GetLowerLimitIntervalType(), 0x6D01);
    EXPECT_EQ(interval.GetUpperLimitIntervalType(), 0x6D02);

    // Unlike the limits, the interval types have no record to leave untouched, so their failures
    // are thrown.
    engine.failTypes = true;
    EXPECT_MCD_ERROR(interval.GetLowerLimitIntervalType(), 0xD065, kProgramViolation,
                     "MCDInterval::GetLowerLimitIntervalType");
    EXPECT_MCD_ERROR(interval.GetUpperLimitIntervalType(), 0xD065, kProgramViolation,
                     "MCDInterval::GetUpperLimitIntervalType");
    CMCDInterval bare;
    EXPECT_MCD_ERROR(bare.GetLowerLimitIntervalType(), 0xD065, kProgramViolation,
                     "MCDInterval::GetLowerLimitIntervalType");
}

// A built interval is cached, but a failure is not: each failed call leaves the constraint ready
// to ask the engine again.
TEST(ConstraintTest, IntervalIsKeptAndMissingOneFailsUntilTheEngineAnswers)
{
    FakeConstraint engine;
    FakeInterval engineInterval;
    CMCDConstraint constraint;
    constraint.SetEngineElement(&engine);
    EXPECT_EQ(constraint.GetObjectType(), 3470u);

    EXPECT_MCD_ERROR(constraint.GetInterval(), 0xE017, kConsistency, "MCDConstraint::GetInterval");
    EXPECT_MCD_ERROR(constraint.GetInterval(), 0xE017, kConsistency, "MCDConstraint::GetInterval");
    // An interval that exists but cannot be fetched gives the same error as a missing one.
    engine.interval = &engineInterval;
    engine.failInterval = true;
    EXPECT_MCD_ERROR(constraint.GetInterval(), 0xE017, kConsistency, "MCDConstraint::GetInterval");
    engine.failInterval = false;

    asam::IMCDInterval* interval = constraint.GetInterval();
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(constraint.GetInterval(), interval);
    // Four questions to the engine: two with no interval, one that failed and one that succeeded.
    // The repeated call above was answered from the cache.
    EXPECT_EQ(engine.intervalCalls, 4);
    EXPECT_EQ(static_cast<CMCDInterval*>(interval)->EngineElementOf(), &engineInterval);

    CMCDConstraint bare;
    EXPECT_MCD_ERROR(bare.GetInterval(), 0xE017, kConsistency, "MCDConstraint::GetInterval");
    // Without an engine object the two getters differ: the interval throws, while the scale
    // constraints come back as null. Callers of the latter must test the pointer.
    EXPECT_EQ(bare.GetScaleConstraints(), nullptr);
}

// A null result means the engine's list could not be obtained, and it is not remembered. A
// successful answer without a list is a different case and yields a real, empty collection.
TEST(ConstraintTest, ScaleConstraintsAreKeptAndNullWhenTheyCannotBeBuilt)
{
    FakeConstraint engine;
    FakeIndexedList scales;
    CMCDConstraint constraint;
    constraint.SetEngineElement(&engine);

    engine.failScaleList = true;
    EXPECT_EQ(constraint.GetScaleConstraints(), nullptr);
    engine.failScaleList = false;

    // No engine list: an empty collection, kept like any other.
    asam::IMCDScaleConstraints* none = constraint.GetScaleConstraints();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetObjectType(), 3471u);
    EXPECT_EQ(none->GetCount(), 0u);
    EXPECT_MCD_ERROR(none->GetItemByIndex(1), 0xC01F, kParameterization, "MCDScaleConstraints::GetItemByIndex");
    // A list that appears later is ignored because the empty collection is already cached. The
    // engine was asked twice: for the failed call and for the one that built the collection.
    engine.scaleList = &scales;
    EXPECT_EQ(constraint.GetScaleConstraints(), none);
    EXPECT_EQ(engine.scaleListCalls, 2);
}

namespace {

// Supplies the typed tests with what differs between the collections. The primary template has no
// definition, so adding a collection to the type list without a specialization fails to compile.
template <class Collection>
struct IndexedKind;
template <>
struct IndexedKind<CMCDScaleConstraints> {
    typedef FakeScaleConstraint Fake;
    static constexpr const char* kName = "MCDScaleConstraints";
    // Items report 3470, the same object type as a plain constraint.
    static constexpr std::uint32_t kType = 3471, kItemType = 3470;
};
template <>
struct IndexedKind<CMCDTextTableElements> {
    typedef FakeTextTableElement Fake;
    static constexpr const char* kName = "MCDTextTableElements";
    static constexpr std::uint32_t kType = 1204, kItemType = 1203;
};

// Runs one set of tests over both collections. The engine list is a member declared before the
// collection, so it is destroyed after it.
template <class Collection>
struct IndexedCollectionTest : ::testing::Test {
    typedef IndexedKind<Collection> Kind;
    FakeIndexedList list;
    Collection collection;
    void SetUp() override { collection.SetEngineList(&list); }
    // Builds the expected error location, for example "MCDScaleConstraints" + "::GetCount".
    std::string Where(const char* operation) const { return std::string(Kind::kName) + operation; }
};

typedef ::testing::Types<CMCDScaleConstraints, CMCDTextTableElements> IndexedCollections;
TYPED_TEST_SUITE(IndexedCollectionTest, IndexedCollections);

}  // namespace

// Items are cached by position, whereas the count is fetched from the engine again on each call.
TYPED_TEST(IndexedCollectionTest, ItemsAreBuiltOnceByPosition)
{
    typedef typename TestFixture::Kind Kind;
    this->list.template Add<typename Kind::Fake>("first");
    this->list.template Add<typename Kind::Fake>("second");
    auto& collection = this->collection;

    EXPECT_EQ(collection.GetObjectType(), Kind::kType);
    EXPECT_EQ(collection.GetCount(), 2u);
    EXPECT_EQ(collection.GetCount(), 2u);
    EXPECT_EQ(this->list.countCalls, 2);

    // Positions start at 1, so 2 is the second entry and not one past the end.
    auto* second = collection.GetItemByIndex(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetObjectType(), Kind::kItemType);
    char text[1000];
    second->GetLongName(text);
    EXPECT_STREQ(text, "long second");
    // Taken after the item was built; the comparison below then shows that fetching it again adds
    // no engine call.
    const int asked = this->list.itemCalls;
    EXPECT_EQ(collection.GetItemByIndex(2), second);
    EXPECT_EQ(this->list.itemCalls, asked);
    EXPECT_NE(collection.GetItemByIndex(1), second);

    // A built item is handed out without asking the engine, even when it now fails.
    this->list.failCount = true;
    this->list.failItems = true;
    EXPECT_EQ(collection.GetItemByIndex(2), second);
}

// Two errors are kept apart: 0xC01F for a position outside the engine's count, and 0xC020 for a
// position inside it whose item cannot be delivered.
TYPED_TEST(IndexedCollectionTest, PositionsOutsideTheCountAndMissingItems)
{
    typedef typename TestFixture::Kind Kind;
    this->list.template Add<typename Kind::Fake>("first");
    this->list.AddMissing();
    // An entry of another element type counts as a position but cannot become an item, so it ends
    // like the missing entry before it.
    this->list.template Add<testsupport::FakeElement<OdxElement>>("wrong kind");
    auto& collection = this->collection;
    const std::string byIndex = this->Where("::GetItemByIndex");

    EXPECT_MCD_ERROR(collection.GetItemByIndex(0), 0xC01F, kParameterization, byIndex);
    EXPECT_MCD_ERROR(collection.GetItemByIndex(4), 0xC01F, kParameterization, byIndex);
    // The largest unsigned value would be -1 if read as signed and could slip under an upper
    // bound; it has to be refused like 0 and 4.
    EXPECT_MCD_ERROR(collection.GetItemByIndex(0xFFFFFFFFu), 0xC01F, kParameterization, byIndex);
    EXPECT_MCD_ERROR(collection.GetItemByIndex(2), 0xC020, kParameterization, byIndex);
    EXPECT_MCD_ERROR(collection.GetItemByIndex(3), 0xC020, kParameterization, byIndex);
    this->list.failItems = true;
    EXPECT_MCD_ERROR(collection.GetItemByIndex(1), 0xC020, kParameterization, byIndex);
    this->list.failItems = false;
    // The failed attempt on this position was not cached, so it succeeds once the engine answers
    // again.
    EXPECT_NE(collection.GetItemByIndex(1), nullptr);

    // The engine's count bounds the positions: it may list more than it holds, or fail.
    this->list.count = 9;
    EXPECT_MCD_ERROR(collection.GetItemByIndex(9), 0xC020, kParameterization, byIndex);
    // A negative count is reported as 0 instead of wrapping to a huge unsigned number.
    this->list.count = -5;
    EXPECT_EQ(collection.GetCount(), 0u);
    this->list.count.reset();
    this->list.failCount = true;
    EXPECT_MCD_ERROR(collection.GetCount(), 0xD065, kParameterization, this->Where("::GetCount"));
    // With the count failing, no upper bound is known and the request ends as an undeliverable
    // item. Position 0 is outside whatever the count is, so it keeps the range error.
    EXPECT_MCD_ERROR(collection.GetItemByIndex(2), 0xC020, kParameterization, byIndex);
    EXPECT_MCD_ERROR(collection.GetItemByIndex(0), 0xC01F, kParameterization, byIndex);
}

TEST(TextTableElementsTest, WithoutAnEngineListTheCountFails)
{
    // No engine list was ever set, which is an error here. The empty collection that a constraint
    // builds when its engine has no list reports 0 instead.
    CMCDTextTableElements elements;
    EXPECT_MCD_ERROR(elements.GetCount(), 0xD065, kParameterization, "MCDTextTableElements::GetCount");
    EXPECT_MCD_ERROR(elements.GetItemByIndex(1), 0xC020, kParameterization, "MCDTextTableElements::GetItemByIndex");
}

TEST(TextTableElementsTest, LazyGetterBuildsTheCollectionOverAnIndexedList)
{
    FakeIndexedList list;
    list.Add<FakeTextTableElement>("on");
    LazyChild<CMCDTextTableElements> member;
    // The supplier is called for the engine list, and the new collection is bound to it. The list
    // is present in this test, so the error choice passed along does not come into play.
    CMCDTextTableElements* elements =
        GetLazyChild(member, "MCDDbParameter::GetTextTableElements", MissingChild::kConsistencyError,
                     [&]() -> OdxIndexedList* { return &list; });
    ASSERT_NE(elements, nullptr);
    EXPECT_EQ(elements->EngineList(), &list);
    EXPECT_EQ(elements->GetCount(), 1u);
}

// In contrast to a plain constraint, nothing is cached for the caller here: the engine is asked
// each time and its current interval is wrapped in a new object.
TEST(ScaleConstraintTest, EveryIntervalCallBuildsANewInterval)
{
    FakeScaleConstraint engine("scale");
    FakeInterval first, second;
    CMCDScaleConstraint scale;
    scale.SetEngineElement(&engine);
    EXPECT_EQ(scale.GetObjectType(), 3470u);

    EXPECT_MCD_ERROR(scale.GetInterval(), 0xE017, kConsistency, "MCDScaleConstraint::GetInterval");
    engine.interval = &first;
    asam::IMCDInterval* one = scale.GetInterval();
    ASSERT_NE(one, nullptr);
    engine.interval = &second;
    asam::IMCDInterval* two = scale.GetInterval();
    ASSERT_NE(two, nullptr);
    // The pointers are compared only; the first interval is not used again after the second call.
    EXPECT_NE(one, two);
    EXPECT_EQ(static_cast<CMCDInterval*>(two)->EngineElementOf(), &second);
    EXPECT_EQ(engine.intervalCalls, 3);

    // A failed call keeps the interval of the call before.
    engine.interval = nullptr;
    EXPECT_MCD_ERROR(scale.GetInterval(), 0xE017, kConsistency, "MCDScaleConstraint::GetInterval");
    engine.interval = &second;
    engine.failInterval = true;
    EXPECT_MCD_ERROR(scale.GetInterval(), 0xE017, kConsistency, "MCDScaleConstraint::GetInterval");
    // Set after the interval was built and after two failed calls, so reading "100" shows that the
    // object still works and reads its engine at call time.
    second.upper = MakeValueText(3, "100");
    ValueText upper = MakeValueText(0, "");
    two->GetUpperLimit(&upper);
    EXPECT_STREQ(upper.text, "100");
}

// The engine's validity is translated, here not available to 0x604, while the scale info, texts
// and names are handed on.
TEST(ScaleConstraintTest, ValidityAndPassThroughs)
{
    FakeScaleConstraint engine("scale");
    CMCDScaleConstraint scale;
    scale.SetEngineElement(&engine);

    engine.validity = kOdxNotAvailable;
    engine.scaleInfo = 42;
    EXPECT_EQ(scale.GetValidity(), 0x604);
    EXPECT_EQ(scale.GetScaleInfo(), 42);
    char text[1000];
    scale.GetValidityText(text);
    EXPECT_STREQ(text, "signal not available");
    EXPECT_EQ(scale.GetDescription(text), 0);
    EXPECT_STREQ(text, "description of scale");
    scale.GetLongName(text);
    EXPECT_STREQ(text, "long scale");

    engine.failValidity = true;
    // The same engine failure surfaces in two ways: GetValidity() turns it into 0xE017, and
    // GetValidityText() lets the engine's exception through.
    EXPECT_MCD_ERROR(scale.GetValidity(), 0xE017, kConsistency, "MCDScaleConstraint::GetValidity");
    // Engine failures of the pass-throughs reach the caller as they are.
    EXPECT_THROW(scale.GetValidityText(text), CBaseException);
    engine.failNames = true;
    EXPECT_THROW(scale.GetLongName(text), CBaseException);

    // Without an engine object the code depends on the operation: 0xE017 for validity and
    // interval, 0xD065 for the scale info.
    CMCDScaleConstraint bare;
    EXPECT_MCD_ERROR(bare.GetValidity(), 0xE017, kConsistency, "MCDScaleConstraint::GetValidity");
    EXPECT_MCD_ERROR(bare.GetScaleInfo(), 0xD065, kProgramViolation, "MCDScaleConstraint::GetScaleInfo");
    EXPECT_MCD_ERROR(bare.GetInterval(), 0xE017, kConsistency, "MCDScaleConstraint::GetInterval");
}

TEST(TextTableElementTest, IntervalIsKeptAndAMissingOneFailsAsARemovedInterface)
{
    FakeTextTableElement engine("ON");
    FakeInterval engineInterval;
    CMCDTextTableElement element;
    element.SetEngineElement(&engine);
    EXPECT_EQ(element.GetObjectType(), 1203u);
    char text[255];
    element.GetShortName(text);
    EXPECT_STREQ(text, "ON");
    element.GetLongName(text);
    EXPECT_STREQ(text, "long ON");

    // A missing interval is 0xD065 here, not the 0xE017 that constraints and scale constraints
    // use.
    EXPECT_MCD_ERROR(element.GetInterval(), 0xD065, kProgramViolation, "MCDTextTableElement::GetInterval");
    engine.interval = &engineInterval;
    engine.failInterval = true;
    EXPECT_MCD_ERROR(element.GetInterval(), 0xD065, kProgramViolation, "MCDTextTableElement::GetInterval");
    engine.failInterval = false;
    asam::IMCDInterval* interval = element.GetInterval();
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(element.GetInterval(), interval);
    // One call found nothing, one failed and one built the interval; the repeated call did not
    // reach the engine.
    EXPECT_EQ(engine.intervalCalls, 3);

    engine.failNames = true;
    EXPECT_THROW(element.GetLongName(text), CBaseException);
    CMCDTextTableElement bare;
    EXPECT_MCD_ERROR(bare.GetInterval(), 0xD065, kProgramViolation, "MCDTextTableElement::GetInterval");
    EXPECT_MCD_ERROR(bare.GetShortName(text), 0xD065, kProgramViolation, "MCDTextTableElement::GetShortName");
}
