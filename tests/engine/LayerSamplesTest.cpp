// Every layer of the public sample databases walked through locations, primitives, requests,
// responses and their parameters without an error, and facts read by hand from somersault's
// ODX. Skipped when the samples are not present.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/MessagesTestSupport.h"

namespace fs = boost::filesystem;
using enginetest::DefaultPdu;
using enginetest::Item;
using enginetest::Names;
using enginetest::ProjectStore;
using enginetest::Service;
using enginetest::ShortName;

namespace {

// Opens sample PDX files as projects and follows the public objects from the first logical link
// through locations, primitives, requests and responses down to single parameters. The two walk
// tests count what they pass and compare the locations reached with the layers in the database,
// and their minimum counts keep an empty walk from passing. The fixture tests open one sample and
// compare names, default PDUs and response lists with literal values, order included. Lists may
// come back null, as for a protocol without services, so the walk relies on Names accepting a null
// list.
typedef std::vector<std::string> Strings;

// Totals over a whole project, not distinct objects. A service inherited by three layers is seen
// through three locations and adds three to primitives.
struct WalkCounts {
    int layers = 0;
    int primitives = 0;
    int requests = 0;
    int responses = 0;
    int parameters = 0;
};

// Opens the sample (a file copied into the store) as the project of that name.
void OpenSample(ProjectStore& store, Service& service, const fs::path& sample, const std::string& project)
{
    // The copy must be in the store before OpenProject looks for the project by name.
    store.AddCopy(project, sample);
    // A fatal assertion returns from this helper only, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_EQ(0, service->OpenProject(project)) << sample;
}

// Which link comes first does not matter to the walk, because GetLocationByName reaches every
// layer from it. The project must offer at least one vehicle information, and a link list that is
// not null must hold a link, since front() needs an element.
OdxLogicalLinkElement* FirstLink(Service& service)
{
    OdxNamedList* informations = service->GetVehicleInformationList();
    auto* information = Item<OdxVehicleInfoElement>(informations, Names(informations).front());
    OdxNamedList* links = information ? information->GetLogicalLinkList() : nullptr;
    return links ? Item<OdxLogicalLinkElement>(links, Names(links).front()) : nullptr;
}

// Serves request and response parameters, whose classes share the method names used here. It
// returns void because ASSERT_ macros need that; a null parameter ends the walk of this list, and
// the counts gathered so far stay.
template <class Parameter>
void WalkParameters(OdxNamedList* parameters, WalkCounts& counts)
{
    for (const std::string& name : Names(parameters)) {
        auto* parameter = Item<Parameter>(parameters, name);
        ASSERT_NE(nullptr, parameter) << name;
        EXPECT_EQ(name, ShortName(parameter));
        OdxParameterElement* inner = parameter->GetParameter();
        ASSERT_NE(nullptr, inner) << name;
        // The result is dropped: the call is made only to run it on every parameter of the
        // samples.
        inner->GetParameterType();
        // Most useful for parameters whose length is given by another one. The key has to be a
        // sibling, so its name must be found in the same list.
        if (Parameter* key = parameter->GetLengthKey()) {
            EXPECT_NE(nullptr, parameters->GetItemByName(ShortName(key))) << name;
        }
        // Counted last, so a parameter that fails an assertion above is not included.
        ++counts.parameters;
    }
}

// Every layer through a location: its primitives, their requests, responses and parameters.
WalkCounts WalkEveryLayer(Service& service)
{
    // This function returns a value, so ASSERT_ macros cannot be used in it. Each null is reported
    // by EXPECT_NE and then skipped by hand, which lets the walk go on with the next layer,
    // primitive or response.
    WalkCounts counts;
    OdxLogicalLinkElement* link = FirstLink(service);
    EXPECT_NE(nullptr, link);
    if (!link)
        return counts;
    // A project without a protocol has no stack, so null is accepted here; the CDA test checks the
    // stack itself.
    link->GetProtocolStack();
    // The names come from the engine's own layer list and the locations from the public link. A
    // layer the link cannot find therefore fails here and also leaves the layer count short.
    for (const auto& layer : service.Database().Layers()) {
        SCOPED_TRACE(layer->ShortName());
        OdxLocationElement* location = link->GetLocationByName(layer->ShortName());
        EXPECT_NE(nullptr, location);
        if (!location)
            continue;
        ++counts.layers;
        location->GetUnitGroupList();
        OdxNamedList* primitives = location->GetDiagComPrimitiveList();
        for (const std::string& name : Names(primitives)) {
            SCOPED_TRACE(name);
            auto* primitive = Item<OdxDiagComPrimitiveElement>(primitives, name);
            EXPECT_NE(nullptr, primitive);
            if (!primitive)
                continue;
            ++counts.primitives;
            // Both keys must have text for every primitive, whether or not it has functional
            // classes or state transitions.
            EXPECT_FALSE(primitive->GetFunctionalClassListKey().empty());
            EXPECT_FALSE(primitive->GetEcuStateTransitionListKey("SESSION").empty());
            // A primitive may have no request, as compulsory_program in somersault shows, so null
            // is passed over without a failure.
            if (OdxRequestElement* request = primitive->GetRequest()) {
                ++counts.requests;
                // Run for its encoding of the defaults; the expected bytes are compared only in
                // the somersault tests.
                DefaultPdu(request);
                WalkParameters<OdxRequestParameterElement>(request->GetRequestParameterList(), counts);
            }
            OdxNamedList* responses = primitive->GetResponseList();
            for (const std::string& response : Names(responses)) {
                auto* element = Item<OdxResponseElement>(responses, response);
                EXPECT_NE(nullptr, element) << response;
                if (!element)
                    continue;
                ++counts.responses;
                OdxNamedList* parameters = element->GetResponseParameterList();
                WalkParameters<OdxResponseParameterElement>(parameters, counts);
                // Checked for every response parameter, so one without NRC constants must also
                // return an object and not null.
                for (const std::string& parameter : Names(parameters))
                    EXPECT_NE(nullptr, Item<OdxResponseParameterElement>(parameters, parameter)->GetNrcConstValues());
            }
        }
    }
    return counts;
}

TEST(LayerSamples, EveryLayerOfTheCdaPdxFilesWalks)
{
    // Has to come before the directory iterator, whose constructor throws when the directory does
    // not exist.
    SKIP_WITHOUT_SAMPLES();
    int walked = 0;
    for (fs::directory_iterator it(testsupport::SamplesDir() / "opensovd-cda"), end; it != end; ++it) {
        if (it->path().extension() != ".pdx")
            continue;
        SCOPED_TRACE(it->path().filename().string());
        // A new store and service for each file keep one sample's project out of the next. The
        // service is declared second and so is destroyed first, while the store still exists.
        ProjectStore store;
        Service service;
        // The project is named after the file without its extension: X.pdx opens as X.
        ASSERT_NO_FATAL_FAILURE(OpenSample(store, service, it->path(), it->path().stem().string()));
        const WalkCounts counts = WalkEveryLayer(service);
        // Equal only if a location was found for every layer of the database.
        EXPECT_EQ(static_cast<int>(service.Database().Layers().size()), counts.layers);
        EXPECT_GT(counts.primitives, 0);
        EXPECT_GT(counts.parameters, 0);
        // Their protocols name the stack by PROT-STACK-SNREF; TMCC3000 has no protocol.
        bool hasProtocol = false;
        for (const auto& layer : service.Database().Layers())
            hasProtocol = hasProtocol || layer->Type() == engine::LayerType::Protocol;
        OdxProtocolStackElement* stack = FirstLink(service)->GetProtocolStack();
        EXPECT_EQ(hasProtocol ? "ISO_14229_5_on_ISO_13400_2" : "<none>", stack ? ShortName(stack) : "<none>");
        ++walked;
    }
    // Without this, a directory with no PDX files would pass.
    EXPECT_GT(walked, 0);
}

TEST(LayerSamples, EveryLayerOfBothSomersaultsWalks)
{
    SKIP_WITHOUT_SAMPLES();
    // Both samples can use the project name "somersault" because each has its own store.
    for (const char* sample : {"somersault.pdx", "somersault_modified.pdx"}) {
        SCOPED_TRACE(sample);
        ProjectStore store;
        Service service;
        ASSERT_NO_FATAL_FAILURE(
            OpenSample(store, service, testsupport::SamplesDir() / "somersault" / sample, "somersault"));
        const WalkCounts counts = WalkEveryLayer(service);
        EXPECT_EQ(static_cast<int>(service.Database().Layers().size()), counts.layers);
        EXPECT_GT(counts.requests, 10);
        EXPECT_GT(counts.responses, 10);
    }
}

// Opens the unmodified somersault sample afresh for each test. A skip or fatal failure in SetUp
// keeps the test body from running, so the tests use link without checking it.
class SomersaultLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_SAMPLES();
        ASSERT_NO_FATAL_FAILURE(
            OpenSample(store, service, testsupport::SamplesDir() / "somersault/somersault.pdx", "somersault"));
        link = FirstLink(service);
        ASSERT_NE(nullptr, link);
    }
    // Null for an unknown layer as well as for an unknown service, so callers assert on the result
    // before using it where a miss should be reported.
    OdxDiagComPrimitiveElement* Primitive(const std::string& layer, const std::string& name)
    {
        OdxLocationElement* location = link->GetLocationByName(layer);
        return location ? Item<OdxDiagComPrimitiveElement>(location->GetDiagComPrimitiveList(), name) : nullptr;
    }

    ProjectStore store;
    Service service;
    OdxLogicalLinkElement* link = nullptr;
};

