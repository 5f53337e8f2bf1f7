// The database parameter over hand-made engine parameters of every kind: positions, types,
// defaults, keys, the kept children (collections, key parameters, unit, constraints, text
// table) and the structures by key, with the errors of each operation.

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/Constraint.h"
#include "database/DataMediator.h"
#include "database/DbParameter.h"
#include "database/DbUnit.h"
#include "support/ErrorExpect.h"
#include "support/FakeParameterEngine.h"
#include "support/SystemFixture.h"

using namespace testsupport;

namespace {

// Each test gets a fresh element, mediator and parameter. The parameter works on the fake element
// by pointer, so a test changes the element's fields between calls to change what the engine
// answers. The element is declared first and therefore outlives the parameter that points to it.
struct DbParameterTest : ::testing::Test {
    FakeParameter element{"Speed"};
    CDataMediator mediator;
    CMCDDbParameter parameter;

    void SetUp() override
    {
        parameter.SetEngineElement(&element);
        parameter.SetContext(&mediator);
    }

    // Makes an engine value from a type and a text. The value is zeroed first, so bytes not
    // written by WriteValue are zero.
    static ValueText Value(std::int32_t type, const std::string& text)
    {
        ValueText value{};
        WriteValue(&value, type, text);
        return value;
    }
};

const std::string kDb = "DatabaseException";
const std::string kPv = "ProgramViolationException";

}  // namespace

TEST_F(DbParameterTest, PositionsAndCountsAreTheEnginesAndNeverRaise)
{
    element.bitLength = 12;
    element.bitPosition = 3;
    element.bytePosition = 7;
    element.keys = {"a", "b"};
    EXPECT_EQ(parameter.GetObjectType(), 3246u);
    EXPECT_EQ(parameter.GetBitLength(), 12);
    EXPECT_EQ(parameter.GetBitPosition(), 3);
    EXPECT_EQ(parameter.GetBytePosition(), 7);
    EXPECT_EQ(parameter.PassThroughA(), 41);
    EXPECT_EQ(parameter.GetKeyCount(), 2u);
    EXPECT_EQ(ShortNameOf(&parameter), "Speed");
    EXPECT_EQ(parameter.GetEngineElement(), &element);

    // Operations named here fail in the fake. The positions and lengths then read as -1 and the
    // key count as 0, so a caller cannot tell a failed key count from a parameter without keys.
    element.failing = {"GetBitLength", "GetBitPosition", "GetBytePosition", "PassThroughA", "GetKeyCount"};
    EXPECT_EQ(parameter.GetBitLength(), -1);
    EXPECT_EQ(parameter.GetBitPosition(), -1);
    EXPECT_EQ(parameter.GetBytePosition(), -1);
    EXPECT_EQ(parameter.PassThroughA(), -1);
    EXPECT_EQ(parameter.GetKeyCount(), 0u);
}

TEST_F(DbParameterTest, DataTypesOfTheEngineReadAsTheParameterReportsThem)
{
    // Types 27 and 31 to 34 are reported as 1, and the others come through unchanged. 30 and 35
    // lie just outside the mapped run, and 26 just below the single mapped 27.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> cases = {
        {27, 1}, {31, 1}, {32, 1}, {33, 1}, {34, 1}, {30, 30}, {26, 26}, {35, 35}, {1, 1}, {18, 18}, {255, 255}};
    for (const auto& c : cases) {
        element.dataType = c.first;
        EXPECT_EQ(parameter.GetDataType(), c.second) << c.first;
    }
}

// Unlike the position getters, these have no fallback value: a failure in the engine reaches the
// caller as a CBaseException.
TEST_F(DbParameterTest, ForwardsHandTheEnginesAnswerAndLetItsFailuresPass)
{
    element.parameterType = kCodedConst;
    element.complex = true;
    EXPECT_EQ(parameter.GetParameterType(), static_cast<std::uint32_t>(kCodedConst));
    EXPECT_TRUE(parameter.IsComplex());
    EXPECT_EQ(parameter.PassThroughB(), 42);
    EXPECT_EQ(parameter.PassThroughC(), 43);
    char text[] = "four";
    EXPECT_EQ(parameter.PassThroughD(text), 4);
    EXPECT_EQ(parameter.PassThroughE(), 45);

    // GetDataType belongs here as well: it translates a type it was given but does not hide that
    // the engine failed.
    element.failing = {"GetParameterType", "IsComplex", "PassThroughB", "PassThroughE", "GetDataType"};
    EXPECT_THROW(parameter.GetParameterType(), CBaseException);
    EXPECT_THROW(parameter.IsComplex(), CBaseException);
    EXPECT_THROW(parameter.PassThroughB(), CBaseException);
    EXPECT_THROW(parameter.PassThroughE(), CBaseException);
    EXPECT_THROW(parameter.GetDataType(), CBaseException);
}

