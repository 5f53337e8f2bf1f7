// Protocol stacks and protocol parameters over hand-made engine stacks and parameters: the two
// quiet collections, the stack's kept parameter collection, and every operation of a protocol
// parameter, each answering engine failures and bad arguments with an empty result.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DataMediator.h"
#include "database/DbParameter.h"
#include "database/DbProtocolStack.h"
#include "database/DbUnit.h"
#include "support/FakeLocationEngine.h"
#include "support/FakeParameterEngine.h"
#include "system/TextHelpers.h"
#include "support/SystemFixture.h"

using namespace testsupport;
using testsupport::locationengine::FakeProtocolStack;

namespace {

// Links two engine stacks and two engine parameters, then wraps the stack list in the collection
// under test. The raw pointers reach into the engine lists, so a test can change an element after
// it was wrapped. Members are destroyed in reverse order, so the collection goes before the
// mediator and the engine lists whose addresses it was given.
struct DbProtocolStacksTest : ::testing::Test {
    FakeNamedList engineStacks;
    FakeProtocolStack* engineStack = nullptr;
    FakeNamedList engineParameters;
    FakeParameter* engineParameter = nullptr;
    CDataMediator mediator;
    boost::shared_ptr<CMCDDbProtocolStacks> stacks;

    void SetUp() override
    {
        engineStack = engineStacks.Add<FakeProtocolStack>("ISO_15765_2");
        engineStacks.Add<FakeProtocolStack>("ISO_14229_1");
        engineParameter = engineParameters.Add<FakeParameter>("CP_Baudrate");
        engineParameters.Add<FakeParameter>("CP_P2Max");
        // Hangs the parameter list on the first stack alone. Tests that ask for parameters
        // therefore go through ISO_15765_2.
        engineStack->parameters = &engineParameters;
        // The collection reads its name index while it is made, so both stacks have to be in the
        // engine list before this line.
        stacks = MakeDbCollection<CMCDDbProtocolStacks>(&engineStacks);
        // Has to come before the first look-up: the tests expect this mediator in the stacks, and
        // further down in the children of a stack's parameters.
        stacks->SetItemContext(&mediator);
    }
};

}  // namespace

TEST_F(DbProtocolStacksTest, StacksAreFoundByNameAndIndexOrAnswerNull)
{
    EXPECT_EQ(stacks->GetObjectType(), 3459u);
    EXPECT_EQ(stacks->GetCount(), 2u);
    // The names keep the order in which the engine list was filled, and positions follow that
    // order.
    EXPECT_EQ(NamesOf(stacks.get()), (std::vector<std::string>{"ISO_15765_2", "ISO_14229_1"}));

    asam::IMCDDbProtocolStack* stack = stacks->GetItemByName("ISO_15765_2");
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->GetObjectType(), 3460u);
    EXPECT_EQ(static_cast<CMCDDbProtocolStack*>(stack)->Mediator(), &mediator);
    // Positions count from 1, so 1 is the first stack. The look-up by position returns the very
    // object that the look-up by name built.
    EXPECT_EQ(stacks->GetItemByIndex(1), stack);
    EXPECT_EQ(stacks->GetItemByName("ISO_15765_2"), stack);
    // Three look-ups have gone by, two by name and one by position, yet the engine handed out its
    // element once. The item is kept and shared by both ways of asking.
    EXPECT_EQ(engineStacks.itemCalls, 1);

    // With two stacks the valid positions are 1 and 2, so 0 and 3 lie just outside on either side
    // and answer null instead of throwing.
    EXPECT_EQ(stacks->GetItemByIndex(0), nullptr);
    EXPECT_EQ(stacks->GetItemByIndex(3), nullptr);
    EXPECT_EQ(stacks->GetItemByName(""), nullptr);
    EXPECT_EQ(stacks->GetItemByName("ISO_11898"), nullptr);
    // A name not yet looked up is needed here, because a kept stack would be returned without
    // asking the engine and would hide the failure.
    engineStacks.failItems = true;
    EXPECT_EQ(stacks->GetItemByName("ISO_14229_1"), nullptr);
    engineStacks.failItems = false;
    // The failed look-up left nothing behind, so the same name succeeds as soon as the engine
    // answers again.
    EXPECT_NE(stacks->GetItemByName("ISO_14229_1"), nullptr);

    // Engine failures of the count and the names give empty results.
    engineStacks.failCount = true;
    // The count is asked of the engine at the time of the call, unlike the names, so its failure
    // shows at once as 0.
    EXPECT_EQ(stacks->GetCount(), 0u);
    // GetNames receives no array size, so there must be one slot for each of the two names. The
    // seed text would reveal a slot that was not written.
    NameSlot slots[2] = {"kept", "kept"};
    // A null array is accepted and ignored.
    stacks->GetNames(nullptr);
    stacks->GetNames(slots);
    EXPECT_STREQ(slots[0], "ISO_15765_2") << "names come from the index read at creation";
}

