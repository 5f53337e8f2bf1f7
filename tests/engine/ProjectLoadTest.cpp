// Opening a project: where the ODX file is found, which files of an archive load, and the
// messages of the files that cannot.
#include <gtest/gtest.h>

#include <string>

#include "engine/OdxDatabase.h"
#include "tests/engine/EngineTestSupport.h"

using enginetest::Container;
using enginetest::Contains;
using enginetest::OpenError;
using enginetest::ProjectStore;
using enginetest::Service;

namespace {

// Checks how the service opens a project by name. Each test first writes files or archives into a
// ProjectStore, then lets a Service open the project, and finally compares the database, the log
// text or the error message with what is expected. The documents built here hold a single base
// variant with a chosen name, so the layer names read back from the database tell which files were
// loaded. Failures are checked by parts of their message, and the last test follows handed-out
// lists across a failing and a successful second open.
std::string BaseVariantDocument(const std::string& container, const std::string& layer)
{
    // The layer name goes into both the ID and the SHORT-NAME: "BV_A" gives the ID "BV.BV_A".
    // Entries of one archive therefore need different layer names to keep their IDs apart.
    return Container(container, "<BASE-VARIANTS><BASE-VARIANT ID=\"BV." + layer + "\"><SHORT-NAME>" + layer +
                                    "</SHORT-NAME></BASE-VARIANT></BASE-VARIANTS>\n");
}

// Keeps the database's own order, so comparing the result with a vector checks the load order and
// the absence of further layers as well as the names.
std::vector<std::string> LayerNames(const Service& service)
{
    std::vector<std::string> names;
    for (const auto& layer : service.Database().Layers())
        names.push_back(layer->ShortName());
    return names;
}

TEST(ProjectLoad, OpensTheOdxdFileOfTheProjectInAnyExtensionCase)
{
    // Store and service are created anew for each spelling, so a file left from an earlier pass
    // cannot satisfy a later one.
    for (const std::string extension : {".odx-d", ".ODX-D", ".Odx-D"}) {
        ProjectStore store;
        store.AddFile("Door", extension, testsupport::DataFile("engine-layers.odx-d"));
        Service service;
        // EXPECT rather than ASSERT lets the remaining spellings run after a failure; the streamed
        // extension tells which one failed.
        EXPECT_EQ(0, service->OpenProject("Door")) << extension;
        EXPECT_EQ(6u, service.Database().Layers().size()) << extension;
        EXPECT_EQ(1u, service.Database().Documents().size()) << extension;
    }
}

TEST(ProjectLoad, OpensAPdxWithEveryOdxFileItsIndexLists)
{
    ProjectStore store;
    // Five entries go in and three documents are expected: the .odx-d, the .odx-v and the .odx-c.
    // The script and the text file must not count, although "<odd/>" would parse as XML.
    store.AddPdx("Fleet",
                 {{"engine-layers.odx-d", testsupport::DataFile("engine-layers.odx-d")},
                  {"vehicle-info.odx-v", testsupport::DataFile("vehicle-info.odx-v")},
                  {"extra.odx-c", BaseVariantDocument("Extra", "BV_Extra")},
                  {"jobs.py", "print('not xml')\n"},
                  {"notes.txt", "<odd/>"}},
                 ".PDX");
    Service service;
    ASSERT_EQ(0, service->OpenProject("Fleet"));
    const auto& documents = service.Database().Documents();
    // Must stop the test on a mismatch, because documents[0] is read next.
    ASSERT_EQ(3u, documents.size());
    // A document from an archive is named by the archive's path followed by the entry's name, and
    // the archive keeps its upper-case ".PDX".
    EXPECT_EQ("ProjectDoc/Fleet/Fleet.PDX/engine-layers.odx-d", documents[0].name);
    EXPECT_EQ(2u, service.Database().VehicleInformations().size());
    // This base variant sits in the .odx-c entry, so finding it shows that layers are also taken
    // from an entry with that extension.
    EXPECT_NE(nullptr, service.Database().FindLayer("BV_Extra"));
}

TEST(ProjectLoad, ArchiveEntriesOutsideTheIndexOrWithoutOdxRootAreLeftOut)
{
    ProjectStore store;
    // The index lists an ODX-named file whose root is not ODX and a.odx-d twice.
    testsupport::WriteZip(store.Path() / "ProjectDoc/Mixed/Mixed.pdx",
                          {{"index.xml",
                            "<CATALOG><ABLOCKS><ABLOCK><FILES><FILE>a.odx-d</FILE>"
                            "<FILE>catalog.odx-d</FILE><FILE>unlisted-extension.xml</FILE><FILE>A.ODX-D</FILE></FILES></ABLOCK>"
                            "</ABLOCKS></CATALOG>"},
                           {"a.odx-d", BaseVariantDocument("A", "BV_A")},
                           {"b.odx-d", BaseVariantDocument("B", "BV_B")},
                           {"catalog.odx-d", "<CATALOG/>"},
                           {"unlisted-extension.xml", BaseVariantDocument("C", "BV_C")}});
    Service service;
    ASSERT_EQ(0, service->OpenProject("Mixed"));
    // Four index lines lead to two layers. A.ODX-D repeats a.odx-d in another case, so BV_A
    // appears once; catalog.odx-d has the wrong root; the .xml entry is loaded because it is
    // listed and its root is ODX. BV_B is absent since b.odx-d is not in the index.
    EXPECT_EQ((std::vector<std::string>{"BV_A", "BV_C"}), LayerNames(service));
    const std::string log = store.LogText();
    // An entry with a foreign root does not fail the open, so the log is where its omission shows.
    EXPECT_TRUE(Contains(log, "ProjectDoc/Mixed/Mixed.pdx/catalog.odx-d: skipped, its root element is CATALOG"));
}

TEST(ProjectLoad, APdxWithoutIndexLoadsEveryOdxNamedEntry)
{
    ProjectStore store;
    // With no index.xml the entry names decide: "sub/two.ODX-E" counts despite its folder and
    // upper-case extension, while readme.md does not.
    store.AddZip("Loose", {{"one.odx-d", BaseVariantDocument("One", "BV_One")},
                           {"sub/two.ODX-E", BaseVariantDocument("Two", "BV_Two")},
                           {"readme.md", "# nothing"}});
    Service service;
    ASSERT_EQ(0, service->OpenProject("Loose"));
    EXPECT_EQ((std::vector<std::string>{"BV_One", "BV_Two"}), LayerNames(service));
}

TEST(ProjectLoad, APdxIsPreferredToAnOdxdBesideIt)
{
    ProjectStore store;
    // The two files carry different layer names, so the result shows which one was read.
    store.AddFile("Both", ".odx-d", BaseVariantDocument("FromOdxd", "BV_Odxd"));
    store.AddPdx("Both", {{"p.odx-d", BaseVariantDocument("FromPdx", "BV_Pdx")}});
    Service service;
    ASSERT_EQ(0, service->OpenProject("Both"));
    // The single name also proves that the two files are not merged.
    EXPECT_EQ((std::vector<std::string>{"BV_Pdx"}), LayerNames(service));
}

TEST(ProjectLoad, FailuresThrowAMessageNamingTheFile)
{
    // All projects share one store, each under its own name, and are opened one after another by
    // the table below.
    ProjectStore store;
    store.AddFile("Broken", ".odx-d", testsupport::DataFile("malformed.odx-d"));
    store.AddFile("NotOdx", ".odx-d", "<?xml version=\"1.0\"?>\n<CATALOG/>\n");
    store.AddFile("Empty", ".odx-d", "");
    // The text breaks off inside the SHORT-NAME on its third line, which is the line the message
    // has to give.
    store.AddFile("Truncated", ".odx-d", "<ODX>\n<DIAG-LAYER-CONTAINER>\n<SHORT-NAME>T");
    store.AddFile("Garbage", ".pdx", "this is not a zip archive");
    // One sound entry stands beside a damaged one: the open must fail as a whole instead of
    // loading only ok.odx-d.
    store.AddPdx("BadEntry", {{"ok.odx-d", BaseVariantDocument("Ok", "BV_Ok")},
                              {"bad.odx-cs", "<ODX>\n<COMPARAM-SUBSET>\n</ODX>\n"}});
    testsupport::WriteZip(store.Path() / "ProjectDoc/BadIndex/BadIndex.pdx",
                          {{"index.xml", "<CATALOG>\n<ABLOCKS>\n</CATALOG>"}});
    // The index names two entries but the archive holds only a.odx-d, so a listed entry that is
    // absent is an error and not a skip.
    testsupport::WriteZip(store.Path() / "ProjectDoc/Gone/Gone.pdx",
                          {{"index.xml", "<CATALOG><ABLOCKS><ABLOCK><FILES><FILE>a.odx-d</FILE><FILE>gone.odx-d</FILE>"
                                         "</FILES></ABLOCK></ABLOCKS></CATALOG>"},
                           {"a.odx-d", BaseVariantDocument("A", "BV_A")}});
    store.AddZip("NoOdx", {{"readme.txt", "no data"}});
    // The entry has an ODX name but a CATALOG root. Skipping it leaves nothing, which turns the
    // skip into a failure of the open.
    store.AddZip("OnlyCatalog", {{"catalog.odx-d", "<CATALOG/>"}});
    // An index that lists nothing still counts as an index: a.odx-d is not picked up by its name
    // as it would be without index.xml.
    testsupport::WriteZip(store.Path() / "ProjectDoc/EmptyIndex/EmptyIndex.pdx",
                          {{"index.xml", "<CATALOG/>"}, {"a.odx-d", BaseVariantDocument("A", "BV_A")}});
    store.AddFile("Wrong", ".odx", BaseVariantDocument("W", "BV_W"));
    // Stored as "Stem" and asked for below as "stem" and "../Stem": the name must match in case,
    // and a name with a path in it is refused with a message of its own.
    store.AddFile("Stem", ".odx-d", BaseVariantDocument("S", "BV_S"));

    // Each text in parts must occur somewhere in the message; the wording between them is left
    // open.
    struct Case {
        std::string project;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"Broken", {"ProjectDoc/Broken/Broken.odx-d", "line 8", "Error reading end tag"}},
        {"NotOdx", {"ProjectDoc/NotOdx/NotOdx.odx-d", "not an ODX file", "CATALOG"}},
        {"Empty", {"ProjectDoc/Empty/Empty.odx-d", "XML error at line 1"}},
        {"Truncated", {"ProjectDoc/Truncated/Truncated.odx-d", "XML error at line 3 (end of the file)"}},
        {"Garbage", {"ProjectDoc/Garbage/Garbage.pdx", "cannot open the PDX archive"}},
        {"BadEntry", {"ProjectDoc/BadEntry/BadEntry.pdx/bad.odx-cs", "line 3"}},
        {"BadIndex", {"ProjectDoc/BadIndex/BadIndex.pdx/index.xml", "line 3"}},
        {"Gone", {"ProjectDoc/Gone/Gone.pdx: the archive does not hold gone.odx-d, which index.xml lists"}},
        {"NoOdx", {"ProjectDoc/NoOdx/NoOdx.pdx: the archive holds no ODX document"}},
        {"OnlyCatalog", {"ProjectDoc/OnlyCatalog/OnlyCatalog.pdx: the archive holds no ODX document"}},
        {"EmptyIndex", {"ProjectDoc/EmptyIndex/EmptyIndex.pdx: the archive holds no ODX document"}},
        {"Missing", {"ODX file not found", "ProjectDoc/Missing/Missing.odx-d", "ProjectDoc/Missing/Missing.pdx"}},
        {"Wrong", {"ODX file not found", "ProjectDoc/Wrong/Wrong.pdx"}},
        {"stem", {"ODX file not found", "ProjectDoc/stem/stem.odx-d"}},
        {"../Stem", {"no ODX file for the project name \"../Stem\""}},
        {"", {"no ODX file for the project name \"\""}},
    };
    for (const Case& c : cases) {
        // A new service per case, so that no data of an earlier project can hide a failure.
        Service service;
        const std::string message = OpenError(service.Get(), c.project);
        for (const std::string& part : c.parts)
            EXPECT_TRUE(Contains(message, part)) << c.project;
        // A failed first open leaves no list at all, not even for BadEntry, whose first entry is
        // sound.
        EXPECT_EQ(nullptr, service->GetVehicleInformationList()) << c.project;
    }
}

