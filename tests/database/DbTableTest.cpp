// Tables over hand-made engine tables: the table collection, a table's rows found by position,
// name and key, its connected primitives through the data mediator, its keys, and the table
// parameter with its own operations, its supported parameter operations and the ones it refuses.

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DataMediator.h"
#include "database/DbDiagComPrimitive.h"
#include "database/DbEcuState.h"
#include "database/DbParameter.h"
#include "database/DbTable.h"
#include "support/ErrorExpect.h"
#include "support/FakeLocationEngine.h"
#include "support/FakeTableEngine.h"
#include "support/SystemFixture.h"

using namespace testsupport;
using testsupport::locationengine::FakeDiagComPrimitive;
using testsupport::tableengine::FakeTable;
using testsupport::tableengine::FakeTableRow;
using testsupport::tableengine::FakeTableRowList;

namespace {

const std::string kDb = "DatabaseException";
const std::string kPv = "ProgramViolationException";
const std::string kPar = "ParameterizationException";

// The record is zeroed before WriteValue fills it, so no byte of it is left undefined.
ValueText Key(const std::string& text)
{
    ValueText key{};
    WriteValue(&key, 1, text);
    return key;
}

// Four rows in which Eco and EcoAgain share key "1". The engine fakes and the mediator are
// declared before the table that points to them, so they are destroyed after it.
struct DbTableTest : ::testing::Test {
    FakeTable engineTable{"TAB_Modes"};
    FakeTableRowList engineRows;
    CDataMediator mediator;
    CMCDDbTable table;

    void SetUp() override
    {
        engineRows.Add("Off", "0");
        engineRows.Add("Eco", "1");
        engineRows.Add("EcoAgain", "1");
        engineRows.Add("Sport", "2");
        engineTable.rows = &engineRows;
        table.SetEngineElement(&engineTable);
        table.SetContext(&mediator);
    }

    // Uses EXPECT_NE because the fatal ASSERT macros need a function that returns void; a null
    // result is therefore still handed to the caller.
    asam::IMCDDbTableParameters* Rows()
    {
        asam::IMCDDbTableParameters* rows = table.GetDbTableRows();
        EXPECT_NE(rows, nullptr);
        return rows;
    }
};

}  // namespace

TEST(DbTablesTest, TablesAreFoundByNameAndGetTheMediator)
{
    FakeNamedList list;
    FakeTable* engine = list.Add<FakeTable>("TAB_Modes");
    FakeNamedList primitives;
    primitives.Add<FakeDiagComPrimitive>("SetMode");
    engine->primitiveList = &primitives;
    CDataMediator mediator;
    auto tables = MakeDbCollection<CMCDDbTables>(&list);
    // The mediator is given to the collection, which passes it on to the tables it builds; the
    // primitives check below depends on that.
    tables->SetItemContext(&mediator);

    EXPECT_EQ(tables->GetObjectType(), 3464u);
    asam::IMCDDbTable* table = tables->GetItemByName("TAB_Modes");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetObjectType(), 3463u);
    EXPECT_EQ(ShortNameOf(table), "TAB_Modes");
    EXPECT_EQ(tables->GetItemByIndex(1), table);
    // The table and a direct request to the mediator under the same key give one collection, so
    // the table does not build a private one.
    EXPECT_EQ(table->GetDbDiagComPrimitives(), mediator.GetDbDiagComPrimitives("TAB-PRIMS", &primitives));

    EXPECT_MCD_ERROR(tables->GetItemByName("TAB_Other"), 0xC020, kPar, "MCDDbTables::GetItemByName");
    // The list holds one table and positions start at 1, so 2 is the first position out of range.
    EXPECT_MCD_ERROR(tables->GetItemByIndex(2), 0xC01F, kPar, "MCDDbTables::GetItemByIndex");
}