TEST_F(DbProtocolStacksTest, ACollectionWhoseNamesCouldNotBeReadHasNoItemsByIndex)
{
    // The flag must be set before the collection is made, since the names are read then and not on
    // a later call.
    engineStacks.failNames = true;
    auto unnamed = MakeDbCollection<CMCDDbProtocolStacks>(&engineStacks);
    EXPECT_EQ(unnamed->GetCount(), 2u);
    // Finding a position needs the name index, which stayed empty, so even the valid position 1
    // gives null.
    EXPECT_EQ(unnamed->GetItemByIndex(1), nullptr);
    // A look-up by name goes to the engine with the name itself and works without the index.
    EXPECT_NE(unnamed->GetItemByName("ISO_15765_2"), nullptr);

    engineStacks.failNames = false;
    engineStacks.failCount = true;
    // Here the names could be read but the count cannot, and position 1 gives null just the same.
    EXPECT_EQ(MakeDbCollection<CMCDDbProtocolStacks>(&engineStacks)->GetItemByIndex(1), nullptr);
}

TEST_F(DbProtocolStacksTest, StackParametersAreKeptAndCarryTheMediator)
{
    asam::IMCDDbProtocolStack* stack = stacks->GetItemByName("ISO_15765_2");
    char text[125];
    stack->GetShortName(text);
    EXPECT_STREQ(text, "ISO_15765_2");
    EXPECT_EQ(stack->PassThroughA(), 401);

    asam::IMCDDbProtocolParameters* parameters = stack->GetDbProtocolParameters();
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(parameters->GetObjectType(), 3257u);
    // The second call returns the same collection without a new question to the engine, which the
    // count of 1 on the next line proves.
    EXPECT_EQ(stack->GetDbProtocolParameters(), parameters);
    EXPECT_EQ(engineStack->askedParameters, 1);
    EXPECT_EQ(NamesOf(parameters), (std::vector<std::string>{"CP_Baudrate", "CP_P2Max"}));

    asam::IMCDDbProtocolParameter* parameter = parameters->GetItemByIndex(1);
    ASSERT_NE(parameter, nullptr);
    EXPECT_EQ(parameter->GetObjectType(), 1170u);
    // Built through position 1 and then found by name: both ways share one kept object here too.
    EXPECT_EQ(parameters->GetItemByName("CP_Baudrate"), parameter);
    EXPECT_EQ(parameters->GetItemByIndex(3), nullptr);
    EXPECT_EQ(parameters->GetItemByName("CP_Unknown"), nullptr);

    // The mediator reaches the parameters' own children.
    FakeNamedList children;
    children.Add<FakeParameter>("Part");
    // The children are attached after the parameter was built. They are still found, because the
    // parameter asks its engine element for them when GetDbParameters is called.
    engineParameter->children = &children;
    asam::IMCDDbParameters* childParameters = parameter->GetDbParameters();
    ASSERT_NE(childParameters, nullptr);
    // The mediator was set once, on the stack collection, and has been handed down through stack,
    // parameter collection and parameter to the child. The cast is needed because Context is read
    // from the concrete class.
    EXPECT_EQ(static_cast<CMCDDbParameter*>(childParameters->GetItemByName("Part"))->Context(), &mediator);
}

TEST_F(DbProtocolStacksTest, StackParametersAreNullUntilTheEngineHasThem)
{
    // This stack is bound by hand and not taken from the collection, so it starts with no kept
    // parameter collection.
    CMCDDbProtocolStack stack;
    stack.SetEngineElement(engineStack);
    engineStack->parameters = nullptr;
    EXPECT_EQ(stack.GetDbProtocolParameters(), nullptr);
    // An engine that throws gives the same null as an engine without a list, so a caller cannot
    // tell the two apart.
    engineStack->fail = true;
    EXPECT_EQ(stack.GetDbProtocolParameters(), nullptr);
    engineStack->fail = false;
    engineStack->parameters = &engineParameters;
    // Only the count fails now, while the list itself is there. That is enough for a collection to
    // be made and returned, though it has no names.
    engineParameters.failCount = true;
    asam::IMCDDbProtocolParameters* quietlyEmpty = stack.GetDbProtocolParameters();
    ASSERT_NE(quietlyEmpty, nullptr) << "a count that fails reads as no names";
    EXPECT_EQ(quietlyEmpty->GetCount(), 0u);
    // One question each for the absent list, the failure and the success. Had either null been
    // kept, the count would have stopped earlier.
    EXPECT_EQ(engineStack->askedParameters, 3);
}

