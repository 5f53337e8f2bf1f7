// Every collection a location hands out, walked over real ODX served by our engine: data
// primitives with their audiences, functional classes, additional audiences, ECU state charts,
// fault memories with their trouble codes, protocol stacks with their parameters, tables with
// their rows, and unit groups with their units. Over our own collections fixture (packed into a
// PDX with its communication-parameter files) and the public sample databases.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/IMCDDbDataPrimitive.h"
#include "interface/IMCDDbEcuState.h"
#include "interface/IMCDDbFaultMemory.h"
#include "interface/IMCDDbFunctionalClass.h"
#include "interface/IMCDDbLocation.h"
#include "interface/IMCDDbLogicalLink.h"
#include "interface/IMCDDbProtocolStack.h"
#include "interface/IMCDDbTable.h"
#include "interface/IMCDDbUnit.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "support/ErrorExpect.h"
#include "support/SystemFixture.h"

namespace fs = boost::filesystem;
using testsupport::ShortNameOf;

namespace {

// Filled by one walk over a whole project. Errors are gathered as text instead of asserted on the
// spot, so one bad item does not hide those after it.
struct Walked {
    int locations = 0, items = 0;
    std::map<std::string, int> byKind;  // items met, by the name of their collection's getter
    std::vector<std::string> failures;
};

class LocationCollectionsWalkTest : public testsupport::StoreTest {
protected:
    // A getter of a location's collection: 0xE017 says the layer has none of that kind.
    template <class Collection>
    Collection* Optional(Walked& walked, const std::string& where, const std::function<Collection*()>& get)
    {
        // Stays null when the getter raises, and Each treats a null collection as an empty one, so
        // callers can pass the result straight on.
        Collection* collection = nullptr;
        testsupport::RaisedError raised = testsupport::Capture([&] { collection = get(); });
        if (raised.raised && raised.code != 0xE017)
            walked.failures.push_back(where + ": " + raised.location + " " + std::to_string(raised.code));
        return collection;
    }

    // Every item of the collection, each visited; any standard error on the way is a failure.
    template <class Collection, class Visit>
    void Each(Walked& walked, const std::string& kind, Collection* collection, Visit visit)
    {
        // Positions are one-based. The null test comes first because Optional returns null for a
        // collection that is absent or failed.
        for (std::uint32_t i = 1; collection && i <= collection->GetCount(); ++i) {
            const std::string where = kind + "[" + std::to_string(i) + "]";
            // The capture spans the visit too, so an error escaping a visitor is recorded against
            // the item being visited and the loop goes on to the next one. Nested calls of Each
            // and Optional record their own errors, which therefore do not show up a second time
            // here. Unlike Optional, this makes no exception for 0xE017: it is reported, in
            // decimal, as 57367.
            testsupport::RaisedError raised = testsupport::Capture([&] {
                auto* item = collection->GetItemByIndex(i);
                ShortNameOf(item);
                // Counted once the item has been fetched and named but before its visit, so an
                // item whose visitor raises still counts as met.
                ++walked.items;
                ++walked.byKind[kind];
                visit(item);
            });
            if (raised.raised)
                walked.failures.push_back(where + ": " + raised.location + " " + std::to_string(raised.code));
        }
    }

