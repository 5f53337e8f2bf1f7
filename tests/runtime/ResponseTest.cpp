// Results and responses through the public interface over our fixture service ReadGauge (a
// positive, a negative and a global negative response, the last two of one short name): when a
// text is decoded, what each response answers for matched, short, long, empty and malformed
// texts, and that each decoding replaces every response of the one before.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DataMediator.h"
#include "database/DbDiagComPrimitive.h"
#include "interface/IMCDDbDiagComPrimitive.h"
#include "interface/IMCDDbLocation.h"
#include "interface/IMCDDbLogicalLink.h"
#include "interface/IMCDDbResponse.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "interface/IMCDDiagComPrimitive.h"
#include "interface/IMCDLogicalLink.h"
#include "interface/IMCDResponse.h"
#include "interface/IMCDResponseParameter.h"
#include "interface/IMCDResult.h"
#include "runtime/Response.h"
#include "runtime/Result.h"
#include "support/ErrorExpect.h"
#include "support/SystemFixture.h"
#include "tests/runtime/LogicalLinkTestSupport.h"

using namespace testsupport;

namespace {

// What one response answers after a decoding.
struct Answer {
    bool hasError;
    // 1 when the response matched the text, 255 when there is no PDU to give.
    std::int32_t pduType;
    std::string pdu;
    // True when the text has exactly the bytes of the response; a surplus byte makes it false
    // without making the response an error.
    bool lengthConsistent;
};

class ResponseTest : public StoreTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because Store() and System() are used right after it, and
        // the project must be in the store before it can be selected by name.
        StoreTest::SetUp();
        AddProject(Store(), "Gauges", ".odx-d", DataFile("runtime-responses.odx-d"));
        asam::IMCDProject* project = System()->SelectProjectByName("Gauges");
        // Collections are counted from 1, so this takes the first logical link of the first
        // vehicle information.
        dbLink = project->GetDbProject()
                     ->GetDbVehicleInformations()
                     ->GetItemByIndex(1)
                     ->GetDbLogicalLinks()
                     ->GetItemByIndex(1);
        link = project->GetLogicalLinks()->AddByDbObject(dbLink);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use link
        // and primitive without checking them for null.
        ASSERT_NE(link, nullptr);
        dbPrimitive = dbLink->GetDbLocation()->GetDbDiagComPrimitives()->GetItemByName("ReadGauge");
        primitive = link->GetDiagComPrimitives()->AddByDbObject(dbPrimitive);
        ASSERT_NE(primitive, nullptr);
    }

    // Handing the text in decodes nothing yet; the GetResponses call does that. Tests that need to
    // look between the two steps call SetResponseText themselves.
    asam::IMCDResponses* Decode(const std::string& text)
    {
        asam::IMCDResult* result = primitive->SetResponseText(text);
        return result ? result->GetResponses() : nullptr;
    }

    static Answer AnswerOf(asam::IMCDResponse* response)
    {
        LongValueText pdu;
        // Filled with a non-zero byte so that an empty PDU passes only if GetPdu really writes the
        // type and the terminator.
        std::memset(&pdu, 'x', sizeof pdu);
        response->GetPdu(&pdu);
        return {response->HasError(), pdu.type, pdu.text, response->IsLengthConsistent()};
    }

    // Counts a null collection as 0, so that a check on the count fails cleanly before the
    // collection is used.
    static std::uint32_t Count(asam::IMCDResponses* responses) { return responses ? responses->GetCount() : 0; }

    // Needs a response that has parameters and a name that exists among them. After a malformed
    // text GetResponseParameters answers null, so this must not be called then.
    static std::string Value(asam::IMCDResponse* response, const std::string& name)
    {
        LongValueText value{};
        response->GetResponseParameters()->GetItemByName(name)->GetValue(&value);
        return value.text;
    }

    // The mediator is reached through the concrete class; a test uses it to look for value records
    // left behind after a decoding.
    CDataMediator* Mediator() { return static_cast<CMCDDbDiagComPrimitive*>(dbPrimitive)->Mediator(); }

    // These four are set in SetUp and the fixture does not delete them.
    asam::IMCDDbDLogicalLink* dbLink = nullptr;
    asam::IMCDDLogicalLink* link = nullptr;
    asam::IMCDDbDiagComPrimitive* dbPrimitive = nullptr;
    asam::IMCDDiagComPrimitive* primitive = nullptr;
};

}  // namespace


