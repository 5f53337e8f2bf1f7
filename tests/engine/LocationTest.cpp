// Logical links lead to locations (one per diagnostic layer, with everything it inherits) and
// to the protocol stack of their protocol layer; a location lists its primitives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LayerCollections.h"
#include "engine/LocationElement.h"
#include "tests/engine/MessagesTestSupport.h"

using enginetest::Container;
using enginetest::Contains;
using enginetest::Item;
using enginetest::LongName;
using enginetest::MessagesProject;
using enginetest::Names;
using enginetest::ShortName;

namespace {

// Checks how logical links, locations and protocol stacks lead to each other, and that asking
// twice hands out the same object. A link gives its own location or one by layer name, the
// location gives the layer's lists, and the link finds its stack through the protocol its layer
// inherits. StackName turns a missing link and a missing stack into two different texts, so the
// tests can compare names without touching null. One fixture uses links made from the layers, the
// other the links of the vehicle information "Van", and the last two tests build small documents
// of their own.
std::string StackName(OdxLogicalLinkElement* link)
{
    if (!link)
        return "<no link>";
    OdxProtocolStackElement* stack = link->GetProtocolStack();
    return stack ? ShortName(stack) : "<no stack>";
}

// Adds nothing to the base, which supplies the opened project and the helpers Links, Link, Layer,
// Location and Primitive; it only gives these tests a suite name.
class Locations : public MessagesProject {};

TEST_F(Locations, AMadeLinkLeadsToTheLocationOfItsLayer)
{
    // Links are made for functional groups, base variants and ECU variants. The protocol layers
    // PR_Main and PR_Bare get none, yet the next test reaches them by name.
    EXPECT_EQ((std::vector<std::string>{"LL_FG_Doors", "LL_BV_Lock", "LL_BV_Other", "LL_EV_LockA"}), Names(Links()));
    for (const char* layer : {"FG_Doors", "BV_Lock", "BV_Other", "EV_LockA"}) {
        OdxLogicalLinkElement* link = Link(std::string("LL_") + layer);
        ASSERT_NE(nullptr, link) << layer;
        OdxLocationElement* location = link->GetLocation();
        ASSERT_NE(nullptr, location) << layer;
        // Compares pointers: a second call must return the same element and not build another.
        EXPECT_EQ(location, link->GetLocation());
        EXPECT_EQ(layer, ShortName(location));
        // Compares addresses, so the location must refer to the database's own layer and not to a
        // copy.
        EXPECT_EQ(&Layer(layer), &dynamic_cast<engine::LocationElement*>(location)->Layer());
        // The same location, whichever link or name leads to it.
        EXPECT_EQ(location, Link("LL_BV_Other")->GetLocationByName(layer));
    }
    EXPECT_EQ("Lock control unit", LongName(Link("LL_BV_Lock")->GetLocation()));
}

TEST_F(Locations, ByNameAnyDiagnosticLayerElseNull)
{
    // One link is enough to reach layers that have nothing to do with its own, such as FG_Doors,
    // and protocols, which have no link.
    OdxLogicalLinkElement* link = Link("LL_BV_Lock");
    for (const char* layer : {"PR_Main", "PR_Bare", "FG_Doors", "BV_Lock", "EV_LockA"}) {
        OdxLocationElement* location = link->GetLocationByName(layer);
        ASSERT_NE(nullptr, location) << layer;
        EXPECT_EQ(layer, ShortName(location));
    }
    // Unknown and empty names give null, and so does a name in the wrong case: the lookup of
    // "bv_lock" must not find BV_Lock.
    EXPECT_EQ(nullptr, link->GetLocationByName("Nowhere"));
    EXPECT_EQ(nullptr, link->GetLocationByName(""));
    EXPECT_EQ(nullptr, link->GetLocationByName("bv_lock"));
}

TEST_F(Locations, ListTheirPrimitivesWithInheritance)
{
    // The protocol's service first, then the layer's own; jobs too.
    const std::vector<std::string> base = {"TesterPresent", "ReadData", "ReadOther", "Write", "Reset",
                                           "Dangling",      "Empty",    "ReadVariable", "FlashJob"};
    OdxNamedList* primitives = Location("BV_Lock")->GetDiagComPrimitiveList();
    EXPECT_EQ(base, Names(primitives));
    // The list is built once for a location; the second call returns the same pointer.
    EXPECT_EQ(primitives, Location("BV_Lock")->GetDiagComPrimitiveList());
    for (const std::string& name : base) {
        auto* primitive = Item<OdxDiagComPrimitiveElement>(primitives, name);
        ASSERT_NE(nullptr, primitive) << name;
        EXPECT_EQ(name, ShortName(primitive));
    }
    EXPECT_EQ("Read data by identifier", LongName(primitives->GetItemByName("ReadData")));

    // NOT-INHERITED-DIAG-COMMS keeps Reset out of the variant.
    std::vector<std::string> variant = base;
    // Index 4 is Reset, after TesterPresent, ReadData, ReadOther and Write, which leaves eight
    // names. Inserting a service ahead of Reset in base means changing this index.
    variant.erase(variant.begin() + 4);
    EXPECT_EQ(variant, Names(Location("EV_LockA")->GetDiagComPrimitiveList()));
    EXPECT_EQ(nullptr, Primitive("EV_LockA", "Reset"));
    EXPECT_EQ((std::vector<std::string>{"TesterPresent"}), Names(Location("PR_Main")->GetDiagComPrimitiveList()));
    // A protocol with no services gives null, so callers must check before using the list.
    EXPECT_EQ(nullptr, Location("PR_Bare")->GetDiagComPrimitiveList());

    // A primitive belongs to the location it is seen from.
    EXPECT_NE(Primitive("BV_Lock", "ReadData"), Primitive("EV_LockA", "ReadData"));
    // Within one location the primitive stays the same object from call to call.
    EXPECT_EQ(Primitive("EV_LockA", "ReadData"), Primitive("EV_LockA", "ReadData"));
}

// Compares pointers with what the engine's own list functions return for the same project and
// layer. The location must hand out those shared collections and not build a second set, or
// elements reached by the two ways would differ.
TEST_F(Locations, HandOutTheLayersFurtherCollections)
{
    engine::LoadedProject& project = *service.Engine().Project();
    const engine::DiagLayer& layer = Layer("BV_Lock");
    OdxLocationElement* location = Location("BV_Lock");
    EXPECT_EQ(engine::AdditionalAudienceListOf(project, layer), location->GetAdditionalAudienceList());
    EXPECT_EQ(engine::DataPrimitiveListOf(project, layer), location->GetDataPrimitiveList());
    EXPECT_EQ(engine::EcuStateChartListOf(project, layer), location->GetEcuStateChartList());
    EXPECT_EQ(engine::FaultMemoryListOf(project, layer), location->GetFaultMemoryList());
    EXPECT_EQ(engine::FunctionalClassListOf(project, layer), location->GetFunctionalClassList());
    EXPECT_EQ(engine::ProtocolStackListOf(project, layer), location->GetProtocolStackList());
    EXPECT_EQ(engine::TableListOf(project, layer), location->GetTableList());
    EXPECT_EQ((std::vector<std::string>{"Ident", "Writing"}), Names(location->GetFunctionalClassList()));
    EXPECT_EQ((std::vector<std::string>{"Session", "Security"}), Names(location->GetEcuStateChartList()));
    EXPECT_EQ((std::vector<std::string>{"PS_A", "PS_B", "PS_C"}), Names(location->GetProtocolStackList()));
    // A layer whose protocol side names no stacks gives null here, where BV_Lock lists three.
    EXPECT_EQ(nullptr, Location("PR_Bare")->GetProtocolStackList());
    EXPECT_EQ(0, location->PassThroughA());
}

// The search starts at the link's layer and follows its parents to a protocol. From EV_LockA it
// passes through BV_Lock to PR_Main, whose short-name reference picks PS_B out of PS_A, PS_B and
// PS_C.
TEST_F(Locations, MadeLinksFindTheStackOfTheProtocolTheirLayerInherits)
{
    EXPECT_EQ("PS_B", StackName(Link("LL_BV_Lock")));    // PR_Main's PROT-STACK-SNREF
    EXPECT_EQ("PS_B", StackName(Link("LL_EV_LockA")));   // PR_Main through BV_Lock
    EXPECT_EQ("PS_A", StackName(Link("LL_FG_Doors")));   // PR_Plain: the first stack
    EXPECT_EQ("<no stack>", StackName(Link("LL_BV_Other")));  // PR_Bare has no COMPARAM-SPEC-REF
    OdxProtocolStackElement* stack = Link("LL_BV_Lock")->GetProtocolStack();
    // Pointer equality again: the stack is one object however often it is asked for.
    EXPECT_EQ(stack, Link("LL_BV_Lock")->GetProtocolStack());
    EXPECT_EQ(nullptr, stack->GetProtocolParameterList());
    EXPECT_EQ("stack A on CAN", LongName(Link("LL_FG_Doors")->GetProtocolStack()));
}

// Uses links defined in the data, found under the vehicle information "Van", in place of links
// made from the layers.
class DataLinks : public MessagesProject {
protected:
    // Replaces the base class's SetUp, which therefore does not run. A fatal failure while opening
    // ends SetUp and keeps the test body from running.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenMessages(true)); }
};

// Tries the protocol's short-name reference, then the link's physical type, then the first stack.
// LL_DoorsEth and LL_DoorsKLine share the layer FG_Doors, so only their type differs: ETHERNET
// matches PS_C, while K_LINE matches nothing and falls back to PS_A.
TEST_F(DataLinks, FindTheStackBySnrefThenPhysicalLinkTypeThenFirst)
{
    struct Case {
        const char* link;
        const char* location;
        const char* stack;
    };
    // LL_Lock and LL_LockPlain lead to the same location but to different stacks, because a
    // PROTOCOL-REF on the link decides before the protocol that the layer inherits.
    const Case cases[] = {
        {"LL_Lock", "BV_Lock", "PS_B"},          // the protocol's SNREF beats the link type
        {"LL_DoorsEth", "FG_Doors", "PS_C"},     // the ETHERNET link type
        {"LL_DoorsKLine", "FG_Doors", "PS_A"},   // no stack for K_LINE: the first
        {"LL_LockPlain", "BV_Lock", "PS_C"},     // the link's own PROTOCOL-REF
        {"LL_Other", "BV_Other", "<no stack>"},
    };
    for (const Case& c : cases) {
        OdxLogicalLinkElement* link = Link(c.link, "Van");
        ASSERT_NE(nullptr, link) << c.link;
        // Fatal, because the next line takes the location's name.
        ASSERT_NE(nullptr, link->GetLocation()) << c.link;
        EXPECT_EQ(c.location, ShortName(link->GetLocation())) << c.link;
        EXPECT_EQ(c.stack, StackName(link)) << c.link;
    }
    // A link to nothing has no location and no stack, and still finds layers by name.
    OdxLogicalLinkElement* nowhere = Link("LL_Nowhere", "Van");
    // The link itself must exist although its target does not; only what hangs on the target is
    // null.
    ASSERT_NE(nullptr, nowhere);
    EXPECT_EQ(nullptr, nowhere->GetLocation());
    EXPECT_EQ(nullptr, nowhere->GetProtocolStack());
    // Locations belong to the project and not to a link, so this one, which has none of its own,
    // returns the same object as LL_Lock.
    EXPECT_EQ(Link("LL_Lock", "Van")->GetLocation(), nowhere->GetLocationByName("BV_Lock"));
    EXPECT_EQ(6, dynamic_cast<OdxVehicleInfoElement*>(service->GetVehicleInformationList()->GetItemByName("Van"))
                     ->PassThroughA());
}

TEST(LocationStacks, ADanglingComparamSpecGivesNoStackAndALogLine)
{
    enginetest::ProjectStore store;
    // BV_X inherits PR_X, so the search for its stack runs into the COMPARAM-SPEC-REF, whose
    // target document is not in the project.
    store.AddFile("Dangling", ".odx-d",
                  Container("Dangling", R"(<PROTOCOLS><PROTOCOL ID="P"><SHORT-NAME>PR_X</SHORT-NAME>
<COMPARAM-SPEC-REF ID-REF="Gone" DOCREF="NoSpec" DOCTYPE="COMPARAM-SPEC"/></PROTOCOL></PROTOCOLS>
<BASE-VARIANTS><BASE-VARIANT ID="B"><SHORT-NAME>BV_X</SHORT-NAME>
<PARENT-REFS><PARENT-REF ID-REF="P" xsi:type="PROTOCOL-REF"/></PARENT-REFS></BASE-VARIANT></BASE-VARIANTS>)"));
    enginetest::Service service;
    // A dangling reference does not make opening fail: the project still loads with result 0.
    ASSERT_EQ(0, service->OpenProject("Dangling"));
    // The document defines no vehicle information, so the engine supplies one under the name
    // "Dangling", with links named LL_ plus the layer's short name.
    auto* information = Item<OdxVehicleInfoElement>(service->GetVehicleInformationList(), "Dangling");
    auto* link = Item<OdxLogicalLinkElement>(information->GetLogicalLinkList(), "LL_BV_X");
    ASSERT_NE(nullptr, link);
    EXPECT_EQ(nullptr, link->GetProtocolStack());
    // The log line is the only sign that tells a broken reference from a protocol that names no
    // COMPARAM-SPEC.
    EXPECT_TRUE(Contains(store.LogText(), "COMPARAM-SPEC-REF ID-REF=\"Gone\""));
    // The location is still there despite the missing stack. Its list is null because neither BV_X
    // nor PR_X defines a service.
    EXPECT_EQ(nullptr, link->GetLocation()->GetDiagComPrimitiveList());
}

TEST(LocationUnitGroups, AreTheUnitGroupsTheLayerSees)
{
    enginetest::ProjectStore store;
    // Only BV_U defines the group Metric. EV_U has no dictionary of its own and can see the group
    // only through its PARENT-REF.
    store.AddFile("Units", ".odx-d", Container("Units", R"(<BASE-VARIANTS><BASE-VARIANT ID="B"><SHORT-NAME>BV_U</SHORT-NAME>
<DIAG-DATA-DICTIONARY-SPEC><UNIT-SPEC>
<UNIT-GROUPS><UNIT-GROUP><SHORT-NAME>Metric</SHORT-NAME><CATEGORY>COUNTRY</CATEGORY>
<UNIT-REFS><UNIT-REF ID-REF="U.m"/></UNIT-REFS></UNIT-GROUP></UNIT-GROUPS>
<UNITS><UNIT ID="U.m"><SHORT-NAME>m</SHORT-NAME><DISPLAY-NAME>m</DISPLAY-NAME></UNIT></UNITS>
</UNIT-SPEC></DIAG-DATA-DICTIONARY-SPEC></BASE-VARIANT></BASE-VARIANTS>
<ECU-VARIANTS><ECU-VARIANT ID="E"><SHORT-NAME>EV_U</SHORT-NAME>
<PARENT-REFS><PARENT-REF ID-REF="B" xsi:type="BASE-VARIANT-REF"/></PARENT-REFS></ECU-VARIANT></ECU-VARIANTS>)"));
    enginetest::Service service;
    ASSERT_EQ(0, service->OpenProject("Units"));
    auto* information = Item<OdxVehicleInfoElement>(service->GetVehicleInformationList(), "Units");
    auto* link = Item<OdxLogicalLinkElement>(information->GetLogicalLinkList(), "LL_BV_U");
    ASSERT_NE(nullptr, link);
    // Both layers are reached from the base variant's link, and both must show the same group
    // names.
    for (const char* layer : {"BV_U", "EV_U"}) {
        OdxLocationElement* location = link->GetLocationByName(layer);
        ASSERT_NE(nullptr, location);
        OdxNamedList* groups = location->GetUnitGroupList();
        EXPECT_EQ((std::vector<std::string>{"Metric"}), Names(groups)) << layer;
        EXPECT_EQ(groups, location->GetUnitGroupList());
        // Asks for the element by its public type, so an entry of another kind under this name
        // would fail.
        EXPECT_NE(nullptr, Item<OdxUnitGroupElement>(groups, "Metric"));
    }
}

}  // namespace
