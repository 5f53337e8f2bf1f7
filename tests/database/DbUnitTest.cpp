// Units, unit groups and physical dimensions over hand-made engine elements: the two named
// collections, the kept children, the values with their fallbacks, and the errors.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DbUnit.h"
#include "support/ErrorExpect.h"
#include "support/FakeUnitEngine.h"
#include "support/SystemFixture.h"

using testsupport::FakeNamedList;
using testsupport::unitengine::FakePhysicalDimension;
using testsupport::unitengine::FakeUnit;
using testsupport::unitengine::FakeUnitGroup;
using testsupport::NamesOf;
using testsupport::ShortNameOf;

namespace {

const char kConsistency[] = "DatabaseException";
const char kParameterization[] = "ParameterizationException";
const char kProgramViolation[] = "ProgramViolationException";

// Maps a collection class to its fake engine element, its item wrapper and the name used in error
// locations. The general template is only declared, so a collection without a specialisation below
// fails to compile.
template <class Collection>
struct CollectionKind;
template <>
struct CollectionKind<CMCDDbUnits> {
    typedef FakeUnit Fake;
    typedef CMCDDbUnit Item;
    static constexpr const char* kName = "MCDDbUnits";
};
template <>
struct CollectionKind<CMCDDbUnitGroups> {
    typedef FakeUnitGroup Fake;
    typedef CMCDDbUnitGroup Item;
    static constexpr const char* kName = "MCDDbUnitGroups";
};

// Runs the same tests for units and unit groups. The list belongs to the fixture, so each test
// starts with an empty one.
template <class Collection>
struct UnitCollectionTest : ::testing::Test {
    typedef typename CollectionKind<Collection>::Fake Fake;
    typedef typename CollectionKind<Collection>::Item Item;
    FakeNamedList list;
    // Joins the class name and the operation; the argument brings its own colons, as in MCDDbUnits
    // plus ::GetItemByName.
    std::string Where(const char* operation) const
    {
        return std::string(CollectionKind<Collection>::kName) + operation;
    }
};

typedef ::testing::Types<CMCDDbUnits, CMCDDbUnitGroups> UnitCollections;
TYPED_TEST_SUITE(UnitCollectionTest, UnitCollections);

// The engine fakes are declared before the unit, so they are still alive when the wrapper that
// points to them is destroyed.
struct DbUnitTest : ::testing::Test {
    FakeUnit engineUnit{"kmh"};
    FakePhysicalDimension engineDimension{"velocity"};
    CMCDDbUnit unit;

    void SetUp() override { unit.SetEngineElement(&engineUnit); }
};

}  // namespace

TYPED_TEST(UnitCollectionTest, ItemsAreBuiltOnceOverTheEngineElementOfTheirName)
{
    // The base class depends on the type parameter, so the compiler needs this-> to find the
    // member and the template keyword to parse the call.
    auto* first = this->list.template Add<typename TestFixture::Fake>("First");
    this->list.template Add<typename TestFixture::Fake>("Second");
    auto collection = MakeDbCollection<TypeParam>(&this->list);

    // Units and unit groups answer the same type numbers, 1252 for the collection and 1251 for the
    // item, so the number alone does not tell them apart.
    EXPECT_EQ(collection->GetObjectType(), 1252u);
    EXPECT_EQ(collection->GetCount(), 2u);
    EXPECT_EQ(NamesOf(collection.get()), (std::vector<std::string>{"First", "Second"}));

    auto* item = collection->GetItemByName("First");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetObjectType(), 1251u);
    EXPECT_EQ(ShortNameOf(item), "First");
    EXPECT_EQ(static_cast<typename TestFixture::Item*>(item)->EngineElementOf(), first);
    // Remembers the calls made so far; the repeated look-ups by name and by position must be
    // answered from the kept item without raising the number.
    const int asked = this->list.itemCalls;
    EXPECT_EQ(collection->GetItemByName("First"), item);
    EXPECT_EQ(collection->GetItemByIndex(1), item);
    EXPECT_EQ(this->list.itemCalls, asked);
    EXPECT_EQ(ShortNameOf(collection->GetItemByIndex(2)), "Second");
}

