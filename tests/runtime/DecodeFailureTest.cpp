// How decoding meets bad data and bad texts: structured parameters whose children cannot be
// had, keys that select nothing, counts that the PDU cannot hold, parameters beyond the end,
// lengths handed in by a source that are no lengths, and reads that must not change what a
// parameter reports. Every case must end with an error where one is due and never with a crash,
// a hang or an internal exception at the caller.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/DecodeCodes.h"
#include "runtime/DecodeFixture.h"
#include "system/TextHelpers.h"

using decodetest::At;
using decodetest::Flat;
using decodetest::ValueOf;

namespace {

// Decodes short hex texts against the services of the shared fixture and checks how errors show up
// in the resulting parameter tree. A table of cases compares the whole tree, and single tests then
// look at one kind of damage more closely: missing children, missing keys, oversized counts and
// fields that could repeat without end. The last tests use the tree after decoding, by applying
// source values, calling getters and setting values, to see that the error state holds and that no
// foreign exception gets out.
class DecodeFailureTest : public decodetest::DecodeFixture {};

// In the tree text, {} marks a parameter with children, which follow under its path, as in
// "Items{} Items/A_1=1". Nothing after the equals sign means that no value could be read, while
// ERROR VALUE is a reported text.
struct FailureCase {
    const char* name;
    const char* service;
    const char* hex;
    const char* parameter;  // the parameter that must report the error
    const char* tree;       // the whole decoded tree
};

// Each case: the named parameter and the response report an error, and the tree is as given.
const FailureCase kFailures[] = {
    {"structure without child parameters", "Broken", "620102", "Hollow", "SID=62 Hollow=ERROR VALUE"},
    {"table key without a row", "TableKey", "620907", "RowData", "SID=62 RowKey=9 RowData="},
    {"multiplexer whose switch key is missing", "Multiplexer", "62", "Switched", "SID=62 Switched=ERROR VALUE"},
    {"default case beyond the end", "Multiplexer", "6209", "Switched", "SID=62 Switched{} Switched/Z="},
    {"negative number of items", "Counts", "620A0B", "None", "SID=62 None=ERROR VALUE Many{} Many/Item_1=10 Many/Item_2=11 "
                                                              "Many/Item_3="},
    {"simple parameter beyond the end", "Simple", "6212", "Id", "SID=62 Id="},
    {"constant that does not match", "Simple", "7F1234", "SID", "SID=ERROR VALUE Id=4660 Level="},
    {"trouble code without environment item", "Environment", "59", "DTC", "SID=59 DTC="},
    {"field item cut by the end", "StaticField", "6201020304", "Items",
     "SID=62 Items{} Items/A_1=1 Items/B_1=2 Items/A_2=3 Items/B_2=4 Items/A_3= Items/B_3="},
};

TEST_F(DecodeFailureTest, ReportsTheErrorWhereItIsDue)
{
    for (const FailureCase& c : kFailures) {
        SCOPED_TRACE(c.name);
        auto parameters = Decode(c.service, c.hex);
        ASSERT_TRUE(parameters);
        // The path is looked up in the tree and may be missing, so the pointer is checked before
        // its use. A failed ASSERT leaves the whole test, and the cases after it do not run.
        CMCDResponseParameter* parameter = At(parameters.get(), c.parameter);
        ASSERT_TRUE(parameter);
        EXPECT_TRUE(parameter->HasError());
        // An error in one parameter has to reach the answer for the whole response too.
        EXPECT_TRUE(ResponseParametersHaveError(parameters.get()));
        EXPECT_EQ(Flat(parameters.get()), c.tree);
    }
}

TEST_F(DecodeFailureTest, AStructureWithoutChildParametersEndsTheLoopWithAnError)
{
    auto parameters = Decode("Broken", "620102");
    EXPECT_TRUE(parameters->DecodeFailed());
    // The two are SID and Hollow.
    EXPECT_EQ(parameters->GetCount(), 2u);  // "After" is never reached
    EXPECT_EQ(At(parameters.get(), "Hollow")->GetParameters(), nullptr);
    EXPECT_TRUE(At(parameters.get(), "Hollow")->HasError());
}

// The text ends after the SID, so there is no key to choose a case by. The parameter then has no
// children at all, unlike a default case beyond the end, which is built and left empty.
TEST_F(DecodeFailureTest, AMultiplexerWithoutSwitchKeyBuildsNoCase)
{
    auto parameters = Decode("Multiplexer", "62");
    CMCDResponseParameter* mux = At(parameters.get(), "Switched");
    EXPECT_EQ(mux->GetParameters(), nullptr);
    EXPECT_EQ(mux->GetValueRecord().IsMatched, MatchParamInfo::kFailed);
}

TEST_F(DecodeFailureTest, ACountLargerThanThePduEndsWithTheText)
{
    auto parameters = Decode("Counts", "620A0B");
    CMCDResponseParameter* many = At(parameters.get(), "Many");
    ASSERT_TRUE(many->Children());
    // Two bytes follow the SID, 0A and 0B: they fill two items, and a third may be begun before
    // the end is noticed.
    EXPECT_LE(many->Children()->GetCount(), 3u);
}

TEST_F(DecodeFailureTest, AnEndOfPduFieldOverAnyTextEnds)
{
    for (const char* hex : {"62", "6200", "620001", "62000100", "620001000200", "62FFFFFFFFFFFFFFFFFF"}) {
        SCOPED_TRACE(hex);
        auto parameters = Decode("EndOfPduField", hex);
        ASSERT_TRUE(parameters);
        CMCDResponseParameter* words = At(parameters.get(), "Words");
        ASSERT_TRUE(words);
        // The two digits of the SID are taken off and the rest halved: "620001000200" has 12
        // digits, which leaves 5 bytes.
        const std::size_t bytes = (std::string(hex).size() - 2) / 2;
        const std::uint32_t items = words->Children() ? words->Children()->GetCount() : 0;
        // Allows an item for every two bytes and one more that the end cuts short: 5 bytes give at
        // most 3 items, and a bare SID at most 1.
        EXPECT_LE(items, bytes / 2 + 1);
    }
}

// Such an item leaves the read position where it was, so a loop that waits only for the end of the
// text would never finish. One item may be built before this is noticed.
TEST_F(DecodeFailureTest, AnItemThatConsumesNoBitsEndsItsField)
{
    auto parameters = Decode("ZeroItems", "62010203");
    CMCDResponseParameter* zeros = At(parameters.get(), "Zeros");
    ASSERT_TRUE(zeros);
    const std::uint32_t items = zeros->Children() ? zeros->Children()->GetCount() : 0;
    EXPECT_LE(items, 1u);
}

// The source's text is a number of bytes, while the parameter keeps bits: "3" becomes 3 * 8 = 24
// and "12" becomes 96. A negative number, letters, an empty text, an exponent form and a number
// too large for 32 bits all leave a length of 0.
TEST_F(DecodeFailureTest, ALengthSourceThatIsNoLengthPutsItsTargetInError)
{
    struct Case {
        const char* code;
        std::int32_t matchLen;
        bool failed;
    } cases[] = {{"3", 24, false}, {"12", 96, false}, {"0", 0, false}, {"-2", 0, true},
                 {"abc", 0, true}, {"", 0, true},     {"1e3", 0, true}, {"99999999999", 0, true}};
    // One decoded parameter serves all cases, so each length must replace the one before it: "0"
    // follows "12" and has to bring 96 back to 0.
    auto parameters = Decode("LengthKey", "6203AABBCC");
    CMCDResponseParameter* data = At(parameters.get(), "Data");
    ASSERT_TRUE(data);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        MatchParamInfo source;
        source.Code = c.code;
        data->ApplySourceValue(source, decodecode::kSourceLength);
        EXPECT_EQ(data->GetValueRecord().matchLen, c.matchLen);
        EXPECT_EQ(data->GetBitLength(), static_cast<std::uint32_t>(c.matchLen));
        EXPECT_EQ(data->GetValueRecord().IsMatched, MatchParamInfo::kFailed);
        EXPECT_TRUE(data->HasError());
    }
}