// ---------------------------------------------------------------------------------------------

namespace {

// Binds one protocol parameter directly to an engine element, with no stack or collection between
// them. Tests set the answers on the element and then ask the parameter. The element is declared
// first, so it outlives the parameter that points to it.
struct DbProtocolParameterTest : ::testing::Test {
    FakeParameter element{"CP_Baudrate"};
    CDataMediator mediator;
    CMCDDbProtocolParameter parameter;

    void SetUp() override
    {
        parameter.SetEngineElement(&element);
        parameter.SetContext(&mediator);
    }
};

}  // namespace

TEST_F(DbProtocolParameterTest, SimpleQuestionsAreTheEnginesAnswers)
{
    element.bitLength = 32;
    element.bitPosition = 2;
    element.bytePosition = 4;
    element.dataType = 27;
    element.radix = 16;
    element.parameterType = kValue;
    EXPECT_EQ(parameter.GetBitLength(), 32);
    EXPECT_EQ(parameter.GetBitPosition(), 2);
    EXPECT_EQ(parameter.PassThroughA(), 41);
    EXPECT_EQ(parameter.GetBytePosition(), 4);
    EXPECT_EQ(parameter.GetDataType(), 27u) << "no mapping, unlike a database parameter";
    EXPECT_EQ(parameter.GetRadix(), 16);
    EXPECT_EQ(parameter.GetParameterType(), static_cast<std::uint32_t>(kValue));
    EXPECT_FALSE(parameter.IsComplex());
    EXPECT_EQ(parameter.PassThroughB(), 42);
    EXPECT_EQ(parameter.PassThroughC(), 43);
    char text[125] = "abc";
    EXPECT_EQ(parameter.PassThroughD(text), 3);
    EXPECT_EQ(parameter.PassThroughE(), 45);
    parameter.GetLongName(text);
    EXPECT_STREQ(text, "long CP_Baudrate");

    // Each operation named here fails in the engine while the others go on answering. For these
    // six the parameter swallows the failure and gives a fixed answer instead.
    element.failing = {"GetBitLength", "GetBitPosition", "PassThroughA", "GetBytePosition", "GetRadix",
                       "GetDataType"};
    EXPECT_EQ(parameter.GetBitLength(), -1);
    EXPECT_EQ(parameter.GetBitPosition(), -1);
    EXPECT_EQ(parameter.PassThroughA(), -1);
    EXPECT_EQ(parameter.GetBytePosition(), -1);
    // The fallback for the radix is 10, not the -1 of the positions and lengths around it.
    EXPECT_EQ(parameter.GetRadix(), 10);
    EXPECT_EQ(parameter.GetDataType(), 0u);

    // The assignment replaces the earlier list. For these three operations the engine's exception
    // reaches the caller, so code that asks for the type or for IsComplex must be ready to catch.
    element.failing = {"GetParameterType", "IsComplex", "PassThroughB"};
    EXPECT_THROW(parameter.GetParameterType(), CBaseException);
    EXPECT_THROW(parameter.IsComplex(), CBaseException);
    EXPECT_THROW(parameter.PassThroughB(), CBaseException);

    element.failNames = true;
    // The seed text tells a buffer left alone from one that was emptied. When the engine fails on
    // a name, the caller's text stays as it was.
    std::strcpy(text, "kept");
    parameter.GetShortName(text);
    parameter.GetDescription(text);
    EXPECT_STREQ(text, "kept");
}