TEST_F(DbTableTest, RowsAreBuiltOnceOverNamesAndKeys)
{
    asam::IMCDDbTableParameters* rows = Rows();
    EXPECT_EQ(table.GetDbTableRows(), rows);
    // Two requests have been made by now, and the second was answered from the kept collection.
    EXPECT_EQ(engineTable.Calls("GetTableRowList"), 1);
    EXPECT_EQ(rows->GetObjectType(), 3462u);
    EXPECT_EQ(NamesOf(rows), (std::vector<std::string>{"Off", "Eco", "EcoAgain", "Sport"}));

    // The count is the engine's on every call; positions stay bounded by the rows read.
    engineRows.reportedCount = 5;
    EXPECT_EQ(rows->GetCount(), 5u);
    // Four rows were read, so positions 1 to 4 are valid and 5 is refused even while the reported
    // count is 5.
    EXPECT_MCD_ERROR(rows->GetItemByIndex(5), 0xC01F, kPar, "MCDDbTableParameters::GetItemByIndex");
    EXPECT_MCD_ERROR(rows->GetItemByIndex(0), 0xC01F, kPar, "MCDDbTableParameters::GetItemByIndex");

    asam::IMCDDbTableParameter* first = rows->GetItemByIndex(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetObjectType(), 3461u);
    EXPECT_EQ(ShortNameOf(first), "Off");
    EXPECT_EQ(rows->GetItemByName("Off"), first);
    // The look-up by position already fetched Off from the engine by its name; the look-up by name
    // then found the kept object and added no call.
    EXPECT_EQ(engineRows.Calls("GetItemByName"), 1);
    EXPECT_EQ(rows->GetItemByIndex(4), rows->GetItemByName("Sport"));
}

TEST_F(DbTableTest, RowsThatCannotBeReadAreNotKept)
{
    // A table without an engine element fails with the same error as one whose engine has no row
    // list.
    EXPECT_MCD_ERROR(CMCDDbTable().GetDbTableRows(), 0xE017, kDb, "MCDDbTable::GetDbTableRows");
    engineTable.rows = nullptr;
    EXPECT_MCD_ERROR(table.GetDbTableRows(), 0xE017, kDb, "MCDDbTable::GetDbTableRows");
    engineTable.rows = &engineRows;
    // Count, names and keys are all needed to build the rows, so a failure in one of them fails
    // the whole request. The loop can repeat it on the same table because no half-read collection
    // stays behind.
    for (const char* operation : {"GetCount", "GetNames", "GetKeys"}) {
        engineRows.failing = {operation};
        EXPECT_MCD_ERROR(table.GetDbTableRows(), 0xE017, kDb, "MCDDbTable::GetDbTableRows");
    }
    engineRows.failing.clear();
    // The same table recovers once the engine answers, which shows that the earlier failures left
    // nothing behind.
    EXPECT_EQ(Rows()->GetCount(), 4u);
}

TEST_F(DbTableTest, RowsByNameRefuseWhatTheEngineDoesNotHold)
{
    asam::IMCDDbTableParameters* rows = Rows();
    // An empty name and an unknown name end in the same error.
    EXPECT_MCD_ERROR(rows->GetItemByName(""), 0xC020, kPar, "MCDDbTableParameters::GetItemByName");
    EXPECT_MCD_ERROR(rows->GetItemByName("Unknown"), 0xC020, kPar, "MCDDbTableParameters::GetItemByName");
    // Eco is among the names already read, so this failure comes from fetching the element. It is
    // not remembered: the same look-up succeeds once the engine answers again.
    engineRows.failing = {"GetItemByName"};
    EXPECT_MCD_ERROR(rows->GetItemByName("Eco"), 0xC020, kPar, "MCDDbTableParameters::GetItemByName");
    engineRows.failing.clear();
    EXPECT_EQ(ShortNameOf(rows->GetItemByName("Eco")), "Eco");
}

TEST_F(DbTableTest, RowsByKeyTakeTheLowestPosition)
{
    asam::IMCDDbTableParameters* rows = Rows();
    // Key "1" belongs to Eco at position 2 and EcoAgain at position 3; the lower position wins.
    ValueText shared = Key("1");
    shared.type = 99;  // only the text counts
    EXPECT_EQ(rows->GetItemByKey(&shared), rows->GetItemByName("Eco"));
    ValueText sport = Key("2");
    EXPECT_EQ(rows->GetItemByKey(&sport), rows->GetItemByIndex(4));

    // A key text that fills its whole field is read within it.
    ValueText unterminated{};
    // The field is filled to its last byte with no NUL. Reading stops at the end of the field, and
    // the long run of ones matches no row, so the result is the ordinary not-found error.
    std::memset(unterminated.text, '1', sizeof unterminated.text);
    EXPECT_MCD_ERROR(rows->GetItemByKey(&unterminated), 0xC020, kPar, "MCDDbTableParameters::GetItemByKey");

    ValueText none = Key("7");
    EXPECT_MCD_ERROR(rows->GetItemByKey(&none), 0xC020, kPar, "MCDDbTableParameters::GetItemByKey");
    // A null key is reported like an unknown one and is not dereferenced.
    EXPECT_MCD_ERROR(rows->GetItemByKey(nullptr), 0xC020, kPar, "MCDDbTableParameters::GetItemByKey");

    // A row the records hold but the engine cannot give is reported under the key look-up too.
    engineRows.elements.erase("Off");
    // Off has not been looked up before in this test, so no kept object can stand in for the
    // element just removed.
    ValueText off = Key("0");
    EXPECT_MCD_ERROR(rows->GetItemByKey(&off), 0xC020, kPar, "MCDDbTableParameters::GetItemByKey");
}