TEST_F(DbParameterTest, NameOperationsRaiseD065WithTheClassName)
{
    element.failNames = true;
    char text[125];
    EXPECT_MCD_ERROR(parameter.GetShortName(text), 0xD065, kPv, "MCDDbParameter::GetShortName");
    EXPECT_MCD_ERROR(parameter.GetLongName(text), 0xD065, kPv, "MCDDbParameter::GetLongName");
    EXPECT_MCD_ERROR(parameter.GetDescription(text), 0xD065, kPv, "MCDDbParameter::GetDescription");
}

// With no engine element set, each operation answers as it does when the engine fails: -1, 0 or
// null for those that never raise, and its own error code for the others.
TEST(DbParameterWithoutElement, AnswersErrorsAndFallbacksInsteadOfCrashing)
{
    CMCDDbParameter parameter;
    char text[125];
    EXPECT_MCD_ERROR(parameter.GetShortName(text), 0xD065, kPv, "MCDDbParameter::GetShortName");
    EXPECT_EQ(parameter.GetBitLength(), -1);
    EXPECT_EQ(parameter.GetKeyCount(), 0u);
    EXPECT_EQ(parameter.GetKeyParam(), nullptr);
    EXPECT_EQ(parameter.GetDbParametersByKey("1"), nullptr);
    // GetParameterType has no fallback, so the absent element becomes a D065 error that carries
    // the class and method name.
    EXPECT_MCD_ERROR(parameter.GetParameterType(), 0xD065, kPv, "MCDDbParameter::GetParameterType");
    EXPECT_MCD_ERROR(parameter.GetDbParameters(), 0xE017, kDb, "MCDDbParameter::GetDbParameters");
    EXPECT_MCD_ERROR(parameter.GetMaxLength(), 0xE015, kPv, "MCDDbParameter::GetMaxLength");
    ValueText value{};
    EXPECT_MCD_ERROR(parameter.GetDefaultValue(&value), 0xE012, kDb, "MCDDbParameter::GetDefaultValue");
}

TEST_F(DbParameterTest, LengthsAreZeroOrMoreElseE015)
{
    // Zero is a valid length, so the limit lies between 0 and -1.
    element.maxLength = 0;
    element.minLength = 4;
    EXPECT_EQ(parameter.GetMaxLength(), 0);
    EXPECT_EQ(parameter.GetMinLength(), 4);
    element.maxLength = -1;
    element.minLength = -5;
    EXPECT_MCD_ERROR(parameter.GetMaxLength(), 0xE015, kPv, "MCDDbParameter::GetMaxLength");
    EXPECT_MCD_ERROR(parameter.GetMinLength(), 0xE015, kPv, "MCDDbParameter::GetMinLength");
    // The length is made valid again, so that the error can come only from the failing call. A
    // negative answer and a failed call give the same E015.
    element.minLength = 1;
    element.failing = {"GetMinLength"};
    EXPECT_MCD_ERROR(parameter.GetMinLength(), 0xE015, kPv, "MCDDbParameter::GetMinLength");
}

TEST_F(DbParameterTest, DefaultValuesAreCopiedFromTheEngineOnEveryCall)
{
    element.parameterType = kCodedConst;
    element.defaultValue = Value(3, "1A");
    element.codedDefault = Value(11, "26");
    // 5000 characters do not fit the text field of a ValueText, so only the long form can return
    // this default whole.
    element.longDefault = std::string(5000, 'F');
    element.longDefaultType = 3;

    // The target starts with another type and text, so a getter that left either of them alone
    // would show.
    ValueText value = Value(99, "stale");
    parameter.GetDefaultValue(&value);
    EXPECT_EQ(value.type, 3);
    EXPECT_STREQ(value.text, "1A");
    parameter.GetCodedDefaultValue(&value);
    EXPECT_EQ(value.type, 11);
    EXPECT_STREQ(value.text, "26");
    LongValueText longValue{};
    parameter.GetDefaultValueLong(&longValue);
    EXPECT_EQ(longValue.type, 3);
    EXPECT_EQ(std::string(longValue.text), element.longDefault);

    // Asked again, not kept; an empty text is no error.
    element.defaultValue = Value(1, "");
    parameter.GetDefaultValue(&value);
    EXPECT_EQ(value.type, 1);
    EXPECT_STREQ(value.text, "");
    // Two calls of GetDefaultValue reach the engine twice. The coded and the long getter in
    // between do not add to this count.
    EXPECT_EQ(element.Calls("GetDefaultValue"), 2);
}

