// The database responses of a primitive and their parameters over hand-made engine elements:
// the response collection, the kept parameter collection, the response parameters with their
// length key and constant values (cut to the record's capacity), and the errors of each.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DataMediator.h"
#include "database/DbResponse.h"
#include "support/ErrorExpect.h"
#include "support/FakeParameterEngine.h"
#include "support/SystemFixture.h"

using namespace testsupport;

namespace {

// The kind matters as much as the code in these tests: GetNrcConstValues raises 0xE012 as a
// program violation for a wrong parameter type and as a database error for bad engine data.
const std::string kDb = "DatabaseException";
const std::string kPv = "ProgramViolationException";
const std::string kPz = "ParameterizationException";

// Builds one constant value for the engine's list. It starts from a zeroed record, so no byte is
// left undefined behind a short text.
ValueText Entry(std::int32_t number, const std::string& text)
{
    ValueText entry{};
    WriteValue(&entry, number, text);
    return entry;
}

// Builds the chain that the tests walk: a response list, the response PosResponse, and its
// parameters NRC and Value. NegResponse gets no parameter list and serves as the error case, and
// NRC starts without a length key. The mediator is set on the outermost collection only and has to
// travel down from there.
struct DbResponseTest : ::testing::Test {
    FakeNamedList responses;
    FakeResponse* positive = nullptr;
    FakeNamedList parameters;
    FakeResponseParameter* nrc = nullptr;
    FakeResponseParameter* value = nullptr;
    CDataMediator mediator;
    boost::shared_ptr<CMCDDbResponses> collection;

    void SetUp() override
    {
        positive = responses.Add<FakeResponse>("PosResponse");
        responses.Add<FakeResponse>("NegResponse");
        nrc = parameters.Add<FakeResponseParameter>("NRC");
        nrc->parameter->parameterType = kNrcConst;
        value = parameters.Add<FakeResponseParameter>("Value");
        value->parameter->parameterType = kLengthKey;
        positive->parameters = &parameters;
        collection = MakeDbCollection<CMCDDbResponses>(&responses);
        collection->SetItemContext(&mediator);
    }

    // Walks from the collection through PosResponse to the parameter on every call. Each level
    // keeps what it built, so the same name gives the same object again. A failure at any level
    // leaves as that level's error.
    CMCDDbResponseParameter* Item(const std::string& name)
    {
        return static_cast<CMCDDbResponseParameter*>(
            collection->GetItemByName("PosResponse")->GetDbResponseParameters()->GetItemByName(name));
    }
};

}  // namespace

TEST_F(DbResponseTest, ResponsesAndTheirParametersAreKept)
{
    EXPECT_EQ(collection->GetObjectType(), 1176u);
    EXPECT_EQ(NamesOf(collection.get()), (std::vector<std::string>{"PosResponse", "NegResponse"}));
    asam::IMCDDbResponse* response = collection->GetItemByIndex(1);
    EXPECT_EQ(response->GetObjectType(), 1173u);
    EXPECT_EQ(ShortNameOf(response), "PosResponse");
    // Built through position 1 and then found by name as the same kept object.
    EXPECT_EQ(collection->GetItemByName("PosResponse"), response);

    asam::IMCDDbResponseParameters* list = response->GetDbResponseParameters();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetObjectType(), 1175u);
    EXPECT_EQ(response->GetDbResponseParameters(), list);
    // The engine was asked for the list once, although the response was asked twice.
    EXPECT_EQ(positive->Calls("GetResponseParameterList"), 1);
    EXPECT_EQ(static_cast<CMCDDbResponseParameters*>(list)->OwnerOf(), response);
    EXPECT_EQ(NamesOf(list), (std::vector<std::string>{"NRC", "Value"}));

    auto* parameter = static_cast<CMCDDbResponseParameter*>(list->GetItemByName("Value"));
    EXPECT_EQ(parameter->GetObjectType(), 1174u);
    EXPECT_EQ(ShortNameOf(parameter), "Value");
    EXPECT_EQ(parameter->GetInnerParameter()->GetEngineElement(), value->parameter.get());
    // Set on the response collection, the mediator has passed through the response and its
    // parameter list down to the inner parameter.
    EXPECT_EQ(parameter->GetInnerParameter()->Context(), &mediator);
    EXPECT_EQ(parameter->GetParameterType(), static_cast<std::uint32_t>(kLengthKey));
    // Value is the second parameter, and positions count from 1.
    EXPECT_EQ(list->GetItemByIndex(2), parameter);

    EXPECT_EQ(response->PassThroughA(), 11);
    EXPECT_EQ(response->PassThroughB(), 12);
    EXPECT_TRUE(parameter->PassThroughF());
}

