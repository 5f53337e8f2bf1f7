// The result of a primitive over hand-made engine elements: a decoding that fails on the way
// leaves the text pending and the collection empty, and the next request decodes it again.

#include <string>

#include <gtest/gtest.h>

#include "database/DataMediator.h"
#include "database/DbDiagComPrimitive.h"
#include "interface/IMCDResponse.h"
#include "runtime/DiagComPrimitive.h"
#include "runtime/Result.h"
#include "support/ErrorExpect.h"
#include "support/FakeLocationEngine.h"
#include "support/FakeParameterEngine.h"

namespace {

// Drives a real primitive and result over a fake engine that has a single response, so that a test
// can make decoding fail on demand. SetUp chains the fakes together: the parameter list into the
// response, the response list into the engine, and the engine and mediator into the database
// primitive. Tests hand in a text, ask the result for its responses, and change the fake response
// between requests to cause or cure a failure.
struct ResultTest : ::testing::Test {
    void SetUp() override
    {
        response = responses.Add<testsupport::FakeResponse>("PR_Plain");
        response->parameters = &parameters;
        engine.responses = &responses;
        dbPrimitive.SetEngineElement(&engine);
        dbPrimitive.SetContext(&mediator);
    }

    CDataMediator mediator;
    testsupport::FakeNamedList responses, parameters;
    testsupport::FakeResponse* response = nullptr;
    testsupport::locationengine::FakeDiagComPrimitive engine{"Plain"};
    CMCDDbDiagComPrimitive dbPrimitive;
    // Declared last because it receives the addresses of dbPrimitive and mediator; members are
    // destroyed in reverse order, so it also goes before them.
    CMCDDiagComPrimitive primitive{"#RtGen_Plain_0", &dbPrimitive, &mediator};
};

}  // namespace

TEST_F(ResultTest, AFailedDecodingIsTriedAgainAtTheNextRequest)
{
    auto* result = static_cast<CMCDResult*>(primitive.SetResponseText("62"));
    asam::IMCDResponses* collection = result->GetResponses();
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->GetCount(), 1u);
    EXPECT_FALSE(result->Pending());

    // Failing the names breaks off the decoding when the long name of the response is read, as the
    // location of the error below shows.
    response->failNames = true;
    primitive.SetResponseText("6201");
    // Since a collection already exists, the failure reaches the caller as an error; without one
    // the result answers null, as the next test shows.
    EXPECT_MCD_ERROR(result->GetResponses(), 0xD065, "ProgramViolationException", "MCDDbResponse::GetLongName");
    EXPECT_TRUE(result->Pending());
    EXPECT_EQ(collection->GetCount(), 0u) << "no response of the earlier text is served";
    // The text is still pending, so this request decodes again and meets the same failure instead
    // of returning the emptied collection.
    EXPECT_MCD_ERROR(result->GetResponses(), 0xD065, "ProgramViolationException", "MCDDbResponse::GetLongName");

    response->failNames = false;
    // No new text is needed after the cure: the pending one is decoded into the same collection,
    // so a pointer kept by a client is still good.
    EXPECT_EQ(result->GetResponses(), collection);
    EXPECT_FALSE(result->Pending());
    ASSERT_EQ(collection->GetCount(), 1u);
    EXPECT_FALSE(collection->GetItemByIndex(1)->HasError());
}

TEST_F(ResultTest, AFirstDecodingThatFailsKeepsNoCollection)
{
    response->failNames = true;
    auto* result = static_cast<CMCDResult*>(primitive.SetResponseText("62"));
    // Null is the whole answer here; the failure is not raised to the caller, but the text stays
    // pending.
    EXPECT_EQ(result->GetResponses(), nullptr);
    EXPECT_TRUE(result->Pending());
    response->failNames = false;
    asam::IMCDResponses* collection = result->GetResponses();
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->GetCount(), 1u);

    EXPECT_FALSE(collection->GetItemByIndex(1)->HasError());
}

// A database response without a parameter list gives a response in error, for an empty text
// (built from the database) as for a decoded one.
TEST_F(ResultTest, AResponseWithoutParameterListIsInError)
{
    response->parameters = nullptr;
    asam::IMCDResult* result = primitive.SetResponseText("");
    // The empty text takes the road that builds from the database and 62 the one that decodes;
    // both must end in the same state.
    for (const char* text : {"", "62"}) {
        primitive.SetResponseText(text);
        asam::IMCDResponses* collection = result->GetResponses();
        ASSERT_EQ(collection->GetCount(), 1u) << text;
        asam::IMCDResponse* only = collection->GetItemByIndex(1);
        EXPECT_TRUE(only->HasError()) << text;
        EXPECT_FALSE(only->IsLengthConsistent()) << text;
        EXPECT_EQ(only->GetResponseParameters(), nullptr) << text;
    }
}
