// One selected project walked by many threads at once through every getter that builds a child
// on first request: each thread must meet the very objects every other thread met, and none of
// them may be destroyed while another thread still uses it (the thread sanitizer watches).

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/IMCDConstraint.h"
#include "interface/IMCDDbDiagComPrimitive.h"
#include "interface/IMCDDbLocation.h"
#include "interface/IMCDDbLogicalLink.h"
#include "interface/IMCDDbParameter.h"
#include "interface/IMCDDbProtocolStack.h"
#include "interface/IMCDDbRequest.h"
#include "interface/IMCDDbResponse.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "support/ErrorExpect.h"
#include "support/RunTogether.h"
#include "support/SystemFixture.h"

namespace {

const int kThreads = 16;
const std::int32_t kResponseTypes[] = {0x6F01, 0x6F02, 0x6F03};

// Every object a walk met, in walk order; a getter that raised leaves a null.
typedef std::vector<const void*> Trail;

// The return type is taken from the call itself, so the null given on an error has the getter's
// own pointer type. It therefore works only for calls whose result can be made from nullptr.
// Swallowing the error keeps the trail aligned: the failed getter still fills its place, and a
// thread for which it succeeded will then differ there.
template <class Call>
auto Quietly(Call&& call) -> decltype(call())
{
    try {
        return call();
    } catch (...) {
        return nullptr;
    }
}

// The parameter is recorded before the depth test, null or not. Request and response parameters
// start at depth 0, so levels 0 to 6 are opened, while one at level 7 is recorded without its
// children. This bounds the recursion however deeply the data nests.
void WalkParameter(Trail& trail, asam::IMCDDbParameter* parameter, int depth)
{
    trail.push_back(parameter);
    if (!parameter || depth > 6)
        return;
    // Each lazily kept child of a parameter, asked twice so that the second call meets the kept one.
    for (int again = 0; again < 2; ++again) {
        trail.push_back(Quietly([&] { return parameter->GetDbUnit(); }));
        asam::IMCDTextTableElements* elements = Quietly([&] { return parameter->GetTextTableElements(); });
        trail.push_back(elements);
        for (std::uint32_t i = 1; elements && i <= elements->GetCount(); ++i)
            trail.push_back(Quietly([&] { return elements->GetItemByIndex(i); }));
        trail.push_back(Quietly([&] { return parameter->GetInternalConstraint(); }));
        trail.push_back(Quietly([&] { return parameter->GetPhysicalConstraint(); }));
        trail.push_back(Quietly([&] { return parameter->GetDbTable(); }));
        trail.push_back(Quietly([&] { return parameter->GetDbTableKeyParam(); }));
        trail.push_back(Quietly([&] { return parameter->GetKeyParam(); }));
    }
    // Asked once, outside the loop above. Recursing in both rounds would double the walk at each
    // level, up to 2^7 = 128 visits to a parameter at depth 7.
    asam::IMCDDbParameters* children = Quietly([&] { return parameter->GetDbParameters(); });
    trail.push_back(children);
    for (std::uint32_t i = 1; children && i <= children->GetCount(); ++i)
        WalkParameter(trail, Quietly([&] { return children->GetItemByIndex(i); }), depth + 1);
}

// Records the collection, then each item ahead of whatever its visitor adds. Null collections and
// items are recorded too but not entered, so the order of a trail depends only on what the getters
// return.
template <class Collection, class Visit>
void Each(Trail& trail, Collection* collection, Visit visit)
{
    trail.push_back(collection);
    for (std::uint32_t i = 1; collection && i <= collection->GetCount(); ++i) {
        auto* item = Quietly([&] { return collection->GetItemByIndex(i); });
        trail.push_back(item);
        if (item)
            visit(item);
    }
}

// Builds a trail local to the calling thread, so the threads share nothing here but the database
// objects under test. The getters must be called in a fixed order, because trails are later
// compared position by position.
Trail WalkLocation(asam::IMCDDbDLogicalLink* link)
{
    Trail trail;
    trail.push_back(Quietly([&] { return link->GetDbProtocolStack(); }));
    asam::IMCDDbLocation* location = Quietly([&] { return link->GetDbLocation(); });
    trail.push_back(location);
    if (!location)
        return trail;
    trail.push_back(Quietly([&] { return location->GetDbTables(); }));
    trail.push_back(Quietly([&] { return location->GetUnitGroups(); }));
    trail.push_back(Quietly([&] { return location->GetDbProtocolStacks(); }));
    Each(trail, Quietly([&] { return location->GetDbDiagComPrimitives(); }),
         [&](asam::IMCDDbDiagComPrimitive* primitive) {
             asam::IMCDDbRequest* request = Quietly([&] { return primitive->GetDbRequest(); });
             trail.push_back(request);
             if (request)
                 Each(trail, Quietly([&] { return request->GetDbRequestParameters(); }),
                      [&](asam::IMCDDbRequestParameter* parameter) { WalkParameter(trail, parameter, 0); });
             // Asked for by type before the full response collection below, and only the returned
             // pointers are recorded. The responses themselves are opened once, through
             // GetDbResponses.
             for (std::int32_t type : kResponseTypes)
                 trail.push_back(Quietly([&] { return primitive->GetDbResponsesByType(type); }));
             Each(trail, Quietly([&] { return primitive->GetDbResponses(); }), [&](asam::IMCDDbResponse* response) {
                 Each(trail, Quietly([&] { return response->GetDbResponseParameters(); }),
                      [&](asam::IMCDDbResponseParameter* parameter) {
                          trail.push_back(Quietly([&] { return parameter->GetLengthKey(); }));
                          WalkParameter(trail, parameter, 0);
                      });
             });
         });
    return trail;
}

class ProjectWalkThreadsTest : public testsupport::StoreTest {
protected:
    // Walks every logical link of the project from every thread; each thread starts at another link.
    void WalkTogether(const std::string& project)
    {
        // Selection and the link list are settled on the calling thread before any other starts,
        // so the threads contend only from the links downwards. Only the first vehicle information
        // is used.
        asam::IMCDDbVehicleInformations* vehicles =
            System()->SelectProjectByName(project)->GetDbProject()->GetDbVehicleInformations();
        asam::IMCDDbLogicalLinks* links = vehicles->GetItemByIndex(1)->GetDbLogicalLinks();
        const std::uint32_t count = links->GetCount();
        // With no links the loops below would do nothing and the comparisons would pass without
        // comparing anything.
        ASSERT_GT(count, 0u);
        // One row for each thread and one slot for each link, allocated up front so that threads
        // write to separate elements and nothing is resized while they run.
        std::vector<std::vector<Trail>> seen(kThreads, std::vector<Trail>(count));
        testsupport::RunTogether(kThreads, [&](int t) {
            for (std::uint32_t step = 0; step < count; ++step) {
                // With 3 links, thread 4 visits indexes 1, 2, 0, the same order as thread 1.
                // Threads thus spread over the links, yet with fewer links than threads some still
                // start on the same one and race to build its children.
                const std::uint32_t index = (step + t) % count;
                seen[t][index] = WalkLocation(links->GetItemByIndex(index + 1));
            }
        });
        std::size_t objects = 0;
        for (std::uint32_t link = 0; link < count; ++link) {
            // Comparing each thread with thread 0 is enough, as equality carries over between the
            // others. Trails differ if their lengths or any single address differ.
            for (int t = 1; t < kThreads; ++t)
                EXPECT_EQ(seen[t][link], seen[0][link]) << "thread " << t << ", link " << link + 1;
            // Adds 1 for each non-null entry. Repeated entries count again, so this is a number of
            // successful getter calls and not of distinct objects.
            for (const void* object : seen[0][link])
                objects += object != nullptr;
        }
        // Trails made only of nulls would also be equal in every thread, so some real objects must
        // have been met.
        EXPECT_GT(objects, 10u);
    }
};

}  // namespace

TEST_F(ProjectWalkThreadsTest, SixteenThreadsMeetTheSameObjectsOfTheDemoProject)
{
    // The project has to be in the store before WalkTogether selects it by the same name.
    AddOdxProject("DemoEcu");
    WalkTogether("DemoEcu");
}

TEST_F(ProjectWalkThreadsTest, SixteenThreadsMeetTheSameObjectsOfASampleDatabase)
{
    SKIP_WITHOUT_SAMPLES();
    const boost::filesystem::path pdx = testsupport::SamplesDir() / "somersault" / "somersault.pdx";
    ASSERT_TRUE(System()->ImportProject(pdx.string(), "somersault", "sample"));
    WalkTogether("somersault");
}