TEST_F(DbParameterTest, DefaultValuesOfComplexAndNrcConstParametersAreErrors)
{
    element.defaultValue = Value(3, "1A");
    element.codedDefault = Value(11, "26");
    ValueText value{};
    LongValueText longValue{};
    // The three getters are checked together because one rule refuses them all. The long form
    // reports under the name of the short one, GetDefaultValue, and the coded form has a code and
    // exception type of its own.
    auto expectAllRefused = [&] {
        EXPECT_MCD_ERROR(parameter.GetDefaultValue(&value), 0xE012, kDb, "MCDDbParameter::GetDefaultValue");
        EXPECT_MCD_ERROR(parameter.GetDefaultValueLong(&longValue), 0xE012, kDb, "MCDDbParameter::GetDefaultValue");
        EXPECT_MCD_ERROR(parameter.GetCodedDefaultValue(&value), 0xD093, kPv,
                         "MCDDbParameter::GetCodedDefaultValue");
    };
    element.parameterType = kNrcConst;
    expectAllRefused();
    // The two reasons are tried apart: first the NRC-CONST type without the complex flag, then a
    // complex parameter of the plain VALUE type.
    element.parameterType = kValue;
    element.complex = true;
    expectAllRefused();
    // Both refusals come from the parameter itself before a default is requested, so the engine
    // saw no call.
    EXPECT_EQ(element.Calls("GetDefaultValue") + element.Calls("GetCodedDefaultValue"), 0);

    element.complex = false;
    // Now the kind is allowed and the engine fails. The caller gets the same codes as for a
    // refused kind and cannot tell the two apart.
    element.failing = {"GetDefaultValue", "GetDefaultValueLong", "GetCodedDefaultValue"};
    expectAllRefused();
    element.failing.clear();
    // The engine works again here, so the null target alone causes the error.
    EXPECT_MCD_ERROR(parameter.GetDefaultValue(nullptr), 0xE012, kDb, "MCDDbParameter::GetDefaultValue");
}

TEST_F(DbParameterTest, DecimalPlacesOnlyForFloatsAndNeverNegative)
{
    element.dataType = 4;
    element.decimalPlaces = 3;
    EXPECT_EQ(parameter.GetDecimalPlaces(), 3);
    EXPECT_EQ(element.Calls("GetDecimalPlaces"), 2);  // checked, then asked once more
    element.dataType = 5;
    element.decimalPlaces = 0;
    EXPECT_EQ(parameter.GetDecimalPlaces(), 0);

    // A negative number of places and a failing engine both give E012, which is kept apart from
    // E022 for a wrong data type.
    element.decimalPlaces = -1;
    EXPECT_MCD_ERROR(parameter.GetDecimalPlaces(), 0xE012, kDb, "MCDDbParameter::GetDecimalPlaces");
    element.decimalPlaces = 2;
    element.failing = {"GetDecimalPlaces"};
    EXPECT_MCD_ERROR(parameter.GetDecimalPlaces(), 0xE012, kDb, "MCDDbParameter::GetDecimalPlaces");
    // GetDecimalPlaces is still set to fail here, yet E022 is raised and not E012, so the data
    // type is checked before the engine is asked for the places.
    for (std::uint32_t dataType : {6u, 11u, 1u}) {
        element.dataType = dataType;
        EXPECT_MCD_ERROR(parameter.GetDecimalPlaces(), 0xE022, kDb, "MCDDbParameter::GetDecimalPlaces");
    }
}

TEST_F(DbParameterTest, RadixOnlyForDataTypesSixToThirteen)
{
    element.radix = 16;
    // 6 and 13 are the ends of the accepted range, and 5 and 14 below are the nearest types
    // outside it.
    for (std::uint32_t dataType : {6u, 13u}) {
        element.dataType = dataType;
        EXPECT_EQ(parameter.GetRadix(), 16);
    }
    for (std::uint32_t dataType : {5u, 14u, 27u}) {
        element.dataType = dataType;
        EXPECT_MCD_ERROR(parameter.GetRadix(), 0xD095, kDb, "MCDDbParameter::GetRadix");
    }
    element.dataType = 7;
    // With an accepted type a failing engine still gives D095, the same code as a refused type.
    element.failing = {"GetRadix"};
    EXPECT_MCD_ERROR(parameter.GetRadix(), 0xD095, kDb, "MCDDbParameter::GetRadix");
}

TEST_F(DbParameterTest, SystemParameterNameOnlyForSystemParameters)
{
    element.systemName = "CURRENTDATE";
    element.parameterType = kSystem;
    char name[125] = {};
    parameter.GetSystemParameterName(name);
    EXPECT_STREQ(name, "CURRENTDATE");
    // A failing engine, a null target and a parameter of another type all end in the same C010.
    element.failing = {"GetSystemParameterName"};
    EXPECT_MCD_ERROR(parameter.GetSystemParameterName(name), 0xC010, kDb, "MCDDbParameter::GetSystemParameterName");
    element.failing.clear();
    EXPECT_MCD_ERROR(parameter.GetSystemParameterName(nullptr), 0xC010, kDb,
                     "MCDDbParameter::GetSystemParameterName");
    // The engine would still hand out a name here, so it is the parameter type alone that refuses.
    element.parameterType = kValue;
    EXPECT_MCD_ERROR(parameter.GetSystemParameterName(name), 0xC010, kDb, "MCDDbParameter::GetSystemParameterName");
}

