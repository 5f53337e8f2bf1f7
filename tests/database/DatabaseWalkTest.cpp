// The database object model end to end over real ODX served by our engine: every layer of
// a project walked from the vehicle informations to every parameter of every request and
// response, over our demo project and the public sample databases, and facts read by hand
// from the somersault sample's XML.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/IMCDDbDiagComPrimitive.h"
#include "interface/IMCDDbLocation.h"
#include "interface/IMCDDbLogicalLink.h"
#include "interface/IMCDDbParameter.h"
#include "interface/IMCDDbRequest.h"
#include "interface/IMCDDbResponse.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "support/ErrorExpect.h"
#include "support/SystemFixture.h"

namespace fs = boost::filesystem;
using testsupport::NamesOf;
using testsupport::ShortNameOf;

namespace {

// What a walk met, and every standard error that a navigation step raised on the way.
struct WalkCount {
    // These count visits, not distinct objects: a primitive reached through two locations counts
    // twice. Nested parameters count as well as their parents.
    int locations = 0, primitives = 0, requests = 0, responses = 0, parameters = 0;
    // Errors are collected here instead of ending the walk, so one run reports them all.
    std::vector<std::string> failures;
};

// The walk nests Each within Each, and every visit runs inside a Step. An error therefore ends the
// visit of one item, is noted with its path, and the loop goes on with the next item.
class DatabaseWalkTest : public testsupport::StoreTest {
protected:
    asam::IMCDDbLocation* Location(const std::string& project, const std::string& link)
    {
        asam::IMCDDbVehicleInformations* vehicles =
            System()->SelectProjectByName(project)->GetDbProject()->GetDbVehicleInformations();
        // Indexes start at 1, so this is the first vehicle information, the one whose links are
        // searched. Nothing is captured here: an error raised along the chain leaves the calling
        // test.
        return vehicles->GetItemByIndex(1)->GetDbLogicalLinks()->GetItemByName(link)->GetDbLocation();
    }

    void Step(WalkCount& count, const std::string& where, const std::function<void()>& step)
    {
        // Capture runs the step and hands back what it raised, so the error stops here and the
        // caller continues.
        testsupport::RaisedError raised = testsupport::Capture(step);
        if (raised.raised)
            count.failures.push_back(where + ": " + raised.location + " " + std::to_string(raised.code));
    }

    template <class Collection, class Visit>
    void Each(WalkCount& count, const std::string& where, Collection* collection, Visit visit)
    {
        // Indexes run from 1 up to and including the count, and a null collection is simply
        // skipped. GetCount is called outside the Step, so an error from it passes to the
        // enclosing visit, while one from GetItemByIndex is noted for that item.
        for (std::uint32_t i = 1; collection && i <= collection->GetCount(); ++i)
            Step(count, where, [&] { visit(collection->GetItemByIndex(i)); });
    }

    void WalkParameter(WalkCount& count, const std::string& where, asam::IMCDDbParameter* parameter)
    {
        // Counted before the getters, so a parameter whose getter raises is still part of the
        // total.
        ++count.parameters;
        const std::string here = where + "/" + ShortNameOf(parameter);
        // The results are dropped because the calls matter only for the errors they may raise. The
        // first error skips the rest of this parameter, its children included, and is noted under
        // the parent's path by the Step around this visit.
        parameter->GetBitLength();
        parameter->GetBytePosition();
        parameter->GetBitPosition();
        const std::uint32_t type = parameter->GetDataType();
        parameter->GetParameterType();
        // Complex parameters with data type 20, 21 or 26 are counted themselves but not entered,
        // so nothing below them shows up in the totals.
        if (parameter->IsComplex() && type != 20 && type != 21 && type != 26) {
            asam::IMCDDbParameters* children = nullptr;
            // If this raises, children stays null, the Each below does nothing, and the failure
            // carries this parameter's own path.
            Step(count, here, [&] { children = parameter->GetDbParameters(); });
            Each(count, here, children, [&](asam::IMCDDbParameter* child) { WalkParameter(count, here, child); });
        }
    }

