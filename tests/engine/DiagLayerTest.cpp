// Diagnostic layers and their resolved views: parents in order, NOT-INHERITED-* lists,
// overrides by short name, inheritance priority, SNREFs resolved in the viewed layer.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/DiagLayer.h"
#include "engine/LogicalLinkElement.h"
#include "engine/OdxDatabase.h"
#include "engine/OdxXml.h"
#include "engine/VehicleInfoElement.h"
#include "tests/engine/EngineTestSupport.h"

using engine::DiagLayer;
using engine::LayerItem;
using engine::LayerItemKind;
using engine::LayerType;
using enginetest::Container;
using enginetest::Contains;
using enginetest::ProjectStore;
using enginetest::Service;

namespace {

// The names come in the order in which the view holds its items, so the tests that compare whole
// vectors check order and duplicates along with membership.
std::vector<std::string> ItemNames(const DiagLayer& layer, LayerItemKind kind)
{
    std::vector<std::string> names;
    for (const LayerItem& item : layer.View().Items(kind))
        names.push_back(item.shortName);
    return names;
}

// Each entry's layer is dereferenced without a test, which relies on Parents() holding just
// references that resolved to a layer. The test of dangling parents shows such entries being
// dropped.
std::vector<std::string> ParentNames(const DiagLayer& layer)
{
    std::vector<std::string> names;
    for (const auto& parent : layer.Parents())
        names.push_back(parent.layer->ShortName());
    return names;
}

// The LONG-NAME of the element an item of the layer's view names ("" when absent).
std::string ItemLongName(const DiagLayer& layer, LayerItemKind kind, const std::string& name)
{
    // An item that is not found gives the text "<absent>", which the case tables below use as an
    // expected value. A null answer of Find therefore shows up as a mismatch of texts instead of a
    // crash.
    const LayerItem* item = layer.Find(kind, name);
    return item ? engine::ChildText(item->element, "LONG-NAME") : std::string("<absent>");
}

// A store with one project opened, and its layers by name.
class LayerTest : public ::testing::Test {
protected:
    // Returns void because the ASSERT macros need it. A failing ASSERT_EQ leaves only this
    // function, so a caller that must stop as well wraps the call in ASSERT_NO_FATAL_FAILURE, as
    // LayerFixture does.
    void Open(const std::string& content)
    {
        // The name given here must be the one that is opened. It also becomes part of the path
        // ProjectDoc/Inline/Inline.odx-d, which the test of dangling parents expects in the log.
        store.AddFile("Inline", ".odx-d", content);
        ASSERT_EQ(0, service->OpenProject("Inline"));
    }
    // Hands out the database's own object, not a copy, so tests can compare layers by address. It
    // returns a reference and so cannot use ASSERT; the exception is what ends the test when the
    // name is unknown.
    const DiagLayer& Layer(const std::string& name) const
    {
        const DiagLayer* layer = service.Database().FindLayer(name);
        if (!layer)
            throw std::runtime_error("no layer " + name);  // fails the test
        return *layer;
    }