TEST_F(DbParameterTest, KeysFillTheCallersSlotsAndFailSilently)
{
    // The third key is longer than a slot: of its 300 characters 255 arrive, followed by a NUL.
    element.keys = {"1", "two", std::string(300, 'k')};
    // The guard behind the three slots shows whether a key or a surplus slot was written past the
    // end of the caller's array.
    struct {
        KeySlot slots[3];
        char guard[8];
    } out;
    std::memset(&out, '#', sizeof out);
    // The count on entry is nonsense on purpose: it is output only and gets replaced by 3.
    KeyList keys{-7, out.slots};
    parameter.GetKeys(&keys);
    ASSERT_EQ(keys.count, 3);
    EXPECT_STREQ(out.slots[0], "1");
    EXPECT_STREQ(out.slots[1], "two");
    EXPECT_EQ(std::string(out.slots[2]), std::string(255, 'k'));
    EXPECT_EQ(std::string(out.guard, 8), std::string(8, '#'));

    // An engine that reports more keys than it counted is cut to the count.
    element.reportedKeyCount = 50;
    std::memset(&out, '#', sizeof out);
    parameter.GetKeys(&keys);
    EXPECT_EQ(keys.count, 3);
    EXPECT_EQ(std::string(out.guard, 8), std::string(8, '#'));

    // A negative count from the engine becomes 0, so a caller can loop up to the count without
    // checking its sign.
    element.reportedKeyCount = -2;
    parameter.GetKeys(&keys);
    EXPECT_EQ(keys.count, 0);
    element.reportedKeyCount.reset();
    // Either failing call must set the count to 0. The 9 put in before each round would otherwise
    // remain and make the caller read slots that were not filled.
    for (const char* failing : {"GetKeys", "GetKeyCount"}) {
        element.failing = {failing};
        keys.count = 9;
        parameter.GetKeys(&keys);
        EXPECT_EQ(keys.count, 0) << failing;
    }
    // A null list is accepted in silence, as the other failures of this getter are.
    parameter.GetKeys(nullptr);
}

TEST_F(DbParameterTest, ChildCollectionsAreBuiltOnceWithTheMediator)
{
    FakeNamedList children;
    children.Add<FakeParameter>("Low")->bitLength = 4;
    children.Add<FakeParameter>("High");
    element.children = &children;

    // The first call builds the collection and keeps it. The second returns the same pointer, and
    // the engine's list is requested once for both.
    asam::IMCDDbParameters* collection = parameter.GetDbParameters();
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->GetObjectType(), 3246u);
    EXPECT_EQ(NamesOf(collection), (std::vector<std::string>{"Low", "High"}));
    EXPECT_EQ(parameter.GetDbParameters(), collection);
    EXPECT_EQ(element.Calls("GetParameterList"), 1);
    // The collection knows the parameter it was built for, and its items carry the mediator that
    // was set on that parameter.
    EXPECT_EQ(static_cast<CMCDDbParameters*>(collection)->OwnerOf(), &parameter);

    // Positions start at one. The look-up by name returns the very object that the look-up by
    // index built, so the two ways share their items.
    asam::IMCDDbParameter* low = collection->GetItemByIndex(1);
    EXPECT_EQ(low->GetBitLength(), 4);
    EXPECT_EQ(collection->GetItemByName("Low"), low);
    EXPECT_EQ(static_cast<CMCDDbParameter*>(low)->Context(), &mediator);

    // The table-struct parameters are a collection of their own.
    EXPECT_MCD_ERROR(parameter.GetDbTableStructParams(), 0xE017, kDb, "MCDDbParameter::GetDbTableStructParams");
    // The same engine list is used for both kinds of children, so a different pointer proves that
    // the two collections are kept separately.
    element.tableStructParams = &children;
    asam::IMCDDbParameters* structParams = parameter.GetDbTableStructParams();
    EXPECT_NE(structParams, collection);
    EXPECT_EQ(parameter.GetDbTableStructParams(), structParams);
}

// Walks through the ways a build can fail: no list, a list whose count fails, and a failing list
// call. As none of them is remembered, the next call tries again and succeeds once the engine
// does.
TEST_F(DbParameterTest, ChildCollectionErrorsKeepNothingAndRetry)
{
    EXPECT_MCD_ERROR(parameter.GetDbParameters(), 0xE017, kDb, "MCDDbParameter::GetDbParameters");
    FakeNamedList children;
    children.Add<FakeParameter>("Only");
    children.failCount = true;
    element.children = &children;
    EXPECT_MCD_ERROR(parameter.GetDbParameters(), 0xE017, kDb, "MCDDbParameter::GetDbParameters");
    element.failing = {"GetParameterList"};
    children.failCount = false;
    EXPECT_MCD_ERROR(parameter.GetDbParameters(), 0xE017, kDb, "MCDDbParameter::GetDbParameters");
    element.failing.clear();
    ASSERT_NE(parameter.GetDbParameters(), nullptr);
    EXPECT_EQ(parameter.GetDbParameters()->GetCount(), 1u);
}