    WalkCount WalkProject(const std::string& project)
    {
        WalkCount count;
        asam::IMCDDbVehicleInformations* vehicles =
            System()->SelectProjectByName(project)->GetDbProject()->GetDbVehicleInformations();
        Each(count, project, vehicles, [&](asam::IMCDDbVehicleInformation* vehicle) {
            Each(count, project, vehicle->GetDbLogicalLinks(), [&](asam::IMCDDbDLogicalLink* link) {
                asam::IMCDDbLocation* location = link->GetDbLocation();
                // Counted after GetDbLocation has returned, so a link whose location raises is a
                // failure and not a location.
                ++count.locations;
                const std::string where = project + "/" + ShortNameOf(location);
                Each(count, where, location->GetDbDiagComPrimitives(), [&](asam::IMCDDbDiagComPrimitive* primitive) {
                    ++count.primitives;
                    const std::string service = where + "/" + ShortNameOf(primitive);
                    asam::IMCDDbRequest* request = nullptr;
                    // Captured directly instead of through Step, because the code 0xE013 is
                    // accepted here: the primitive then counts without a request. Any other code
                    // becomes a failure, written in decimal, and the walk still goes on to the
                    // responses.
                    testsupport::RaisedError noRequest = testsupport::Capture([&] { request = primitive->GetDbRequest(); });
                    if (noRequest.raised && noRequest.code != 0xE013)
                        count.failures.push_back(service + ": request " + std::to_string(noRequest.code));
                    // This check is needed because the request is dereferenced to get its
                    // parameters; the null test in Each covers just the collection.
                    if (request) {
                        ++count.requests;
                        Each(count, service, request->GetDbRequestParameters(),
                             [&](asam::IMCDDbRequestParameter* parameter) { WalkParameter(count, service, parameter); });
                    }
                    asam::IMCDDbResponses* responses = nullptr;
                    // The same rule as for the request. After an error responses is still null,
                    // which Each skips, so no further check is needed.
                    testsupport::RaisedError noResponses =
                        testsupport::Capture([&] { responses = primitive->GetDbResponses(); });
                    if (noResponses.raised && noResponses.code != 0xE013)
                        count.failures.push_back(service + ": responses " + std::to_string(noResponses.code));
                    Each(count, service, responses, [&](asam::IMCDDbResponse* response) {
                        ++count.responses;
                        Each(count, service, response->GetDbResponseParameters(),
                             [&](asam::IMCDDbResponseParameter* parameter) { WalkParameter(count, service, parameter); });
                    });
                });
            });
        });
        return count;
    }

    void ExpectWalked(const WalkCount& count)
    {
        // A walk that met nothing would have no failures either, so these lower limits keep an
        // empty project from passing.
        EXPECT_GT(count.locations, 0);
        EXPECT_GT(count.primitives, 0);
        EXPECT_GT(count.parameters, 0);
        // ADD_FAILURE does not end the test, so every collected failure is listed.
        for (const std::string& failure : count.failures)
            ADD_FAILURE() << failure;
    }

    void ImportSample(const fs::path& pdx)
    {
        // The project is named after the file without its extension: somersault.pdx becomes
        // "somersault", the name the tests later select it by.
        ASSERT_TRUE(System()->ImportProject(pdx.string(), pdx.stem().string(), "sample")) << pdx;
    }
};

}  // namespace

// The expected parameter total is worked out per location: ReadVin has 2 + 3 + 3 and WriteVin 3 +
// 2, which makes 13. Both locations offer both services, so the walk meets 26.
TEST_F(DatabaseWalkTest, DemoProjectIsWalkedToEveryParameter)
{
    AddOdxProject("DemoEcu");
    WalkCount count = WalkProject("DemoEcu");
    ExpectWalked(count);
    EXPECT_EQ(count.locations, 2);   // the base variant and the ECU variant
    EXPECT_EQ(count.primitives, 4);  // ReadVin and WriteVin, seen from both
    // ReadVin: request, positive and negative response; WriteVin: request and positive response
    EXPECT_EQ(count.parameters, 2 * (2 + 3 + 3 + 3 + 2));
}

TEST_F(DatabaseWalkTest, DemoProjectFacts)
{
    AddOdxProject("DemoEcu");
    asam::IMCDDbLocation* location = Location("DemoEcu", "LL_DemoEcu_A");
    EXPECT_EQ(ShortNameOf(location), "DemoEcu_A");
    asam::IMCDDbDiagComPrimitive* readVin = location->GetDbDiagComPrimitives()->GetItemByName("ReadVin");
    asam::IMCDDbRequestParameters* request = readVin->GetDbRequest()->GetDbRequestParameters();
    // Comparing whole vectors checks the order of the parameters as well as that there are no
    // others.
    EXPECT_EQ(NamesOf(request), (std::vector<std::string>{"SID", "Did"}));
    asam::IMCDDbRequestParameter* did = request->GetItemByName("Did");
    // The request is one byte for SID at position 0, then the 16 bits of Did in bytes 1 and 2.
    EXPECT_EQ(did->GetBytePosition(), 1);
    EXPECT_EQ(did->GetBitLength(), 16);
    EXPECT_EQ(did->GetParameterType(), 0x7003u);
    ValueText value{};
    did->GetDefaultValue(&value);
    EXPECT_STREQ(value.text, "F190");
    // The same number in two notations: the default value is the hexadecimal text F190, the coded
    // one is decimal, 15 * 4096 + 256 + 144 = 61840.
    did->GetCodedDefaultValue(&value);
    EXPECT_STREQ(value.text, "61840");
    ValueText pdu{};
    readVin->GetDbRequest()->GetDefaultPDU(&pdu);
    // The PDU joins the parameters in byte order as hexadecimal text: 22 for SID, then F190 for
    // Did.
    EXPECT_STREQ(pdu.text, "22F190");

    asam::IMCDDbResponseParameters* response =
        readVin->GetDbResponses()->GetItemByName("PR_ReadVin")->GetDbResponseParameters();
    asam::IMCDDbResponseParameter* vin = response->GetItemByName("Vin");
    EXPECT_EQ(vin->GetBytePosition(), 3);
    // 136 bits are 17 bytes, the length of a vehicle identification number.
    EXPECT_EQ(vin->GetBitLength(), 136);
    EXPECT_EQ(vin->GetDataType(), 1u);
    EXPECT_EQ(vin->GetParameterType(), 0x7001u);
}