TEST_F(ResponseTest, PositiveNegativeAndGlobalNegativeResponsesOfOneService)
{
    struct Case {
        const char* text;
        bool errors[3];  // positive, negative, global negative
        std::vector<std::pair<std::string, std::string>> values[3];
    };
    // In 62321388 Speed is 0x32 = 50, and Temperature comes from 0x1388 = 5000 but reads 4960,
    // which is 40 lower. In 7F2211 the two negative responses read the same bytes differently:
    // RequestSID stays the hexadecimal text 22, while Service gives 0x22 as decimal 34; 0x11 is 17
    // in both. The last case has lower-case digits, 0xab = 171.
    const std::vector<Case> cases = {
        {"62321388", {false, true, true}, {{{"Speed", "50"}, {"Temperature", "4960"}}, {}, {}}},
        {"7F2211", {true, false, false}, {{}, {{"RequestSID", "22"}, {"Reason", "17"}}, {{"Service", "34"}, {"Code", "17"}}}},
        // Another service's refusal matches the global negative response only.
        {"7F1031", {true, true, false}, {{}, {}, {{"Service", "16"}, {"Code", "49"}}}},
        {"62ab1388", {false, true, true}, {{{"Speed", "171"}}, {}, {}}},
    };
    for (const Case& c : cases) {
        asam::IMCDResponses* responses = Decode(c.text);
        ASSERT_EQ(Count(responses), 3u) << c.text;
        // The collection counts from 1 and the arrays of the case from 0, hence the i - 1.
        for (std::uint32_t i = 1; i <= 3; ++i) {
            asam::IMCDResponse* response = responses->GetItemByIndex(i);
            EXPECT_EQ(response->HasError(), c.errors[i - 1]) << c.text << " response " << i;
            // An empty list means no value is read, which keeps Value away from the responses that
            // did not match.
            for (const auto& value : c.values[i - 1])
                EXPECT_EQ(Value(response, value.first), value.second) << c.text << " " << value.first;
        }
    }
}

TEST_F(ResponseTest, ResponsesAnswerTheirNamesAndDatabaseObjects)
{
    asam::IMCDResult* result = primitive->SetResponseText("62321388");
    EXPECT_EQ(result->GetObjectType(), 1058u);
    asam::IMCDResponses* responses = result->GetResponses();
    EXPECT_EQ(responses->GetObjectType(), 1176u);
    asam::IMCDDbResponses* dbResponses = dbPrimitive->GetDbResponses();
    // A generated name is the prefix #RtGen_, then a name, then the position of the response in
    // the collection, here 1 to 3.
    const std::vector<std::string> names = {"#RtGen_PR_ReadGauge_1", "#RtGen_NR_ReadGauge_2", "#RtGen_NR_Any_3"};
    for (std::uint32_t i = 1; i <= 3; ++i) {
        asam::IMCDResponse* response = responses->GetItemByIndex(i);
        EXPECT_EQ(response->GetObjectType(), 1173u);
        EXPECT_EQ(ShortNameOf(response), names[i - 1]);
        // The runtime responses keep the order of the database responses, so the same position
        // leads to the same database object.
        EXPECT_EQ(response->GetDbObject(), dbResponses->GetItemByIndex(i));
        EXPECT_EQ(response->GetResponseParameters()->GetObjectType(), 1175u);
    }
    char text[125];
    responses->GetItemByIndex(1)->GetLongName(text);
    EXPECT_STREQ(text, "Gauge values");
    responses->GetItemByIndex(3)->GetLongName(text);
    EXPECT_STREQ(text, "Any service refused");

    // With three responses, 0 and 4 are the first positions outside on either side.
    for (std::uint32_t outside : {0u, 4u})
        EXPECT_MCD_ERROR(responses->GetItemByIndex(outside), 0xC01F, "ParameterizationException",
                         "MCDResponses::GetItemByIndex");

    // Each database response writes one line before its response is built.
    const std::string log = LogText();
    // The line holds the position, the number of responses and the long name. Another test counts
    // the lines starting with 1-3 to learn how many decodings took place, so a change of this
    // format affects it too.
    EXPECT_NE(log.find("=====>1-3 Response:Gauge values"), std::string::npos);
    EXPECT_NE(log.find("=====>3-3 Response:Any service refused"), std::string::npos);
}

