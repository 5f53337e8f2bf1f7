// Several client threads at once: making and destroying services, opening projects and asking
// the same service's lists, whose lazily made elements must come out the same for all.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/OdxDatabase.h"
#include "tests/engine/EngineTestSupport.h"

using engine::LayerItemKind;
using enginetest::Names;
using enginetest::ProjectStore;
using enginetest::Service;

namespace {

constexpr int kThreads = 8;

TEST(EngineThreads, ServicesOfDifferentProjectsWorkAtOnce)
{
    ProjectStore store;
    store.AddFile("Door", ".odx-d", testsupport::DataFile("engine-layers.odx-d"));
    store.AddPdx("Fleet", {{"engine-layers.odx-d", testsupport::DataFile("engine-layers.odx-d")},
                           {"vehicle-info.odx-v", testsupport::DataFile("vehicle-info.odx-v")}});
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &failures] {
            for (int round = 0; round < 5; ++round) {
                Service service;
                const std::string project = t % 2 ? "Door" : "Fleet";
                service->SetEngineParameter("thread " + std::to_string(t));
                if (service->OpenProject(project) != 0) {
                    ++failures;
                    continue;
                }
                const std::vector<std::string> expected =
                    t % 2 ? std::vector<std::string>{"Door"} : std::vector<std::string>{"Sedan", "Coupe"};
                if (Names(service->GetVehicleInformationList()) != expected)
                    ++failures;
                if (!service.Database().FindLayer("EV_DoorA")->Find(LayerItemKind::DiagComm, "Calibrate"))
                    ++failures;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(0, failures.load());
}

TEST(EngineThreads, OneServiceAskedFromManyThreadsHandsOutTheSameElements)
{
    ProjectStore store;
    store.AddFile("Door", ".odx-d", testsupport::DataFile("engine-layers.odx-d"));
    for (int round = 0; round < 10; ++round) {
        Service service;
        ASSERT_EQ(0, service->OpenProject("Door"));
        std::vector<OdxNamedList*> lists(kThreads);
        std::vector<OdxElement*> links(kThreads);
        std::vector<const engine::LayerItem*> items(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                OdxNamedList* informations = service->GetVehicleInformationList();
                auto* information = OdxKind<OdxVehicleInfoElement>(informations->GetItemByName("Door"));
                lists[t] = information->GetLogicalLinkList();
                links[t] = lists[t]->GetItemByName("LL_EV_DoorA");
                // Views of a layer and its parents built from several threads at once.
                const auto& layers = service.Database().Layers();
                items[t] = layers[(t + 3) % layers.size()]->Find(LayerItemKind::DiagComm, "TesterPresent");
                items[t] = service.Database().FindLayer("EV_DoorA")->Find(LayerItemKind::DiagComm, "TesterPresent");
            });
        for (auto& thread : threads)
            thread.join();
        for (int t = 1; t < kThreads; ++t) {
            EXPECT_EQ(lists[0], lists[t]);
            EXPECT_EQ(links[0], links[t]);
            EXPECT_EQ(items[0], items[t]);
        }
        ASSERT_NE(nullptr, links[0]);
        ASSERT_NE(nullptr, items[0]);
    }
}

}  // namespace
