// Matching over the public sample databases: for every positive response of every service, a
// response PDU is made from the ODX data (coded constants as the data gives them, values with a
// known pattern, a text table's first entry) and every VALUE, CODED-CONST and MATCHING-REQUEST-
// PARAM parameter before the first structured one is matched through the facade, as a decoding
// loop files them. Each must give the value its data implies. Skipped without the samples.

#include <cstring>
#include <string>
#include <vector>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include "coding/CodedType.h"
#include "coding/MatchFacade.h"
#include "database/DataMediator.h"
#include "database/DbLocation.h"
#include "database/DbParameter.h"
#include "database/DbResponse.h"
#include "engine/api/OdxElements.h"
#include "interface/IMCDConstraint.h"
#include "interface/IMCDDbDiagComPrimitive.h"
#include "interface/IMCDDbLocation.h"
#include "interface/IMCDDbLogicalLink.h"
#include "interface/IMCDDbResponse.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "support/ErrorExpect.h"
#include "support/ResponsePduBuilder.h"
#include "support/SystemFixture.h"

namespace fs = boost::filesystem;
using namespace testsupport;

namespace {

// Walks an imported project from its locations through their primitives to each positive response,
// builds a PDU for it and compares what the facade decodes with what the data implies. Parameters
// go through one path that matches a record and files it with the location's mediator, because a
// later value may be placed by the earlier ones. They therefore have to be matched in response
// order with IDs counting from 1, on a value table that starts empty. Differences are gathered in
// a tally and reported at the end, so one bad parameter does not hide the rest. The reference test
// takes the same path but gets its PDUs and values from a JSON file.
struct Tally {
    int responses = 0, parameters = 0, checked = 0;
    std::vector<std::string> failures;
};

// Matches the parameter as the decoding loop does (its own positions, the parameter's data type,
// the next ID of the key) and files the result.
MatchParamInfo MatchAndFile(CMCDDbParameter* parameter, CDataMediator* mediator, const std::string& key,
                            const std::string& pdu, std::int32_t id)
{
    MatchParamInfo record;
    record.ID = id;
    record.Key = key;
    record.PduText = pdu;
    // The element's own positions go into the start members; the place in the PDU is worked out
    // from them during the match.
    record.StartBytePos = parameter->GetEngineElement()->GetBytePosition();
    record.StartBitPos = parameter->GetEngineElement()->GetBitPosition();
    record.DataType = static_cast<std::int32_t>(parameter->GetDataType());
    CFacadeMatchParamMeth facade(parameter, mediator, record);
    // The result is not needed here, because IsMatched and Err in the record tell the caller more.
    facade.Match();
    MatchParamInfo matched = facade.TakeRecord();
    // A failed match is filed too. The next value may be placed after this one, and it has to
    // learn when this one is not present.
    mediator->StoreValueRecord(key, matched, false);
    return matched;
}

class MatchSamplesTest : public testsupport::StoreTest {
protected:
    // The project is named after the file without its extension, so somersault.pdx becomes
    // somersault, and the tests select it by that name. A failed ASSERT leaves only this method,
    // not the test that called it.
    void ImportSample(const fs::path& pdx)
    {
        ASSERT_TRUE(System()->ImportProject(pdx.string(), pdx.stem().string(), "sample")) << pdx;
    }