    void WalkLocation(Walked& walked, asam::IMCDDbLocation* location)
    {
        ++walked.locations;
        const std::string at = ShortNameOf(location) + ": ";
        // A generic lambda, so the same empty visitor fits every item type whose collection needs
        // no deeper walk.
        auto nothing = [](auto*) {};
// Turns the getter call into a lambda and also into text, so a failure reads like "DemoEcu:
// location->GetUnitGroups(): ..." with the error after it. The type is passed explicitly because a
// template argument cannot be deduced from a lambda given for a std::function. The macro relies on
// walked and at being in scope, hence the #undef at the end of this method.
#define OPTIONAL(Type, call) Optional<Type>(walked, at + #call, [&] { return call; })
        Each(walked, "additional audiences", OPTIONAL(asam::IMCDDbAdditionalAudiences, location->GetDbAdditionalAudiences()), nothing);
        Each(walked, "data primitives", OPTIONAL(asam::IMCDDbDataPrimitives, location->GetDbDataPrimitives()),
             [&](asam::IMCDDbDataPrimitive* primitive) {
                 // A primitive may have a null audience, which is not counted as a failure. The
                 // value read from it is dropped: the call only has to return without an error.
                 if (asam::IMCDAudience* audience = primitive->GetAudience())
                     audience->PassThroughA();
                 Each(walked, "disabled audiences", OPTIONAL(asam::IMCDDbAdditionalAudiences, primitive->GetDbDisabledAdditionalAudiences()), nothing);
                 Each(walked, "other audiences", OPTIONAL(asam::IMCDDbAdditionalAudiences, primitive->GetDbOtherAdditionalAudiences()), nothing);
             });
        Each(walked, "functional classes", OPTIONAL(asam::IMCDDbFunctionalClasses, location->GetDbFunctionalClasses()),
             [&](asam::IMCDDbFunctionalClass* functionalClass) {
                 Each(walked, "class primitives", OPTIONAL(asam::IMCDDbDataPrimitives, functionalClass->GetDbDataPrimitives()), nothing);
             });
        Each(walked, "state charts", OPTIONAL(asam::IMCDDbEcuStateCharts, location->GetDbEcuStateCharts()),
             [&](asam::IMCDDbEcuStateChart* chart) {
                 Each(walked, "states", OPTIONAL(asam::IMCDDbEcuStates, chart->GetDbEcuStates()), nothing);
                 Each(walked, "transitions", OPTIONAL(asam::IMCDDbEcuStateTransitions, chart->GetDbEcuStateTransitions()),
                      [&](asam::IMCDDbEcuStateTransition* transition) {
                          // A state the data names but does not hold is absent (0xE017).
                          OPTIONAL(asam::IMCDDbEcuState, transition->GetDbSourceState());
                          OPTIONAL(asam::IMCDDbEcuState, transition->GetDbTargetState());
                      });
             });
        // Fetched without OPTIONAL, as are the protocol stacks and tables below, so not even
        // 0xE017 is excused for these three: an error from the getter leaves WalkLocation instead
        // of being added to the failures.
        Each(walked, "fault memories", location->GetDbFaultMemories(), [&](asam::IMCDDbFaultMemory* memory) {
            // An error from this getter itself is caught by the capture around the visit and so is
            // listed under "fault memories[1]" or the like, not under the trouble codes.
            Each(walked, "trouble codes", memory->GetDbDiagTroubleCodes(0, 0xFFFFFFFFu), nothing);
        });
        Each(walked, "protocol stacks", location->GetDbProtocolStacks(), [&](asam::IMCDDbProtocolStack* stack) {
            Each(walked, "protocol parameters", stack->GetDbProtocolParameters(), [](asam::IMCDDbProtocolParameter* parameter) {
                parameter->GetBitLength();
                parameter->GetDataType();
            });
        });
        Each(walked, "tables", location->GetDbTables(), [&](asam::IMCDDbTable* table) {
            Each(walked, "table rows", OPTIONAL(asam::IMCDDbTableParameters, table->GetDbTableRows()),
                 [](asam::IMCDDbTableParameter* row) {
                     // Zero-initialised and then handed to GetKey to fill. The key's content is
                     // not checked, only that reading it raises nothing.
                     ValueText key{};
                     row->GetKey(&key);
                 });
        });
        Each(walked, "unit groups", OPTIONAL(asam::IMCDDbUnitGroups, location->GetUnitGroups()),
             [&](asam::IMCDDbUnitGroup* group) { Each(walked, "units", group->GetUnits(), nothing); });
#undef OPTIONAL
    }