TYPED_TEST(UnitCollectionTest, UnknownNamesAndPositionsFail)
{
    this->list.template Add<typename TestFixture::Fake>("First");
    this->list.names.push_back("Listed");  // named by the engine, but without an element
    auto collection = MakeDbCollection<TypeParam>(&this->list);

    EXPECT_MCD_ERROR(collection->GetItemByName(""), 0xC020, kParameterization, this->Where("::GetItemByName"));
    EXPECT_MCD_ERROR(collection->GetItemByName("Nobody"), 0xC020, kParameterization,
                     this->Where("::GetItemByName"));
    // Position 2 is within the two listed names, so the range check passes and the failure comes
    // from fetching the element by name. That is why the error carries the location and code of
    // the name look-up.
    EXPECT_MCD_ERROR(collection->GetItemByIndex(2), 0xC020, kParameterization, this->Where("::GetItemByName"));
    EXPECT_MCD_ERROR(collection->GetItemByIndex(0), 0xC01F, kParameterization, this->Where("::GetItemByIndex"));
    // With two names listed, 3 is the first position beyond the end, and here the range check
    // itself reports.
    EXPECT_MCD_ERROR(collection->GetItemByIndex(3), 0xC01F, kParameterization, this->Where("::GetItemByIndex"));
    // First has not been fetched yet, so this look-up really reaches the failing engine. The
    // failure is not kept, and the next attempt succeeds.
    this->list.failItems = true;
    EXPECT_MCD_ERROR(collection->GetItemByName("First"), 0xC020, kParameterization,
                     this->Where("::GetItemByName"));
    this->list.failItems = false;
    EXPECT_EQ(ShortNameOf(collection->GetItemByName("First")), "First");
    this->list.failCount = true;
    // The count is requested from the engine at the time of the call, so it can fail even after
    // items were found.
    EXPECT_MCD_ERROR(collection->GetCount(), 0xD065, kParameterization, this->Where("::GetCount"));
}

TEST_F(DbUnitTest, NamesAndValuesComeFromTheEngineUnit)
{
    EXPECT_EQ(unit.GetObjectType(), 1251u);
    char text[125];
    unit.GetShortName(text);
    EXPECT_STREQ(text, "kmh");
    unit.GetLongName(text);
    EXPECT_STREQ(text, "long kmh");
    unit.GetDisplayName(text);
    // The display name is separate from the short name: km/h against kmh.
    EXPECT_STREQ(text, "km/h");
    EXPECT_DOUBLE_EQ(unit.GetFactor(), 3.6);
    EXPECT_DOUBLE_EQ(unit.GetOffset(), -40.0);
}

TEST_F(DbUnitTest, EngineFailuresOfTheValues)
{
    engineUnit.failValues = true;
    EXPECT_DOUBLE_EQ(unit.GetFactor(), 1.0);
    EXPECT_DOUBLE_EQ(unit.GetOffset(), 0.0);
    char text[125] = "kept";
    EXPECT_MCD_ERROR(unit.GetDisplayName(text), 0xE017, kConsistency, "MCDDbUnit::GetDisplayName");

    engineUnit.failNames = true;
    // A failing name is reported with a different code and exception kind from a failing value.
    EXPECT_MCD_ERROR(unit.GetShortName(text), 0xD065, kProgramViolation, "MCDDbUnit::GetShortName");

    // A unit that was never given its engine element answers like a failing engine.
    CMCDDbUnit bare;
    EXPECT_DOUBLE_EQ(bare.GetFactor(), 1.0);
    EXPECT_DOUBLE_EQ(bare.GetOffset(), 0.0);
    EXPECT_MCD_ERROR(bare.GetDisplayName(text), 0xE017, kConsistency, "MCDDbUnit::GetDisplayName");
    EXPECT_MCD_ERROR(bare.GetDbPhysicalDimension(), 0xE017, kConsistency, "MCDDbUnit::GetDbPhysicalDimension");
    EXPECT_MCD_ERROR(bare.GetDbUnitGroups(), 0xE017, kConsistency, "MCDDbUnit::GetDbUnitGroups");
}

