// Several threads select, walk and deselect projects at once: different projects, and one name
// selected by many threads together, where every thread must get the one project stored.

#include <string>
#include <thread>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "interface/IMCDDbVehicleInformation.h"
#include "support/RunTogether.h"
#include "support/SystemFixture.h"
#include "system/Project.h"
#include "system/ProjectCollection.h"

namespace {

// Gives each test its own project store and system through the shared fixture.
class SelectionThreadsTest : public testsupport::StoreTest {};

}  // namespace

// Each thread works on its own two names, so six threads keep up to twelve projects selected in
// one system. Thread 2, for example, uses only Odx2 and Pdx2, and any wrong pointer or vehicle
// list there means that threads disturbed each other.
TEST_F(SelectionThreadsTest, DifferentProjectsAtOnce)
{
    const int kThreads = 6;
    const int kRounds = 5;
    for (int t = 0; t < kThreads; ++t) {
        AddOdxProject("Odx" + std::to_string(t));
        AddPdxProject("Pdx" + std::to_string(t));
    }
    asam::IMCDSystem* system = System();
    std::vector<std::thread> threads;
    // Each thread writes only its own element, which needs no lock with int; a vector of bool
    // packs its elements together and would not allow this.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::string names[] = {"Odx" + std::to_string(t), "Pdx" + std::to_string(t)};
            for (int round = 0; round < kRounds; ++round) {
                try {
                    for (const std::string& name : names) {
                        asam::IMCDProject* project = system->SelectProjectByName(name);
                        // Selecting a name that is already selected must answer the same pointer,
                        // also while other threads change the set of projects.
                        if (system->SelectProjectByName(name) != project)
                            ++failures[t];
                        auto vehicles = project->GetDbProject()->GetDbVehicleInformations();
                        if (testsupport::NamesOf(vehicles) != std::vector<std::string>{name})
                            ++failures[t];
                    }
                    // The project is still selected, so the inner call only looks up its pointer.
                    // Deselecting it makes the next round open it afresh.
                    for (const std::string& name : names)
                        system->DeselectProject(system->SelectProjectByName(name));
                } catch (...) {
                    // An exception that leaves a thread's function ends the whole process, so it
                    // is counted as a failure instead.
                    ++failures[t];
                }
            }
        });
    }
    // All threads are joined before the counters are read, which makes the reads free of races.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
}

TEST_F(SelectionThreadsTest, ThreadsSelectingOneNameAtOnceAllGetTheProjectStoredFirst)
{
    const int kThreads = 16;
    const int kRounds = 10;
    AddOdxProject("Same");
    asam::IMCDSystem* system = System();
    for (int round = 0; round < kRounds; ++round) {
        // Starts with null pointers, so a thread whose selection threw is seen below as a mismatch
        // with the stored project.
        std::vector<asam::IMCDProject*> got(kThreads, nullptr);
        std::vector<std::vector<std::string>> vehicles(kThreads);
        testsupport::RunTogether(kThreads, [&](int t) {
            try {
                got[t] = system->SelectProjectByName("Same");
                // Every thread uses what it got while the others are still selecting.
                vehicles[t] = testsupport::NamesOf(got[t]->GetDbProject()->GetDbVehicleInformations());
            } catch (...) {
            }
        });
        // Selects once more after the threads are done, to learn which project the system really
        // kept.
        asam::IMCDProject* stored = system->SelectProjectByName("Same");
        for (int t = 0; t < kThreads; ++t) {
            EXPECT_EQ(got[t], stored) << "round " << round << ", thread " << t;
            EXPECT_EQ(vehicles[t], std::vector<std::string>{"Same"}) << "round " << round << ", thread " << t;
        }
        // Empties the slot, so that the next round races for the first store again.
        system->DeselectProject(stored);
    }
    // Every project made on the way was closed again, the ones that lost the race included.
    const std::string log = LogText();
    // Counts the places where the part begins in the log, moving on by one character after each
    // match.
    auto count = [&](const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1))
            ++n;
        return n;
    };
    const std::size_t opened = count("[CMCDProject \xE6\x89\x93\xE5\xBC\x80\xE5\xB7\xA5\xE7\xA8\x8B]");
    // Each round needs at least one opening because the round before deselected the project.
    // Threads that race may open more, so only the lower bound of 10 is fixed.
    EXPECT_GE(opened, static_cast<std::size_t>(kRounds));
    EXPECT_EQ(count("[CMCDProject \xE5\x85\xB3\xE9\x97\xAD\xE5\xB7\xA5\xE7\xA8\x8B]: [Same]"), opened);
}

// Tests the collection without a system: whichever pointer is stored first under "P" must be the
// answer to all eight calls.
TEST(ProjectCollectionThreads, StoringUnderATakenNameKeepsTheFirstProject)
{
    CMCDProjectCollection collection;
    auto first = boost::make_shared<CMCDProject>();
    auto second = boost::make_shared<CMCDProject>();
    std::vector<CMCDProject*> answers(8, nullptr);
    // Odd threads offer first and even threads offer second, so either may win. The test compares
    // with the stored pointer and not with a certain one.
    testsupport::RunTogether(8, [&](int t) { answers[t] = collection.StoreProject("P", t % 2 ? first : second); });
    CMCDProject* kept = collection.FindProject("P");
    ASSERT_NE(kept, nullptr);
    for (CMCDProject* answer : answers)
        EXPECT_EQ(answer, kept);
    // Dropping both local references leaves the collection as the only owner of the kept project,
    // so the raw pointer stays valid only if the collection shares ownership.
    first.reset();
    second.reset();
    // The stored one lives on with the collection alone.
    EXPECT_EQ(kept->GetObjectType(), asam::mcd::eMCDPROJECT);
    // A later store under the taken name also answers the old project and does not replace it.
    EXPECT_EQ(collection.StoreProject("P", boost::make_shared<CMCDProject>()), kept);
}