    // Members are built in this order and destroyed in reverse, so the store is there before the
    // service opens a project from it and is still there while the service shuts down.
    ProjectStore store;
    Service service;
};

// The layers of the fixture file.
class LayerFixture : public LayerTest {
protected:
    // Runs before each test of this fixture, so each gets a newly opened project with no views or
    // log lines left from another test.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(testsupport::DataFile("engine-layers.odx-d"))); }
};

TEST_F(LayerFixture, FindsEveryLayerOfTheContainerWithItsTypeAndParents)
{
    struct Expected {
        std::string name;
        LayerType type;
        std::vector<std::string> parents;
    };
    // The rows are compared by position, so they must follow the order in which the database lists
    // its layers. That order is not the inheritance order: BV_Door stands before its parent
    // ESD_Common.
    const Expected expected[] = {
        {"PR_UDS", LayerType::Protocol, {}},
        {"FG_Body", LayerType::FunctionalGroup, {"PR_UDS"}},
        {"BV_Door", LayerType::BaseVariant, {"PR_UDS", "ESD_Common"}},
        {"EV_DoorA", LayerType::EcuVariant, {"BV_Door"}},
        {"EV_DoorB", LayerType::EcuVariant, {"BV_Door"}},
        {"ESD_Common", LayerType::EcuSharedData, {}},
    };
    const auto& layers = service.Database().Layers();
    // Must stay fatal and before the loop, which indexes expected by the position in layers and
    // would run past the array if the database held more layers.
    ASSERT_EQ(std::size(expected), layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        EXPECT_EQ(expected[i].name, layers[i]->ShortName());
        EXPECT_EQ(expected[i].type, layers[i]->Type()) << expected[i].name;
        EXPECT_EQ(expected[i].parents, ParentNames(*layers[i])) << expected[i].name;
        // The name kept by the layer object has to agree with the SHORT-NAME of the XML element it
        // was made from.
        EXPECT_EQ(layers[i]->ShortName(), engine::ShortNameOf(layers[i]->Element()));
    }
}

TEST_F(LayerFixture, DiagCommsAreInheritedOverriddenAndKeptOutByName)
{
    // Inherited items come first and new ones are appended. SharedRead is BV_Door's own reference,
    // yet it stands before ReadVersion because an override takes the place of the item it
    // replaces.
    EXPECT_EQ((std::vector<std::string>{"TesterPresent", "SharedRead", "ReadVersion", "Reset", "FlashJob", "ReadSerial"}),
              ItemNames(Layer("BV_Door"), LayerItemKind::DiagComm));
    // Reset is not inherited, ReadSerial is replaced in place, Calibrate is new.
    EXPECT_EQ((std::vector<std::string>{"TesterPresent", "SharedRead", "ReadVersion", "FlashJob", "ReadSerial", "Calibrate"}),
              ItemNames(Layer("EV_DoorA"), LayerItemKind::DiagComm));
    // What EV_DoorA leaves out or replaces affects neither its sibling nor the shared parent:
    // Reset is still here.
    EXPECT_EQ((std::vector<std::string>{"TesterPresent", "SharedRead", "ReadVersion", "Reset", "FlashJob", "ReadSerial"}),
              ItemNames(Layer("EV_DoorB"), LayerItemKind::DiagComm));
    // FG_Body has PR_UDS as its only parent, so nothing from BV_Door or ESD_Common may appear.
    EXPECT_EQ((std::vector<std::string>{"TesterPresent", "ReadAll"}), ItemNames(Layer("FG_Body"), LayerItemKind::DiagComm));

    // The lists of names look the same whether ReadSerial was overridden or inherited. The
    // LONG-NAME tells the two services apart.
    EXPECT_EQ("variant A serial", ItemLongName(Layer("EV_DoorA"), LayerItemKind::DiagComm, "ReadSerial"));
    EXPECT_EQ("base serial", ItemLongName(Layer("EV_DoorB"), LayerItemKind::DiagComm, "ReadSerial"));
    // The layer of an item is the one that holds it, not the one whose view was asked: the
    // overriding ReadSerial belongs to EV_DoorA, the inherited ReadVersion still to BV_Door.
    EXPECT_EQ(&Layer("EV_DoorA"), Layer("EV_DoorA").Find(LayerItemKind::DiagComm, "ReadSerial")->layer);
    EXPECT_EQ(&Layer("BV_Door"), Layer("EV_DoorA").Find(LayerItemKind::DiagComm, "ReadVersion")->layer);
    EXPECT_EQ(nullptr, Layer("EV_DoorA").Find(LayerItemKind::DiagComm, "Reset"));
}

TEST_F(LayerFixture, ADiagCommRefBringsTheServiceItNames)
{
    // An item that comes from a reference keeps both ends: element is the service the reference
    // leads to, and reference is the DIAG-COMM-REF itself. Code that reads the service must use
    // element.
    const LayerItem* shared = Layer("EV_DoorA").Find(LayerItemKind::DiagComm, "SharedRead");
    ASSERT_NE(nullptr, shared);
    EXPECT_EQ("DIAG-SERVICE", shared->element->ValueStr());
    ASSERT_NE(nullptr, shared->reference);
    EXPECT_EQ("DIAG-COMM-REF", shared->reference->ValueStr());
    // The reference in the base variant replaced the service inherited from the shared data.
    EXPECT_EQ(&Layer("BV_Door"), shared->layer);
}

TEST_F(LayerFixture, DataObjectsFollowTheNotInheritedDopsAndPriorities)
{
    // ByteDop exists in both PR_UDS and BV_Door. The base variant's own one wins here, while
    // FG_Body, which does not inherit from BV_Door, still sees the protocol's.
    const DiagLayer& base = Layer("BV_Door");
    EXPECT_EQ((std::vector<std::string>{"ByteDop", "VersionDop", "HiddenDop"}), ItemNames(base, LayerItemKind::DataObjectProp));
    EXPECT_EQ("base byte", ItemLongName(base, LayerItemKind::DataObjectProp, "ByteDop"));
    // HiddenDop is missing here although the parent BV_Door has it, and VersionDop keeps its place
    // although EV_DoorA replaces it.
    EXPECT_EQ((std::vector<std::string>{"ByteDop", "VersionDop"}),
              ItemNames(Layer("EV_DoorA"), LayerItemKind::DataObjectProp));
    EXPECT_EQ("variant A version", ItemLongName(Layer("EV_DoorA"), LayerItemKind::DataObjectProp, "VersionDop"));
    EXPECT_EQ("base version", ItemLongName(Layer("EV_DoorB"), LayerItemKind::DataObjectProp, "VersionDop"));
    EXPECT_EQ("protocol byte", ItemLongName(Layer("FG_Body"), LayerItemKind::DataObjectProp, "ByteDop"));
    // FindDataObject searches wider than the kind DataObjectProp: Record is a structure, as the
    // next test shows. The exclusion of HiddenDop has to hold on this path too.
    EXPECT_NE(nullptr, Layer("EV_DoorA").View().FindDataObject("Record"));
    EXPECT_EQ(nullptr, Layer("EV_DoorA").View().FindDataObject("HiddenDop"));
}

TEST_F(LayerFixture, TheOtherKindsAreInheritedAndFilteredByTheirLists)
{
    struct Case {
        LayerItemKind kind;
        std::string name;
        bool inA;
        bool inB;
    };
    // The two flags say whether the item is expected in EV_DoorA and in EV_DoorB. IdTable and
    // GeneralReject differ between the siblings, which shows that the filter belongs to the single
    // child and not to the parent.
    const Case cases[] = {
        {LayerItemKind::Structure, "Record", true, true},
        {LayerItemKind::Unit, "Volt", true, true},
        {LayerItemKind::Table, "IdTable", true, false},
        {LayerItemKind::GlobalNegResponse, "GeneralReject", true, false},
        {LayerItemKind::FunctClass, "Ident", true, true},
        {LayerItemKind::StateChart, "Session", true, true},
        {LayerItemKind::AdditionalAudience, "Workshop", true, true},
    };
    for (const Case& c : cases) {
        // Comparing the flag with the result of the search catches both an item that is wrongly
        // missing and one that is wrongly kept.
        EXPECT_EQ(c.inA, Layer("EV_DoorA").Find(c.kind, c.name) != nullptr) << c.name;
        EXPECT_EQ(c.inB, Layer("EV_DoorB").Find(c.kind, c.name) != nullptr) << c.name;
    }
}

TEST_F(LayerFixture, SnrefsResolveInTheViewedLayer)
{
    // The request of ReadVersion lies in the base variant; its DOP-SNREF names VersionDop,
    // which ECU variant A overrides.
    const engine::XmlNode* readVersion = Layer("BV_Door").Find(LayerItemKind::DiagComm, "ReadVersion")->element;
    // REQUEST-REF is a reference by ID, so the ID index resolves it without a layer. The
    // short-name reference inside the request has no such fixed target and needs the layer from
    // which it is viewed.
    const engine::XmlNode* request = service.Database().Ids().Resolve(engine::Child(readVersion, "REQUEST-REF"));
    ASSERT_NE(nullptr, request);
    const engine::XmlNode* snref = engine::ElementsAt(request, "PARAMS/PARAM/DOP-SNREF").at(0);

    struct Case {
        std::string layer;
        std::string longName;
    };
    // One and the same reference element is resolved from three layers. Only the layer asked
    // differs, so a result remembered per element alone would give a wrong answer for one of them.
    for (const Case& c : {Case{"EV_DoorA", "variant A version"}, Case{"EV_DoorB", "base version"},
                          Case{"BV_Door", "base version"}}) {
        const LayerItem* dop = Layer(c.layer).ResolveDataObjectSnref(snref);
        ASSERT_NE(nullptr, dop) << c.layer;
        EXPECT_EQ(c.longName, engine::ChildText(dop->element, "LONG-NAME")) << c.layer;
    }
    // The protocol does not see it.
    EXPECT_EQ(nullptr, Layer("PR_UDS").ResolveDataObjectSnref(snref));
    // The message names the layer that was asked, PR_UDS, and not BV_Door, where the reference is
    // written.
    EXPECT_TRUE(Contains(store.LogText(), "layer PR_UDS: unresolved reference DOP-SNREF SHORT-NAME=\"VersionDop\""));
}

TEST_F(LayerFixture, AComparamRefIntoAMissingSubsetIsAbsentAndLogged)
{
    // The view is asked for before the log is read, so a message written while the view is built
    // is included. The unresolved parameter leaves an empty list and does not keep the project
    // from opening.
    EXPECT_TRUE(Layer("PR_UDS").View().Items(LayerItemKind::ComparamRef).empty());
    EXPECT_TRUE(Contains(store.LogText(), "unresolved reference COMPARAM-REF ID-REF=\"CP.P2\" DOCREF=\"MissingSubset\""));
}

TEST_F(LayerFixture, TheViewIsBuiltOnce)
{
    // Addresses are compared, not contents: a second call has to return the same view object, so
    // references and item pointers taken from it stay usable.
    const engine::LayerView& first = Layer("EV_DoorA").View();
    EXPECT_EQ(&first, &Layer("EV_DoorA").View());
    // FlashJob is known to be in this view from the test of the diagnostic services, so equal
    // pointers here do not mean two nulls.
    EXPECT_EQ(Layer("EV_DoorA").Find(LayerItemKind::DiagComm, "FlashJob"),
              Layer("EV_DoorA").Find(LayerItemKind::DiagComm, "FlashJob"));
    // An inherited item is the holder's own, whichever view hands it out.
    EXPECT_EQ(Layer("BV_Door").Find(LayerItemKind::DiagComm, "ReadVersion"),
              Layer("EV_DoorA").Find(LayerItemKind::DiagComm, "ReadVersion"));
    // The sibling variant shares the same item object as well. Inheriting makes no copy per view,
    // so a change to such an item would be seen through all three layers.
    EXPECT_EQ(Layer("BV_Door").Find(LayerItemKind::DiagComm, "ReadVersion"),
              Layer("EV_DoorB").Find(LayerItemKind::DiagComm, "ReadVersion"));
}

// Layers written inline, for the cases the fixture file does not show.
using InlineLayers = LayerTest;

// The ID is built from the long name, not the short one: Dops("DA", "a") has the ID DOP.a. Several
// layers of a document can thus define the same short name, as long as their long names differ.
std::string Dops(const std::string& name, const std::string& longName)
{
    return "<DIAG-DATA-DICTIONARY-SPEC><DATA-OBJECT-PROPS><DATA-OBJECT-PROP ID=\"DOP." + longName +
           "\"><SHORT-NAME>" + name + "</SHORT-NAME><LONG-NAME>" + longName +
           "</LONG-NAME></DATA-OBJECT-PROP></DATA-OBJECT-PROPS></DIAG-DATA-DICTIONARY-SPEC>";
}

// The references are written in the order given, which matters because that order decides between
// parents of the same type. The values are IDs of layers, not their short names.
std::string ParentRefs(const std::vector<std::string>& ids)
{
    std::string refs = "<PARENT-REFS>";
    for (const std::string& id : ids)
        refs += "<PARENT-REF ID-REF=\"" + id + "\"/>";
    return refs + "</PARENT-REFS>";
}

TEST_F(InlineLayers, AParentOfHigherTypeWinsAConflictWhateverItsPlace)
{
    // B1 and B2 have the same two parents in opposite order, so a rule based on place alone would
    // give them different results. B3 names two protocols, with P2 first although P1 comes first
    // in the document.
    Open(Container("Prio",
                   "<PROTOCOLS>"
                   "<PROTOCOL ID=\"P1\"><SHORT-NAME>P1</SHORT-NAME>" + Dops("X", "fromP1") + "</PROTOCOL>"
                   "<PROTOCOL ID=\"P2\"><SHORT-NAME>P2</SHORT-NAME>" + Dops("X", "fromP2") + "</PROTOCOL>"
                   "</PROTOCOLS><BASE-VARIANTS>"
                   "<BASE-VARIANT ID=\"B1\"><SHORT-NAME>B1</SHORT-NAME>" + ParentRefs({"S", "P1"}) + "</BASE-VARIANT>"
                   "<BASE-VARIANT ID=\"B2\"><SHORT-NAME>B2</SHORT-NAME>" + ParentRefs({"P1", "S"}) + "</BASE-VARIANT>"
                   "<BASE-VARIANT ID=\"B3\"><SHORT-NAME>B3</SHORT-NAME>" + ParentRefs({"P2", "P1"}) + "</BASE-VARIANT>"
                   "</BASE-VARIANTS><ECU-SHARED-DATAS>"
                   "<ECU-SHARED-DATA ID=\"S\"><SHORT-NAME>S</SHORT-NAME>" + Dops("X", "fromS") + "</ECU-SHARED-DATA>"
                   "</ECU-SHARED-DATAS>"));
    // In B1 the shared data is listed first and would win by place, but the protocol ranks higher.
    // B2 gives the same result with the order reversed.
    EXPECT_EQ("fromP1", ItemLongName(Layer("B1"), LayerItemKind::DataObjectProp, "X"));
    EXPECT_EQ("fromP1", ItemLongName(Layer("B2"), LayerItemKind::DataObjectProp, "X"));
    // Same type: the first parent in PARENT-REFS order.
    EXPECT_EQ("fromP2", ItemLongName(Layer("B3"), LayerItemKind::DataObjectProp, "X"));
}

TEST_F(InlineLayers, DanglingAndCyclicParentsAreLoggedAndStepOver)
{
    // The references of C cover four cases in turn: an ID that does not exist, C itself, an
    // element that is not a layer, and the usable parent A.
    Open(Container("Odd",
                   "<BASE-VARIANTS>"
                   "<BASE-VARIANT ID=\"A\"><SHORT-NAME>A</SHORT-NAME>" + Dops("DA", "a") + ParentRefs({"B"}) +
                   "</BASE-VARIANT>"
                   "<BASE-VARIANT ID=\"B\"><SHORT-NAME>B</SHORT-NAME>" + Dops("DB", "b") + ParentRefs({"A"}) +
                   "</BASE-VARIANT>"
                   "<BASE-VARIANT ID=\"C\"><SHORT-NAME>C</SHORT-NAME>" + ParentRefs({"Nowhere", "C", "DOP.a", "A"}) +
                   "</BASE-VARIANT>"
                   "</BASE-VARIANTS>"));
    // C keeps only the parent that is a layer other than itself.
    EXPECT_EQ((std::vector<std::string>{"A"}), ParentNames(Layer("C")));
    // The cycle A -> B -> A is cut: each view holds its own items and what it got before the cut.
    EXPECT_EQ((std::vector<std::string>{"DB", "DA"}), ItemNames(Layer("A"), LayerItemKind::DataObjectProp));
    // Entered at A, the cycle goes on to B, which finds A still in progress and ends with its own
    // DB alone. A then takes DB from B and appends DA. C inherits the finished result of A.
    EXPECT_EQ((std::vector<std::string>{"DB"}), ItemNames(Layer("B"), LayerItemKind::DataObjectProp));
    EXPECT_EQ((std::vector<std::string>{"DB", "DA"}), ItemNames(Layer("C"), LayerItemKind::DataObjectProp));
    // Taken after the views of all three layers have been asked for, so that messages written
    // while they are built are in the text.
    const std::string log = store.LogText();
    // The expected text stops before the line number, so the layout of the inline XML can change
    // without breaking the test.
    EXPECT_TRUE(Contains(log, "unresolved reference PARENT-REF ID-REF=\"Nowhere\" in ProjectDoc/Inline/Inline.odx-d at line"));
    EXPECT_TRUE(Contains(log, "layer C: PARENT-REF ID-REF=\"C\" names the layer itself, ignored"));
    EXPECT_TRUE(Contains(log, "layer C: PARENT-REF ID-REF=\"DOP.a\" names a DATA-OBJECT-PROP, ignored"));
    EXPECT_TRUE(Contains(log, "inherits from itself through its parents"));
}

TEST_F(InlineLayers, ComparamRefsOverrideByParameterAndProtocol)
{
    // The parameters must be in a document whose short name is Subset, because the references
    // below name it in DOCREF.
    const std::string subset =
        "<?xml version=\"1.0\"?><ODX MODEL-VERSION=\"2.2.0\"><COMPARAM-SUBSET ID=\"CPS\">"
        "<SHORT-NAME>Subset</SHORT-NAME><COMPARAMS>"
        "<COMPARAM ID=\"CP.P2\"><SHORT-NAME>CP_P2</SHORT-NAME></COMPARAM>"
        "<COMPARAM ID=\"CP.P3\"><SHORT-NAME>CP_P3</SHORT-NAME></COMPARAM>"
        "</COMPARAMS></COMPARAM-SUBSET></ODX>";
    // An empty protocol leaves out PROTOCOL-SNREF altogether, which makes the value one that holds
    // for no particular protocol.
    auto ref = [](const std::string& id, const std::string& value, const std::string& protocol) {
        return "<COMPARAM-REF ID-REF=\"" + id + "\" DOCREF=\"Subset\"><SIMPLE-VALUE>" + value + "</SIMPLE-VALUE>" +
               (protocol.empty() ? "" : "<PROTOCOL-SNREF SHORT-NAME=\"" + protocol + "\"/>") + "</COMPARAM-REF>";
    };
    const std::string layers = Container(
        "Cp", "<PROTOCOLS><PROTOCOL ID=\"P\"><SHORT-NAME>P</SHORT-NAME><COMPARAM-REFS>" + ref("CP.P2", "1", "") +
                  ref("CP.P3", "2", "") + "</COMPARAM-REFS></PROTOCOL></PROTOCOLS>"
                  "<BASE-VARIANTS><BASE-VARIANT ID=\"B\"><SHORT-NAME>B</SHORT-NAME><COMPARAM-REFS>" +
                  ref("CP.P2", "10", "P") + ref("CP.P3", "20", "") + "</COMPARAM-REFS>" + ParentRefs({"P"}) +
                  "</BASE-VARIANT></BASE-VARIANTS>");
    // Open stores a single file, but here the layers refer into a second document, so both are
    // packed into one project directly.
    store.AddPdx("Inline", {{"layers.odx-d", layers}, {"subset.odx-cs", subset}});
    ASSERT_EQ(0, service->OpenProject("Inline"));
    std::vector<std::string> seen;
    // Name and protocol together identify an entry, so both go into the text, followed by the
    // value from the reference.
    for (const LayerItem& item : Layer("B").View().Items(LayerItemKind::ComparamRef))
        seen.push_back(item.shortName + "@" + item.protocol + "=" + engine::ChildText(item.reference, "SIMPLE-VALUE"));
    // From P come CP_P2 = 1 and CP_P3 = 2. B's CP_P3 has no protocol either, so 20 replaces 2 in
    // place. B's CP_P2 is for protocol P, a different key, so 10 is appended and the general value
    // 1 stays.
    EXPECT_EQ((std::vector<std::string>{"CP_P2@=1", "CP_P3@=20", "CP_P2@P=10"}), seen);
    // The element is the COMPARAM of the subset, which also supplies the short name CP_P3; the
    // value stays on the reference.
    EXPECT_EQ("COMPARAM", Layer("B").Find(LayerItemKind::ComparamRef, "CP_P3")->element->ValueStr());
}

TEST_F(InlineLayers, OlderSpellingsLoad)
{
    // ODX 2.0.1: ENV-DATAs inside their ENV-DATA-DESC, MUXES, a layer straight in the container.
    Open(Container("Old",
                   "<BASE-VARIANT ID=\"B\"><SHORT-NAME>Old_BV</SHORT-NAME><DIAG-DATA-DICTIONARY-SPEC>"
                   "<ENV-DATA-DESCS><ENV-DATA-DESC ID=\"EDD\"><SHORT-NAME>Env</SHORT-NAME><ENV-DATAS>"
                   "<ENV-DATA ID=\"ED1\"><SHORT-NAME>Env1</SHORT-NAME></ENV-DATA></ENV-DATAS></ENV-DATA-DESC>"
                   "</ENV-DATA-DESCS><MUXES><MUX ID=\"M\"><SHORT-NAME>Mux1</SHORT-NAME></MUX></MUXES>"
                   "<UNKNOWN-THINGS><X/></UNKNOWN-THINGS>"
                   "</DIAG-DATA-DICTIONARY-SPEC></BASE-VARIANT>",
                   "2.0.1"));
    // That the layer is found at all shows two things: it may stand in the container without a
    // BASE-VARIANTS element around it, and the unknown element in its dictionary does not stop the
    // loading.
    const DiagLayer& layer = Layer("Old_BV");
    EXPECT_NE(nullptr, layer.Find(LayerItemKind::EnvDataDesc, "Env"));
    // Env1 is nested inside Env in the XML but is offered as an item of its own kind, beside its
    // description.
    EXPECT_NE(nullptr, layer.Find(LayerItemKind::EnvData, "Env1"));
    EXPECT_NE(nullptr, layer.Find(LayerItemKind::Mux, "Mux1"));
}

TEST_F(InlineLayers, OneShortNameInSeveralKindsNamesOneItemOfEach)
{
    // The ID joins the element name and the long name, so the structures called Same in P and C
    // still have different IDs.
    auto item = [](const std::string& element, const std::string& name, const std::string& longName) {
        return "<" + element + " ID=\"" + element + "." + longName + "\"><SHORT-NAME>" + name + "</SHORT-NAME><LONG-NAME>" +
               longName + "</LONG-NAME></" + element + ">";
    };
    // Three kinds share the name Same, while OnlyUnit exists as a unit alone. This lets the cases
    // test both a name found in several kinds and a name asked for in the wrong kind.
    const std::string dictionary =
        "<DIAG-DATA-DICTIONARY-SPEC><DATA-OBJECT-PROPS>" + item("DATA-OBJECT-PROP", "Same", "dop") +
        "</DATA-OBJECT-PROPS><STRUCTURES>" + item("STRUCTURE", "Same", "structure") + "</STRUCTURES><TABLES>" +
        item("TABLE", "Same", "table") + "</TABLES><UNIT-SPEC><UNITS>" + item("UNIT", "OnlyUnit", "unit") +
        "</UNITS></UNIT-SPEC></DIAG-DATA-DICTIONARY-SPEC>";
    Open(Container("Kinds",
                   "<BASE-VARIANTS>"
                   "<BASE-VARIANT ID=\"P\"><SHORT-NAME>P</SHORT-NAME><DIAG-COMMS>" + item("DIAG-SERVICE", "Same", "service") +
                   "</DIAG-COMMS>" + dictionary + "</BASE-VARIANT>"
                   "<BASE-VARIANT ID=\"C\"><SHORT-NAME>C</SHORT-NAME><DIAG-DATA-DICTIONARY-SPEC><STRUCTURES>" +
                   item("STRUCTURE", "Same", "child structure") + "</STRUCTURES></DIAG-DATA-DICTIONARY-SPEC>" +
                   ParentRefs({"P"}) + "</BASE-VARIANT></BASE-VARIANTS>"));
    struct Case {
        LayerItemKind kind;
        std::string name;
        std::string inP;
        std::string inC;
    };
    // The last two columns are the long names expected in P and in C. C redefines only the
    // structure, so only that row differs; the service, data object and table called Same must not
    // be touched by it. An empty name finds nothing.
    const Case cases[] = {
        {LayerItemKind::DiagComm, "Same", "service", "service"},
        {LayerItemKind::DataObjectProp, "Same", "dop", "dop"},
        {LayerItemKind::Structure, "Same", "structure", "child structure"},
        {LayerItemKind::Table, "Same", "table", "table"},
        {LayerItemKind::Unit, "Same", "<absent>", "<absent>"},
        {LayerItemKind::Unit, "OnlyUnit", "unit", "unit"},
        {LayerItemKind::Structure, "OnlyUnit", "<absent>", "<absent>"},
        {LayerItemKind::Unit, "", "<absent>", "<absent>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.inP, ItemLongName(Layer("P"), c.kind, c.name)) << c.name;
        EXPECT_EQ(c.inC, ItemLongName(Layer("C"), c.kind, c.name)) << c.name;
    }
    // One entry, not two: C's structure took the place of the inherited one.
    EXPECT_EQ((std::vector<std::string>{"Same"}), ItemNames(Layer("C"), LayerItemKind::Structure));
    // When a data object and a structure have the same name, FindDataObject returns the data
    // object, even though it is inherited here and the structure is C's own.
    EXPECT_EQ("dop", engine::ChildText(Layer("C").View().FindDataObject("Same")->element, "LONG-NAME"));
}

TEST_F(InlineLayers, ItemsWithoutShortNameAreLeftOutAndDuplicatesKeepTheFirst)
{
    Open(Container("Dup",
                   "<BASE-VARIANTS><BASE-VARIANT ID=\"B\"><SHORT-NAME>B</SHORT-NAME><DIAG-COMMS>"
                   "<DIAG-SERVICE ID=\"S1\"><SHORT-NAME>Same</SHORT-NAME><LONG-NAME>first</LONG-NAME></DIAG-SERVICE>"
                   "<DIAG-SERVICE ID=\"S2\"><SHORT-NAME>Same</SHORT-NAME><LONG-NAME>second</LONG-NAME></DIAG-SERVICE>"
                   "<DIAG-SERVICE ID=\"S3\"/>"
                   "<DIAG-COMM-REF ID-REF=\"Gone\"/>"
                   "</DIAG-COMMS></BASE-VARIANT></BASE-VARIANTS>"));
    // Four entries give one item: the second Same is a duplicate, S3 has no name to be found by,
    // and the reference leads nowhere.
    EXPECT_EQ((std::vector<std::string>{"Same"}), ItemNames(Layer("B"), LayerItemKind::DiagComm));
    // Within one layer the first definition stays, unlike an override, where the child's later
    // definition replaces the inherited one.
    EXPECT_EQ("first", ItemLongName(Layer("B"), LayerItemKind::DiagComm, "Same"));
    EXPECT_TRUE(Contains(store.LogText(), "layer B: DIAG-SERVICE without SHORT-NAME"));
    EXPECT_TRUE(Contains(store.LogText(), "unresolved reference DIAG-COMM-REF ID-REF=\"Gone\""));
}

}  // namespace

namespace {

TEST_F(InlineLayers, ALongChainOfParentsResolvesWithoutExhaustingTheStack)
{
    // P <- B0 <- B1 <- ... <- B9999, each the parent of the next; the last one is asked first.
    constexpr int kChain = 10000;
    // B0 refers to P, B1 to B0, and so on up to B9999, which refers to B9998. P is written last,
    // so B0's reference points forward in the document.
    std::string layers = "<BASE-VARIANTS>";
    for (int i = 0; i < kChain; ++i) {
        const std::string name = "B" + std::to_string(i);
        layers += "<BASE-VARIANT ID=\"" + name + "\"><SHORT-NAME>" + name + "</SHORT-NAME>" +
                  ParentRefs({i == 0 ? std::string("P") : "B" + std::to_string(i - 1)}) + "</BASE-VARIANT>";
    }
    layers += "</BASE-VARIANTS><PROTOCOLS><PROTOCOL ID=\"P\"><SHORT-NAME>P</SHORT-NAME>" + Dops("X", "fromP") +
              "</PROTOCOL></PROTOCOLS>";
    Open(Container("Chain", layers));
    // Asking for B9999 first means that no view nearer to P has been requested by the test. A
    // resolver that called itself once per parent would go about ten thousand calls deep here.
    const std::string last = "B" + std::to_string(kChain - 1);
    EXPECT_EQ("fromP", ItemLongName(Layer(last), LayerItemKind::DataObjectProp, "X"));

    // The second half takes another path along the same chain: finding the protocol of a logical
    // link also has to get from B9999 to P. The project has no vehicle file, yet the list must
    // offer a vehicle.
    OdxNamedList* vehicles = service->GetVehicleInformationList();
    ASSERT_NE(nullptr, vehicles);
    auto* vehicle = OdxKind<OdxVehicleInfoElement>(vehicles->GetItemByName(enginetest::Names(vehicles).at(0)));
    ASSERT_NE(nullptr, vehicle);
    // MadeLinkName turns the layer's name into the name of its link. The cast gives null both for
    // a missing link and for an element of another type, and the next check covers both.
    auto* link = dynamic_cast<engine::LogicalLinkElement*>(
        vehicle->GetLogicalLinkList()->GetItemByName(engine::VehicleInfoElement::MadeLinkName(last)));
    ASSERT_NE(nullptr, link);
    // The link must lead to the very layer object of the database, so the addresses are compared.
    EXPECT_EQ(&Layer("P"), link->ProtocolLayer());
}

}  // namespace