TEST_F(DbProtocolParameterTest, DecimalPlacesOnlyForTypesFourAndFive)
{
    // One row holds the data type, the engine's decimal places, the expected answer and how often
    // the engine may be asked for the places.
    struct Case {
        std::uint32_t dataType;
        std::int32_t engine;
        std::int32_t answer;
        int engineCalls;
    };
    // For a type of 4 or 5 the engine is asked once to test the sign and again for the answer. So
    // {5, -1} stops after one call with 0, {4, 3} takes two calls and gives 3, and {5, 0} also
    // takes two, since zero passes the test. Types 6 and 1 give 0 without a call, whatever the
    // engine holds.
    for (const Case& c : std::vector<Case>{{5, -1, 0, 1}, {4, 3, 3, 2}, {5, 0, 0, 2}, {6, 3, 0, 0}, {1, 2, 0, 0}}) {
        // A new element for each row starts the call count at zero.
        FakeParameter engine("CP");
        engine.dataType = c.dataType;
        engine.decimalPlaces = c.engine;
        CMCDDbProtocolParameter p;
        p.SetEngineElement(&engine);
        EXPECT_EQ(p.GetDecimalPlaces(), c.answer) << c.dataType << "/" << c.engine;
        EXPECT_EQ(engine.Calls("GetDecimalPlaces"), c.engineCalls) << c.dataType << "/" << c.engine;
    }
    element.dataType = 4;
    // The type allows decimal places here, so the 0 comes from the failure and not from the type
    // test.
    element.failing = {"GetDecimalPlaces"};
    EXPECT_EQ(parameter.GetDecimalPlaces(), 0);
}

TEST_F(DbProtocolParameterTest, LengthsAreNeverNegative)
{
    // Traced through both lengths: -1 becomes 0, while 0 and 7 pass unchanged.
    for (std::int32_t engine : {-1, 0, 7}) {
        element.maxLength = engine;
        element.minLength = engine;
        EXPECT_EQ(parameter.GetMaxLength(), engine < 0 ? 0 : engine);
        EXPECT_EQ(parameter.GetMinLength(), engine < 0 ? 0 : engine);
    }
    // A failure also reads as 0, where GetBitLength would answer -1.
    element.failing = {"GetMaxLength", "GetMinLength"};
    EXPECT_EQ(parameter.GetMaxLength(), 0);
    EXPECT_EQ(parameter.GetMinLength(), 0);
}

TEST_F(DbProtocolParameterTest, DefaultValuesAndTheCodedDefault)
{
    WriteValue(&element.defaultValue, 4, "500000");
    // The long default has a source and a type code of its own. The differing types 4 and 6 would
    // show a mix-up, and all 5000 characters must arrive uncut.
    element.longDefault = std::string(5000, '9');
    element.longDefaultType = 6;
    ValueText value{};
    parameter.GetDefaultValue(&value);
    EXPECT_EQ(value.type, 4);
    EXPECT_STREQ(value.text, "500000");
    LongValueText longValue{};
    parameter.GetDefaultValueLong(&longValue);
    EXPECT_EQ(longValue.type, 6);
    EXPECT_EQ(std::strlen(longValue.text), 5000u);

    // The coded default is never asked: the record is cleared, its type code with it.
    parameter.GetCodedDefaultValue(&value);
    EXPECT_EQ(value.type, kNoValueType);
    EXPECT_STREQ(value.text, "");
    EXPECT_EQ(element.Calls("GetCodedDefaultValue"), 0);

    element.failing = {"GetDefaultValue", "GetDefaultValueLong"};
    // Old content is put in first, so the empty text afterwards proves that a failed read clears
    // the record. The long record still holds its 5000 characters for the same purpose.
    WriteValue(&value, 3, "old");
    parameter.GetDefaultValue(&value);
    EXPECT_STREQ(value.text, "");
    parameter.GetDefaultValueLong(&longValue);
    EXPECT_STREQ(longValue.text, "");
    // Null records are accepted by all three operations and must not throw.
    parameter.GetDefaultValue(nullptr);
    parameter.GetDefaultValueLong(nullptr);
    parameter.GetCodedDefaultValue(nullptr);
}

