// A project's database builds a document's tree only when something in it is first needed, and
// keeps it: selecting reads outlines, and a layer, an ID or a vehicle information reached builds
// the document it lies in and no other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LogicalLinkElement.h"
#include "engine/OdxDatabase.h"
#include "engine/OdxXml.h"
#include "engine/api/OdxException.h"
#include "tests/engine/EngineTestSupport.h"

using enginetest::Container;
using enginetest::Contains;
using enginetest::Names;
using enginetest::ProjectStore;
using enginetest::Service;

namespace {

std::string Vehicle()
{
    return "<?xml version=\"1.0\"?>\n<ODX MODEL-VERSION=\"2.2.0\"><VEHICLE-INFO-SPEC ID=\"VIS\"><SHORT-NAME>VIS</SHORT-NAME>"
           "<VEHICLE-INFORMATIONS><VEHICLE-INFORMATION><SHORT-NAME>Car</SHORT-NAME><LOGICAL-LINKS>"
           "<LOGICAL-LINK ID=\"LL.A\"><SHORT-NAME>LL_A</SHORT-NAME><BASE-VARIANT-REF ID-REF=\"BV.A\"/></LOGICAL-LINK>"
           "<LOGICAL-LINK ID=\"LL.B\"><SHORT-NAME>LL_B</SHORT-NAME><BASE-VARIANT-REF ID-REF=\"BV.B\"/></LOGICAL-LINK>"
           "</LOGICAL-LINKS></VEHICLE-INFORMATION></VEHICLE-INFORMATIONS></VEHICLE-INFO-SPEC></ODX>\n";
}

std::string Variant(const std::string& name, const std::string& parentRefs)
{
    return Container("C_" + name, "<BASE-VARIANTS><BASE-VARIANT ID=\"BV." + name + "\"><SHORT-NAME>BV_" + name +
                                      "</SHORT-NAME>" + parentRefs +
                                      "<DIAG-COMMS><DIAG-SERVICE ID=\"DS." + name + "\"><SHORT-NAME>Read" + name +
                                      "</SHORT-NAME></DIAG-SERVICE></DIAG-COMMS></BASE-VARIANT></BASE-VARIANTS>\n");
}

std::string Protocol()
{
    return Container("C_P", "<PROTOCOLS><PROTOCOL ID=\"PR\"><SHORT-NAME>PR</SHORT-NAME><DIAG-COMMS>"
                            "<DIAG-SERVICE ID=\"DS.P\"><SHORT-NAME>Common</SHORT-NAME></DIAG-SERVICE>"
                            "</DIAG-COMMS></PROTOCOL></PROTOCOLS>\n");
}

// What the engine logged, without the unused end of the log file.
std::string Logged(const ProjectStore& store)
{
    const std::string log = store.LogText();
    return log.substr(0, log.find('\0'));
}

class LazyDocuments : public ::testing::Test {
protected:
    void SetUp() override
    {
        store.AddPdx("Lazy", {{"vehicle.odx-v", Vehicle()},
                              {"a.odx-d", Variant("A", "<PARENT-REFS><PARENT-REF ID-REF=\"PR\"/>"
                                                       "<PARENT-REF ID-REF=\"Gone\"/></PARENT-REFS>")},
                              {"b.odx-d", Variant("B", "")},
                              {"p.odx-d", Protocol()}});
        ASSERT_EQ(0, service->OpenProject("Lazy"));
    }

    // "v a b p" for the documents built so far, "-" for the others.
    std::string Built() const
    {
        std::string built;
        const char* const names[] = {"v", "a", "b", "p"};
        for (std::size_t i = 0; i < service.Database().Documents().size(); ++i)
            built += std::string(i ? " " : "") + (service.Database().BuiltTree(i) ? names[i] : "-");
        return built;
    }