TEST_F(ResponseTest, AGeneratedNameIsCutToTheCallersBuffer)
{
    asam::IMCDDbDiagComPrimitive* wide =
        dbLink->GetDbLocation()->GetDbDiagComPrimitives()->GetItemByName("ReadWide");
    asam::IMCDDiagComPrimitive* runtime =
        link->GetDiagComPrimitives()->AddByDbObject(wide);
    asam::IMCDResponses* responses = runtime->SetResponseText("62")->GetResponses();
    ASSERT_EQ(Count(responses), 2u);  // and the layer's global negative response
    char buffer[126];
    // The marker shows how far the name is written: the terminator goes to index 124 at the
    // latest, and index 125 must keep its '#'.
    std::memset(buffer, '#', sizeof buffer);
    responses->GetItemByIndex(1)->GetShortName(buffer);
    // The prefix has 7 characters, which leaves 117 for the W's: 124 characters and a terminator
    // fill 125 bytes. The position that ends shorter generated names falls victim to the cut.
    EXPECT_EQ(std::string(buffer), ("#RtGen_" + std::string(124, 'W')).substr(0, 124));
    EXPECT_EQ(buffer[125], '#');
    EXPECT_FALSE(responses->GetItemByIndex(1)->HasError());
}

TEST_F(ResponseTest, ErrorPduAndLengthForMatchedShortLongAndEmptyTexts)
{
    struct Case {
        const char* text;
        Answer positive;
    };
    // A text longer than the response still matches: 6232138899 answers the first four bytes as
    // its PDU, but its length is not consistent. A text that is too short, such as 623213, gives
    // an error, type 255 and no PDU at all. The PDU is written in upper case whatever the text
    // had, so 62ab1388 comes back as 62AB1388.
    const std::vector<Case> cases = {
        {"62321388", {false, 1, "62321388", true}},
        {"6232138899", {false, 1, "62321388", false}},  // the bytes beyond the response are not part of it
        {"623213", {true, 255, "", false}},
        {"62", {true, 255, "", false}},
        {"", {true, 255, "", false}},  // built from the database: the values were never decoded
        {"62ab1388", {false, 1, "62AB1388", true}},
    };
    for (const Case& c : cases) {
        asam::IMCDResponses* responses = Decode(c.text);
        ASSERT_EQ(Count(responses), 3u) << c.text;
        const Answer answer = AnswerOf(responses->GetItemByIndex(1));
        EXPECT_EQ(answer.hasError, c.positive.hasError) << c.text;
        EXPECT_EQ(answer.pduType, c.positive.pduType) << c.text;
        EXPECT_EQ(answer.pdu, c.positive.pdu) << c.text;
        EXPECT_EQ(answer.lengthConsistent, c.positive.lengthConsistent) << c.text;
    }
    // An empty text gives every response the parameters of its database response, undecoded.
    asam::IMCDResponses* responses = Decode("");
    asam::IMCDResponseParameters* parameters = responses->GetItemByIndex(1)->GetResponseParameters();
    // This sets an empty text apart from a malformed one, after which the parameters are null.
    ASSERT_NE(parameters, nullptr);
    EXPECT_EQ(NamesOf(parameters), (std::vector<std::string>{"SID", "Speed", "Temperature"}));
}