// Every parameter below the collection, depth first.
void Walk(CMCDResponseParameters* parameters, const std::function<void(CMCDResponseParameter&)>& visit)
{
    // A parameter is visited before its children, and the order is the same on each walk of an
    // unchanged tree; the test below relies on this to match results by index. The collection
    // passed in must not be null, which is why children are checked first.
    for (CMCDResponseParameter* parameter : parameters->Parameters()) {
        visit(*parameter);
        if (parameter->Children())
            Walk(parameter->Children().get(), visit);
    }
}

TEST_F(DecodeFailureTest, ReadingNeverChangesWhatHasErrorReports)
{
    const std::pair<const char*, const char*> texts[] = {
        {"Structure", "6201020A"}, {"Structure", "62"},       {"Broken", "620102"},   {"StaticField", "6201"},
        {"Multiplexer", "62"},     {"TableKey", "620907"},    {"Environment", "59"},  {"Nested", "6205"},
        {"Unplaced", "6201"},      {"EndOfPduField", "62"},   {"Counts", "620A0B"},   {"Simple", "7F"},
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(std::string(text.first) + " " + text.second);
        // Each text is tried on a decoded tree and on one that was only built from the database
        // response, where no PDU has been read yet.
        for (bool decoded : {true, false}) {
            auto parameters = decoded ? Decode(text.first, text.second)
                                      : BuildResponseParameters(DbResponse(text.first), m_key, Mediator());
            ASSERT_TRUE(parameters);
            std::vector<bool> before;
            // The flags are taken before any getter runs, since they are what the later answers
            // are measured against.
            Walk(parameters.get(), [&](CMCDResponseParameter& p) { before.push_back(p.HasError()); });
            const bool responseBefore = ResponseParametersHaveError(parameters.get());
            std::vector<CMCDResponseParameter*> all;
            Walk(parameters.get(), [&](CMCDResponseParameter& p) { all.push_back(&p); });
            // The pointers were collected beforehand, so the loop runs over a fixed list and not
            // over the tree while the getters work on it.
            for (CMCDResponseParameter* p : all) {
                // The results of these calls do not matter; they are made only for what they might
                // change.
                p->GetParameters();
                LongValueText value{};
                p->GetValue(&value);
                try {
                    // This getter may answer with the interface's exception, which is accepted
                    // here, as only the error flags are being tested.
                    p->GetDbUnit();
                } catch (const asam::CMCDException&) {
                }
            }
            for (std::size_t i = 0; i < all.size(); ++i)
                EXPECT_EQ(all[i]->HasError(), before[i]) << i;
            EXPECT_EQ(ResponseParametersHaveError(parameters.get()), responseBefore);
        }
    }
}