    // Builds the PDU of one response and the expectations of its leading simple parameters.
    void MatchResponse(Tally& tally, const std::string& where, CDataMediator* mediator, asam::IMCDDbResponse* response)
    {
        BuiltResponse built = BuildResponsePdu(response);
        const std::vector<Expected>& expected = built.expected;
        PduBuilder& pdu = built.pdu;
        // A response without leading simple parameters is not counted, so the tally shows only
        // those that were really matched.
        if (expected.empty())
            return;
        ++tally.responses;
        const std::string key = "sample-key";
        // Clears the table at the start as well as at the end: when an error is raised halfway
        // through a response, the removal at the end is skipped and its records would still be
        // there for the next one.
        mediator->RemoveValueTable(key);
        const std::string hex = pdu.Hex();
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const Expected& e = expected[k];
            // The index counts from 0 and the IDs from 1, so the first parameter gets ID 1 and is
            // placed as the first value of the key.
            const MatchParamInfo matched = MatchAndFile(e.parameter, mediator, key, hex, static_cast<std::int32_t>(k + 1));
            ++tally.parameters;
            const std::string at = where + "/" + e.name + " in " + hex;
            // A value whose computation refuses the pattern says why.
            if (matched.IsMatched != 1 && !(e.type == 0x7001 && !e.checkPhy && !matched.Err.empty())) {
                tally.failures.push_back(at + ": IsMatched " + std::to_string(matched.IsMatched) + " " + matched.Err);
                // Values of a failed match are not compared, as that would report the same failure
                // again.
                continue;
            }
            // Only a refused computation gets this far without a match. It is neither a failure
            // nor a checked parameter, though it has been counted in parameters.
            if (matched.IsMatched != 1)
                continue;
            if (e.checkCode && matched.Code != e.code)
                tally.failures.push_back(at + ": Code " + matched.Code + " expected " + e.code);
            if (e.checkPhy && matched.Phy != e.phy)
                tally.failures.push_back(at + ": Phy " + matched.Phy + " expected " + e.phy);
            // Counts the parameters that were compared, whether they agreed or not; one with both
            // a code and a physical value counts once.
            if (e.checkCode || e.checkPhy)
                ++tally.checked;
        }
        mediator->RemoveValueTable(key);
    }

    Tally MatchProject(const std::string& project)
    {
        Tally tally;
        for (asam::IMCDDbLocation* location :
             LocationsOf(System()->SelectProjectByName(project)->GetDbProject()->GetDbVehicleInformations())) {
            // The value tables belong to the location's mediator, so all responses of one location
            // use the same table in turn.
            CDataMediator* mediator = dynamic_cast<CMCDDbLocation*>(location)->Mediator();
            asam::IMCDDbDiagComPrimitives* primitives = location->GetDbDiagComPrimitives();
            // The collections count from 1, so the last index is GetCount itself.
            for (std::uint32_t p = 1; p <= primitives->GetCount(); ++p) {
                asam::IMCDDbDiagComPrimitive* primitive = primitives->GetItemByIndex(p);
                // Stays null when the call raises an error; the loop condition then passes over
                // the primitive without a failure.
                asam::IMCDDbResponses* responses = nullptr;
                testsupport::Capture([&] { responses = primitive->GetDbResponsesByType(0x6F01); });
                for (std::uint32_t r = 1; responses && r <= responses->GetCount(); ++r) {
                    asam::IMCDDbResponse* response = responses->GetItemByIndex(r);
                    const std::string where =
                        ShortNameOf(location) + "/" + ShortNameOf(primitive) + "/" + ShortNameOf(response);
                    // Errors are caught for each response, so one that raises is noted with its
                    // path and code and the walk goes on. The tally is passed by reference and
                    // keeps what was found before the error.
                    testsupport::RaisedError raised =
                        testsupport::Capture([&] { MatchResponse(tally, where, mediator, response); });
                    if (raised.raised)
                        tally.failures.push_back(where + ": raised " + std::to_string(raised.code));
                }
            }
        }
        return tally;
    }

    asam::IMCDDbLocation* LocationNamed(const std::string& project, const std::string& name)
    {
        // The first location with the name is taken; the caller has to deal with null when there
        // is none.
        for (asam::IMCDDbLocation* location :
             LocationsOf(System()->SelectProjectByName(project)->GetDbProject()->GetDbVehicleInformations()))
            if (ShortNameOf(location) == name)
                return location;
        return nullptr;
    }

    void Expect(const Tally& tally)
    {
        // Without these two checks, a walk that found no responses or compared nothing would pass,
        // as it has no failures either.
        EXPECT_GT(tally.responses, 0);
        EXPECT_GT(tally.checked, 0);
        // ADD_FAILURE does not stop the test, so every difference is listed in one run.
        for (const std::string& failure : tally.failures)
            ADD_FAILURE() << failure;
    }
};

}  // namespace

TEST_F(MatchSamplesTest, SomersaultResponsesMatchTheValuesTheirDataImplies)
{
    SKIP_WITHOUT_SAMPLES();
    ImportSample(testsupport::SamplesDir() / "somersault" / "somersault.pdx");
    Expect(MatchProject("somersault"));
}

