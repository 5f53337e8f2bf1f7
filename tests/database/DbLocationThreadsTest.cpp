// The locking getters from the vehicle information down to the primitive, and the data
// mediator's shared objects, called from several threads at once: every thread gets the same
// objects, and each engine object is wrapped once.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DataMediator.h"
#include "database/DbDiagComPrimitive.h"
#include "database/DbLogicalLink.h"
#include "database/DbVehicleInformation.h"
#include "support/FakeLocationEngine.h"
#include "support/RunTogether.h"
#include "support/TestSupport.h"

using testsupport::FakeNamedList;
using testsupport::FakeVehicleInfo;
using testsupport::locationengine::FakeDiagComPrimitive;
using testsupport::locationengine::FakeLocation;
using testsupport::locationengine::FakeLogicalLink;

namespace {

const int kThreads = 8;
// Each thread needs at least three rounds to visit all three primitives and two to visit both
// variants. With fewer, some slots in Seen would stay null and the comparisons at the end would
// fail.
const int kRounds = 40;

// What one thread saw.
struct Seen {
    // Each round overwrites the slots, so the comparison at the end sees the last pointer that a
    // thread got for each object.
    asam::IMCDDbLogicalLinks* links = nullptr;
    asam::IMCDDbDLogicalLink* linkByName[2] = {};
    CMCDDbLocation* own = nullptr;
    CMCDDbLocation* byName[2] = {};
    asam::IMCDDbDiagComPrimitives* primitives = nullptr;
    asam::IMCDDbDiagComPrimitive* primitive[3] = {};
    asam::IMCDDbDiagComPrimitives* shared = nullptr;
    asam::IMCDDbDiagComPrimitive* single = nullptr;
};

}  // namespace

TEST(DbLocationThreads, EveryThreadGetsTheSameObjectsBuiltOnce)
{
    testsupport::ScopedTempDir folder;
    // Declared after folder, so it is destroyed first, while the directory still exists.
    testsupport::ScopedCurrentDir inFolder(folder.Path());

    const std::vector<std::string> primitiveNames = {"ReadVin", "Reset", "Session"};
    FakeNamedList primitives, sharedList, links;
    for (const std::string& name : primitiveNames)
        primitives.Add<FakeDiagComPrimitive>(name);
    sharedList.Add<FakeDiagComPrimitive>("Shared");
    // The fakes are declared before the wrappers, so they are destroyed after them.
    FakeLocation own("BV_Engine"), variantA("EV_A"), variantB("EV_B");
    own.lists[FakeLocation::kDiagComPrimitives] = &primitives;
    auto* engineLink = links.Add<FakeLogicalLink>("LL_Engine");
    auto* doorLink = links.Add<FakeLogicalLink>("LL_Door");
    engineLink->location = &own;
    // This link is given no location of its own; its locations are reached by name only.
    doorLink->byName = {{"EV_A", &variantA}, {"EV_B", &variantB}};
    FakeVehicleInfo vehicle("Vehicle");
    vehicle.links = &links;
    FakeDiagComPrimitive singleElement("Single");

    // Declared before the vehicle information that receives its address, so it outlives it.
    CFreeHelper registry;
    CMCDDbVehicleInformation information;
    information.SetEngineElement(&vehicle);
    information.SetContext(&registry);
    CDataMediator mediator;

    // Sized before the threads start. Each thread writes only to its own entry, so the results
    // need no lock.
    std::vector<Seen> seen(kThreads);
    testsupport::RunTogether(kThreads, [&](int t) {
        Seen& mine = seen[t];
        for (int round = 0; round < kRounds; ++round) {
            mine.links = information.GetDbLogicalLinks();
            mine.linkByName[0] = mine.links->GetItemByName("LL_Engine");
            mine.linkByName[1] = mine.links->GetItemByName("LL_Door");
            auto* engine = static_cast<CMCDDbDLogicalLink*>(mine.linkByName[0]);
            auto* door = static_cast<CMCDDbDLogicalLink*>(mine.linkByName[1]);
            mine.own = engine->GetDbLocation();
            // Shifts the choice by thread: in round 0, thread 0 asks for "EV_A" and thread 1 for
            // "EV_B", so the threads compete to change the current location of one link.
            const int which = (t + round) % 2;
            mine.byName[which] = door->GetDbLocationByName(which == 0 ? "EV_A" : "EV_B");
            mine.primitives = mine.own->GetDbDiagComPrimitives();
            // Spreads the names in the same way: thread 2 in round 5 gives 7 % 3 = 1, which is
            // "Reset".
            const std::size_t k = static_cast<std::size_t>(t + round) % primitiveNames.size();
            mine.primitive[k] = mine.primitives->GetItemByName(primitiveNames[k]);
            // The same key and list in every thread, so all of them compete for one entry of the
            // mediator.
            mine.shared = mediator.GetDbDiagComPrimitives("shared-key", &sharedList);
            mine.single = mediator.GetDbDiagComPrimitive("single-key", &singleElement);
        }
    });

    for (const Seen& one : seen) {
        EXPECT_EQ(one.links, seen[0].links);
        EXPECT_EQ(one.own, seen[0].own);
        EXPECT_EQ(one.primitives, seen[0].primitives);
        EXPECT_EQ(one.shared, seen[0].shared);
        EXPECT_EQ(one.single, seen[0].single);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(one.linkByName[i], seen[0].linkByName[i]);
            EXPECT_EQ(one.byName[i], seen[0].byName[i]);
        }
        for (std::size_t k = 0; k < primitiveNames.size(); ++k)
            EXPECT_EQ(one.primitive[k], seen[0].primitive[k]);
    }
    // Eight threads with 40 rounds make 320 requests, but the engine's list was fetched once. Two
    // threads that both found nothing kept and both built would raise this count.
    EXPECT_EQ(vehicle.linkListCalls, 1);
    EXPECT_EQ(links.itemCalls, 2);
    EXPECT_EQ(engineLink->askedLocation, 1);
    EXPECT_EQ(own.asked[FakeLocation::kDiagComPrimitives], 1);
    // One fetch for each of the three names, however many threads asked.
    EXPECT_EQ(primitives.itemCalls, 3);
    EXPECT_EQ(sharedList.countCalls, 1);
    // Guards against a lookup that ignores the name, which would satisfy the equality checks
    // above.
    EXPECT_NE(seen[0].byName[0], seen[0].byName[1]);
}
