// The database request and its parameters over hand-made engine elements: the kept
// parameter collection, the default PDU, the request parameters as shells over their inner
// parameter, the length key, and the errors of each.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DataMediator.h"
#include "database/DbRequest.h"
#include "support/ErrorExpect.h"
#include "support/FakeParameterEngine.h"
#include "support/SystemFixture.h"

using namespace testsupport;

namespace {

// The kind of exception expected by EXPECT_MCD_ERROR, checked together with the error code and the
// location text.
const std::string kDb = "DatabaseException";
const std::string kPv = "ProgramViolationException";
const std::string kPz = "ParameterizationException";

// Binds a request to an engine element with three parameters: SID is a coded constant, Length is a
// length key, and Data points to Length as its key. The raw pointers let a test change an engine
// element while the request already holds objects built over it.
struct DbRequestTest : ::testing::Test {
    FakeRequest element{"Request"};
    FakeNamedList parameters;
    CDataMediator mediator;
    CMCDDbRequest request;
    FakeRequestParameter* sid = nullptr;
    FakeRequestParameter* length = nullptr;
    FakeRequestParameter* data = nullptr;

    void SetUp() override
    {
        sid = parameters.Add<FakeRequestParameter>("SID");
        // The type belongs to the inner parameter, not to the request parameter around it. The
        // length key below is the other way round and hangs on the outer element.
        sid->parameter->parameterType = kCodedConst;
        sid->parameter->defaultValue.type = 3;
        length = parameters.Add<FakeRequestParameter>("Length");
        length->parameter->parameterType = kLengthKey;
        data = parameters.Add<FakeRequestParameter>("Data");
        // Length has to be added before this line, since Data refers to its element.
        data->lengthKey = length;
        element.parameters = &parameters;
        request.SetEngineElement(&element);
        request.SetContext(&mediator);
    }

    // Goes through the request's kept collection, so asking twice for a name gives the same
    // object. An unknown name raises the collection's error and does not come back as null.
    CMCDDbRequestParameter* Item(const std::string& name)
    {
        return static_cast<CMCDDbRequestParameter*>(request.GetDbRequestParameters()->GetItemByName(name));
    }
};

}  // namespace

TEST_F(DbRequestTest, RequestParametersAreKeptAndListTheEnginesNames)
{
    EXPECT_EQ(request.GetObjectType(), 3209u);
    asam::IMCDDbRequestParameters* collection = request.GetDbRequestParameters();
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->GetObjectType(), 3214u);
    EXPECT_EQ(request.GetDbRequestParameters(), collection);
    // Both calls above were served by one question to the engine, as the collection is kept after
    // the first.
    EXPECT_EQ(element.Calls("GetRequestParameterList"), 1);
    EXPECT_EQ(static_cast<CMCDDbRequestParameters*>(collection)->OwnerOf(), &request);
    EXPECT_EQ(NamesOf(collection), (std::vector<std::string>{"SID", "Length", "Data"}));
    // Positions count from 1, so 2 is Length, and position and name lead to one kept object.
    EXPECT_EQ(collection->GetItemByIndex(2), collection->GetItemByName("Length"));
    EXPECT_EQ(ShortNameOf(collection->GetItemByIndex(1)), "SID");
}

TEST_F(DbRequestTest, MissingOrBrokenParameterListsRaiseE017AndRetry)
{
    element.parameters = nullptr;
    EXPECT_MCD_ERROR(request.GetDbRequestParameters(), 0xE017, kDb, "MCDDbRequest::GetDbRequestParameters");
    element.parameters = &parameters;
    // The list is there but cannot be counted. This already fails while the collection is being
    // made, so the error carries the request's location. The protocol stack takes the same failure
    // as an empty collection.
    parameters.failCount = true;
    EXPECT_MCD_ERROR(request.GetDbRequestParameters(), 0xE017, kDb, "MCDDbRequest::GetDbRequestParameters");
    parameters.failCount = false;
    // Neither error was remembered: once the engine answers, the same request builds its
    // collection with all three parameters.
    EXPECT_EQ(request.GetDbRequestParameters()->GetCount(), 3u);
}

