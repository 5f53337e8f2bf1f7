// The outline of an ODX document, read by a scan of its text or from its tree: what the
// database knows of a document before its tree is built.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/OdxOutline.h"
#include "engine/OdxXml.h"
#include "engine/api/OdxException.h"
#include "tests/engine/OdxTexts.h"

namespace {

// The data of an outline in one text: root [containers] [type:layer] [ID@container/layer, "*" for a
// layer's own ID] and the number of vehicle informations.
std::string Describe(const engine::OdxOutline& outline)
{
    std::ostringstream out;
    out << outline.root << " [";
    for (std::size_t i = 0; i < outline.containers.size(); ++i)
        out << (i ? "," : "") << outline.containers[i];
    out << "] [";
    for (std::size_t i = 0; i < outline.layers.size(); ++i)
        out << (i ? "," : "") << engine::LayerTypeName(outline.layers[i].type) << ":" << outline.layers[i].shortName;
    out << "] [";
    for (std::size_t i = 0; i < outline.ids.size(); ++i) {
        const engine::OdxOutline::Id& id = outline.ids[i];
        out << (i ? "," : "") << outline.IdText(id) << "@" << id.container;
        if (id.layer != engine::OdxOutline::kNone)
            out << "/" << id.layer << (id.self == id.layer ? "*" : "");
    }
    out << "] " << outline.vehicleInformations;
    return out.str();
}

// The outline a scan reads, checked against the outline of the built tree.
std::string ScannedAndReplayed(const std::string& text)
{
    engine::OdxOutline scanned;
    std::vector<engine::XmlPendingContent> pending;
    if (!engine::ScanOutline(text, scanned, pending))
        return "refused";
    const engine::OdxOutline replayed = engine::OutlineOf(*engine::ParseXml(text, "test"));
    EXPECT_EQ(Describe(replayed), Describe(scanned));
    return Describe(scanned);
}

TEST(OdxOutline, ReadsContainersLayersIdsAndVehicleInformationsAsTheDatabaseFindsThem)
{
    const struct {
        const char* text;
        const char* outline;
    } cases[] = {
        // The root's own ID is not indexed; IDs at every depth are; only the first root counts.
        {"<ODX ID='root'><A ID='a'><SHORT-NAME>Cont</SHORT-NAME><B><C ID='c'/></B></A><D ID='d'/></ODX><E ID='e'/>",
         "ODX [Cont,] [] [a@0,c@0,d@1] 0"},
        // Layers directly in a container and in the list of their type; a layer ID is scoped by itself.
        {"<ODX><DIAG-LAYER-CONTAINER ID='dlc'><SHORT-NAME>DLC</SHORT-NAME>"
         "<PROTOCOLS><PROTOCOL ID='p'><SHORT-NAME>PR</SHORT-NAME><X ID='x'/></PROTOCOL></PROTOCOLS>"
         "<BASE-VARIANT ID='bv'><SHORT-NAME>BV</SHORT-NAME></BASE-VARIANT>"
         "<ECU-VARIANTS><ECU-VARIANT><SHORT-NAME>EV</SHORT-NAME><Y ID='y'/></ECU-VARIANT></ECU-VARIANTS>"
         "</DIAG-LAYER-CONTAINER></ODX>",
         "ODX [DLC] [PROTOCOL:PR,BASE-VARIANT:BV,ECU-VARIANT:EV] [dlc@0,p@0/0*,x@0/0,bv@0/1*,y@0/2] 0"},
        // A list keeps only layers of its own type; a layer outside a container is no layer.
        {"<ODX><DIAG-LAYER-CONTAINER><PROTOCOLS><BASE-VARIANT ID='w'><SHORT-NAME>W</SHORT-NAME></BASE-VARIANT>"
         "</PROTOCOLS><X><BASE-VARIANT ID='n'/></X></DIAG-LAYER-CONTAINER><BASE-VARIANT ID='o'/></ODX>",
         "ODX [,] [] [w@0,n@0,o@1] 0"},
        // A short name as FlatText reads it: entities, CDATA, block markup, condensed white space;
        // only the first SHORT-NAME child counts, and not one further down.
        {"<ODX><COMPARAM-SUBSET><X><SHORT-NAME>deep</SHORT-NAME></X><SHORT-NAME> A&amp;B <p>c</p>"
         "<![CDATA[d]]><!-- e --><b>f</b>\n g </SHORT-NAME><SHORT-NAME>second</SHORT-NAME></COMPARAM-SUBSET>"
         "<DIAG-LAYER-CONTAINER><SHORT-NAME/><ECU-SHARED-DATA><SHORT-NAME ID='s'>ES</SHORT-NAME>"
         "</ECU-SHARED-DATA></DIAG-LAYER-CONTAINER></ODX>",
         "ODX [A&B cdfg,] [ECU-SHARED-DATA:ES] [s@1/0] 0"},
        {"<ODX><VEHICLE-INFO-SPEC><SHORT-NAME>VIS</SHORT-NAME><VEHICLE-INFORMATIONS><VEHICLE-INFORMATION/>"
         "<VEHICLE-INFORMATION ID='v'/><X/></VEHICLE-INFORMATIONS></VEHICLE-INFO-SPEC>"
         "<X><VEHICLE-INFORMATIONS><VEHICLE-INFORMATION/></VEHICLE-INFORMATIONS></X></ODX>",
         "ODX [VIS,] [] [v@0] 2"},
        {"<CATALOG><ABLOCKS/></CATALOG>", "CATALOG [] [] [] 0"},
        {"<ODX><A></ODX>", "refused"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.outline, ScannedAndReplayed(c.text)) << c.text;
}

// The outline's elements against the tree they come from, as the database used to find them.
void ExpectOutlineOfTree(const std::string& name, const std::string& text)
{
    SCOPED_TRACE(name);
    std::unique_ptr<engine::XmlDocument> tree;
    try {
        tree = engine::ParseXml(text, name);
    } catch (const CBaseException&) {
        return;  // our fixture of malformed XML
    }
    ScannedAndReplayed(text);
    const engine::OdxOutline outline = engine::OutlineOf(*tree);
    const engine::XmlNode* root = tree->RootElement();
    std::size_t container = 0;
    std::size_t withId = 0;
    for (const engine::XmlNode* top = root->FirstChildElement(); top; top = top->NextSiblingElement(), ++container) {
        ASSERT_LT(container, outline.containers.size());
        EXPECT_EQ(engine::ShortNameOf(top), outline.containers[container]);
        // Depth first, in document order.
        std::vector<const engine::XmlNode*> pending{top};
        while (!pending.empty()) {
            const engine::XmlNode* element = pending.back();
            pending.pop_back();
            if (const char* id = element->Attribute("ID")) {
                ASSERT_LT(withId, outline.ids.size());
                EXPECT_EQ(element, outline.idElements[withId]);
                EXPECT_EQ(id, outline.IdText(outline.ids[withId]));
                EXPECT_EQ(container, outline.ids[withId].container);
                ++withId;
            }
            std::vector<const engine::XmlNode*> children;
            for (const engine::XmlNode* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
                children.push_back(child);
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
    }
    EXPECT_EQ(container, outline.containers.size());
    EXPECT_EQ(withId, outline.ids.size());
    ASSERT_EQ(outline.layers.size(), outline.layerElements.size());
    for (std::size_t i = 0; i < outline.layers.size(); ++i) {
        EXPECT_EQ(engine::LayerTypeName(outline.layers[i].type), outline.layerElements[i]->ValueStr());
        EXPECT_EQ(engine::ShortNameOf(outline.layerElements[i]), outline.layers[i].shortName);
    }
    EXPECT_EQ(engine::ElementsAt(root, "VEHICLE-INFO-SPEC/VEHICLE-INFORMATIONS/VEHICLE-INFORMATION"),
              outline.vehicleElements);
}

TEST(OdxOutline, AgreesWithTheTreeOfEveryOdxFileOfOurFixtures)
{
    const auto texts = enginetest::OdxTextsUnder(testsupport::DataDir());
    ASSERT_FALSE(texts.empty());
    for (const auto& [name, text] : texts)
        ExpectOutlineOfTree(name, text);
}

TEST(OdxOutline, AgreesWithTheTreeOfEveryOdxFileOfTheSampleDatabases)
{
    SKIP_WITHOUT_SAMPLES();
    for (const auto& [name, text] : enginetest::OdxTextsUnder(testsupport::SamplesDir()))
        ExpectOutlineOfTree(name, text);
}

}  // namespace