TEST_F(DbResponseTest, CollectionAndListErrors)
{
    EXPECT_MCD_ERROR(collection->GetItemByName(""), 0xC020, kPz, "MCDDbResponses::GetItemByName");
    EXPECT_MCD_ERROR(collection->GetItemByName("Other"), 0xC020, kPz, "MCDDbResponses::GetItemByName");

    asam::IMCDDbResponse* negative = collection->GetItemByName("NegResponse");
    // NegResponse was given no parameter list. That is an error here and does not read as an empty
    // collection.
    EXPECT_MCD_ERROR(negative->GetDbResponseParameters(), 0xE017, kDb, "MCDDbResponse::GetDbResponseParameters");
    asam::IMCDDbResponseParameters* list = collection->GetItemByName("PosResponse")->GetDbResponseParameters();
    // Taken once the list exists, so the next check sees only whether the empty name reached the
    // engine. It must not.
    const int asked = parameters.itemCalls;
    EXPECT_MCD_ERROR(list->GetItemByName(""), 0xC020, kPz, "MCDDbResponseParameters::GetItemByName");
    EXPECT_EQ(parameters.itemCalls, asked);
    EXPECT_MCD_ERROR(list->GetItemByName("Nobody"), 0xC020, kPz, "MCDDbResponseParameters::GetItemByName");
    // Without an inner parameter the element cannot be bound, and this looks to the caller like an
    // unknown name. Nothing is kept, so the look-up works once the flag is cleared.
    value->withoutParameter = true;
    EXPECT_MCD_ERROR(list->GetItemByName("Value"), 0xC020, kPz, "MCDDbResponseParameters::GetItemByName");
    value->withoutParameter = false;
    EXPECT_NE(list->GetItemByName("Value"), nullptr);

    // Both objects below were already built, so looking them up still works. The error comes from
    // reading the name, which is asked of the engine on each call.
    positive->failNames = true;
    char text[125];
    EXPECT_MCD_ERROR(collection->GetItemByName("PosResponse")->GetShortName(text), 0xD065, kPv,
                     "MCDDbResponse::GetShortName");
    value->failNames = true;
    EXPECT_MCD_ERROR(Item("Value")->GetLongName(text), 0xD065, kPv, "MCDDbResponseParameter::GetLongName");
}

TEST_F(DbResponseTest, LengthKeyOfAResponseParameter)
{
    CMCDDbResponseParameter* parameter = Item("NRC");
    EXPECT_MCD_ERROR(parameter->GetLengthKey(), 0xE012, kDb, "MCDDbResponseParameter::GetLengthKey");
    // The key is linked after a failed call, and the next call finds it, so the failure was not
    // kept.
    nrc->lengthKey = value;
    asam::IMCDDbResponseParameter* key = parameter->GetLengthKey();
    EXPECT_EQ(ShortNameOf(key), "Value");
    EXPECT_EQ(parameter->GetLengthKey(), key);
    // The failed call and the successful one each asked the engine. The third call returned the
    // kept key.
    EXPECT_EQ(nrc->Calls("GetLengthKey"), 2);
}

TEST_F(DbResponseTest, ConstantValuesAreCopiedOnceAndTheRestStaysZero)
{
    nrc->values = {Entry(0x11, "serviceNotSupported"), Entry(0x12, "subFunctionNotSupported"),
                   Entry(0x31, "requestOutOfRange")};
    CMCDDbResponseParameter* parameter = Item("NRC");
    const asam::A_Values* values = parameter->GetNrcConstValues();
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->count, 3);
    EXPECT_EQ(values->entries[0].value, 0x11);
    EXPECT_STREQ(values->entries[0].text, "serviceNotSupported");
    EXPECT_EQ(values->entries[1].value, 0x12);
    EXPECT_STREQ(values->entries[2].text, "requestOutOfRange");
    const asam::A_Values::Entry zero{};
    // The record has a fixed number of entries, and only the first three are filled. Comparing
    // whole entries byte by byte also catches leftovers in the text that a look at the value alone
    // would miss.
    for (int i = 3; i < asam::A_Values::kCapacity; ++i)
        EXPECT_EQ(std::memcmp(&values->entries[i], &zero, sizeof zero), 0) << i;

    // The same record comes back, and the engine is not asked to copy the values again.
    EXPECT_EQ(parameter->GetNrcConstValues(), values);
    EXPECT_EQ(nrc->Calls("GetNrcConstValues"), 1);
    // The type is checked on every call, before the kept record.
    nrc->parameter->parameterType = kValue;
    EXPECT_MCD_ERROR(parameter->GetNrcConstValues(), 0xE012, kPv, "MCDDbResponseParameter::GetNrcConstValues");
}