TEST_F(DbUnitTest, PhysicalDimensionIsKeptAndAnswersItsExponentsInOrder)
{
    // Seven different numbers, one of them negative, so that a swapped position or a lost sign
    // shows up.
    const std::int32_t distinct[7] = {1, 2, -3, 4, 5, 6, 7};
    std::memcpy(engineDimension.exponents, distinct, sizeof distinct);
    engineUnit.dimension = &engineDimension;

    asam::IMCDDbPhysicalDimension* dimension = unit.GetDbPhysicalDimension();
    ASSERT_NE(dimension, nullptr);
    EXPECT_EQ(unit.GetDbPhysicalDimension(), dimension);
    // The second request returned the kept wrapper, so the engine was asked once.
    EXPECT_EQ(engineUnit.dimensionCalls, 1);
    EXPECT_EQ(dimension->GetObjectType(), 3499u);
    EXPECT_EQ(ShortNameOf(dimension), "velocity");
    const std::vector<std::int32_t> exponents = {
        dimension->GetExponent1(), dimension->GetExponent2(), dimension->GetExponent3(), dimension->GetExponent4(),
        dimension->GetExponent5(), dimension->GetExponent6(), dimension->GetExponent7()};
    EXPECT_EQ(exponents, (std::vector<std::int32_t>{1, 2, -3, 4, 5, 6, 7}));

    // The same wrapper answered real exponents a moment ago and now gives -1, so the exponents are
    // read from the engine on each call and are not stored.
    engineDimension.failExponents = true;
    // Member pointers run the same check on the first, middle and last exponent.
    for (auto exponent : {&asam::IMCDDbPhysicalDimension::GetExponent1, &asam::IMCDDbPhysicalDimension::GetExponent4,
                          &asam::IMCDDbPhysicalDimension::GetExponent7})
        EXPECT_EQ((dimension->*exponent)(), -1);
}

TEST_F(DbUnitTest, MissingOrFailingPhysicalDimensionFailsUntilTheEngineAnswers)
{
    // Asked twice to show that a missing dimension is not remembered as a final answer.
    EXPECT_MCD_ERROR(unit.GetDbPhysicalDimension(), 0xE017, kConsistency, "MCDDbUnit::GetDbPhysicalDimension");
    EXPECT_MCD_ERROR(unit.GetDbPhysicalDimension(), 0xE017, kConsistency, "MCDDbUnit::GetDbPhysicalDimension");
    engineUnit.dimension = &engineDimension;
    engineUnit.failDimension = true;
    EXPECT_MCD_ERROR(unit.GetDbPhysicalDimension(), 0xE017, kConsistency, "MCDDbUnit::GetDbPhysicalDimension");
    engineUnit.failDimension = false;
    EXPECT_NE(unit.GetDbPhysicalDimension(), nullptr);
    // Two requests without a dimension, one engine failure and one success make four calls; only a
    // success ends the asking.
    EXPECT_EQ(engineUnit.dimensionCalls, 4);
}