TEST(ProjectLoad, NestingBeyondTheLimitIsRefusedWithItsLine)
{
    std::string deep = "<ODX>\n";
    // 5000 open elements are far beyond the limit of 1000. The quoted '>' belongs to the attribute
    // value and does not end the tag.
    for (int i = 0; i < 5000; ++i)
        deep += "<A x='>'>";
    ProjectStore store;
    store.AddFile("Deep", ".odx-d", deep);
    Service service;
    const std::string message = OpenError(service.Get(), "Deep");
    EXPECT_TRUE(Contains(message, "ProjectDoc/Deep/Deep.odx-d: XML error at line 2"));
    EXPECT_TRUE(Contains(message, "nested deeper than 1000"));

    // Inside an archive, hidden behind a processing instruction that TinyXML ends at its first '>'.
    std::string hidden = "<ODX/><?x >";
    for (int i = 0; i < 50000; ++i)
        hidden += "<a>";
    // The closing "?>" comes last, so a reader that ends the instruction there would see no
    // nesting at all. The depth has to be counted the way TinyXML reads the text.
    store.AddPdx("Hidden", {{"hidden.odx-d", hidden + "?>"}});
    Service other;
    const std::string refused = OpenError(other.Get(), "Hidden");
    EXPECT_TRUE(Contains(refused, "ProjectDoc/Hidden/Hidden.pdx/hidden.odx-d: XML error at line 1"));
    EXPECT_TRUE(Contains(refused, "nested deeper than 1000"));
}