TEST_F(DatabaseWalkTest, SomersaultLayersAreWalkedToEveryParameter)
{
    // This comes before the import, which needs the sample files to be there.
    SKIP_WITHOUT_SAMPLES();
    ImportSample(testsupport::SamplesDir() / "somersault" / "somersault.pdx");
    ExpectWalked(WalkProject("somersault"));
}

TEST_F(DatabaseWalkTest, OpensovdLayersAreWalkedToEveryParameter)
{
    SKIP_WITHOUT_SAMPLES();
    // A default-constructed directory_iterator is the end marker, so the loop visits each entry
    // directly in this folder without going into subfolders.
    for (fs::directory_iterator entry(testsupport::SamplesDir() / "opensovd-cda"), end; entry != end; ++entry) {
        if (entry->path().extension() != ".pdx")
            continue;
        ImportSample(entry->path());
        // The name must be the same stem that ImportSample used, or the project would not be
        // found.
        ExpectWalked(WalkProject(entry->path().stem().string()));
    }
}

TEST_F(DatabaseWalkTest, SomersaultFacts)
{
    SKIP_WITHOUT_SAMPLES();
    ImportSample(testsupport::SamplesDir() / "somersault" / "somersault.pdx");
    asam::IMCDDbVehicleInformation* vehicle = System()
                                                  ->SelectProjectByName("somersault")
                                                  ->GetDbProject()
                                                  ->GetDbVehicleInformations()
                                                  ->GetItemByName("somersault");
    std::vector<std::string> links = NamesOf(vehicle->GetDbLogicalLinks());
    // A membership check, so the sample may have further links in any order.
    EXPECT_NE(std::find(links.begin(), links.end(), "LL_somersault_lazy"), links.end());

    asam::IMCDDbLocation* location = Location("somersault", "LL_somersault_base_variant");
    asam::IMCDDbDiagComPrimitive* flips = location->GetDbDiagComPrimitives()->GetItemByName("do_forward_flips");
    asam::IMCDDbRequestParameters* request = flips->GetDbRequest()->GetDbRequestParameters();
    EXPECT_EQ(NamesOf(request), (std::vector<std::string>{"sid", "forward_soberness_check", "num_flips"}));
    // The three parameters lie back to back: 8 bits each at bytes 0, 1 and 2 make a request of
    // three bytes.
    const struct {
        const char* name;
        std::int32_t bytePosition;
        std::int32_t bitLength;
        std::uint32_t parameterType;
    } facts[] = {
        {"sid", 0, 8, 0x7003},
        {"forward_soberness_check", 1, 8, 0x7001},
        {"num_flips", 2, 8, 0x7001},
    };
    for (const auto& fact : facts) {
        asam::IMCDDbRequestParameter* parameter = request->GetItemByName(fact.name);
        EXPECT_EQ(parameter->GetBytePosition(), fact.bytePosition) << fact.name;
        EXPECT_EQ(parameter->GetBitLength(), fact.bitLength) << fact.name;
        EXPECT_EQ(parameter->GetParameterType(), fact.parameterType) << fact.name;
    }
    ValueText sid{};
    request->GetItemByName("sid")->GetDefaultValue(&sid);
    EXPECT_STREQ(sid.text, "BA");
    request->GetItemByName("sid")->GetCodedDefaultValue(&sid);
    // The buffer from the default value is reused and overwritten. BA in hexadecimal is 11 * 16 +
    // 10 = 186.
    EXPECT_STREQ(sid.text, "186");
    EXPECT_EQ(request->GetItemByName("num_flips")->GetDataType(), 11u);
    // A positive and a negative response of the service's own, then the global negative ones.
    EXPECT_GE(flips->GetDbResponses()->GetCount(), 2u);
    // Exactly one response has this type, so with at least two in total there must also be one of
    // another type.
    EXPECT_EQ(flips->GetDbResponsesByType(0x6F01)->GetCount(), 1u);
}