    ProjectStore store;
    Service service;
};

TEST_F(LazyDocuments, SelectingBuildsNoTreeAndReachingAPartBuildsOnlyItsDocument)
{
    const engine::OdxDatabase& database = service.Database();
    ASSERT_EQ(4u, database.Documents().size());
    EXPECT_EQ("- - - -", Built());
    // Layers, their names and the ID index come from the outlines.
    EXPECT_EQ(3u, database.Layers().size());
    ASSERT_NE(nullptr, database.FindLayer("BV_B"));
    EXPECT_EQ(engine::LayerType::BaseVariant, database.FindLayer("BV_B")->Type());
    EXPECT_EQ(12u, database.Ids().Size());
    EXPECT_EQ("- - - -", Built());

    OdxNamedList* informations = service->GetVehicleInformationList();
    auto* car = OdxKind<OdxVehicleInfoElement>(informations->GetItemByName("Car"));
    ASSERT_NE(nullptr, car);
    EXPECT_EQ("v - - -", Built());
    // A logical link knows its location without building the location's document.
    OdxNamedList* links = car->GetLogicalLinkList();
    EXPECT_EQ((std::vector<std::string>{"LL_A", "LL_B"}), Names(links));
    const auto* linkA = dynamic_cast<const engine::LogicalLinkElement*>(links->GetItemByName("LL_A"));
    ASSERT_NE(nullptr, linkA);
    EXPECT_EQ(database.FindLayer("BV_A"), linkA->Location());
    EXPECT_EQ("v - - -", Built());

    // The location's services build its document and its parent's, and B stays unread.
    OdxLocationElement* location = OdxKind<OdxLogicalLinkElement>(links->GetItemByName("LL_A"))->GetLocation();
    ASSERT_NE(nullptr, location);
    EXPECT_EQ("v a - -", Built());
    EXPECT_EQ((std::vector<std::string>{"Common", "ReadA"}), Names(location->GetDiagComPrimitiveList()));
    EXPECT_EQ("v a - p", Built());

    // Kept: the same elements on every call.
    const engine::XmlNode* element = database.FindLayer("BV_A")->Element();
    EXPECT_EQ(element, database.FindLayer("BV_A")->Element());
    EXPECT_EQ(&database.Tree(1), element->GetDocument());
    EXPECT_EQ(element, database.Ids().Find("BV.A", "", nullptr));
}

TEST_F(LazyDocuments, DefectsOfALaterDocumentAreLoggedWhenFoundAndOnce)
{
    const engine::DiagLayer* a = service.Database().FindLayer("BV_A");
    ASSERT_NE(nullptr, a);
    EXPECT_FALSE(Contains(Logged(store), "Gone"));
    ASSERT_EQ(1u, a->Parents().size());
    EXPECT_EQ("PR", a->Parents()[0].layer->ShortName());
    const std::string line = "unresolved reference PARENT-REF ID-REF=\"Gone\" in ProjectDoc/Lazy/Lazy.pdx/a.odx-d at line 5";
    EXPECT_TRUE(Contains(Logged(store), line)) << Logged(store);
    // Asked again through another reference to the same ID: the scope of the document built later
    // drops the repeated text.
    service.Database().Ids().Resolve(a->Parents()[0].reference->NextSiblingElement());
    const std::string log = Logged(store);
    EXPECT_EQ(log.find(line), log.rfind(line));
}

TEST(LazyDocument, ALayerIsBuiltWhenFirstReachedAndTextsGoOnceBuilt)
{
    ProjectStore store;
    store.AddFile("Two", ".odx-d",
                  Container("C", "<BASE-VARIANTS><BASE-VARIANT ID=\"BV.A\"><SHORT-NAME>BV_A</SHORT-NAME><LONG-NAME>" +
                                     std::string(500, 'a') + "</LONG-NAME><DIAG-COMMS>"
                                 "<DIAG-SERVICE ID=\"DS.A\"><SHORT-NAME>ReadA</SHORT-NAME></DIAG-SERVICE></DIAG-COMMS>"
                                 "</BASE-VARIANT></BASE-VARIANTS><ECU-VARIANTS><ECU-VARIANT ID=\"EV.B\"><SHORT-NAME>EV_B"
                                 "</SHORT-NAME><PARENT-REFS><PARENT-REF ID-REF=\"BV.A\"/></PARENT-REFS></ECU-VARIANT>"
                                 "<ECU-VARIANT ID=\"EV.C\"><SHORT-NAME>EV_C</SHORT-NAME></ECU-VARIANT></ECU-VARIANTS>\n"));
    Service service;
    ASSERT_EQ(0, service->OpenProject("Two"));
    const engine::OdxDatabase& database = service.Database();
    const engine::OdxDocument& document = database.Documents()[0];
    const auto built = [&] {
        std::string layers;
        for (const auto& pending : document.pending)
            layers += pending.element ? "-" : "+";
        return layers;
    };
    EXPECT_EQ(nullptr, database.BuiltTree(0));
    const auto kept = [&] {
        std::string texts;
        for (const std::string& content : document.contents)
            texts += content.empty() ? "" : content.substr(content.rfind('<'));
        return texts;
    };
    // The tree comes without the layers' contents; the text stays while they hold most of it.
    EXPECT_EQ("C", engine::ShortNameOf(database.Tree(0).RootElement()->FirstChildElement()));
    EXPECT_EQ("---", built());
    EXPECT_FALSE(document.text.empty());
    EXPECT_EQ("", kept());
    // A service of EV_B: its own layer and its parent's.
    const engine::LayerItem* read = database.FindLayer("EV_B")->Find(engine::LayerItemKind::DiagComm, "ReadA");
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(read->element, database.Ids().Find("DS.A", "", nullptr));
    EXPECT_EQ("++-", built());
    // The content left keeps only its own text.
    EXPECT_TRUE(document.text.empty());
    EXPECT_EQ("</ECU-VARIANT>", kept());
    EXPECT_EQ("EV_C", engine::ShortNameOf(database.FindLayer("EV_C")->Element()));
    EXPECT_EQ("+++", built());
    EXPECT_EQ("", kept());
}

TEST(LazyDocument, ATreeThatCannotBeBuiltAsTheScanReadItIsAnErrorWithItsFileAndLine)
{
    ProjectStore store;
    std::vector<engine::OdxDocument> documents;
    documents.push_back(engine::ReadOdxDocument("<ODX><A ID=\"x\"/></ODX>", "changed.odx-d"));
    documents.push_back(engine::ReadOdxDocument("<ODX><A ID=\"x\"/></ODX>", "broken.odx-d"));
    documents[0].text = "<ODX><A/></ODX>";
    documents[1].text = "<ODX>\n<A ID=\"x\"></ODX>";
    const engine::OdxDatabase database(std::move(documents));
    for (const std::size_t i : {0, 1})
        EXPECT_THROW(database.Tree(i), CBaseException);
    const std::string log = Logged(store);
    EXPECT_TRUE(Contains(log, "changed.odx-d: XML error at line 1: the document reads otherwise")) << log;
    EXPECT_TRUE(Contains(log, "broken.odx-d: XML error at line 2")) << log;
    EXPECT_EQ(nullptr, database.BuiltTree(1));
}

}  // namespace