TEST_F(DbProtocolParameterTest, EveryOtherQuestionHasAnEmptyAnswer)
{
    ValueText key{};
    EXPECT_EQ(parameter.GetDbTable(), nullptr);
    EXPECT_EQ(parameter.GetDbTableKeyParam(), nullptr);
    EXPECT_EQ(parameter.GetDbTableStructParams(), nullptr);
    EXPECT_EQ(parameter.GetInternalConstraint(), nullptr);
    EXPECT_EQ(parameter.GetPhysicalConstraint(), nullptr);
    EXPECT_EQ(parameter.GetStructureByKey(&key), nullptr);
    EXPECT_EQ(parameter.GetTextTableElements(), nullptr);
    EXPECT_EQ(parameter.GetKeyParam(), nullptr);
    EXPECT_EQ(parameter.GetLengthKey(), nullptr);
    EXPECT_FALSE(parameter.PassThroughF());
    EXPECT_EQ(parameter.GetKeyCount(), 0u);
    // The count starts at 5 with no array behind it, so the 0 below can only come from GetKeys
    // resetting it.
    KeyList keys{5, nullptr};
    parameter.GetKeys(&keys);
    EXPECT_EQ(keys.count, 0);
    parameter.GetKeys(nullptr);
    // The texts are written, empty, so that a caller's buffer never lacks its NUL.
    char name[125];
    std::memset(name, 'x', sizeof name);
    parameter.GetSystemParameterName(name);
    EXPECT_STREQ(name, "");
    char description[125];
    std::memset(description, 'x', sizeof description);
    parameter.GetCodingDescription(description);
    EXPECT_STREQ(description, "");
    parameter.GetSystemParameterName(nullptr);
    parameter.GetCodingDescription(nullptr);
    // These are the engine's names for the operations, which differ in part from the parameter's
    // own, such as GetTable for GetDbTable. None may have been called: the empty answers are fixed
    // and do not depend on the engine.
    for (const char* operation : {"GetTable", "GetTableKeyParam", "GetTableStructParamList", "GetInternalConstraint",
                                  "GetPhysicalConstraint", "GetStructureByKey", "GetTextTableElementList",
                                  "GetKeyParam", "GetKeyCount", "GetKeys", "GetSystemParameterName", "GetXmlElement"})
        EXPECT_EQ(element.Calls(operation), 0) << operation;
}

TEST_F(DbProtocolParameterTest, UnitAndChildrenAreKeptOnceTheEngineHasThem)
{
    EXPECT_EQ(parameter.GetDbUnit(), nullptr);
    FakeUnit unit("kBit/s");
    element.unit = &unit;
    element.complex = true;
    // The engine has a unit by now, so the null comes from the complex flag alone. It is tested
    // first, and GetUnit is not called.
    EXPECT_EQ(parameter.GetDbUnit(), nullptr) << "a complex parameter has no unit";
    element.complex = false;
    element.failing = {"GetUnit"};
    EXPECT_EQ(parameter.GetDbUnit(), nullptr);
    element.failing.clear();
    asam::IMCDDbUnit* built = parameter.GetDbUnit();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(ShortNameOf(built), "kBit/s");
    EXPECT_EQ(parameter.GetDbUnit(), built);
    // Counted through: no unit yet, the failing call, and the call that built the unit. The
    // complex case did not ask, and the kept unit needs no further question.
    EXPECT_EQ(element.Calls("GetUnit"), 3);

    EXPECT_EQ(parameter.GetDbParameters(), nullptr);
    FakeNamedList children;
    children.Add<FakeParameter>("Part");
    element.children = &children;
    // The children exist but the engine fails to hand them over. That gives null and is not
    // remembered.
    element.failing = {"GetParameterList"};
    EXPECT_EQ(parameter.GetDbParameters(), nullptr);
    element.failing.clear();
    asam::IMCDDbParameters* kept = parameter.GetDbParameters();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(parameter.GetDbParameters(), kept);
    // The parameter is the owner of its child collection. The cast brings its address to the
    // interface type that OwnerOf is compared with.
    EXPECT_EQ(static_cast<CMCDDbParameters*>(kept)->OwnerOf(), static_cast<asam::IMCDObject*>(&parameter));
    // The same pattern as for the unit: one question without children, one that failed, one that
    // succeeded, and none for the kept collection.
    EXPECT_EQ(element.Calls("GetParameterList"), 3);
}

// With no engine element bound, nothing throws. Even the type and IsComplex, which pass on an
// engine's exception, answer 0 and false here.
TEST(DbProtocolParameterWithoutElementTest, AnswersEmptyResults)
{
    CMCDDbProtocolParameter parameter;
    char text[125] = "x";
    parameter.GetShortName(text);
    // Without an element the text is emptied, while a bound element that fails on its names leaves
    // the text alone.
    EXPECT_STREQ(text, "");
    EXPECT_EQ(parameter.GetBitLength(), -1);
    EXPECT_EQ(parameter.GetParameterType(), 0u);
    EXPECT_FALSE(parameter.IsComplex());
    EXPECT_EQ(parameter.PassThroughD(text), 0);
    EXPECT_EQ(parameter.GetDbParameters(), nullptr);
    EXPECT_EQ(parameter.GetDbUnit(), nullptr);
    EXPECT_EQ(parameter.GetRadix(), 10);
}