TEST_F(DbTableTest, SecondTextsAreListedInTheirOwnOrder)
{
    // The local struct republishes CopySecondTexts with public access so that the test can call it
    // directly.
    struct Listing : CMCDDbTableParameters {
        using CMCDDbTableParameters::CopySecondTexts;
    } rows;
    engineRows.rows = {{"A", "b"}, {"B", "a"}, {"C", "b"}};
    // The engine list has to be set before FillRows, which reads the rows from it.
    rows.SetEngineList(&engineRows);
    rows.FillRows();
    // The copy function is given no size, so the caller must provide one slot per row, here three.
    NameSlot slots[3];
    rows.CopySecondTexts(slots);
    // A null target is accepted and does nothing; the slots filled before keep their content.
    rows.CopySecondTexts(nullptr);
    // The rows hold b, a, b in row order and come out as a, b, b: the second texts are sorted by
    // themselves, apart from the names, and duplicates stay.
    EXPECT_EQ(std::vector<std::string>(slots, slots + 3), (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(DbTableTest, ConnectorPrimitiveComesFromTheMediator)
{
    const std::string location = "MCDDbTable::GetDbDiagComPrimitiveByConnectorSemantic";
    FakeDiagComPrimitive engine("SetMode");
    // READ has a key but no primitive behind it, while NONE has neither, so the two failures can
    // be told apart.
    engineTable.primitiveKeys = {{"WRITE", "KEY-SET"}, {"READ", "KEY-GET"}};
    engineTable.primitives = {{"WRITE", &engine}};

    asam::IMCDDbDiagComPrimitive* primitive = table.GetDbDiagComPrimitiveByConnectorSemantic("WRITE");
    ASSERT_NE(primitive, nullptr);
    // Asking the mediator with the same key returns the table's object, so all users of that key
    // share one primitive.
    EXPECT_EQ(primitive, mediator.GetDbDiagComPrimitive("KEY-SET", &engine));
    EXPECT_EQ(table.GetDbDiagComPrimitiveByConnectorSemantic("WRITE"), primitive);

    EXPECT_MCD_ERROR(table.GetDbDiagComPrimitiveByConnectorSemantic("NONE"), 0xC014, kPar, location);
    // The two calls come from the two WRITE look-ups: the engine is asked again although the
    // object is shared. NONE adds no call.
    EXPECT_EQ(engineTable.Calls("GetDiagComPrimitiveByConnectorSemantic"), 2) << "an empty key stops first";
    // Here the key was found but the element was not, which is a database error, unlike the
    // parameter error for an unknown semantic.
    EXPECT_MCD_ERROR(table.GetDbDiagComPrimitiveByConnectorSemantic("READ"), 0xE017, kDb, location);
    engineTable.failing = {"GetDiagComPrimitiveKey"};
    EXPECT_MCD_ERROR(table.GetDbDiagComPrimitiveByConnectorSemantic("WRITE"), 0xE017, kDb, location);

    // The engine table can answer in full here; only the mediator is absent, and that alone is
    // enough for the error.
    CMCDDbTable withoutMediator;
    withoutMediator.SetEngineElement(&engineTable);
    engineTable.failing.clear();
    EXPECT_MCD_ERROR(withoutMediator.GetDbDiagComPrimitiveByConnectorSemantic("WRITE"), 0xE017, kDb, location);
}

TEST_F(DbTableTest, ConnectedPrimitivesAreTheMediatorsSharedCollection)
{
    const std::string location = "MCDDbTable::GetDbDiagComPrimitives";
    FakeNamedList primitives;
    primitives.Add<FakeDiagComPrimitive>("SetMode");
    engineTable.primitiveList = &primitives;

    asam::IMCDDbDiagComPrimitives* shared = table.GetDbDiagComPrimitives();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(NamesOf(shared), std::vector<std::string>{"SetMode"});
    FakeNamedList other;
    // A different, empty list under the same key still returns the first collection, so the key
    // decides and the list passed later is ignored.
    EXPECT_EQ(mediator.GetDbDiagComPrimitives("TAB-PRIMS", &other), shared);

    engineTable.primitiveListKey.clear();
    // The table asked successfully before and still fails now: it keeps no collection itself and
    // reads the key anew on each request.
    EXPECT_MCD_ERROR(table.GetDbDiagComPrimitives(), 0xE017, kDb, location);
    // The key is valid again, so what fails this time is the missing list.
    engineTable.primitiveListKey = "TAB-PRIMS-2";
    engineTable.primitiveList = nullptr;
    EXPECT_MCD_ERROR(table.GetDbDiagComPrimitives(), 0xE017, kDb, location);
    engineTable.failing = {"GetDiagComPrimitiveListKey"};
    EXPECT_MCD_ERROR(table.GetDbDiagComPrimitives(), 0xE017, kDb, location);
}

TEST_F(DbTableTest, KeysNeverExceedTheKeyCountAndFailuresLeaveNone)
{
    engineTable.keys = {"0", "1", "2"};
    EXPECT_EQ(table.GetKeyCount(), 3u);
    EXPECT_EQ(table.GetTableInfo(), 61);

    std::vector<KeySlot> slots(3);
    // The count starts at a senseless -5 to show that it is output only; GetKeys replaces it. The
    // slots are sized from the three keys the table announced.
    KeyList keys{-5, slots.data()};
    table.GetKeys(&keys);
    ASSERT_EQ(keys.count, 3);
    EXPECT_STREQ(slots[2], "2");

    // An engine that reports more keys than it announced gets no more than announced copied.
    engineTable.reportedKeyCount = 9;
    // The engine now claims 9 keys, but GetKeyCount announced 3 and the caller has 3 slots, so the
    // smaller number must win.
    table.GetKeys(&keys);
    EXPECT_EQ(keys.count, 3);
    engineTable.reportedKeyCount = -1;
    table.GetKeys(&keys);
    // A negative number from the engine becomes 0 and never reaches the caller.
    EXPECT_EQ(keys.count, 0);

    engineTable.reportedKeyCount.reset();
    for (const char* operation : {"GetKeyCount", "GetKeys"}) {
        engineTable.failing = {operation};
        // A stale 7 is planted so that the 0 afterwards proves the failed call itself reset the
        // count.
        keys.count = 7;
        table.GetKeys(&keys);
        EXPECT_EQ(keys.count, 0) << operation;
    }
    // A null list is tolerated without an exception.
    table.GetKeys(nullptr);

    engineTable.failing = {"GetKeyCount"};
    // Asked directly, a failing key count is raised to the caller, whereas GetKeys turns the same
    // failure into an empty list.
    EXPECT_THROW(table.GetKeyCount(), CBaseException);
}

// ---------------------------------------------------------------------------------------------

namespace {

// The wrapper points to the row and the mediator, which are declared first and so outlive it.
struct DbTableParameterTest : ::testing::Test {
    FakeTableRow row{"Eco"};
    CDataMediator mediator;
    CMCDDbTableParameter parameter;

    void SetUp() override
    {
        parameter.SetEngineElement(&row);
        parameter.SetContext(&mediator);
    }
};

}  // namespace

TEST_F(DbTableParameterTest, PositionsAndForwardsAreTheRowsOwn)
{
    EXPECT_EQ(parameter.GetObjectType(), 3461u);
    EXPECT_EQ(ShortNameOf(&parameter), "Eco");
    EXPECT_EQ(parameter.GetBitLength(), 8);
    EXPECT_EQ(parameter.GetBitPosition(), 0);
    EXPECT_EQ(parameter.PassThroughA(), 51);
    EXPECT_EQ(parameter.GetBytePosition(), 1);
    EXPECT_EQ(parameter.GetDataType(), 27u) << "a row's data type is not mapped";
    EXPECT_EQ(parameter.GetParameterType(), static_cast<std::uint32_t>(kTableEntry));
    EXPECT_EQ(parameter.PassThroughB(), 52);
    EXPECT_FALSE(parameter.IsComplex());
    EXPECT_EQ(parameter.PassThroughC(), 53);
    char text[125] = "";
    EXPECT_EQ(parameter.PassThroughD(text), 54);
    EXPECT_EQ(parameter.PassThroughE(), 55);
    // The key count and key parameter have fixed answers for a row; the engine is not consulted,
    // as the call check below confirms.
    EXPECT_EQ(parameter.GetKeyCount(), 0u);
    EXPECT_EQ(parameter.GetKeyParam(), nullptr);
    // Call counts cannot be negative, so a sum of 0 means that neither operation was called.
    EXPECT_EQ(row.Calls("GetKeyCount") + row.Calls("GetKeyParam"), 0);

    parameter.GetCodingDescription(text);
    EXPECT_STREQ(text, "row coding");
    // The coding description is fetched through the engine's PassThroughD: one call came from the
    // forward above, the second from here.
    EXPECT_EQ(row.Calls("PassThroughD"), 2);

    // These four operations turn an engine failure into -1, while the type and the complex flag
    // below let it through as an exception. Callers must handle the two groups differently.
    row.failing = {"GetBitLength", "GetBitPosition", "PassThroughA", "GetBytePosition"};
    EXPECT_EQ(parameter.GetBitLength(), -1);
    EXPECT_EQ(parameter.GetBitPosition(), -1);
    EXPECT_EQ(parameter.PassThroughA(), -1);
    EXPECT_EQ(parameter.GetBytePosition(), -1);

    row.failing = {"GetParameterType", "IsComplex"};
    EXPECT_THROW(parameter.GetParameterType(), CBaseException);
    EXPECT_THROW(parameter.IsComplex(), CBaseException);
}

TEST_F(DbTableParameterTest, CodedDefaultValueOfASimpleRowOnly)
{
    const std::string location = "MCDDbTableParameter::GetCodedDefaultValue";
    ValueText value{};
    parameter.GetCodedDefaultValue(&value);
    EXPECT_EQ(value.type, 5);
    EXPECT_STREQ(value.text, "17");

    // A complex row is refused, and so is one of type kNrcConst, even though the engine still has
    // a value to give.
    row.complex = true;
    EXPECT_MCD_ERROR(parameter.GetCodedDefaultValue(&value), 0xD093, kPv, location);
    row.complex = false;
    row.parameterType = kNrcConst;
    EXPECT_MCD_ERROR(parameter.GetCodedDefaultValue(&value), 0xD093, kPv, location);
    row.parameterType = kTableEntry;
    row.failing = {"GetCodedDefaultValue"};
    EXPECT_MCD_ERROR(parameter.GetCodedDefaultValue(&value), 0xD093, kPv, location);
    row.failing.clear();
    EXPECT_MCD_ERROR(parameter.GetCodedDefaultValue(nullptr), 0xD093, kPv, location);
    // Only the first success and the failing call reached the engine. The complex row, the
    // kNrcConst row and the null target were refused beforehand.
    EXPECT_EQ(row.Calls("GetCodedDefaultValue"), 2);
}

TEST_F(DbTableParameterTest, ChildParametersAreBuiltOnceWithTheMediator)
{
    const std::string location = "MCDDbTableParameter::GetDbParameters";
    // The row has no child list yet, which is an error and not an empty collection.
    EXPECT_MCD_ERROR(parameter.GetDbParameters(), 0xE017, kDb, location);
    FakeNamedList children;
    children.Add<FakeParameter>("Gear");
    row.children = &children;
    // A list that exists but cannot be counted fails as well, and the unfinished collection is
    // dropped so that the next request starts afresh.
    children.failCount = true;
    EXPECT_MCD_ERROR(parameter.GetDbParameters(), 0xE017, kDb, location);
    children.failCount = false;

    asam::IMCDDbParameters* built = parameter.GetDbParameters();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(parameter.GetDbParameters(), built);
    // The three calls are the missing list, the failing count and the success; the repeated
    // request used the kept collection.
    EXPECT_EQ(row.Calls("GetParameterList"), 3);
    auto* gear = static_cast<CMCDDbParameter*>(built->GetItemByName("Gear"));
    // The mediator set on the row travels through the child collection to the child parameter.
    EXPECT_EQ(gear->Context(), &mediator);
    // The row is recorded as the owner of its children. Both sides are compared as IMCDObject
    // pointers.
    EXPECT_EQ(static_cast<CMCDDbParameters*>(built)->OwnerOf(), static_cast<asam::IMCDObject*>(&parameter));
}

TEST_F(DbTableParameterTest, UnsupportedOperationsRaiseWithoutAskingTheEngine)
{
    // One refused operation: its name as it appears in the error location, the expected code and
    // exception kind, and the call to make.
    struct Case {
        const char* operation;
        std::uint32_t code;
        std::string kind;
        std::function<void()> call;
    };
    // The lambdas capture these locals by reference, so they must live as long as the case table.
    ValueText value{};
    LongValueText longValue{};
    KeySlot slot;
    KeyList keys{0, &slot};
    char name[125];
    // Both default-value calls, plain and long, are listed under GetDefaultValue because they
    // report the same location.
    const std::vector<Case> cases = {
        {"GetDbTable", 0xD073, kPv, [&] { parameter.GetDbTable(); }},
        {"GetDbTableKeyParam", 0xD073, kPv, [&] { parameter.GetDbTableKeyParam(); }},
        {"GetDbTableStructParams", 0xE017, kDb, [&] { parameter.GetDbTableStructParams(); }},
        {"GetDbUnit", 0xE017, kDb, [&] { parameter.GetDbUnit(); }},
        {"GetDecimalPlaces", 0xE022, kDb, [&] { parameter.GetDecimalPlaces(); }},
        {"GetDefaultValue", 0xE012, kDb, [&] { parameter.GetDefaultValue(&value); }},
        {"GetDefaultValue", 0xE012, kDb, [&] { parameter.GetDefaultValueLong(&longValue); }},
        {"GetInternalConstraint", 0xE022, kDb, [&] { parameter.GetInternalConstraint(); }},
        {"GetKeys", 0xD073, kPv, [&] { parameter.GetKeys(&keys); }},
        {"GetMaxLength", 0xE015, kPv, [&] { parameter.GetMaxLength(); }},
        {"GetMinLength", 0xE015, kPv, [&] { parameter.GetMinLength(); }},
        {"GetPhysicalConstraint", 0xE022, kDb, [&] { parameter.GetPhysicalConstraint(); }},
        {"GetRadix", 0xD095, kDb, [&] { parameter.GetRadix(); }},
        {"GetStructureByKey", 0xD073, kPv, [&] { parameter.GetStructureByKey(&value); }},
        {"GetSystemParameterName", 0xC010, kDb, [&] { parameter.GetSystemParameterName(name); }},
        {"GetTextTableElements", 0xD0A1, kDb, [&] { parameter.GetTextTableElements(); }},
    };
    FakeNamedList children;
    // The row has a child list here, so a refusal cannot be put down to missing children.
    row.children = &children;
    for (const Case& c : cases)
        EXPECT_MCD_ERROR(c.call(), c.code, c.kind, std::string("MCDDbTableParameter::") + c.operation);
    // These are the engine's own operation names, such as GetUnit behind GetDbUnit. The last three
    // show that a refusal does not even look at the row's type or complexity.
    for (const char* operation :
         {"GetTable", "GetTableKeyParam", "GetTableStructParamList", "GetUnit", "GetDecimalPlaces", "GetDefaultValue",
          "GetDefaultValueLong", "GetInternalConstraint", "GetKeys", "GetMaxLength", "GetMinLength",
          "GetPhysicalConstraint", "GetRadix", "GetStructureByKey", "GetSystemParameterName",
          "GetTextTableElementList", "GetDataType", "GetParameterType", "IsComplex"})
        EXPECT_EQ(row.Calls(operation), 0) << operation;
}

TEST_F(DbTableParameterTest, KeyOfTheRow)
{
    const std::string location = "MCDDbTableParameter::GetKey";
    ValueText key{};
    parameter.GetKey(&key);
    EXPECT_EQ(key.type, 1);
    EXPECT_STREQ(key.text, "0x01");

    // A row without a key: the record receives the empty text and the type code, then the error.
    row.key = ValueText{4, ""};
    // The error is raised only after the record has been written, so a caller that catches it
    // still finds the type code 4 and an empty text.
    EXPECT_MCD_ERROR(parameter.GetKey(&key), 0xD073, kPv, location);
    EXPECT_EQ(key.type, 4);
    EXPECT_STREQ(key.text, "");

    // A key text without its NUL is cut to the record.
    std::memset(row.key.text, 'k', sizeof row.key.text);
    // No error this time: the text is no longer empty, and the emptiness of the text is what marks
    // a missing key, not the type code.
    parameter.GetKey(&key);
    EXPECT_EQ(std::strlen(key.text), sizeof key.text - 1);

    // An engine failure and a null record end in the same error as a row without a key.
    row.failing = {"GetKey"};
    EXPECT_MCD_ERROR(parameter.GetKey(&key), 0xD073, kPv, location);
    row.failing.clear();
    EXPECT_MCD_ERROR(parameter.GetKey(nullptr), 0xD073, kPv, location);
}

TEST_F(DbTableParameterTest, StateListsWithoutListOrKeyAreNull)
{
    FakeNamedList list;
    // Each semantic maps to a key text and a list. One entry lacks the key, the other lacks the
    // list, and both halves are needed for a result.
    row.transitions = {{"WITH-LIST-NO-KEY", {"", &list}}, {"KEY-NO-LIST", {"K", nullptr}}};
    row.states = row.transitions;
    for (const char* semantic : {"UNKNOWN", "WITH-LIST-NO-KEY", "KEY-NO-LIST"}) {
        EXPECT_EQ(parameter.GetDbEcuStateTransitionsBySemantic(semantic), nullptr) << semantic;
        EXPECT_EQ(parameter.GetDbPreConditionStatesBySemantic(semantic), nullptr) << semantic;
    }
    // One engine question per semantic; a null result does not lead to a second try.
    EXPECT_EQ(row.Calls("GetEcuStateTransitionListKey"), 3);
    EXPECT_EQ(row.Calls("GetPreConditionStateList"), 3);

    // Engine failures in these look-ups are absorbed and give null, unlike the table's own
    // look-ups, which raise an error.
    row.failing = {"GetEcuStateTransitionList", "GetPreConditionStateListKey"};
    EXPECT_EQ(parameter.GetDbEcuStateTransitionsBySemantic("KEY-NO-LIST"), nullptr);
    EXPECT_EQ(parameter.GetDbPreConditionStatesBySemantic("KEY-NO-LIST"), nullptr);

    // A null chart gives null instead of being dereferenced.
    EXPECT_EQ(parameter.GetDbEcuStateTransitionsByDbObject(nullptr), nullptr);
    EXPECT_EQ(parameter.GetDbPreConditionStatesByDbObject(nullptr), nullptr);
}

namespace {

// A chart that only knows its semantic; `fill` writes that many bytes without a NUL instead.
class SemanticChart : public asam::IMCDDbEcuStateChart {
public:
    explicit SemanticChart(std::string semantic) : m_semantic(std::move(semantic)) {}
    asam::mcd::MCDObjectType GetObjectType() override { return asam::mcd::eMCDDBECUSTATECHART; }
    void GetDescription(char* text) override { text[0] = '\0'; }
    void GetLongName(char* text) override { text[0] = '\0'; }
    void GetShortName(char* text) override { text[0] = '\0'; }
    // The remaining operations exist only to complete the interface and return nothing useful.
    asam::IMCDDbDiagComPrimitives* GetDbStateTransitionDiagComPrimitives() override { return nullptr; }
    asam::IMCDDbEcuStates* GetDbEcuStates() override { return nullptr; }
    asam::IMCDDbEcuStateTransitions* GetDbEcuStateTransitions() override { return nullptr; }
    asam::IMCDDbEcuState* GetDbStartState() override { return nullptr; }
    void GetSemantic(char* text) override
    {
        // The failure switch is checked first, so it wins over fill.
        if (fail)
            throw CBaseException("semantic failure");
        if (fill > 0)
            std::memset(text, 's', fill);
        else
            std::strcpy(text, m_semantic.c_str());
    }
    std::size_t fill = 0;
    bool fail = false;

private:
    std::string m_semantic;
};

}  // namespace

TEST_F(DbTableParameterTest, StateListsAreTheMediatorsSharedCollectionsByKeyText)
{
    FakeNamedList transitions, otherTransitions, states;
    transitions.names = {"Off_To_On"};
    otherTransitions.names = {"On_To_Off"};
    states.names = {"On"};
    // The first two semantics share key T-KEY but have different lists, while the last two share a
    // list under different keys. Together they show whether the key or the list decides.
    row.transitions = {{"SESSION", {"T-KEY", &transitions}},
                       {"SESSION-ALIAS", {"T-KEY", &otherTransitions}},
                       {"SECURITY", {"T-KEY-2", &otherTransitions}}};
    row.states = {{"SESSION", {"S-KEY", &states}}};

    asam::IMCDDbEcuStateTransitions* shared = parameter.GetDbEcuStateTransitionsBySemantic("SESSION");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(NamesOf(shared), std::vector<std::string>{"Off_To_On"});
    // The alias has a list naming On_To_Off, yet it receives the collection built first under
    // T-KEY, which names Off_To_On.
    EXPECT_EQ(parameter.GetDbEcuStateTransitionsBySemantic("SESSION-ALIAS"), shared) << "equal key texts";
    EXPECT_EQ(mediator.GetDbEcuStateTransitions("T-KEY", &otherTransitions), shared);
    asam::IMCDDbEcuStateTransitions* other = parameter.GetDbEcuStateTransitionsBySemantic("SECURITY");
    ASSERT_NE(other, nullptr);
    // The list is the alias's, but the new key T-KEY-2 leads to a separate collection.
    EXPECT_NE(other, shared);

    asam::IMCDDbEcuStates* sharedStates = parameter.GetDbPreConditionStatesBySemantic("SESSION");
    ASSERT_NE(sharedStates, nullptr);
    EXPECT_EQ(mediator.GetDbEcuStates("S-KEY", &states), sharedStates);

    // By chart: the chart's semantic decides.
    SemanticChart chart("SESSION");
    EXPECT_EQ(parameter.GetDbEcuStateTransitionsByDbObject(&chart), shared);
    EXPECT_EQ(parameter.GetDbPreConditionStatesByDbObject(&chart), sharedStates);
    // An exception from the chart does not reach the caller; both look-ups answer null.
    chart.fail = true;
    EXPECT_EQ(parameter.GetDbEcuStateTransitionsByDbObject(&chart), nullptr);
    EXPECT_EQ(parameter.GetDbPreConditionStatesByDbObject(&chart), nullptr);

    // A semantic that fills the whole 125-byte buffer is read as its first 124 bytes.
    chart.fail = false;
    chart.fill = 125;
    // The entry is filed under 124 characters while the chart writes 125, so it is found only if
    // the last byte of the buffer is given up for the NUL.
    row.transitions[std::string(124, 's')] = {"T-LONG", &transitions};
    asam::IMCDDbEcuStateTransitions* byLong = parameter.GetDbEcuStateTransitionsByDbObject(&chart);
    EXPECT_NE(byLong, nullptr);
    EXPECT_NE(byLong, shared);

    // Without a mediator nothing can be shared.
    CMCDDbTableParameter alone;
    alone.SetEngineElement(&row);
    EXPECT_EQ(alone.GetDbEcuStateTransitionsBySemantic("SESSION"), nullptr);
    EXPECT_EQ(alone.GetDbPreConditionStatesBySemantic("SESSION"), nullptr);
}

TEST_F(DbTableParameterTest, StateListsOfAChartWrapperBySemantic)
{
    // A chart of this system reads its semantic from the engine chart.
    struct EngineChart : FakeElement<OdxEcuStateChartElement> {
        using FakeElement::FakeElement;
        // The overrides down to GetStartState only complete the engine interface; the look-ups
        // under test need the semantic alone.
        OdxNamedList* GetStateTransitionPrimitiveList() override { return nullptr; }
        std::string GetStateTransitionPrimitiveListKey() override { return ""; }
        OdxNamedList* GetEcuStateList() override { return nullptr; }
        OdxNamedList* GetEcuStateTransitionList() override { return nullptr; }
        OdxEcuStateElement* GetStartState() override { return nullptr; }
        void GetSemantic(char* text) override { std::strcpy(text, "SESSION"); }
    } engineChart("SC_Session");
    CMCDDbEcuStateChart chart;
    chart.SetEngineElement(&engineChart);
    FakeNamedList transitions;
    row.transitions = {{"SESSION", {"T-KEY", &transitions}}};
    // Going through the wrapped chart must lead to the same shared collection as naming the
    // semantic directly.
    EXPECT_EQ(parameter.GetDbEcuStateTransitionsByDbObject(&chart), parameter.GetDbEcuStateTransitionsBySemantic("SESSION"));
    // Excludes the case in which the comparison above held merely because both results were null.
    EXPECT_NE(parameter.GetDbEcuStateTransitionsByDbObject(&chart), nullptr);
}

TEST_F(DbTableParameterTest, AKeyThatFillsItsWholeBufferIsReadWithinIt)
{
    // The engine writes no NUL into the 1000- and 10000-byte key buffers; nothing reads past them.
    FakeNamedList list;
    // The key text in the entry is empty; keyWriteLength makes the engine write a long run of k
    // instead, so the look-up succeeds only through those bytes.
    row.transitions = {{"S", {"", &list}}};
    row.states = row.transitions;
    row.keyWriteLength = 10000;
    ASSERT_NE(parameter.GetDbEcuStateTransitionsBySemantic("S"), nullptr);
    // The transition key is cut to 999 characters, one less than its 1000-byte buffer. Asking the
    // mediator with exactly that text must find the collection already built.
    EXPECT_EQ(mediator.GetDbEcuStateTransitions(std::string(999, 'k'), &list),
              parameter.GetDbEcuStateTransitionsBySemantic("S"));
    ASSERT_NE(parameter.GetDbPreConditionStatesBySemantic("S"), nullptr);
    // The state key has the larger buffer, so 9999 characters remain.
    EXPECT_EQ(mediator.GetDbEcuStates(std::string(9999, 'k'), &list), parameter.GetDbPreConditionStatesBySemantic("S"));
}
