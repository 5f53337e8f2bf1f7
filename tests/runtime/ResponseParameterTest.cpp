// The response parameter collection and its parameters as a client reads them: counts, names
// (never more than counted), positions and names that are not there, values and their limits,
// lengths, undecoded parameters built from the database, field repetitions, and the skipping of
// a negative-response constant that shares the place of the parameter before it.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DbResponse.h"
#include "runtime/DecodeFixture.h"
#include "support/ErrorExpect.h"

using decodetest::At;
using decodetest::Flat;
using decodetest::ValueOf;

namespace {

// Checks response parameter collections from two sources: hexadecimal texts decoded against a
// named fixture service, and collections built from a database response with no text at all. A
// test gets its collection from Decode, BuildResponseParameters or by adding database parameters
// by hand. It then picks one parameter by name or path with At, or compares a whole collection as
// one line of text with Flat. The tests share no collection, so one may change its parameters
// without affecting another. The string here is the error kind expected when a position or name is
// not there.
const std::string kPz = "ParameterizationException";

// Adds nothing to the base fixture, which supplies Decode, DbResponse, Mediator and m_key; it
// gives these tests their own suite name.
class ResponseParameterTest : public decodetest::DecodeFixture {};

TEST_F(ResponseParameterTest, ObjectTypes)
{
    auto parameters = Decode("Simple", "62123405");
    EXPECT_EQ(parameters->GetObjectType(), 1175u);
    EXPECT_EQ(At(parameters.get(), "Id")->GetObjectType(), 1174u);
}

TEST_F(ResponseParameterTest, TwoParametersOfOneNameCountOnceAndNamesNeverOverrunTheCount)
{
    asam::IMCDDbResponseParameters* list = DbResponse("Twins")->GetDbResponseParameters();
    auto inner = [&](const char* name) {
        // AddDbParameter takes the inner parameter, which is reached through the concrete class,
        // hence the cast from the interface pointer.
        return static_cast<CMCDDbResponseParameter*>(list->GetItemByName(name))->GetInnerParameter();
    };
    CMCDResponseParameters parameters(m_key, Mediator(), nullptr);
    parameters.AddDbParameter(inner("SID"), -1);
    parameters.AddDbParameter(inner("Value"), -1);
    parameters.AddDbParameter(inner("Value"), -1);
    parameters.AddDbParameter(inner("Other"), -1);
    // Four parameters go in, but the two called Value count once, which leaves SID, Value and
    // Other.
    ASSERT_EQ(parameters.GetCount(), 3u);
    std::vector<NameSlot> slots(parameters.GetCount() + 1);
    // The vector has one slot more than the count, filled with a marker, so a write past the
    // counted names shows up in slots[3].
    std::memset(slots.data(), 'X', slots.size() * sizeof(NameSlot));
    parameters.GetNames(slots.data());
    EXPECT_STREQ(slots[0], "SID");
    EXPECT_STREQ(slots[1], "Value");
    EXPECT_STREQ(slots[2], "Other");
    EXPECT_EQ(slots[3][0], 'X');  // the slot after the counted ones stays untouched
    // Both positions of the shared name answer the first parameter.
    EXPECT_EQ(parameters.GetItemByIndex(2), parameters.GetItemByIndex(3));
    // Positions follow the additions, not the count: Other was added fourth and answers at 4
    // although GetCount gives 3. A loop that runs up to GetCount would therefore not reach it.
    EXPECT_EQ(parameters.GetItemByIndex(4), parameters.GetItemByName("Other"));
}

TEST_F(ResponseParameterTest, PositionsAndNamesThatAreNotThere)
{
    auto parameters = Decode("Simple", "62123405");
    // Positions start at 1, and this response has three parameters, so 0 and 4 are the nearest
    // positions outside on either side. A wrong position raises 0xC01F, a wrong name 0xC020.
    EXPECT_MCD_ERROR(parameters->GetItemByIndex(0), 0xC01F, kPz, "MCDResponseParameters::GetItemByIndex");
    EXPECT_MCD_ERROR(parameters->GetItemByIndex(4), 0xC01F, kPz, "MCDResponseParameters::GetItemByIndex");
    EXPECT_MCD_ERROR(parameters->GetItemByName("Nothing"), 0xC020, kPz, "MCDResponseParameters::GetItemByName");
    EXPECT_MCD_ERROR(parameters->GetItemByName(""), 0xC020, kPz, "MCDResponseParameters::GetItemByName");
    EXPECT_EQ(parameters->GetItemByIndex(3), parameters->GetItemByName("Level"));
}

TEST_F(ResponseParameterTest, ValuesAndTheirLimits)
{
    auto parameters = Decode("Simple", "62123405");
    CMCDResponseParameter* level = At(parameters.get(), "Level");
    struct Case {
        std::size_t length;
        std::int32_t matched;
        bool errorValue;
    } cases[] = {{0, 1, false}, {9999, 1, false}, {10000, 1, true}, {20000, 1, true}, {3, 0, true}, {3, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Starts from a copy of the decoded record, so that just the text and the match state
        // differ from a real decoding.
        MatchParamInfo record = level->GetValueRecord();
        record.Phy.assign(c.length, '7');
        record.IsMatched = c.matched;
        level->TakeValueRecord(record);
        LongValueText value{};
        level->GetValue(&value);
        // The type stays the parameter's data type even when the text is replaced by ERROR VALUE.
        EXPECT_EQ(value.type, static_cast<std::int32_t>(level->GetDataType()));
        EXPECT_EQ(std::string(value.text), c.errorValue ? std::string("ERROR VALUE") : record.Phy);
    }
}

TEST_F(ResponseParameterTest, AStructuredParameterReadsNoValueAndItsLengthIsItsChildren)
{
    auto parameters = Decode("Structure", "6201020A");
    CMCDResponseParameter* values = At(parameters.get(), "Values");
    LongValueText value{};
    values->GetValue(&value);
    // A structure has no value of its own: it answers type 255 with an empty text and raises
    // nothing.
    EXPECT_EQ(value.type, 255);
    EXPECT_STREQ(value.text, "");
    EXPECT_EQ(values->GetBitLength(), 16u);
    EXPECT_EQ(values->GetDbUnit(), nullptr);
    // The text is four bytes long, so the total is 32 bits; Values covers the 16 bits of its two
    // children.
    EXPECT_EQ(parameters->GetTotalBitLength(), 32u);
    EXPECT_FALSE(values->HasChildError());
}

TEST_F(ResponseParameterTest, FieldLengthsIncludeTheirHeaderAndMarker)
{
    struct Case {
        const char* service;
        const char* hex;
        const char* field;
        std::uint32_t bits;
    } cases[] = {
        {"DynamicField", "62020A0B", "List", 24},  // the OFFSET byte and two items
        {"MarkerField", "620102FF", "Marked", 24}, // two items and the marker
        {"StaticField", "62010203040506", "Items", 48},
        {"Multiplexer", "620107", "Switched", 16}, // the case offset and the case
    };
    // In each case the field covers what follows the leading 62 byte. StaticField, for example,
    // has six bytes left, 6 * 8 = 48 bits.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        auto parameters = Decode(c.service, c.hex);
        EXPECT_EQ(At(parameters.get(), c.field)->GetBitLength(), c.bits);
    }
}

TEST_F(ResponseParameterTest, ANegativeResponseConstantAtThePlaceBeforeItIsSkipped)
{
    auto parameters = Decode("Simple", "7F2201", 2);
    // Code is the second byte, 0x22, shown in decimal as 34.
    EXPECT_EQ(Flat(parameters.get()), "SID=7F Code=34 Later=");
    // The skipped constant gets no entry in the collection, so it is absent rather than present
    // with an error.
    EXPECT_EQ(At(parameters.get(), "Known"), nullptr);
}

TEST_F(ResponseParameterTest, ParametersBuiltFromTheDatabaseWithoutDecoding)
{
    auto parameters = BuildResponseParameters(DbResponse("Structure"), m_key, Mediator());
    ASSERT_TRUE(parameters);
    EXPECT_EQ(parameters->GetCount(), 3u);
    CMCDResponseParameter* sid = At(parameters.get(), "SID");
    // SID counts as matched without any text, whereas the nested Values/A below stays in error
    // because its value was never decoded.
    EXPECT_EQ(sid->GetValueRecord().IsMatched, MatchParamInfo::kValid);
    EXPECT_FALSE(sid->HasError());
    CMCDResponseParameter* values = At(parameters.get(), "Values");
    ASSERT_TRUE(values->Children());
    EXPECT_EQ(values->Children()->GetCount(), 2u);
    EXPECT_TRUE(At(parameters.get(), "Values/A")->HasError());
    // The check covers the whole collection, so it reports an error although SID on its own has
    // none.
    EXPECT_TRUE(ResponseParametersHaveError(parameters.get()));
    // A null database response gives a null collection instead of raising an error.
    EXPECT_EQ(BuildResponseParameters(nullptr, m_key, Mediator()), nullptr);
}

TEST_F(ResponseParameterTest, AddItemsNumbersTheRepetitionsOfAField)
{
    auto parameters = BuildResponseParameters(DbResponse("EndOfPduField"), m_key, Mediator());
    CMCDResponseParameter* words = At(parameters.get(), "Words");
    ASSERT_TRUE(words->Children());
    // Building from the database already creates one repetition, numbered 1. AddItems(2) continues
    // from there with W_2 and W_3 and leaves W_1 in place. They read ERROR VALUE because nothing
    // was decoded.
    EXPECT_EQ(decodetest::Flat(words->Children().get()), "W_1=ERROR VALUE");
    words->AddItems(2);
    EXPECT_EQ(decodetest::Flat(words->Children().get()), "W_1=ERROR VALUE W_2=ERROR VALUE W_3=ERROR VALUE");
    // A parameter without children adds nothing.
    At(parameters.get(), "SID")->AddItems(3);
    EXPECT_FALSE(At(parameters.get(), "SID")->Children());
}

TEST_F(ResponseParameterTest, AStructureReadBeforeDecodingBuildsItsChildrenOnce)
{
    // The text ends after its first byte, so there is no data for Values and its children have to
    // come from the database description.
    auto parameters = Decode("Structure", "62");
    CMCDResponseParameter* values = At(parameters.get(), "Values");
    asam::IMCDResponseParameters* first = values->GetParameters();
    ASSERT_TRUE(first);
    // The second read must answer the same collection; building it anew would give the client a
    // different object for the same structure.
    EXPECT_EQ(values->GetParameters(), first);
}

}  // namespace
