// The parameters of requests and responses: listed by short name, each with the parameter
// element of its PARAM seen from the location, its length key, and an NRC-CONST's values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/OdxXml.h"
#include "engine/ParameterElement.h"
#include "tests/engine/MessagesTestSupport.h"

using enginetest::Container;
using enginetest::Contains;
using enginetest::Item;
using enginetest::MessagesProject;
using enginetest::Names;
using enginetest::ShortName;

namespace {

// Adds the way from a layer and a service name down to a parameter list, over the project that
// MessagesProject opens for each test. Both lookups give null as soon as one step finds nothing,
// so a null alone does not tell a missing service from a message without parameters.
class ParamRefs : public MessagesProject {
protected:
    OdxNamedList* RequestParameters(const std::string& layer, const std::string& service)
    {
        OdxRequestElement* request = Request(layer, service);
        return request ? request->GetRequestParameterList() : nullptr;
    }
    OdxNamedList* ResponseParameters(const std::string& layer, const std::string& service, const std::string& response)
    {
        // The response is looked up by name in the primitive's one response list, so the caller
        // need not say whether it is a positive or a negative one.
        OdxDiagComPrimitiveElement* primitive = Primitive(layer, service);
        auto* element = primitive ? Item<OdxResponseElement>(primitive->GetResponseList(), response) : nullptr;
        return element ? element->GetResponseParameterList() : nullptr;
    }
};

TEST_F(ParamRefs, AreListedByShortNameWithTheParameterOfTheirParam)
{
    OdxNamedList* parameters = RequestParameters("BV_Lock", "ReadData");
    ASSERT_EQ((std::vector<std::string>{"SID", "DID", "Count"}), Names(parameters));
    // A second lookup from the layer down ends at the same list object, so the list is made once
    // and kept.
    EXPECT_EQ(parameters, RequestParameters("BV_Lock", "ReadData"));
    for (const std::string& name : Names(parameters)) {
        auto* parameter = Item<OdxRequestParameterElement>(parameters, name);
        ASSERT_NE(nullptr, parameter) << name;
        EXPECT_EQ(name, ShortName(parameter));
        ASSERT_NE(nullptr, parameter->GetParameter()) << name;
        // Looks the same on both sides, but these are two calls: the second must return the
        // element the first one gave.
        EXPECT_EQ(parameter->GetParameter(), parameter->GetParameter());
        EXPECT_FALSE(parameter->PassThroughF());
    }
    EXPECT_EQ((std::vector<std::string>{"SID", "Length", "Record"}),
              Names(ResponseParameters("BV_Lock", "ReadData", "PR_Read")));
    EXPECT_EQ((std::vector<std::string>{"SID"}), Names(ResponseParameters("BV_Lock", "ReadData", "Refused")));
    // No PARAMS: no list.
    EXPECT_EQ(nullptr, ResponseParameters("BV_Lock", "ReadData", "Busy"));
    EXPECT_EQ(nullptr, RequestParameters("BV_Lock", "Empty"));
}

TEST_F(ParamRefs, TheParameterIsThatOfTheParamSeenFromTheLocation)
{
    engine::LoadedProject& project = *service.Engine().Project();
    const engine::DiagLayer& base = Layer("BV_Lock");
    // The same service and parameter name reached through two layers. The factory check below
    // shows that both come from one PARAM node.
    auto* inBase = Item<OdxRequestParameterElement>(RequestParameters("BV_Lock", "ReadVariable"), "Variable");
    auto* inVariant = Item<OdxRequestParameterElement>(RequestParameters("EV_LockA", "ReadVariable"), "Variable");
    ASSERT_TRUE(inBase && inVariant);
    // Although the node is shared, each location has its own list item and its own parameter
    // element, so nothing kept for BV_Lock may be handed out for EV_LockA.
    EXPECT_NE(inBase, inVariant);
    EXPECT_NE(inBase->GetParameter(), inVariant->GetParameter());
    // The request's PARAM through the parameter factory gives the same element.
    const engine::XmlNode* request = service.Database().Ids().Find("EM.RQ.Variable", "", nullptr);
    // Takes the first PARAM, so the request in the fixture must keep Variable in front.
    const engine::XmlNode* variable = engine::ElementsAt(request, "PARAMS/PARAM").front();
    // Equal addresses show that the factory and the list item share one element for the same layer
    // and node; a change that let GetParameter build its own would fail here.
    EXPECT_EQ(engine::ParameterOf(project, base, variable), inBase->GetParameter());
    EXPECT_EQ(engine::ParameterOf(project, Layer("EV_LockA"), variable), inVariant->GetParameter());
}

TEST_F(ParamRefs, ALengthKeyIsTheParameterOfTheSameMessageItsDataObjectNames)
{
    OdxNamedList* parameters = RequestParameters("BV_Lock", "Write");
    ASSERT_EQ((std::vector<std::string>{"SID", "Length", "Data", "Broken"}), Names(parameters));
    auto* data = Item<OdxRequestParameterElement>(parameters, "Data");
    ASSERT_NE(nullptr, data);
    // The key is the item of this very list, not another object for the same PARAM, so addresses
    // can be compared.
    EXPECT_EQ(parameters->GetItemByName("Length"), data->GetLengthKey());
    EXPECT_EQ(data->GetLengthKey(), data->GetLengthKey());
    // Parameters whose data object names no length key give null, and so does the length key
    // itself.
    EXPECT_EQ(nullptr, Item<OdxRequestParameterElement>(parameters, "Length")->GetLengthKey());
    EXPECT_EQ(nullptr, Item<OdxRequestParameterElement>(parameters, "SID")->GetLengthKey());
    // A reference that leads nowhere also gives null, but it leaves a line in the log with the
    // parameter's name and the ID, which the next check looks for.
    EXPECT_EQ(nullptr, Item<OdxRequestParameterElement>(parameters, "Broken")->GetLengthKey());
    EXPECT_TRUE(Contains(store.LogText(), "parameter Broken: LENGTH-KEY-REF ID-REF=\"EM.Nowhere\""));

    // The same data object in a response names the response's own length key.
    OdxNamedList* response = ResponseParameters("BV_Lock", "ReadData", "PR_Read");
    auto* record = Item<OdxResponseParameterElement>(response, "Record");
    // This response has a parameter called Length too, as the last check here needs. Record still
    // gets null, because the key is found by the ID the reference names and not by its short name.
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(nullptr, record->GetLengthKey());  // its LENGTH-KEY-REF names the request's key
    EXPECT_EQ(nullptr, Item<OdxResponseParameterElement>(response, "Length")->GetLengthKey());
}

TEST_F(ParamRefs, AnNrcConstGivesItsCodedValues)
{
    OdxNamedList* parameters = ResponseParameters("BV_Lock", "ReadData", "NR_General");
    auto* reason = Item<OdxResponseParameterElement>(parameters, "Reason");
    ASSERT_NE(nullptr, reason);
    OdxNrcConstValues* values = reason->GetNrcConstValues();
    ASSERT_NE(nullptr, values);
    // The count is asserted first, since the loop reads that many entries of the block.
    ASSERT_EQ(3, values->count);
    const char* const expected[] = {"17", "34", "49"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(11, values->values[i].type);
        // The values are kept as text, in decimal, so they are compared as strings and in order.
        EXPECT_STREQ(expected[i], values->values[i].text);
    }
    // The block belongs to the parameter element and is the same on each call, so callers get no
    // copy of their own.
    EXPECT_EQ(values, reason->GetNrcConstValues());
    // A parameter that is no NRC-CONST gives an empty block instead of null, so a caller can loop
    // up to count without a null test.
    OdxNrcConstValues* none = Item<OdxResponseParameterElement>(parameters, "SID")->GetNrcConstValues();
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0, none->count);
}