    // Visits the location of every logical link of every vehicle information. A location shared by
    // two links is walked and counted twice, so the totals are visits and not distinct objects.
    Walked WalkProject(const std::string& name)
    {
        Walked walked;
        asam::IMCDDbVehicleInformations* vehicles =
            System()->SelectProjectByName(name)->GetDbProject()->GetDbVehicleInformations();
        for (std::uint32_t v = 1; v <= vehicles->GetCount(); ++v) {
            asam::IMCDDbLogicalLinks* links = vehicles->GetItemByIndex(v)->GetDbLogicalLinks();
            for (std::uint32_t l = 1; l <= links->GetCount(); ++l)
                WalkLocation(walked, links->GetItemByIndex(l)->GetDbLocation());
        }
        return walked;
    }

    void ExpectWalked(const Walked& walked)
    {
        // Without these two checks a project that yields no links or no items would pass, since
        // its failure list is empty as well.
        EXPECT_GT(walked.locations, 0);
        EXPECT_GT(walked.items, 0);
        for (const std::string& failure : walked.failures)
            ADD_FAILURE() << failure;
    }

    // Packs the files of a folder (or the named files) into ProjectDoc/<name>/<name>.pdx.
    void AddPackedProject(const std::string& name, const std::vector<fs::path>& files)
    {
        testsupport::ArchiveFiles archive;
        // Entries are stored under the bare file name with the folder dropped, so the files passed
        // in need distinct names.
        for (const fs::path& file : files)
            archive.emplace_back(file.filename().string(), testsupport::ReadFile(file));
        const fs::path folder = Store() / "ProjectDoc" / name;
        testsupport::WritePdx(folder / (name + ".pdx"), archive);
        testsupport::WriteFile(folder / "ProjConfig.xml", testsupport::ProjConfigXml(name, "packed"));
    }
};

}  // namespace

TEST_F(LocationCollectionsWalkTest, OwnFixtureHasEveryKind)
{
    const fs::path data = testsupport::DataDir();
    // The archive and its configuration have to be in the store before WalkProject selects the
    // project by this name.
    AddPackedProject("Collections", {data / "engine-collections.odx-d", data / "engine-collections.odx-c",
                                     data / "engine-collections.odx-cs"});
    Walked walked = WalkProject("Collections");
    ExpectWalked(walked);
    // These strings must match the kinds passed to Each in WalkLocation. Indexing the map with a
    // kind that was never met inserts 0, so a missing or misspelt kind fails the check. Unit
    // groups and units are walked but not listed, so this test does not require them.
    for (const char* kind : {"additional audiences", "data primitives", "disabled audiences", "other audiences",
                             "functional classes", "class primitives", "state charts", "states", "transitions",
                             "fault memories", "trouble codes", "protocol stacks", "protocol parameters", "tables",
                             "table rows"})
        EXPECT_GT(walked.byKind[kind], 0) << kind;
}

TEST_F(LocationCollectionsWalkTest, SomersaultEveryCollectionOfEveryLocation)
{
    SKIP_WITHOUT_SAMPLES();
    const fs::path pdx = testsupport::SamplesDir() / "somersault" / "somersault.pdx";
    // A fatal check, so a failed import ends the test here instead of going on to select a project
    // that was not imported.
    ASSERT_TRUE(System()->ImportProject(pdx.string(), "somersault", "sample"));
    ExpectWalked(WalkProject("somersault"));
}

TEST_F(LocationCollectionsWalkTest, SyntheticSetPackedIntoAPdx)
{
    SKIP_WITHOUT_SAMPLES();
    std::vector<fs::path> files;
    // The default-constructed iterator marks the end. Only the folder's direct entries are taken,
    // without descending into subfolders.
    for (fs::directory_iterator entry(testsupport::SamplesDir() / "opensovd-synthetic" / "synthetic-odx"), end;
         entry != end; ++entry)
        files.push_back(entry->path());
    // Stops before an archive with no entries is packed.
    ASSERT_FALSE(files.empty());
    AddPackedProject("Synthetic", files);
    ExpectWalked(WalkProject("Synthetic"));
}