TEST_F(DbRequestTest, ParameterLookUpErrors)
{
    asam::IMCDDbRequestParameters* collection = request.GetDbRequestParameters();
    // Taken after the collection exists, so that only later look-ups count. The empty name must be
    // turned down before the engine is asked.
    const int asked = parameters.itemCalls;
    EXPECT_MCD_ERROR(collection->GetItemByName(""), 0xC020, kPz, "MCDDbRequestParameters::GetItemByName");
    EXPECT_EQ(parameters.itemCalls, asked);
    EXPECT_MCD_ERROR(collection->GetItemByName("Nobody"), 0xC020, kPz, "MCDDbRequestParameters::GetItemByName");
    // Three parameters make 1 to 3 valid. 0 and 4 are the nearest positions outside, and they
    // raise their own code, 0xC01F, where a bad name gives 0xC020.
    EXPECT_MCD_ERROR(collection->GetItemByIndex(0), 0xC01F, kPz, "MCDDbRequestParameters::GetItemByIndex");
    EXPECT_MCD_ERROR(collection->GetItemByIndex(4), 0xC01F, kPz, "MCDDbRequestParameters::GetItemByIndex");

    // An element without a parameter element cannot be bound: nothing is cached.
    sid->withoutParameter = true;
    EXPECT_MCD_ERROR(collection->GetItemByName("SID"), 0xC020, kPz, "MCDDbRequestParameters::GetItemByName");
    sid->withoutParameter = false;
    asam::IMCDDbRequestParameter* bound = collection->GetItemByName("SID");
    EXPECT_EQ(collection->GetItemByName("SID"), bound);
    // GetParameter ran once for the failed binding and once for the good one. The last look-up
    // found the kept object and added nothing.
    EXPECT_EQ(sid->Calls("GetParameter"), 2);
}

TEST_F(DbRequestTest, RequestParameterIsAShellOverItsInnerParameter)
{
    sid->parameter->bitLength = 8;
    sid->parameter->bytePosition = 0;
    // A negative length is an error for this kind of parameter, as checked below, while a protocol
    // parameter would turn it into 0.
    sid->parameter->maxLength = -1;
    CMCDDbRequestParameter* parameter = Item("SID");
    EXPECT_EQ(parameter->GetObjectType(), 1172u);
    EXPECT_EQ(ShortNameOf(parameter), "SID");
    char text[125];
    parameter->GetLongName(text);
    EXPECT_STREQ(text, "long SID");

    CMCDDbParameter* inner = parameter->GetInnerParameter();
    EXPECT_EQ(inner->GetEngineElement(), sid->parameter.get());
    EXPECT_EQ(inner->Context(), &mediator);
    // The shell and its inner parameter have different names: the shell reads SID from its own
    // element, the inner one reads from the element beneath.
    EXPECT_EQ(ShortNameOf(inner), "inner SID");
    EXPECT_EQ(parameter->GetBitLength(), 8);
    EXPECT_EQ(parameter->GetParameterType(), static_cast<std::uint32_t>(kCodedConst));
    EXPECT_EQ(parameter->PassThroughE(), 45);
    EXPECT_TRUE(parameter->PassThroughF());
    // Errors are the inner parameter's, with its location texts.
    EXPECT_MCD_ERROR(parameter->GetMaxLength(), 0xE015, kPv, "MCDDbParameter::GetMaxLength");
    EXPECT_MCD_ERROR(parameter->GetDbParameters(), 0xE017, kDb, "MCDDbParameter::GetDbParameters");

    FakeNamedList children;
    children.Add<FakeParameter>("Child");
    sid->parameter->children = &children;
    // The children were attached after the error above, and the call now succeeds, so that error
    // was not kept.
    asam::IMCDDbParameters* kids = parameter->GetDbParameters();
    EXPECT_EQ(parameter->GetDbParameters(), kids);
    // The inner parameter returns the same collection, so the shell passes the question on and
    // there are not two sets of children.
    EXPECT_EQ(inner->GetDbParameters(), kids);

    // Names are the shell's own business, so here the error location names the request parameter,
    // unlike the inner parameter's errors above.
    sid->failNames = true;
    EXPECT_MCD_ERROR(parameter->GetShortName(text), 0xD065, kPv, "MCDDbRequestParameter::GetShortName");
    EXPECT_MCD_ERROR(parameter->GetDescription(text), 0xD065, kPv, "MCDDbRequestParameter::GetDescription");
}