TEST_F(DecodeFailureTest, SettingValuesNeverLetsAnInternalExceptionOut)
{
    const char* values[] = {"", "0", "1", "2", "9", "-1", "abc", "000012", "FFFFFFFFFFFFFFFFFFFF", "1.5"};
    for (const char* service : {"Simple", "TableKey", "LengthKey", "Environment", "EnvironmentList", "Multiplexer"}) {
        SCOPED_TRACE(service);
        // Every service gets the same ten bytes, whether or not they suit it, so values are also
        // set on parameters that were decoded badly.
        auto parameters = Decode(service, "62010203040506070809");
        // Top-level parameters only: a value set may rebuild the children of another one.
        for (CMCDResponseParameter* p : parameters->Parameters()) {
            // The response is not decoded again between values, so each one meets the state that
            // the earlier ones left, including those set on other parameters.
            for (const char* v : values) {
                LongValueText value{};
                CopyText(value.text, sizeof value.text, v);
                try {
                    p->SetValue(&value);
                } catch (const asam::CMCDException&) {
                    // The interface's own errors may reach the caller; nothing else may.
                } catch (...) {
                    // The failure is recorded without leaving the loop, so the remaining values
                    // are still tried.
                    ADD_FAILURE() << "an internal exception left SetValue with " << v;
                }
            }
        }
    }
}

}  // namespace
