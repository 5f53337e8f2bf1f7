// The public sample databases open, list their vehicle informations and logical links, and
// resolve their layers' inheritance. Skipped when the samples are not present.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LogicalLinkElement.h"
#include "engine/OdxDatabase.h"
#include "engine/OdxXml.h"
#include "tests/engine/EngineTestSupport.h"

namespace fs = boost::filesystem;
using engine::LayerItemKind;
using enginetest::Names;
using enginetest::ProjectStore;
using enginetest::Service;

namespace {

// Opens the project and checks what every sample must show: one made vehicle information
// named after the project, a link per variant and functional group leading to its layer, and
// views that build for every layer.
void ExpectOpensWithLinks(Service& service, const std::string& project)
{
    ASSERT_EQ(0, service->OpenProject(project)) << project;
    OdxNamedList* informations = service->GetVehicleInformationList();
    ASSERT_NE(nullptr, informations) << project;
    ASSERT_EQ((std::vector<std::string>{project}), Names(informations));
    auto* information = OdxKind<OdxVehicleInfoElement>(informations->GetItemByName(project));
    ASSERT_NE(nullptr, information);
    OdxNamedList* links = information->GetLogicalLinkList();
    ASSERT_NE(nullptr, links) << project;
    for (const std::string& name : Names(links)) {
        auto* link = dynamic_cast<engine::LogicalLinkElement*>(links->GetItemByName(name));
        ASSERT_NE(nullptr, link) << name;
        ASSERT_NE(nullptr, link->Location()) << name;
        // A link's name is tied to its layer: LL_somersault_lazy has to lead to somersault_lazy.
        EXPECT_EQ("LL_" + link->Location()->ShortName(), name);
    }
    // The views are thrown away; building them without an exception is the check.
    for (const auto& layer : service.Database().Layers())
        layer->View();
}

// Needs the project already open and its vehicle information present, as nothing is checked for
// null here. The tests therefore call ExpectOpensWithLinks first.
std::vector<std::string> LinkNames(Service& service, const std::string& project)
{
    auto* information =
        OdxKind<OdxVehicleInfoElement>(service->GetVehicleInformationList()->GetItemByName(project));
    return Names(information->GetLogicalLinkList());
}

TEST(EngineSamples, EveryCdaPdxOpens)
{
    // Stands before the directory iterator, whose constructor throws when the folder does not
    // exist.
    SKIP_WITHOUT_SAMPLES();
    int opened = 0;
    for (fs::directory_iterator it(testsupport::SamplesDir() / "opensovd-cda"), end; it != end; ++it) {
        if (it->path().extension() != ".pdx")
            continue;
        // The file's stem serves as the project name, so x.pdx is copied to ProjectDoc/x/x.pdx and
        // opened as "x".
        const std::string project = it->path().stem().string();
        // Each archive gets a store and a service of its own. The store comes first because it
        // sets the current directory, and so the service, declared later, is destroyed before the
        // directory goes.
        ProjectStore store;
        store.AddCopy(project, it->path());
        Service service;
        ExpectOpensWithLinks(service, project);
        EXPECT_FALSE(LinkNames(service, project).empty()) << project;
        ++opened;
    }
    // Without this a folder holding no .pdx file would pass with nothing opened.
    EXPECT_GT(opened, 0);
}

TEST(EngineSamples, SomersaultResolvesItsVariants)
{
    SKIP_WITHOUT_SAMPLES();
    ProjectStore store;
    store.AddCopy("somersault", testsupport::SamplesDir() / "somersault/somersault.pdx");
    Service service;
    ExpectOpensWithLinks(service, "somersault");
    // The vectors are compared in order, so the base variant's link has to come before those of
    // its two variants.
    EXPECT_EQ((std::vector<std::string>{"LL_somersault_base_variant", "LL_somersault_lazy", "LL_somersault_assiduous"}),
              LinkNames(service, "somersault"));
    // jobs.py is not ODX; the six ODX files are.
    EXPECT_EQ(7u, service.Database().Documents().size());

    const engine::OdxDatabase& database = service.Database();
    const engine::DiagLayer* base = database.FindLayer("somersault_base_variant");
    const engine::DiagLayer* lazy = database.FindLayer("somersault_lazy");
    const engine::DiagLayer* assiduous = database.FindLayer("somersault_assiduous");
    ASSERT_TRUE(base && lazy && assiduous);
    // The three lookups show inheritance with an exception: the base has the service, assiduous
    // sees it too, and lazy does not.
    EXPECT_NE(nullptr, base->Find(LayerItemKind::DiagComm, "do_backward_flips"));
    EXPECT_EQ(nullptr, lazy->Find(LayerItemKind::DiagComm, "do_backward_flips"));
    EXPECT_NE(nullptr, assiduous->Find(LayerItemKind::DiagComm, "do_backward_flips"));
    // The base variant's schroedinger request names schroedinger_dop, which each variant
    // overrides: the DOP depends on the layer viewed.
    const engine::XmlNode* schroedinger = base->Find(LayerItemKind::DiagComm, "schroedinger")->element;
    // The way from service to DOP has two kinds of step: REQUEST-REF is resolved by ID and gives
    // the same request for every layer, while DOP-SNREF is only a short name and needs a layer to
    // resolve it.
    const engine::XmlNode* request = database.Ids().Resolve(engine::Child(schroedinger, "REQUEST-REF"));
    const std::vector<const engine::XmlNode*> snrefs = engine::ElementsAt(request, "PARAMS/PARAM/DOP-SNREF");
    // Exactly one parameter may use a short name reference, so that snrefs[0] below is certain to
    // be the one meant.
    ASSERT_EQ(1u, snrefs.size());
    const std::pair<const engine::DiagLayer*, std::string> views[] = {
        {base, "somersault.DOP.schroedinger_base"},
        {lazy, "somersault.DOP.schroedinger_lazy"},
        {assiduous, "somersault.DOP.schroedinger_assiduous"}};
    // The same reference node is resolved in three layers and must give three different DOPs, told
    // apart by their IDs.
    for (const auto& view : views) {
        const engine::LayerItem* dop = view.first->ResolveDataObjectSnref(snrefs[0]);
        ASSERT_NE(nullptr, dop) << view.first->ShortName();
        EXPECT_EQ(view.second, engine::Attribute(dop->element, "ID"));
    }
    // An inherited item keeps the layer that defines it: lazy finds the service, but the item's
    // layer is the base.
    EXPECT_EQ(base, lazy->Find(LayerItemKind::DiagComm, "do_forward_flips")->layer);
    EXPECT_FALSE(base->View().Items(LayerItemKind::ComparamRef).empty());
}

TEST(EngineSamples, SyntheticFilesPackedIntoAPdxOpen)
{
    SKIP_WITHOUT_SAMPLES();
    testsupport::ArchiveFiles files;
    // Entries are named by file name alone, so files from both folders land side by side at the
    // archive's root. The first folder is taken whole; from its parent only .odx-d files are
    // taken, which also passes over the subfolder itself.
    for (fs::directory_iterator it(testsupport::SamplesDir() / "opensovd-synthetic/synthetic-odx"), end; it != end; ++it)
        files.emplace_back(it->path().filename().string(), testsupport::ReadFile(it->path()));
    for (fs::directory_iterator it(testsupport::SamplesDir() / "opensovd-synthetic"), end; it != end; ++it)
        if (it->path().extension() == ".odx-d")
            files.emplace_back(it->path().filename().string(), testsupport::ReadFile(it->path()));
    ASSERT_FALSE(files.empty());
    ProjectStore store;
    store.AddPdx("synthetic", files);
    Service service;
    ExpectOpensWithLinks(service, "synthetic");

    const engine::DiagLayer* variant = service.Database().FindLayer("SynthVariantA");
    const engine::DiagLayer* base = service.Database().FindLayer("SynthECU");
    ASSERT_TRUE(variant && base);
    // front() on an empty vector is undefined, so the test stops here if the variant has no
    // parent.
    ASSERT_FALSE(variant->Parents().empty());
    EXPECT_EQ(base, variant->Parents().front().layer);
    EXPECT_NE(nullptr, base->Find(LayerItemKind::DiagComm, "DiagnosticSessionControl"));
    // The base is the variant's parent and has this service, yet the variant must not see it.
    EXPECT_EQ(nullptr, variant->Find(LayerItemKind::DiagComm, "DiagnosticSessionControl"));
    EXPECT_NE(nullptr, service.Database().FindLayer("LenientECU"));
}

}  // namespace