TEST_F(SomersaultLayers, VariantsListTheServicesTheyInherit)
{
    // Nine services in the order they are listed. The lazy variant lacks set_operation_params and
    // do_backward_flips and so shows seven, with the order of the rest unchanged.
    const Strings base = {"session_start", "session_stop", "tester_present", "set_operation_params",
                          "do_forward_flips", "do_backward_flips", "report_status", "schroedinger",
                          "compulsory_program"};
    EXPECT_EQ(base, Names(link->GetLocationByName("somersault_base_variant")->GetDiagComPrimitiveList()));
    // The lazy variant keeps two services out.
    EXPECT_EQ((Strings{"session_start", "session_stop", "tester_present", "do_forward_flips", "report_status",
                       "schroedinger", "compulsory_program"}),
              Names(link->GetLocationByName("somersault_lazy")->GetDiagComPrimitiveList()));
    // The variant's own service follows the nine inherited ones, which gives ten.
    Strings assiduous = base;
    assiduous.push_back("headstand");
    EXPECT_EQ(assiduous, Names(link->GetLocationByName("somersault_assiduous")->GetDiagComPrimitiveList()));
    // A layer without primitives answers with null, not with an empty list.
    EXPECT_EQ(nullptr, link->GetLocationByName("somersault_protocol")->GetDiagComPrimitiveList());
    EXPECT_EQ("PS_ISO_15765_3_on_ISO_15765_2_on_ISO_11898_2_DWCAN", ShortName(link->GetProtocolStack()));
}