TEST_F(DbParameterTest, ParameterCollectionItemErrors)
{
    FakeNamedList children;
    children.Add<FakeParameter>("Known");
    children.names.push_back("Listed");  // listed, but the engine has no element for it
    element.children = &children;
    asam::IMCDDbParameters* collection = parameter.GetDbParameters();
    // The counter is noted so that the empty name can be shown to be refused without asking the
    // engine for an item.
    const int asked = children.itemCalls;
    EXPECT_MCD_ERROR(collection->GetItemByName(""), 0xC020, "ParameterizationException",
                     "MCDDbParameters::GetItemByName");
    EXPECT_EQ(children.itemCalls, asked);
    EXPECT_MCD_ERROR(collection->GetItemByName("Nobody"), 0xC020, "ParameterizationException",
                     "MCDDbParameters::GetItemByName");
    // Position 2 exists in the list, so the index is accepted, but fetching the element fails. The
    // error then carries the code and method name of the look-up by name, although the caller used
    // an index.
    EXPECT_MCD_ERROR(collection->GetItemByIndex(2), 0xC020, "ParameterizationException",
                     "MCDDbParameters::GetItemByName");
    // The list has two names, so 3 is out of range and gives C01F under the name of the index
    // look-up.
    EXPECT_MCD_ERROR(collection->GetItemByIndex(3), 0xC01F, "ParameterizationException",
                     "MCDDbParameters::GetItemByIndex");
    EXPECT_EQ(ShortNameOf(collection->GetItemByName("Known")), "Known");
}

TEST_F(DbParameterTest, TableAndTableKeyParameterByParameterType)
{
    FakeParameter key("Key");
    element.tableKeyParam = &key;

    // A length key has neither a table nor a table key parameter, and both getters refuse it by
    // type with D073.
    element.parameterType = kLengthKey;
    EXPECT_MCD_ERROR(parameter.GetDbTable(), 0xD073, kPv, "MCDDbParameter::GetDbTable");
    EXPECT_MCD_ERROR(parameter.GetDbTableKeyParam(), 0xD073, kPv, "MCDDbParameter::GetDbTableKeyParam");

    // Tables themselves are not served yet: the types that have one get the build error.
    for (std::uint32_t type : {static_cast<std::uint32_t>(kTableKey), static_cast<std::uint32_t>(kTableStruct)}) {
        element.parameterType = type;
        EXPECT_MCD_ERROR(parameter.GetDbTable(), 0xE017, kDb, "MCDDbParameter::GetDbTable");
    }
    // A table key passes the type check of GetDbTable but not that of GetDbTableKeyParam, which
    // serves table structs only.
    element.parameterType = kTableKey;
    EXPECT_MCD_ERROR(parameter.GetDbTableKeyParam(), 0xD073, kPv, "MCDDbParameter::GetDbTableKeyParam");

    element.parameterType = kTableStruct;
    // The type is right now, but the engine has no key parameter: that is the build error E017 and
    // not the type error D073.
    element.tableKeyParam = nullptr;
    EXPECT_MCD_ERROR(parameter.GetDbTableKeyParam(), 0xE017, kDb, "MCDDbParameter::GetDbTableKeyParam");
    element.tableKeyParam = &key;
    asam::IMCDDbParameter* keyParameter = parameter.GetDbTableKeyParam();
    EXPECT_EQ(ShortNameOf(keyParameter), "Key");
    EXPECT_EQ(static_cast<CMCDDbParameter*>(keyParameter)->Context(), &mediator);
    // Kept: later calls ask neither the type nor the engine.
    element.parameterType = kValue;
    EXPECT_EQ(parameter.GetDbTableKeyParam(), keyParameter);
    // The two calls are the one that found null and the one that built the object. The refusals by
    // type did not reach this engine call.
    EXPECT_EQ(element.Calls("GetTableKeyParam"), 2);
}