// A text that is not an even number of hexadecimal digits is decoded into nothing: every
// response reports an error and none answers a value of the text before.
TEST_F(ResponseTest, TextsThatAreNotHexadecimalDecodeIntoNothing)
{
    // The texts fail for different reasons: 62321388F has only valid digits but nine of them,
    // whereas G2321388 and the one ending in a line break have eight characters of which one is no
    // digit.
    for (const char* text : {"62,32,13,88", "62 321388", "62321388F", "G2321388", "6232138\n", ","}) {
        // A good text is decoded before each bad one, so that there are values which could wrongly
        // survive.
        asam::IMCDResponses* responses = Decode("62321388");
        ASSERT_EQ(Count(responses), 3u);
        ASSERT_FALSE(responses->GetItemByIndex(1)->HasError());

        // The collection object stays the same while its responses are replaced, so the responses
        // are fetched again below.
        EXPECT_EQ(Decode(text), responses) << text;
        ASSERT_EQ(Count(responses), 3u) << text;
        for (std::uint32_t i = 1; i <= 3; ++i) {
            asam::IMCDResponse* response = responses->GetItemByIndex(i);
            const Answer answer = AnswerOf(response);
            EXPECT_TRUE(answer.hasError) << text;
            EXPECT_EQ(answer.pduType, 255) << text;
            EXPECT_EQ(answer.pdu, "") << text;
            EXPECT_FALSE(answer.lengthConsistent) << text;
            EXPECT_EQ(response->GetResponseParameters(), nullptr) << text;
        }
    }
}

TEST_F(ResponseTest, ATextIsDecodedOnceAtTheFirstRequestAfterItChanged)
{
    // Counts the log line of the first of three responses only, which gives one per decoding
    // instead of three.
    auto decodings = [&] { return runtimetest::Occurrences(LogText(), "=====>1-3 Response:"); };
    asam::IMCDResult* result = primitive->SetResponseText("62321388");
    EXPECT_EQ(decodings(), 0u) << "handing a text in decodes nothing";
    asam::IMCDResponses* responses = result->GetResponses();
    asam::IMCDResponse* first = responses->GetItemByIndex(1);
    EXPECT_EQ(decodings(), 1u);

    // Handing in an equal text does not mark the result as changed, so the response fetched
    // earlier is still the one served.
    EXPECT_EQ(primitive->SetResponseText("62321388"), result);
    EXPECT_EQ(result->GetResponses(), responses);
    EXPECT_EQ(responses->GetItemByIndex(1), first);
    EXPECT_EQ(decodings(), 1u) << "the same text is not decoded again";

    EXPECT_EQ(primitive->SetResponseText("62401388"), result);
    EXPECT_EQ(result->GetResponses(), responses);
    EXPECT_EQ(decodings(), 2u);
    // Fetched anew because the second decoding replaced the responses; the pointer in first
    // belongs to the text before. Speed is now 0x40 = 64.
    asam::IMCDResponse* second = responses->GetItemByIndex(1);
    EXPECT_EQ(Value(second, "Speed"), "64");
    EXPECT_EQ(result->GetResponses(), responses);
    EXPECT_EQ(responses->GetItemByIndex(1), second);
    EXPECT_EQ(decodings(), 2u);

    // No value records of a decoded response stay with the mediator.
    for (std::uint32_t i = 1; i <= responses->GetCount(); ++i) {
        auto* response = static_cast<CMCDResponse*>(responses->GetItemByIndex(i));
        // The records are filed under the key of the response. Finding none means they were
        // removed once the response had its values.
        EXPECT_EQ(Mediator()->FindValueTable(response->KeyText()), nullptr);
        EXPECT_EQ(response->KeyText().size(), 36u);
    }
    // Two responses of one decoding need different keys, or their value records would be mixed up
    // in the mediator.
    EXPECT_NE(static_cast<CMCDResponse*>(responses->GetItemByIndex(1))->KeyText(),
              static_cast<CMCDResponse*>(responses->GetItemByIndex(2))->KeyText());
}