// Goes past both limits with one parameter: 150 values against 100 entries, and one value of 300
// characters against 255.
TEST(NrcConstValues, AtMostAHundredOfAtMost255Characters)
{
    std::string values;
    // Each value is its own index, apart from index 1 with its 300 nines, so a text in the block
    // tells which CODED-VALUE it came from.
    for (int i = 0; i < 150; ++i)
        values += "<CODED-VALUE>" + (i == 1 ? std::string(300, '9') : std::to_string(i)) + "</CODED-VALUE>";
    enginetest::ProjectStore store;
    // There is no vehicle information among the files, so the engine makes one named like the
    // project, Nrc, with a link named LL_ and the layer's short name: LL_BV_N for BV_N. The
    // lookups below rely on both names.
    store.AddFile("Nrc", ".odx-d", Container("Nrc", R"(<BASE-VARIANTS><BASE-VARIANT ID="B"><SHORT-NAME>BV_N</SHORT-NAME>
<DIAG-COMMS><DIAG-SERVICE ID="S"><SHORT-NAME>S</SHORT-NAME>
<NEG-RESPONSE-REFS><NEG-RESPONSE-REF ID-REF="N"/></NEG-RESPONSE-REFS></DIAG-SERVICE></DIAG-COMMS>
<NEG-RESPONSES><NEG-RESPONSE ID="N"><SHORT-NAME>NR</SHORT-NAME><PARAMS>
<PARAM xsi:type="NRC-CONST"><SHORT-NAME>Many</SHORT-NAME><BYTE-POSITION>0</BYTE-POSITION><CODED-VALUES>)" + values +
                                                R"(</CODED-VALUES><DIAG-CODED-TYPE BASE-DATA-TYPE="A_UINT32" xsi:type="STANDARD-LENGTH-TYPE">
<BIT-LENGTH>8</BIT-LENGTH></DIAG-CODED-TYPE></PARAM>
<PARAM xsi:type="NRC-CONST"><SHORT-NAME>Empty</SHORT-NAME><BYTE-POSITION>1</BYTE-POSITION></PARAM>
</PARAMS></NEG-RESPONSE></NEG-RESPONSES></BASE-VARIANT></BASE-VARIANTS>)"));
    enginetest::Service service;
    ASSERT_EQ(0, service->OpenProject("Nrc"));
    auto* information = Item<OdxVehicleInfoElement>(service->GetVehicleInformationList(), "Nrc");
    auto* link = Item<OdxLogicalLinkElement>(information->GetLogicalLinkList(), "LL_BV_N");
    auto* primitive = Item<OdxDiagComPrimitiveElement>(link->GetLocation()->GetDiagComPrimitiveList(), "S");
    auto* response = Item<OdxResponseElement>(primitive->GetResponseList(), "NR");
    ASSERT_NE(nullptr, response);
    auto* many = Item<OdxResponseParameterElement>(response->GetResponseParameterList(), "Many");
    ASSERT_NE(nullptr, many);
    OdxNrcConstValues* block = many->GetNrcConstValues();
    // The values 0 to 99 are kept and 100 to 149 dropped, without an error to the caller.
    ASSERT_EQ(100, block->count);
    EXPECT_STREQ("0", block->values[0].text);
    // The long value is cut to its first 255 characters, not left out. Reading it as a C string
    // also shows that the cut text is still terminated.
    EXPECT_EQ(std::string(255, '9'), block->values[1].text);
    // The last entry holds 99, so the long value took exactly one place and moved none of those
    // after it.
    EXPECT_STREQ("99", block->values[99].text);
    // An NRC-CONST without CODED-VALUES gives the same empty block as a parameter of another kind.
    EXPECT_EQ(0, Item<OdxResponseParameterElement>(response->GetResponseParameterList(), "Empty")
                     ->GetNrcConstValues()
                     ->count);
}

}  // namespace