// Here a missing key parameter is a normal answer: null comes back without an error, also when the
// engine fails.
TEST_F(DbParameterTest, KeyParameterIsNullUntilTheEngineHasOne)
{
    EXPECT_EQ(parameter.GetKeyParam(), nullptr);
    EXPECT_EQ(parameter.GetKeyParam(), nullptr);
    // Null is not kept, so the engine is asked each time and a key parameter that turns up later
    // is still found.
    EXPECT_EQ(element.Calls("GetKeyParam"), 2);
    FakeParameter key("Selector");
    element.keyParam = &key;
    element.failing = {"GetKeyParam"};
    EXPECT_EQ(parameter.GetKeyParam(), nullptr);
    element.failing.clear();
    CMCDDbParameter* keyParameter = parameter.GetKeyParam();
    ASSERT_NE(keyParameter, nullptr);
    EXPECT_EQ(keyParameter->GetEngineElement(), &key);
    EXPECT_EQ(keyParameter->Context(), &mediator);
    EXPECT_EQ(parameter.GetKeyParam(), keyParameter);
    // Two calls found nothing, one failed and one built the object. The last GetKeyParam was
    // served from the kept one and adds no call.
    EXPECT_EQ(element.Calls("GetKeyParam"), 4);
}

TEST_F(DbParameterTest, StructuresByKeyAreSharedBetweenBothGetters)
{
    FakeNamedList caseOne, caseTwo;
    caseOne.Add<FakeParameter>("One");
    caseTwo.Add<FakeParameter>("Two");
    element.structures["1"] = &caseOne;
    element.listsByKey["2"] = &caseTwo;
    // Key "1" leads to different engine lists through the two getters, so the names in the result
    // tell which list a collection was built from.
    element.listsByKey["1"] = &caseTwo;

    const ValueText one = Value(7, "1");
    asam::IMCDDbParameters* byStructure = parameter.GetStructureByKey(&one);
    EXPECT_EQ(NamesOf(byStructure), std::vector<std::string>{"One"});
    EXPECT_EQ(parameter.GetStructureByKey(&one), byStructure);
    EXPECT_EQ(element.Calls("GetStructureByKey"), 1);

    // The engine is asked on every call, but a stored key keeps its collection.
    EXPECT_EQ(parameter.GetDbParametersByKey("1"), byStructure);
    EXPECT_EQ(element.Calls("GetParameterListByKey"), 1);

    CMCDDbParameters* byKey = parameter.GetDbParametersByKey("2");
    ASSERT_NE(byKey, nullptr);
    EXPECT_EQ(NamesOf(byKey), std::vector<std::string>{"Two"});
    EXPECT_EQ(byKey->OwnerOf(), &parameter);
    const ValueText two = Value(7, "2");
    // The element has no structure for "2", so this can only succeed from the store that
    // GetDbParametersByKey filled. The call count of 1 confirms it.
    EXPECT_EQ(parameter.GetStructureByKey(&two), byKey);
    EXPECT_EQ(element.Calls("GetStructureByKey"), 1);

    // Without an engine list the stored key gives null.
    element.listsByKey.erase("2");
    EXPECT_EQ(parameter.GetDbParametersByKey("2"), nullptr);
    // The stored collection was not dropped when the other getter gave null. GetStructureByKey
    // looks in the store first and still finds it.
    EXPECT_EQ(parameter.GetStructureByKey(&two), byKey);
}

TEST_F(DbParameterTest, StructureByKeyErrorsAndKeyLimits)
{
    // An unknown key, a null key and a list whose count fails all give the same E017.
    const ValueText unknown = Value(7, "9");
    EXPECT_MCD_ERROR(parameter.GetStructureByKey(&unknown), 0xE017, kDb, "MCDDbParameter::GetStructureByKey");
    EXPECT_MCD_ERROR(parameter.GetStructureByKey(nullptr), 0xE017, kDb, "MCDDbParameter::GetStructureByKey");
    FakeNamedList broken;
    broken.failCount = true;
    element.structures["9"] = &broken;
    EXPECT_MCD_ERROR(parameter.GetStructureByKey(&unknown), 0xE017, kDb, "MCDDbParameter::GetStructureByKey");
    element.listsByKey["9"] = &broken;
    // The same broken list raises in GetStructureByKey but gives null here, so callers of this
    // getter have to check the pointer.
    EXPECT_EQ(parameter.GetDbParametersByKey("9"), nullptr);
    broken.failCount = false;
    // Neither failed attempt left an entry under "9", so the key can be built once the list works.
    EXPECT_NE(parameter.GetStructureByKey(&unknown), nullptr);

    // A key without its NUL is read to the end of its field.
    ValueText unterminated{};
    std::memset(unterminated.text, 'z', sizeof unterminated.text);
    FakeNamedList zs;
    // The text field has 259 bytes, all of them 'z' here, so the engine is asked for a key of
    // exactly 259 characters.
    element.structures[std::string(259, 'z')] = &zs;
    EXPECT_NE(parameter.GetStructureByKey(&unterminated), nullptr);

    // Keys up to 124 characters reach the engine whole; longer ones are refused.
    FakeNamedList longCase;
    const std::string longest(124, 'k');
    element.listsByKey[longest] = &longCase;
    EXPECT_NE(parameter.GetDbParametersByKey(longest), nullptr);
    EXPECT_EQ(element.keysAsked.back(), longest);
    const int asked = element.Calls("GetParameterListByKey");
    // With 125 characters the key is refused with null before the engine is asked, so a cut key
    // can never match a different entry.
    EXPECT_EQ(parameter.GetDbParametersByKey(longest + "k"), nullptr);
    EXPECT_EQ(element.Calls("GetParameterListByKey"), asked);
}

