// Every response case of the somersault reference vectors decoded against the database response
// it names: a case the reference decoded decodes without error and its values agree wherever
// both give a plain number or text; a malformed case decodes without a crash and reports the
// error it carries (a text cut short, a wrong first byte, a constant that does not match).
// Runs only where the sample databases and vectors are present.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include "interface/IMCDDiagComPrimitive.h"
#include "interface/IMCDLogicalLink.h"
#include "interface/IMCDResponse.h"
#include "interface/IMCDResult.h"
#include "runtime/DecodeCodes.h"
#include "runtime/DecodeFixture.h"

namespace fs = boost::filesystem;
namespace pt = boost::property_tree;

using decodetest::At;
using decodetest::Flat;
using decodetest::ValueOf;

namespace {

fs::path VectorsFile() { return testsupport::SamplesDir().parent_path() / "vectors" / "somersault.vectors.json"; }

class DecodeVectorsTest : public decodetest::DecodeFixture {
protected:
    void SetUp() override { testsupport::StoreTest::SetUp(); }
    void TearDown() override
    {
        m_kept.reset();  // before the project, and with it the mediator, goes
        testsupport::StoreTest::TearDown();
    }

    // The database link to the layer, through the links of every vehicle information.
    asam::IMCDDbDLogicalLink* LinkOf(const std::string& layer)
    {
        auto kept = m_links.find(layer);
        if (kept != m_links.end())
            return kept->second;
        asam::IMCDDbVehicleInformations* vehicles =
            System()->SelectProjectByName("somersault")->GetDbProject()->GetDbVehicleInformations();
        for (std::uint32_t v = 1; v <= vehicles->GetCount(); ++v) {
            asam::IMCDDbLogicalLinks* links = vehicles->GetItemByIndex(v)->GetDbLogicalLinks();
            for (std::uint32_t l = 1; l <= links->GetCount(); ++l) {
                asam::IMCDDbDLogicalLink* link = links->GetItemByIndex(l);
                try {
                    if (testsupport::ShortNameOf(link->GetDbLocation()) == layer)
                        return m_links[layer] = link;
                } catch (const asam::CMCDException&) {
                }
            }
        }
        return m_links[layer] = nullptr;
    }

    // The runtime primitive of the service on a runtime link to the layer.
    asam::IMCDDiagComPrimitive* PrimitiveOf(const std::string& layer, const std::string& service)
    {
        asam::IMCDDiagComPrimitive*& primitive = m_primitives[layer + "/" + service];
        if (primitive)
            return primitive;
        asam::IMCDDLogicalLink*& link = m_runtimeLinks[layer];
        if (!link)
            link = System()->SelectProjectByName("somersault")->GetLogicalLinks()->AddByDbObject(LinkOf(layer));
        primitive = link->GetDiagComPrimitives()->AddByDbObject(
            LinkOf(layer)->GetDbLocation()->GetDbDiagComPrimitives()->GetItemByName(service));
        return primitive;
    }

    asam::IMCDDbResponse* ResponseNamed(asam::IMCDDbLocation* location, const std::string& service,
                                        const std::string& name)
    {
        asam::IMCDDbResponses* responses =
            location->GetDbDiagComPrimitives()->GetItemByName(service)->GetDbResponses();
        for (std::uint32_t i = 1; i <= responses->GetCount(); ++i)
            if (testsupport::ShortNameOf(responses->GetItemByIndex(i)) == name)
                return responses->GetItemByIndex(i);
        return nullptr;
    }

    // Decodes the case's text against the response it names and checks what it reports;
    // decode(response, text) answers the decoded parameters (null when none) and whether the
    // response reports an error.
    void CheckEveryCase(const std::function<CMCDResponseParameters*(const pt::ptree& c, const std::string& message,
                                                                     bool& error)>& decode);

