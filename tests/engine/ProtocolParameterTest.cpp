// Protocol stacks of a location and their protocol parameters: the COMPARAMs and
// COMPLEX-COMPARAMs of a stack's subsets, valued by the COMPARAM-REFs the viewed layer sees.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "engine/ProtocolParameterElement.h"
#include "tests/engine/CollectionsTestSupport.h"
#include "tests/engine/XmlTreeDiff.h"

using enginetest::CollectionsProject;
using enginetest::Contains;
using enginetest::Item;
using enginetest::LongName;
using enginetest::Names;
using enginetest::ShortName;

namespace {

// Tests the protocol stacks of a layer and the parameters that each stack offers. The fixture
// looks up a layer by name and a stack by its ID, and asks the engine for the parameter list of
// that pair. The tests then compare names, default values and pointers: the same pair must return
// the same list again, while another layer or stack may give other values. Complex parameters
// carry no value themselves, so their parts are checked instead.
std::string DefaultValue(OdxParameterElement* parameter)
{
    if (!parameter)
        return "<null>";
    // Zeroed first, so the text reads as an empty string if the call writes nothing. That stays
    // distinct from "<null>", which stands for a parameter that was not found.
    ValueText value{};
    parameter->GetDefaultValue(&value);
    return value.text;
}

// Adds lookups to the shared project. A stack is given by its XML ID such as "EC.PS.Main", whereas
// the lists show its short name "PS_Main".
class ProtocolParameters : public CollectionsProject {
protected:
    // The result depends on both arguments: the stack decides which parameters there are, the
    // layer which references value them.
    OdxNamedList* Parameters(const std::string& layer, const std::string& stack)
    {
        return engine::ProtocolParameterListOf(Project(), Layer(layer), Node(stack));
    }
    OdxParameterElement* Parameter(const std::string& layer, const std::string& stack, const std::string& name)
    {
        return Item<OdxParameterElement>(Parameters(layer, stack), name);
    }
};

TEST_F(ProtocolParameters, StacksAreThoseOfTheLayersProtocols)
{
    // A protocol, a base variant and an ECU variant must all answer with the same two stacks in
    // the same order.
    for (const char* layer : {"PR_Uds", "BV_Engine", "EV_Engine"}) {
        OdxNamedList* stacks = engine::ProtocolStackListOf(Project(), Layer(layer));
        EXPECT_EQ((std::vector<std::string>{"PS_Main", "PS_Spare"}), Names(stacks)) << layer;
        // Asking again must return the same list object, so callers may compare and keep the
        // pointer.
        EXPECT_EQ(stacks, engine::ProtocolStackListOf(Project(), Layer(layer)));
    }
}

TEST_F(ProtocolParameters, ALinksStackHandsOutTheParametersOfItsLocation)
{
    auto* information = Item<OdxVehicleInfoElement>(service->GetVehicleInformationList(), "Engines");
    ASSERT_NE(nullptr, information);
    for (const char* layer : {"BV_Engine", "EV_Engine"}) {
        // The link's name is built from the layer's: "BV_Engine" is reached through
        // "LL_BV_Engine".
        auto* link = Item<OdxLogicalLinkElement>(information->GetLogicalLinkList(), std::string("LL_") + layer);
        ASSERT_NE(nullptr, link) << layer;
        OdxProtocolStackElement* stack = link->GetProtocolStack();
        ASSERT_NE(nullptr, stack) << layer;
        EXPECT_EQ("PS_Main", ShortName(stack));
        // Pointer equality: the way through the public elements and the direct engine call end at
        // one shared list.
        EXPECT_EQ(Parameters(layer, "EC.PS.Main"), stack->GetProtocolParameterList()) << layer;
        // The location's list of stacks holds the same element.
        EXPECT_EQ(stack, link->GetLocation()->GetProtocolStackList()->GetItemByName("PS_Main"));
    }
}

TEST_F(ProtocolParameters, AreTheSubsetsParametersValuedByTheViewedLayer)
{
    // The two texts are the expected defaults of CP_Timeout and CP_Baud for that layer and stack.
    struct Case {
        const char* layer;
        const char* stack;
        const char* timeout;
        const char* baud;
    };
    const Case cases[] = {
        // The protocol's reference.
        {"PR_Uds", "EC.PS.Main", "100", "500000"},
        {"BV_Engine", "EC.PS.Main", "100", "500000"},
        // The variant's reference names PR_Uds, which runs on PS_Main; its PS_Spare reference
        // applies to PS_Spare only; its PR_Other reference to neither.
        {"EV_Engine", "EC.PS.Main", "250", "500000"},
        {"EV_Engine", "EC.PS.Spare", "100", "125000"},
    };
    for (const Case& c : cases) {
        OdxNamedList* parameters = Parameters(c.layer, c.stack);
        // The names and their order are the same in every row; only the values change with layer
        // and stack.
        EXPECT_EQ((std::vector<std::string>{"CP_Timeout", "CP_Baud", "CCP_Timing"}), Names(parameters)) << c.layer;
        EXPECT_EQ(parameters, Parameters(c.layer, c.stack));
        EXPECT_EQ(c.timeout, DefaultValue(Parameter(c.layer, c.stack, "CP_Timeout"))) << c.layer << " " << c.stack;
        EXPECT_EQ(c.baud, DefaultValue(Parameter(c.layer, c.stack, "CP_Baud"))) << c.layer << " " << c.stack;
    }
    // Two layers on one stack need separate lists, because CP_Timeout is 100 in the one and 250 in
    // the other.
    EXPECT_NE(Parameters("BV_Engine", "EC.PS.Main"), Parameters("EV_Engine", "EC.PS.Main"));
    // A reference without a target is reported in the log and does not keep the parameters above
    // from being listed.
    EXPECT_TRUE(Contains(store.LogText(), "ID-REF=\"EC.SUB.Missing\""));
    // Without a stack there is no list: null, not an empty list.
    EXPECT_EQ(nullptr, engine::ProtocolParameterListOf(Project(), Layer("BV_Engine"), nullptr));
}

TEST_F(ProtocolParameters, AnswerTheirDataObjectsTypesAndUnits)
{
    OdxParameterElement* timeout = Parameter("BV_Engine", "EC.PS.Main", "CP_Timeout");
    ASSERT_NE(nullptr, timeout);
    EXPECT_EQ("response timeout", LongName(timeout));
    EXPECT_EQ(11u, timeout->GetDataType());
    EXPECT_EQ(0x7001u, timeout->GetParameterType());
    EXPECT_EQ(16, timeout->GetBitLength());
    EXPECT_EQ(-1, timeout->GetBytePosition());
    EXPECT_FALSE(timeout->IsComplex());
    EXPECT_EQ(nullptr, timeout->GetParameterList());
    ASSERT_NE(nullptr, timeout->GetXmlElement());
    // An empty difference means that the element handed out has the same content as the data
    // object's node in the document.
    EXPECT_EQ("", enginetest::XmlTreeDifference(*Node("EC.DOP.Millis"), *timeout->GetXmlElement()));
    OdxUnitElement* unit = timeout->GetUnit();
    ASSERT_NE(nullptr, unit);
    EXPECT_EQ("Millisecond", ShortName(unit));
    ValueText value{};
    timeout->GetDefaultValue(&value);
    // The value carries the same type number that GetDataType gave.
    EXPECT_EQ(11, value.type);
    LongValueText longValue{};
    timeout->GetDefaultValueLong(&longValue);
    EXPECT_STREQ("100", longValue.text);
    ValueText coded{};
    // Filled with 'x' beforehand, so the empty text below can only come from the call itself
    // writing a terminator.
    std::memset(coded.text, 'x', sizeof coded.text);
    timeout->GetCodedDefaultValue(&coded);
    EXPECT_STREQ("", coded.text);

    // A_UTF8STRING passes as 27; no unit.
    OdxParameterElement* baud = Parameter("BV_Engine", "EC.PS.Main", "CP_Baud");
    EXPECT_EQ(27u, baud->GetDataType());
    EXPECT_EQ(32, baud->GetBitLength());
    EXPECT_EQ(nullptr, baud->GetUnit());
}

TEST_F(ProtocolParameters, AComplexParameterListsItsPartsValuedInOrder)
{
    // p2 and p2Star are the expected defaults of the parts CP_P2 and CP_P2Star.
    struct Case {
        const char* layer;
        const char* p2;
        const char* p2Star;
    };
    const Case cases[] = {
        // The protocol's COMPLEX-VALUE gives the first part; the second keeps its own default.
        {"BV_Engine", "30", "5000"},
        {"PR_Uds", "30", "5000"},
    };
    for (const Case& c : cases) {
        OdxParameterElement* timing = Parameter(c.layer, "EC.PS.Main", "CCP_Timing");
        ASSERT_NE(nullptr, timing);
        EXPECT_TRUE(timing->IsComplex());
        EXPECT_EQ(17u, timing->GetDataType());
        // The complex parameter has neither an XML element nor a default text; both belong to
        // simple parameters such as its parts.
        EXPECT_EQ(nullptr, timing->GetXmlElement());
        EXPECT_EQ("", DefaultValue(timing));
        OdxNamedList* parts = timing->GetParameterList();
        EXPECT_EQ((std::vector<std::string>{"CP_P2", "CP_P2Star"}), Names(parts));
        // The list of parts is also the same object on each call.
        EXPECT_EQ(parts, timing->GetParameterList());
        EXPECT_EQ(c.p2, DefaultValue(Item<OdxParameterElement>(parts, "CP_P2"))) << c.layer;
        EXPECT_EQ(c.p2Star, DefaultValue(Item<OdxParameterElement>(parts, "CP_P2Star"))) << c.layer;
    }
    // On PS_Spare the protocol's reference (it names PR_Uds, which runs on PS_Main) does not
    // apply: the parameter's COMPLEX-PHYSICAL-DEFAULT-VALUE does.
    OdxNamedList* parts = Parameter("BV_Engine", "EC.PS.Spare", "CCP_Timing")->GetParameterList();
    // The same parameter gives 25 and 2500 here but 30 and 5000 on PS_Main, so the parts must be
    // valued per stack too.
    EXPECT_EQ("25", DefaultValue(Item<OdxParameterElement>(parts, "CP_P2")));
    EXPECT_EQ("2500", DefaultValue(Item<OdxParameterElement>(parts, "CP_P2Star")));
}

}  // namespace