TEST_F(DbParameterTest, UnitIsKeptAndRefusedForComplexParameters)
{
    EXPECT_MCD_ERROR(parameter.GetDbUnit(), 0xE017, kDb, "MCDDbParameter::GetDbUnit");
    FakeUnit unit("kmh");
    element.unit = &unit;
    // The engine has a unit now, so the error comes from the complex flag alone. A missing unit, a
    // complex parameter and a failing engine share the code E017.
    element.complex = true;
    EXPECT_MCD_ERROR(parameter.GetDbUnit(), 0xE017, kDb, "MCDDbParameter::GetDbUnit");
    element.complex = false;
    element.failing = {"GetUnit"};
    EXPECT_MCD_ERROR(parameter.GetDbUnit(), 0xE017, kDb, "MCDDbParameter::GetDbUnit");
    element.failing.clear();
    asam::IMCDDbUnit* built = parameter.GetDbUnit();
    EXPECT_EQ(ShortNameOf(built), "kmh");
    EXPECT_EQ(built->GetObjectType(), 1251u);
    // The unit is built at the first success and the same object is returned afterwards. The
    // earlier errors did not prevent that.
    EXPECT_EQ(parameter.GetDbUnit(), built);
}

TEST_F(DbParameterTest, InternalConstraintIsOptionalAndBuiltOnceThereIsOne)
{
    // No constraint is a valid answer here and gives null. GetPhysicalConstraint raises E017 in
    // the same case.
    EXPECT_EQ(parameter.GetInternalConstraint(), nullptr);
    FakeConstraint constraint("internal");
    element.internalConstraint = &constraint;
    asam::IMCDConstraint* built = parameter.GetInternalConstraint();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetObjectType(), 3470u);
    EXPECT_EQ(static_cast<CMCDConstraint*>(built)->EngineElementOf(), &constraint);
    EXPECT_EQ(parameter.GetInternalConstraint(), built);
    // One call found null and one found the constraint. The third was answered from the kept
    // object.
    EXPECT_EQ(element.Calls("GetInternalConstraint"), 2);

    // The first parameter already keeps its constraint and would return it without asking, so the
    // error cases need a parameter that has built nothing yet.
    CMCDDbParameter other;
    FakeParameter otherElement("Other");
    other.SetEngineElement(&otherElement);
    otherElement.internalConstraint = &constraint;
    otherElement.failing = {"GetInternalConstraint"};
    EXPECT_MCD_ERROR(other.GetInternalConstraint(), 0xE017, kDb, "MCDDbParameter::GetInternalConstraint");
    otherElement.failing.clear();
    // The engine could deliver the constraint by now, so the NRC-CONST type is what causes D093.
    otherElement.parameterType = kNrcConst;
    EXPECT_MCD_ERROR(other.GetInternalConstraint(), 0xD093, kPv, "MCDDbParameter::GetInternalConstraint");
}

TEST_F(DbParameterTest, PhysicalConstraintNeedsANumericalTypeAndAConstraint)
{
    FakeConstraint constraint("physical");
    // The element has no physical constraint yet, but type 4 is reported first, as E022. With the
    // numerical type 7 the missing constraint shows as E017.
    element.dataType = 4;
    EXPECT_MCD_ERROR(parameter.GetPhysicalConstraint(), 0xE022, kDb, "MCDDbParameter::GetPhysicalConstraint");
    element.dataType = 7;
    EXPECT_MCD_ERROR(parameter.GetPhysicalConstraint(), 0xE017, kDb, "MCDDbParameter::GetPhysicalConstraint");
    element.physicalConstraint = &constraint;
    // The numerical type and the constraint are both in place, so D093 comes from the NRC-CONST
    // type alone.
    element.parameterType = kNrcConst;
    EXPECT_MCD_ERROR(parameter.GetPhysicalConstraint(), 0xD093, kPv, "MCDDbParameter::GetPhysicalConstraint");
    element.parameterType = kValue;
    asam::IMCDConstraint* built = parameter.GetPhysicalConstraint();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(parameter.GetPhysicalConstraint(), built);
}