    std::map<std::string, asam::IMCDDbDLogicalLink*> m_links;
    std::map<std::string, asam::IMCDDLogicalLink*> m_runtimeLinks;
    std::map<std::string, asam::IMCDDiagComPrimitive*> m_primitives;
    boost::shared_ptr<CMCDResponseParameters> m_kept;
};

constexpr std::uint32_t kMatchingRequest = 0x7006;

bool SameValue(const std::string& ours, const std::string& theirs)
{
    if (ours == theirs)
        return true;
    try {
        std::size_t a = 0, b = 0;
        const double x = std::stod(ours, &a), y = std::stod(theirs, &b);
        return a == ours.size() && b == theirs.size() && x == y;
    } catch (...) {
        return false;
    }
}

// Compares the plain values of the reference's params below path; fields are arrays whose items'
// parameters are numbered from 1.
void Compare(CMCDResponseParameters* parameters, const pt::ptree& params, const std::string& path,
             const std::string& suffix, std::vector<std::string>& mismatches)
{
    for (const auto& entry : params) {
        const pt::ptree& value = entry.second;
        if (value.count("$type"))
            continue;
        const std::string name = path + entry.first + suffix;
        if (value.empty()) {
            CMCDResponseParameter* parameter = At(parameters, name);
            if (!parameter) {
                mismatches.push_back(name + " missing");
                continue;
            }
            // Constants and request copies read as the PDU's digits here, table keys as the key's value
            // (the reference gives numbers and row names).
            const std::uint32_t type = parameter->ParameterTypeCode();
            if (type == decodecode::kCodedConst || type == decodecode::kNrcConst || type == kMatchingRequest ||
                type == decodecode::kReserved ||
                type == decodecode::kTableKey)
                continue;
            if (!SameValue(ValueOf(parameter), value.data()))
                mismatches.push_back(name + ": " + ValueOf(parameter) + " vs " + value.data());
        } else if (value.front().first.empty()) {
            int item = 0;
            for (const auto& element : value)
                if (!element.second.empty())
                    Compare(parameters, element.second, name + "/", "_" + std::to_string(++item), mismatches);
        } else {
            Compare(parameters, value, name + "/", "", mismatches);
        }
    }
}

void DecodeVectorsTest::CheckEveryCase(
    const std::function<CMCDResponseParameters*(const pt::ptree& c, const std::string& message, bool& error)>& decode)
{
    ASSERT_TRUE(System()->ImportProject((testsupport::SamplesDir() / "somersault" / "somersault.pdx").string(),
                                        "somersault", "sample"));
    pt::ptree vectors;
    pt::read_json(VectorsFile().string(), vectors);
    int decoded = 0, malformed = 0;
    for (const auto& entry : vectors.get_child("cases")) {
        const pt::ptree& c = entry.second;
        if (c.get<std::string>("kind") != "response")
            continue;
        const std::string id = c.get<std::string>("id");
        const std::string outcome = c.get<std::string>("outcome");
        const std::string valueSet = c.get<std::string>("value_set");
        const std::string hex = c.get<std::string>("hex");
        SCOPED_TRACE(id + " " + hex);
        if (hex.empty())
            continue;  // nothing to decode: the parameters come from the database
        const std::string message =
            outcome == "decoded" ? c.get<std::string>("decoded_as") : c.get<std::string>("message");
        bool error = false;
        CMCDResponseParameters* parameters = decode(c, message, error);
        if (!parameters)
            continue;  // a global negative response, which the service does not list
        // Where the reference and this system part: a negative-response constant is taken as
        // matched without being looked at; a request copy is not checked without the request;
        // a constant that does not match inside a table structure is an error here (a warning
        // there).
        const bool nrcConstant = valueSet.rfind("malformed:nrc_const_mismatch", 0) == 0;
        const bool requestCopy = valueSet.rfind("malformed:matching_request_mismatch", 0) == 0;
        const bool tableConstant = valueSet == "malformed:coded_const_mismatch_inside_table_struct";
        if (outcome == "decoded" && !tableConstant) {
            ++decoded;
            EXPECT_FALSE(error) << Flat(parameters);
            std::vector<std::string> mismatches;
            if (c.count("params") && !c.get_child("params").empty())
                Compare(parameters, c.get_child("params"), "", "", mismatches);
            for (const std::string& mismatch : mismatches)
                ADD_FAILURE() << mismatch << " in " << Flat(parameters);
        } else if (nrcConstant) {
            EXPECT_FALSE(error) << Flat(parameters);
        } else if (valueSet.rfind("malformed:", 0) == 0 && !requestCopy) {
            ++malformed;
            EXPECT_TRUE(error) << Flat(parameters);
        }
    }
    EXPECT_GT(decoded, 100);
    EXPECT_GT(malformed, 30);
}

#define SKIP_WITHOUT_VECTORS()                                             \
    do {                                                                   \
        SKIP_WITHOUT_SAMPLES();                                            \
        if (!fs::exists(VectorsFile()))                                    \
            GTEST_SKIP() << "no vectors at " << VectorsFile();             \
    } while (0)

TEST_F(DecodeVectorsTest, EverySomersaultResponseCaseDecodedAgainstItsResponse)
{
    SKIP_WITHOUT_VECTORS();
    CheckEveryCase([&](const pt::ptree& c, const std::string& message, bool& error) -> CMCDResponseParameters* {
        asam::IMCDDbDLogicalLink* link = LinkOf(c.get<std::string>("layer"));
        if (!link)
            return nullptr;
        m_location = link->GetDbLocation();
        asam::IMCDDbResponse* response = ResponseNamed(m_location, c.get<std::string>("service"), message);
        if (!response)
            return nullptr;
        m_kept = DecodeResponseParameters(response, c.get<std::string>("hex"), m_key, Mediator());
        error = ResponseParametersHaveError(m_kept.get());
        return m_kept.get();
    });
}

TEST_F(DecodeVectorsTest, EverySomersaultResponseCaseThroughAPrimitive)
{
    SKIP_WITHOUT_VECTORS();
    CheckEveryCase([&](const pt::ptree& c, const std::string& message, bool& error) -> CMCDResponseParameters* {
        if (!LinkOf(c.get<std::string>("layer")))
            return nullptr;
        asam::IMCDDiagComPrimitive* primitive =
            PrimitiveOf(c.get<std::string>("layer"), c.get<std::string>("service"));
        asam::IMCDResponses* responses = primitive->SetResponseText(c.get<std::string>("hex"))->GetResponses();
        if (!responses)
            return nullptr;
        for (std::uint32_t i = 1; i <= responses->GetCount(); ++i) {
            asam::IMCDResponse* response = responses->GetItemByIndex(i);
            if (testsupport::ShortNameOf(response->GetDbObject()) != message)
                continue;
            error = response->HasError();
            // A text longer than its parameters is not consistent, whatever the reference accepts.
            if (c.get<std::string>("value_set").rfind("malformed:trailing", 0) == 0) {
                EXPECT_FALSE(response->IsLengthConsistent());
            }
            return static_cast<CMCDResponseParameters*>(response->GetResponseParameters());
        }
        return nullptr;
    });
}

}  // namespace
