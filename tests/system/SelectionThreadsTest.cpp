// Several threads select, walk and deselect different projects at once. Selections of one
// name are the caller's to serialise, so each thread keeps to its own projects.

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "interface/IMCDDbVehicleInformation.h"
#include "support/SystemFixture.h"

namespace {

class SelectionThreadsTest : public testsupport::StoreTest {};

}  // namespace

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
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::string names[] = {"Odx" + std::to_string(t), "Pdx" + std::to_string(t)};
            for (int round = 0; round < kRounds; ++round) {
                try {
                    for (const std::string& name : names) {
                        asam::IMCDProject* project = system->SelectProjectByName(name);
                        if (system->SelectProjectByName(name) != project)
                            ++failures[t];
                        auto vehicles = project->GetDbProject()->GetDbVehicleInformations();
                        if (testsupport::NamesOf(vehicles) != std::vector<std::string>{name})
                            ++failures[t];
                    }
                    for (const std::string& name : names)
                        system->DeselectProject(system->SelectProjectByName(name));
                } catch (...) {
                    ++failures[t];
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
}