TEST_F(DbRequestTest, LengthKeyIsBoundKeptOrE012EachTime)
{
    CMCDDbRequestParameter* sidParameter = Item("SID");
    // SID has no length key in the engine. Such an answer is not kept, so both calls ask the
    // engine and both raise the error.
    EXPECT_MCD_ERROR(sidParameter->GetLengthKey(), 0xE012, kDb, "MCDDbRequestParameter::GetLengthKey");
    EXPECT_MCD_ERROR(sidParameter->GetLengthKey(), 0xE012, kDb, "MCDDbRequestParameter::GetLengthKey");
    EXPECT_EQ(sid->Calls("GetLengthKey"), 2);

    CMCDDbRequestParameter* dataParameter = Item("Data");
    // The key's element is found but has no inner parameter to bind to. That ends in the same
    // error as having no key at all.
    length->withoutParameter = true;
    EXPECT_MCD_ERROR(dataParameter->GetLengthKey(), 0xE012, kDb, "MCDDbRequestParameter::GetLengthKey");
    length->withoutParameter = false;
    asam::IMCDDbRequestParameter* key = dataParameter->GetLengthKey();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(ShortNameOf(key), "Length");
    EXPECT_EQ(key->GetParameterType(), static_cast<std::uint32_t>(kLengthKey));
    EXPECT_EQ(static_cast<CMCDDbRequestParameter*>(key)->GetInnerParameter()->Context(), &mediator);
    EXPECT_EQ(dataParameter->GetLengthKey(), key);
    // One question for the binding that failed and one for the binding that worked. The repeated
    // call was served from the kept key.
    EXPECT_EQ(data->Calls("GetLengthKey"), 2);
}

TEST_F(DbRequestTest, DefaultPduIsTheEnginesOnEveryCall)
{
    WriteValue(&element.defaultPdu, 1, "3E00");
    ValueText pdu{};
    request.GetDefaultPDU(&pdu);
    EXPECT_EQ(pdu.type, 1);
    EXPECT_STREQ(pdu.text, "3E00");
    WriteValue(&element.defaultPdu, 17, "");
    // Stale content is put in so that the checks below can show the record was overwritten
    // although the call ends in an error.
    WriteValue(&pdu, 5, "stale");
    // Type 17 with an empty text counts as no default PDU. The engine's record is handed over
    // first and the error raised afterwards, so a caller that catches it finds type 17 and not the
    // old 5.
    EXPECT_MCD_ERROR(request.GetDefaultPDU(&pdu), 0xE016, kDb, "MCDDbRequest::GetDefaultPDU");
    EXPECT_EQ(pdu.type, 17);
    EXPECT_STREQ(pdu.text, "");
    // Two requests, two questions: the PDU is not kept, and a change in the engine shows on the
    // next call.
    EXPECT_EQ(element.Calls("GetDefaultPdu"), 2);

    element.failing = {"GetDefaultPdu"};
    EXPECT_MCD_ERROR(request.GetDefaultPDU(&pdu), 0xE016, kDb, "MCDDbRequest::GetDefaultPDU");
    element.failing.clear();
    // A null record raises the same error as a failing engine, where a protocol parameter ignores
    // a null record for its default value.
    EXPECT_MCD_ERROR(request.GetDefaultPDU(nullptr), 0xE016, kDb, "MCDDbRequest::GetDefaultPDU");
}

TEST_F(DbRequestTest, PassThroughsAndNameOperations)
{
    EXPECT_EQ(request.PassThroughA(), 1);
    EXPECT_EQ(request.PassThroughC(), 3);
    EXPECT_EQ(request.PassThroughE(), 5);
    element.failing = {"PassThroughB"};
    // The engine's own exception comes through the pass-through, so only its base class is checked
    // here.
    EXPECT_THROW(request.PassThroughB(), CBaseException);
    EXPECT_EQ(ShortNameOf(&request), "Request");
    element.failNames = true;
    char text[125];
    EXPECT_MCD_ERROR(request.GetLongName(text), 0xD065, kPv, "MCDDbRequest::GetLongName");

    // A request without an engine element raises errors, and the code depends on the operation:
    // 0xD065 for a pass-through, 0xE017 for the parameters and 0xE016 for the PDU.
    CMCDDbRequest unbound;
    EXPECT_MCD_ERROR(unbound.PassThroughD(), 0xD065, kPv, "MCDDbRequest::PassThroughD");
    EXPECT_MCD_ERROR(unbound.GetDbRequestParameters(), 0xE017, kDb, "MCDDbRequest::GetDbRequestParameters");
    ValueText pdu{};
    EXPECT_MCD_ERROR(unbound.GetDefaultPDU(&pdu), 0xE016, kDb, "MCDDbRequest::GetDefaultPDU");
    CMCDDbRequestParameter unboundParameter;
    EXPECT_MCD_ERROR(unboundParameter.GetLengthKey(), 0xE012, kDb, "MCDDbRequestParameter::GetLengthKey");
    // The bit length stays quiet even without an element and answers -1, while the length key just
    // above raises an error.
    EXPECT_EQ(unboundParameter.GetBitLength(), -1);
}