TEST_F(DbUnitTest, UnitGroupsOfAUnitReadTheirNamesOnceAndLeadBackToUnits)
{
    FakeNamedList groups;
    FakeNamedList unitsOfGroup;
    auto* group = groups.Add<FakeUnitGroup>("Metric");
    // Links the group back to a list of units, so the test can walk from a unit to its group and
    // on to the group's units.
    group->units = &unitsOfGroup;
    unitsOfGroup.Add<FakeUnit>("kmh");
    unitsOfGroup.Add<FakeUnit>("ms");

    // Without a list from the engine the request is an error; it does not yield an empty
    // collection.
    EXPECT_MCD_ERROR(unit.GetDbUnitGroups(), 0xE017, kConsistency, "MCDDbUnit::GetDbUnitGroups");
    engineUnit.unitGroups = &groups;
    groups.failCount = true;  // the names cannot be read: nothing is kept
    EXPECT_MCD_ERROR(unit.GetDbUnitGroups(), 0xE017, kConsistency, "MCDDbUnit::GetDbUnitGroups");
    groups.failCount = false;

    asam::IMCDDbUnitGroups* unitGroups = unit.GetDbUnitGroups();
    ASSERT_NE(unitGroups, nullptr);
    EXPECT_EQ(unit.GetDbUnitGroups(), unitGroups);
    // The three calls are the missing list, the unreadable names and the success; the repeated
    // request added none.
    EXPECT_EQ(engineUnit.groupListCalls, 3);
    EXPECT_EQ(NamesOf(unitGroups), std::vector<std::string>{"Metric"});

    asam::IMCDDbUnitGroup* metric = unitGroups->GetItemByIndex(1);
    EXPECT_EQ(metric->GetObjectType(), 1251u);
    char category[125];
    metric->GetCategory(category);
    EXPECT_STREQ(category, "COUNTRY");

    asam::IMCDDbUnits* units = metric->GetUnits();
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(metric->GetUnits(), units);
    // The group keeps its unit collection in the same way, so the second GetUnits did not reach
    // the engine.
    EXPECT_EQ(group->unitListCalls, 1);
    EXPECT_EQ(units->GetObjectType(), 1252u);
    EXPECT_EQ(NamesOf(units), (std::vector<std::string>{"kmh", "ms"}));
    // The same engine unit reached through another owner is another wrapper.
    asam::IMCDDbUnit* again = units->GetItemByName("kmh");
    // The cast brings the fixture's unit to the interface type, so the two pointers can be
    // compared.
    EXPECT_NE(again, static_cast<asam::IMCDDbUnit*>(&unit));
    EXPECT_EQ(ShortNameOf(again), "kmh");
}

TEST(DbUnitGroupTest, FailuresOfTheCategoryAndTheUnits)
{
    FakeUnitGroup engineGroup("Metric");
    CMCDDbUnitGroup group;
    group.SetEngineElement(&engineGroup);
    char text[125];

    EXPECT_MCD_ERROR(group.GetUnits(), 0xE017, kConsistency, "MCDDbUnitGroup::GetUnits");
    FakeNamedList units;
    engineGroup.units = &units;
    engineGroup.failUnitList = true;
    EXPECT_MCD_ERROR(group.GetUnits(), 0xE017, kConsistency, "MCDDbUnitGroup::GetUnits");
    engineGroup.failUnitList = false;
    // A list that exists but holds nothing is a valid result with count 0; only a missing or
    // failing list is an error.
    asam::IMCDDbUnits* empty = group.GetUnits();
    EXPECT_EQ(empty->GetCount(), 0u);
    // In an empty collection even the first position is out of range.
    EXPECT_MCD_ERROR(empty->GetItemByIndex(1), 0xC01F, kParameterization, "MCDDbUnits::GetItemByIndex");

    engineGroup.failCategory = true;
    EXPECT_MCD_ERROR(group.GetCategory(text), 0xE017, kConsistency, "MCDDbUnitGroup::GetCategory");
    engineGroup.failNames = true;
    // Name failures carry the same code and kind for groups, dimensions and units; only the class
    // in the location differs.
    EXPECT_MCD_ERROR(group.GetLongName(text), 0xD065, kProgramViolation, "MCDDbUnitGroup::GetLongName");

    FakePhysicalDimension engineDimension("velocity");
    engineDimension.failNames = true;
    // The dimension is built directly over its fake here, without going through a unit.
    CMCDDbPhysicalDimension dimension;
    dimension.SetEngineElement(&engineDimension);
    EXPECT_MCD_ERROR(dimension.GetDescription(text), 0xD065, kProgramViolation,
                     "MCDDbPhysicalDimension::GetDescription");
}
