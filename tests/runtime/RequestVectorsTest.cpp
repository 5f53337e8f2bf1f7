// Every request case of the reference vectors of the somersault sample through the public
// interface: link, primitive, request, values set with checking, PDU read. A case the reference
// encoded gives the same hex, and a case it refused is refused, except where our coding rules
// decide otherwise: those cases are listed below with the reason.

#include <map>
#include <set>
#include <string>

#include <boost/filesystem.hpp>
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include "interface/MCDException.h"
#include "runtime/RequestFixture.h"

namespace fs = boost::filesystem;
namespace pt = boost::property_tree;
using namespace requesttest;

namespace {

// Cases where our answer and the reference's differ by our rules, by a part of the case id.
const std::map<std::string, std::string> kDiffers = {
    // Constants refuse any value set on them (0xC033), even their own.
    {"/invalid:coded_const_given_right", "refused: a constant takes no value"},
    // Values are texts: "12" is the number 12.
    {"/invalid:string_for_int:", "encoded: a value is its text"},
    // A signed value outside its coded width is refused, not wrapped.
    {"somersault_base_variant/schroedinger/request/invalid:above_max", "refused: beyond the signed range"},
    {"somersault_base_variant/schroedinger/request/invalid:below_min", "refused: beyond the signed range"},
    // A value parameter starts without a value: its default is not taken.
    {"/session_start/request/defaults", "refused: a value parameter must be set"},
    // A decimal text has no exponent.
    {"somersault_assiduous/schroedinger/request/min", "refused: exponent notation"},
    {"somersault_assiduous/schroedinger/request/max", "refused: exponent notation"},
};

std::string Differs(const std::string& id)
{
    for (const auto& entry : kDiffers)
        if (id.find(entry.first) != std::string::npos)
            return entry.second;
    return std::string();
}

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

struct RequestVectorsTest : RequestFixture {
    void SetUp() override { testsupport::StoreTest::SetUp(); }

    // "encoded:<hex>" or "refused:<how>" for one case.
    std::string Run(const pt::ptree& entry)
    {
        OpenLinkOnce(entry.get<std::string>("layer"));
        asam::IMCDRequest* request = RequestOf(entry.get<std::string>("service"));
        if (!request)
            return "refused:no request";
        try {
            for (const auto& param : entry.get_child("params")) {
                if (!param.second.empty())
                    return "skipped:structured value";
                Set(request, param.first, param.second.data());
            }
        } catch (asam::CMCDException& failure) {
            char code[16];
            std::snprintf(code, sizeof code, "%X", failure.GetError()->GetCode());
            return std::string("refused:") + code;
        }
        std::int32_t type = 0;
        const std::string pdu = Pdu(request, &type);
        return type == 1 ? "encoded:" + pdu : "refused:no PDU";
    }

    void OpenLinkOnce(const std::string& layer)
    {
        if (layer == m_layer)
            return;
        m_layer = layer;
        OpenLink("somersault", "somersault", "LL_" + layer);
    }

    std::string m_layer;
};

}  // namespace

TEST_F(RequestVectorsTest, SomersaultRequestCases)
{
    SKIP_WITHOUT_SAMPLES();
    const fs::path vectors = testsupport::SamplesDir().parent_path() / "vectors" / "somersault.vectors.json";
    if (!fs::exists(vectors))
        GTEST_SKIP() << "no reference vectors at " << vectors;
    const fs::path pdx = testsupport::SamplesDir() / "somersault" / "somersault.pdx";
    ASSERT_TRUE(System()->ImportProject(pdx.string(), "somersault", "sample"));
    pt::ptree root;
    pt::read_json(vectors.string(), root);
    std::size_t compared = 0;
    for (const auto& item : root.get_child("cases")) {
        const pt::ptree& entry = item.second;
        if (entry.get<std::string>("kind") != "request")
            continue;
        const std::string outcome = entry.get<std::string>("outcome");
        if (outcome != "encoded" && outcome != "error")
            continue;
        const std::string id = entry.get<std::string>("id");
        const std::string ours = Run(entry);
        const std::string expected = outcome == "encoded" ? "encoded:" + Upper(entry.get<std::string>("hex")) : "refused";
        const std::string reason = Differs(id);
        ++compared;
        if (!reason.empty()) {
            EXPECT_EQ(ours.substr(0, ours.find(':')), reason.substr(0, reason.find(':'))) << id << ": " << ours;
            continue;
        }
        if (outcome == "encoded")
            EXPECT_EQ(ours, expected) << id;
        else
            EXPECT_EQ(ours.substr(0, 8), "refused:") << id << ": " << ours;
    }
    EXPECT_GT(compared, 100u);
}