TEST_F(DbParameterTest, TextTableElementsOnlyForTextTables)
{
    FakeIndexedList table;
    table.items.push_back(std::make_shared<FakeTextTableElement>("off"));
    table.items.push_back(std::make_shared<FakeTextTableElement>("on"));
    element.dataType = 11;
    element.textTable = &table;
    // The table is present, but type 11 is refused with D0A1. With type 18 and no table the code
    // is C010, so the two causes can be told apart.
    EXPECT_MCD_ERROR(parameter.GetTextTableElements(), 0xD0A1, kDb, "MCDDbParameter::GetTextTableElements");
    element.dataType = 18;
    element.textTable = nullptr;
    EXPECT_MCD_ERROR(parameter.GetTextTableElements(), 0xC010, kDb, "MCDDbParameter::GetTextTableElements");
    element.textTable = &table;
    asam::IMCDTextTableElements* elements = parameter.GetTextTableElements();
    ASSERT_NE(elements, nullptr);
    EXPECT_EQ(elements->GetCount(), 2u);
    // Elements are counted from one: the second entry of the engine's table, "on", is item 2.
    EXPECT_EQ(ShortNameOf(elements->GetItemByIndex(2)), "on");
    EXPECT_EQ(parameter.GetTextTableElements(), elements);
}

// Which operations serve which kind of parameter, as the engine describes the kinds.
TEST(DbParameterKinds, EachKindIsServedByItsOperations)
{
    struct Kind {
        const char* name;
        std::uint32_t parameterType;
        std::uint32_t dataType;
        bool complex;
    };
    // Each row pairs a parameter type with a data type and the complex flag. The data types cover
    // the limits used below: 4 for floats, 7 and 11 within 6 to 13, 18 for text tables, and 27,
    // which the parameter reports as 1.
    const Kind kinds[] = {
        {"VALUE", kValue, 11, false},          {"VALUE float", kValue, 4, false},
        {"CODED-CONST", kCodedConst, 11, false}, {"RESERVED", kReserved, 2, false},
        {"PHYS-CONST", kPhysConst, 7, false},  {"LENGTH-KEY", kLengthKey, 11, false},
        {"TABLE-KEY", kTableKey, 11, false},   {"TABLE-STRUCT", kTableStruct, 26, true},
        {"STRUCTURE", kValue, 17, true},       {"TEXTTABLE", kValue, 18, false},
        {"NRC-CONST", kNrcConst, 11, false},   {"SYSTEM", kSystem, 1, false},
        {"MUX", kValue, 16, true},             {"UTF8", kValue, 27, false},
    };
    FakeConstraint constraint("c");
    FakeIndexedList textTable;
    FakeParameter key("key");
    FakeNamedList children;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // Element and parameter are made anew for each kind, because children kept from one kind
        // would be returned for the next without a check.
        FakeParameter element(kind.name);
        element.parameterType = kind.parameterType;
        element.dataType = kind.dataType;
        element.complex = kind.complex;
        // Every kind gets the places, name, constraint, table and key parameter, so an operation
        // that raises does so because of the kind and not because the engine lacks the data.
        element.decimalPlaces = 2;
        element.systemName = "SYS";
        element.defaultValue.type = 1;
        element.physicalConstraint = &constraint;
        element.textTable = &textTable;
        element.tableKeyParam = &key;
        // Only complex kinds have a child list. GetDbParameters is therefore decided by whether
        // there is a list, not by a type check shown here.
        element.children = kind.complex ? &children : nullptr;
        CMCDDbParameter parameter;
        parameter.SetEngineElement(&element);

        // Only whether a call raises matters here, so that one expression per operation can cover
        // all kinds.
        auto raises = [](const std::function<void()>& call) { return Capture(call).raised; };
        const bool nrc = kind.parameterType == kNrcConst;
        // The type is read through the parameter and not from the row, so the conditions use the
        // translated value: the UTF8 row counts as 1.
        const std::uint32_t dataType = parameter.GetDataType();
        ValueText value{};
        char name[125];
        EXPECT_EQ(raises([&] { parameter.GetDefaultValue(&value); }), kind.complex || nrc);
        EXPECT_EQ(raises([&] { parameter.GetDecimalPlaces(); }), !(dataType == 4 || dataType == 5));
        EXPECT_EQ(raises([&] { parameter.GetRadix(); }), !(dataType >= 6 && dataType <= 13));
        // NRC-CONST has data type 11 and would pass the numerical check, so its refusal has to be
        // added separately.
        EXPECT_EQ(raises([&] { parameter.GetPhysicalConstraint(); }), !(dataType >= 6 && dataType <= 13) || nrc);
        EXPECT_EQ(raises([&] { parameter.GetTextTableElements(); }), dataType != 18);
        EXPECT_EQ(raises([&] { parameter.GetSystemParameterName(name); }), kind.parameterType != kSystem);
        EXPECT_EQ(raises([&] { parameter.GetDbTableKeyParam(); }), kind.parameterType != kTableStruct);
        EXPECT_EQ(raises([&] { parameter.GetDbParameters(); }), !kind.complex);
        // No internal constraint is set, so the other kinds return null without raising. NRC-CONST
        // is refused all the same.
        EXPECT_EQ(raises([&] { parameter.GetInternalConstraint(); }), nrc);
    }
}