TEST(ProjectLoad, NestingWithinTheLimitLoads)
{
    // The tags inside the comment and the CDATA section are never closed and must not count as
    // nesting.
    std::string body = "<!-- <a><a><a> --><![CDATA[<b><b>]]>";
    // 900 levels of SDG stay below 1000. Together with the 900 self-closing elements there are
    // 1800 tags, so counting those as levels too would wrongly exceed the limit.
    for (int i = 0; i < 900; ++i)
        body += "<SDG><empty/>";
    for (int i = 0; i < 900; ++i)
        body += "</SDG>";
    ProjectStore store;
    store.AddFile("Nested", ".odx-d", Container("Nested", body));
    Service service;
    EXPECT_EQ(0, service->OpenProject("Nested"));
}

TEST(ProjectLoad, ASecondOpenReplacesTheDataAndKeepsWhatWasHandedOut)
{
    ProjectStore store;
    store.AddFile("First", ".odx-d", BaseVariantDocument("First", "BV_First"));
    store.AddFile("Second", ".odx-d", BaseVariantDocument("Second", "BV_Second"));
    Service service;
    ASSERT_EQ(0, service->OpenProject("First"));
    // This pointer is kept across the next two opens and is compared and read again after each.
    OdxNamedList* first = service->GetVehicleInformationList();
    ASSERT_NE(nullptr, first);
    OdxNamedList* firstLinks = OdxKind<OdxVehicleInfoElement>(first->GetItemByName("First"))->GetLogicalLinkList();

    // A failing open keeps the data.
    EXPECT_TRUE(Contains(OpenError(service.Get(), "Absent"), "ODX file not found"));
    // Compares pointers: after the failed open the service still hands out the very same list, not
    // a rebuilt one.
    EXPECT_EQ(first, service->GetVehicleInformationList());

    ASSERT_EQ(0, service->OpenProject("Second"));
    EXPECT_EQ((std::vector<std::string>{"Second"}), enginetest::Names(service->GetVehicleInformationList()));
    // The earlier lists are still there and unchanged.
    EXPECT_EQ((std::vector<std::string>{"First"}), enginetest::Names(first));
    // The nested list was fetched from an element of the first project, so that element's data
    // must outlive the second open too.
    EXPECT_EQ((std::vector<std::string>{"LL_BV_First"}), enginetest::Names(firstLinks));
}

}  // namespace
