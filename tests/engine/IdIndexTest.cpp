// The ID index: every ID of every document, ID-REFs resolved with and without DOCREF across
// the files of a PDX, and dangling references answered as absent with a log line.
#include <gtest/gtest.h>

#include <string>

#include "engine/IdIndex.h"
#include "engine/OdxDatabase.h"
#include "engine/OdxXml.h"
#include "tests/engine/EngineTestSupport.h"

using enginetest::Container;
using enginetest::Contains;
using enginetest::ProjectStore;
using enginetest::Service;

namespace {

std::string Protocol(const std::string& id, const std::string& name)
{
    return "<PROTOCOL ID=\"" + id + "\"><SHORT-NAME>" + name + "</SHORT-NAME></PROTOCOL>";
}

std::string BaseVariant(const std::string& name, const std::string& parentRef)
{
    return "<BASE-VARIANT ID=\"BV." + name + "\"><SHORT-NAME>" + name + "</SHORT-NAME><PARENT-REFS>" + parentRef +
           "</PARENT-REFS></BASE-VARIANT>";
}

class DocrefAcrossFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both containers define the ID "PR.Same".
        const std::string a = Container(
            "ContA", "<PROTOCOLS>" + Protocol("PR.Same", "PR_A") + Protocol("PR.OnlyA", "PR_OnlyA") +
                         "</PROTOCOLS><BASE-VARIANTS>" +
                         BaseVariant("Local", "<PARENT-REF ID-REF=\"PR.Same\"/>") +
                         BaseVariant("Remote", "<PARENT-REF ID-REF=\"PR.Same\" DOCREF=\"ContB\" DOCTYPE=\"CONTAINER\"/>") +
                         BaseVariant("ByLayer", "<PARENT-REF ID-REF=\"PR.Same\" DOCREF=\"PR_B\" DOCTYPE=\"LAYER\"/>") +
                         BaseVariant("Wrong", "<PARENT-REF ID-REF=\"PR.Same\" DOCREF=\"NoSuchDoc\" DOCTYPE=\"CONTAINER\"/>") +
                         "</BASE-VARIANTS>");
        const std::string b = Container(
            "ContB", "<PROTOCOLS>" + Protocol("PR.Same", "PR_B") + "</PROTOCOLS><BASE-VARIANTS>" +
                         BaseVariant("FromB", "<PARENT-REF ID-REF=\"PR.OnlyA\"/>") +
                         BaseVariant("LocalB", "<PARENT-REF ID-REF=\"PR.Same\"/>") + "</BASE-VARIANTS>");
        store.AddPdx("Docref", {{"a.odx-d", a}, {"b.odx-d", b}});
        ASSERT_EQ(0, service->OpenProject("Docref"));
    }

    std::string ParentOf(const std::string& layer) const
    {
        const auto& parents = service.Database().FindLayer(layer)->Parents();
        return parents.empty() ? std::string("<none>") : parents.front().layer->ShortName();
    }

    ProjectStore store;
    Service service;
};

TEST_F(DocrefAcrossFiles, ResolvesInTheNamedContainerOrLayerElseTheOwnFileFirst)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Local", "PR_A"},     // no DOCREF: own file first
        {"LocalB", "PR_B"},    // the same from the other file
        {"Remote", "PR_B"},    // DOCREF names the other container
        {"ByLayer", "PR_B"},   // DOCREF names a layer
        {"FromB", "PR_OnlyA"}, // not in the own file: anywhere
        {"Wrong", "<none>"},   // DOCREF names nothing loaded
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, ParentOf(c.first)) << c.first;
    EXPECT_TRUE(Contains(store.LogText(), "unresolved reference PARENT-REF ID-REF=\"PR.Same\" DOCREF=\"NoSuchDoc\" in "
                                          "ProjectDoc/Docref/Docref.pdx/a.odx-d at line 5"));
}

TEST_F(DocrefAcrossFiles, IndexesEveryIdOfEveryDocument)
{
    const engine::IdIndex& ids = service.Database().Ids();
    // Two containers, three protocols, six base variants.
    EXPECT_EQ(11u, ids.Size());
    const engine::XmlDocument* a = &service.Database().Tree(0);
    const engine::XmlDocument* b = &service.Database().Tree(1);
    EXPECT_EQ("PR_A", engine::ShortNameOf(ids.Find("PR.Same", "", a)));
    EXPECT_EQ("PR_B", engine::ShortNameOf(ids.Find("PR.Same", "", b)));
    EXPECT_EQ("PR_B", engine::ShortNameOf(ids.Find("PR.Same", "ContB", a)));
    EXPECT_EQ("PR_A", engine::ShortNameOf(ids.Find("PR.Same", "", nullptr)));
    EXPECT_EQ(nullptr, ids.Find("PR.OnlyA", "ContB", a));
    EXPECT_EQ(nullptr, ids.Find("Unknown", "", a));
    EXPECT_EQ(nullptr, ids.Resolve(nullptr));
    EXPECT_EQ("ProjectDoc/Docref/Docref.pdx/b.odx-d", ids.DocumentName(b->RootElement()));
}

TEST(IdIndexScopes, AnIdCarriesTheLayersThatEncloseItAndNoOther)
{
    // Layers nested in layers' siblings: the index walks the document in order and must leave
    // each layer's scope where the layer ends, also for a layer without children.
    const std::string c = Container(
        "ContC", "<PROTOCOLS>" + Protocol("PR.Empty", "PR_Empty") +
                     "<PROTOCOL ID=\"PR.Outer\"><SHORT-NAME>PR_Outer</SHORT-NAME><X><Y ID=\"In.Outer\"/></X></PROTOCOL>"
                     "<Z ID=\"After.Outer\"/></PROTOCOLS><W ID=\"After.Protocols\"/>");
    ProjectStore store;
    Service service;
    store.AddPdx("Scopes", {{"c.odx-d", c}});
    ASSERT_EQ(0, service->OpenProject("Scopes"));
    const engine::IdIndex& ids = service.Database().Ids();
    struct Case {
        const char* id;
        const char* docref;
        bool found;
    };
    const Case cases[] = {
        {"In.Outer", "PR_Outer", true},         {"In.Outer", "ContC", true},
        {"In.Outer", "PR_Empty", false},        {"After.Outer", "PR_Outer", false},
        {"After.Outer", "ContC", true},         {"After.Protocols", "PR_Outer", false},
        {"After.Protocols", "PR_Empty", false}, {"After.Protocols", "ContC", true},
        {"PR.Empty", "PR_Empty", true},         {"PR.Outer", "PR_Outer", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, ids.Find(c.id, c.docref, nullptr) != nullptr) << c.id << " in " << c.docref;
    EXPECT_EQ(6u, ids.Size());
}

}  // namespace