TEST_F(SomersaultLayers, DefaultPdusHoldTheServiceIdsAndDefaultsAtTheirBytes)
{
    // The PDU is written as hex text, two digits to a byte: "BA0000" is the service ID 0xBA
    // followed by two zero bytes.
    struct Case {
        const char* layer;
        const char* service;
        const char* pdu;
    };
    // The same service can encode differently by layer: schroedinger takes one byte in the base
    // variant and four in assiduous, so each case names the layer it is seen from.
    const Case cases[] = {
        {"somersault_base_variant", "session_start", "100000"},   // sid 0x10, id 0, bribe default 0
        {"somersault_base_variant", "session_stop", "1001"},
        {"somersault_base_variant", "tester_present", "3E00"},
        {"somersault_base_variant", "set_operation_params", "BD00"},
        {"somersault_base_variant", "do_forward_flips", "BA0000"},
        {"somersault_base_variant", "do_backward_flips", "BB0000"},
        {"somersault_base_variant", "report_status", "2200"},
        // schroedinger_dop: 8 bits in the base variant and the lazy one, a float32 in assiduous.
        {"somersault_base_variant", "schroedinger", "00"},
        {"somersault_lazy", "schroedinger", "00"},
        {"somersault_assiduous", "schroedinger", "00000000"},
        {"somersault_assiduous", "headstand", "0300"},
    };
    for (const Case& c : cases) {
        OdxDiagComPrimitiveElement* primitive = Primitive(c.layer, c.service);
        // Ends the whole table at the first missing primitive, because the next line dereferences
        // it.
        ASSERT_NE(nullptr, primitive) << c.layer << "/" << c.service;
        EXPECT_EQ(c.pdu, DefaultPdu(primitive->GetRequest())) << c.layer << "/" << c.service;
    }
    EXPECT_EQ(nullptr, Primitive("somersault_base_variant", "compulsory_program")->GetRequest());
}

TEST_F(SomersaultLayers, ResponsesAndTheirParameters)
{
    OdxDiagComPrimitiveElement* flips = Primitive("somersault_base_variant", "do_forward_flips");
    ASSERT_NE(nullptr, flips);
    // The layer's global negative response too_hot comes after the service's own responses, and
    // asking by type returns it alone.
    EXPECT_EQ((Strings{"grudging_forward", "flips_not_done", "too_hot"}), Names(flips->GetResponseList()));
    EXPECT_EQ((Strings{"too_hot"}), Names(flips->GetResponseListByType(kOdxGlobalNegativeResponse)));
    auto* grudging = Item<OdxResponseElement>(flips->GetResponseList(), "grudging_forward");
    EXPECT_EQ((Strings{"sid", "num_flips_done", "sault_time"}), Names(grudging->GetResponseParameterList()));
    auto* notDone = Item<OdxResponseElement>(flips->GetResponseList(), "flips_not_done");
    EXPECT_EQ((Strings{"sid", "rq_sid", "reason", "flips_successfully_done"}),
              Names(notDone->GetResponseParameterList()));
    OdxNrcConstValues* reasons =
        Item<OdxResponseParameterElement>(notDone->GetResponseParameterList(), "reason")->GetNrcConstValues();
    // Fatal, since values[2] may be read only when there are three entries.
    ASSERT_EQ(3, reasons->count);
    // The constants are handed out as text, so "0" is compared as a string.
    EXPECT_STREQ("0", reasons->values[0].text);
    EXPECT_STREQ("2", reasons->values[2].text);
    EXPECT_EQ((Strings{"sid", "forward_soberness_check", "num_flips"}),
              Names(flips->GetRequest()->GetRequestParameterList()));
    // too_hot turns up here too, for another service and seen from a variant: global negative
    // responses are added to each service's own.
    EXPECT_EQ((Strings{"tester_present", "tester_nok", "too_hot"}),
              Names(Primitive("somersault_lazy", "tester_present")->GetResponseList()));
    // No response of the requested type gives null, not an empty list.
    EXPECT_EQ(nullptr, Primitive("somersault_base_variant", "schroedinger")->GetResponseListByType(kOdxPositiveResponse));
}

}  // namespace