TEST_F(DbResponseTest, ConstantValuesErrors)
{
    // Value is a length key, not an NRC constant. The type test comes first and raises a program
    // violation, so the engine is not asked for values.
    EXPECT_MCD_ERROR(Item("Value")->GetNrcConstValues(), 0xE012, kPv, "MCDDbResponseParameter::GetNrcConstValues");
    EXPECT_EQ(value->Calls("GetNrcConstValues"), 0);

    CMCDDbResponseParameter* parameter = Item("NRC");
    // The type is right but the engine lists no values. An empty list is an error and does not
    // give a record with a count of 0.
    EXPECT_MCD_ERROR(parameter->GetNrcConstValues(), 0xE012, kDb, "MCDDbResponseParameter::GetNrcConstValues");
    nrc->values = {Entry(1, "one")};
    // A negative count must be refused before any copying, even though one entry is present.
    nrc->reportedCount = -3;
    EXPECT_MCD_ERROR(parameter->GetNrcConstValues(), 0xE012, kDb, "MCDDbResponseParameter::GetNrcConstValues");
    nrc->reportedCount.reset();
    // The second way to get unusable data: the call itself succeeds but brings no block of values.
    nrc->withoutBlock = true;
    EXPECT_MCD_ERROR(parameter->GetNrcConstValues(), 0xE012, kDb, "MCDDbResponseParameter::GetNrcConstValues");
    nrc->withoutBlock = false;
    nrc->failing = {"GetNrcConstValues"};
    EXPECT_MCD_ERROR(parameter->GetNrcConstValues(), 0xE012, kDb, "MCDDbResponseParameter::GetNrcConstValues");
    nrc->failing.clear();
    // If the type itself cannot be read, the code changes to 0xE017, and the values are not asked
    // for.
    nrc->parameter->failing = {"GetParameterType"};
    EXPECT_MCD_ERROR(parameter->GetNrcConstValues(), 0xE017, kDb, "MCDDbResponseParameter::GetNrcConstValues");
    nrc->parameter->failing.clear();
    // Every failure kept nothing: the next call asks the engine again.
    EXPECT_EQ(parameter->GetNrcConstValues()->count, 1);
    // The empty list, the negative count, the absent block, the failing call and the final success
    // make five. The unreadable type stopped before this question.
    EXPECT_EQ(nrc->Calls("GetNrcConstValues"), 5);
}

TEST_F(DbResponseTest, ConstantValuesBeyondTheRecordAreCut)
{
    // More values than the record can hold, with numbers equal to their positions, so the place of
    // the cut can be read from the last entry.
    for (int i = 0; i < 150; ++i)
        nrc->values.push_back(Entry(i, "value " + std::to_string(i)));
    ValueText unterminated{};
    unterminated.type = 7;
    // Fills the text to its last byte and leaves no NUL, so copying must be limited by size and
    // cannot rely on finding an end.
    std::memset(unterminated.text, 'x', sizeof unterminated.text);
    nrc->values[1] = Entry(1, std::string(259, 'y'));
    nrc->values[2] = unterminated;
    const asam::A_Values* values = Item("NRC")->GetNrcConstValues();
    // The count is lowered to the 100 entries that were kept and does not repeat the engine's 150.
    // A caller that loops up to it stays inside the record, and the last entry is number 99.
    EXPECT_EQ(values->count, 100);
    EXPECT_EQ(values->entries[99].value, 99);
    EXPECT_STREQ(values->entries[99].text, "value 99");
    // A text of 259 characters is cut to 255, which leaves one place for the NUL in the record's
    // entry.
    EXPECT_EQ(std::string(values->entries[1].text), std::string(255, 'y'));
    EXPECT_EQ(values->entries[2].value, 7);
    // The text without an end is cut to the same 255 characters and gets its NUL. Its number 7
    // arrives unchanged.
    EXPECT_EQ(std::string(values->entries[2].text), std::string(255, 'x'));
}