TEST_F(MatchSamplesTest, OpensovdResponsesMatchTheValuesTheirDataImplies)
{
    SKIP_WITHOUT_SAMPLES();
    // Each database in the folder becomes a project of its own; the trace names the file, since
    // the failures give only the location and what lies below it.
    for (fs::directory_iterator entry(testsupport::SamplesDir() / "opensovd-cda"), end; entry != end; ++entry) {
        if (entry->path().extension() != ".pdx")
            continue;
        SCOPED_TRACE(entry->path().string());
        ImportSample(entry->path());
        Expect(MatchProject(entry->path().stem().string()));
    }
}

// The reference decodings of somersault's positive responses: every leading simple parameter
// that the reference gives a plain number or text for decodes to it (Code for constants and
// repeated request bytes, Phy for values; floating-point values are formatted otherwise here).
TEST_F(MatchSamplesTest, SomersaultReferenceResponsesDecodeAsTheReferenceDid)
{
    SKIP_WITHOUT_SAMPLES();
    const fs::path vectors = testsupport::SamplesDir().parent_path() / "vectors" / "somersault.vectors.json";
    // Checked before reading, because read_json throws when the file cannot be opened.
    if (!fs::exists(vectors))
        GTEST_SKIP() << "no reference vectors at " << vectors;
    ImportSample(testsupport::SamplesDir() / "somersault" / "somersault.pdx");
    boost::property_tree::ptree root;
    boost::property_tree::read_json(vectors.string(), root);
    int compared = 0;
    for (const auto& entry : root.get_child("cases")) {
        const boost::property_tree::ptree& c = entry.second;
        // A missing entry reads as an empty text, so an incomplete case is passed over here
        // instead of raising an error.
        if (c.get("kind", "") != "response" || c.get("outcome", "") != "decoded" ||
            c.get("decoded_as_kind", "") != "POS-RESPONSE")
            continue;
        const std::string id = c.get("id", "");
        SCOPED_TRACE(id);
        asam::IMCDDbLocation* location = LocationNamed("somersault", c.get("layer", ""));
        ASSERT_NE(location, nullptr);
        CDataMediator* mediator = dynamic_cast<CMCDDbLocation*>(location)->Mediator();
        asam::IMCDDbResponse* response = nullptr;
        // Any step of this chain may raise an error. It is caught here and leaves the response
        // null, so the ASSERT below reports it under the case's ID.
        testsupport::Capture([&] {
            response = location->GetDbDiagComPrimitives()
                           ->GetItemByName(c.get("service", ""))
                           ->GetDbResponsesByType(0x6F01)
                           ->GetItemByName(c.get("decoded_as", ""));
        });
        ASSERT_NE(response, nullptr);
        const std::string hex = c.get("hex", "");
        const std::string key = "vector-key";
        mediator->RemoveValueTable(key);
        asam::IMCDDbResponseParameters* parameters = response->GetDbResponseParameters();
        for (std::uint32_t i = 1; i <= parameters->GetCount(); ++i) {
            CMCDDbParameter* parameter =
                dynamic_cast<CMCDDbResponseParameter*>(parameters->GetItemByIndex(i))->GetInnerParameter();
            // Stops at the first structured parameter: its contents are not matched here, so the
            // values after it could not be placed reliably.
            if (parameter->IsComplex())
                break;
            const std::string name = ShortNameOf(parameter);
            // Matched and filed before asking whether the reference has a value, because later
            // parameters may be placed after this one.
            const MatchParamInfo matched = MatchAndFile(parameter, mediator, key, hex, static_cast<std::int32_t>(i));
            const auto reference = c.get_child_optional("params." + name);
            // A node with children is a structure or a list in the reference and has no single
            // value to compare.
            if (!reference || !reference->empty())
                continue;
            const std::string value = reference->data();
            const std::uint32_t type = parameter->GetParameterType();
            // Values of type 0x7001 are left out if they contain a point or an e, as in 1.5 or
            // 1e3. The check looks only at characters, so a text with an e in it is left out too.
            // The other two types are compared whatever they contain.
            if ((type != 0x7001 && type != 0x7003 && type != 0x7006) ||
                (value.find_first_of(".eE") != std::string::npos && type == 0x7001))
                continue;
            EXPECT_EQ(matched.IsMatched, 1) << name << " " << matched.Err;
            EXPECT_EQ(type == 0x7001 ? matched.Phy : matched.Code, value) << name;
            ++compared;
        }
        mediator->RemoveValueTable(key);
    }
    // Guards against a filter above, or a changed vector file, leaving out nearly everything while
    // the test still passes. Narrowing what is compared may bring the count below this limit.
    EXPECT_GT(compared, 150);
}
