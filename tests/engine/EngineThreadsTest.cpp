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

// Runs eight threads against the engine and compares what they got after all have joined. The
// first test gives each thread services of its own; the other two share one service, and each
// thread writes only to its own slot of vectors sized beforehand, so the results need no lock.
// Sameness is judged by address: elements made on first use must be one object for every thread.
// Rounds repeat with a new service because a first use happens only once per loaded project.
constexpr int kThreads = 8;

TEST(EngineThreads, ServicesOfDifferentProjectsWorkAtOnce)
{
    ProjectStore store;
    store.AddFile("Door", ".odx-d", testsupport::DataFile("engine-layers.odx-d"));
    // Both projects hold the same layers, but only Fleet has a vehicle information file. Its
    // informations are therefore Sedan and Coupe, while Door gets a single one named after the
    // project.
    store.AddPdx("Fleet", {{"engine-layers.odx-d", testsupport::DataFile("engine-layers.odx-d")},
                           {"vehicle-info.odx-v", testsupport::DataFile("vehicle-info.odx-v")}});
    // The threads only count what went wrong; the one expectation is checked after the joins.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    // The thread number is captured by value, since the loop goes on changing its variable while
    // the threads run.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &failures] {
            for (int round = 0; round < 5; ++round) {
                // Made and destroyed in every round, so services come and go while other threads
                // open projects and read lists.
                Service service;
                const std::string project = t % 2 ? "Door" : "Fleet";
                service->SetEngineParameter("thread " + std::to_string(t));
                if (service->OpenProject(project) != 0) {
                    ++failures;
                    // The lists and layers below need an open project, so a failed opening ends
                    // this round only.
                    continue;
                }
                const std::vector<std::string> expected =
                    t % 2 ? std::vector<std::string>{"Door"} : std::vector<std::string>{"Sedan", "Coupe"};
                if (Names(service->GetVehicleInformationList()) != expected)
                    ++failures;
                // EV_DoorA comes from engine-layers.odx-d, which both projects contain, so the
                // lookup is the same for odd and even threads.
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
                // The threads start from different layers, so views of children and parents are
                // asked for in differing order. This result is overwritten by the next line; only
                // the item of EV_DoorA is compared.
                items[t] = layers[(t + 3) % layers.size()]->Find(LayerItemKind::DiagComm, "TesterPresent");
                items[t] = service.Database().FindLayer("EV_DoorA")->Find(LayerItemKind::DiagComm, "TesterPresent");
            });
        for (auto& thread : threads)
            thread.join();
        // Everything is compared with thread 0. Equal nulls would pass here, which is why slot 0
        // is checked for null after the loop.
        for (int t = 1; t < kThreads; ++t) {
            EXPECT_EQ(lists[0], lists[t]);
            EXPECT_EQ(links[0], links[t]);
            EXPECT_EQ(items[0], items[t]);
        }
        ASSERT_NE(nullptr, links[0]);
        ASSERT_NE(nullptr, items[0]);
    }
}

TEST(EngineThreads, DocumentsBuiltOnFirstUseFromManyThreadsAreBuiltOnceAndHandOutTheSameElements)
{
    ProjectStore store;
    // The protocol has a document to itself and so has each of the six base variants, whose
    // PARENT-REF leads into the protocol's document. Asking for a variant's parent thus reaches
    // across two documents.
    testsupport::ArchiveFiles files{{"p.odx-d", enginetest::Container("C_P", "<PROTOCOLS><PROTOCOL ID=\"PR\"><SHORT-NAME>PR"
                                                                             "</SHORT-NAME></PROTOCOL></PROTOCOLS>\n")}};
    constexpr int kVariants = 6;
    for (int v = 0; v < kVariants; ++v) {
        const std::string name = std::to_string(v);
        files.push_back({"v" + name + ".odx-d",
                         enginetest::Container("C" + name, "<BASE-VARIANTS><BASE-VARIANT ID=\"BV" + name + "\"><SHORT-NAME>BV" +
                                                               name + "</SHORT-NAME><PARENT-REFS><PARENT-REF ID-REF=\"PR\"/>"
                                                               "</PARENT-REFS></BASE-VARIANT></BASE-VARIANTS>\n")});
    }
    store.AddPdx("Many", files);
    for (int round = 0; round < 5; ++round) {
        Service service;
        ASSERT_EQ(0, service->OpenProject("Many"));
        const engine::OdxDatabase& database = service.Database();
        const auto& layers = database.Layers();
        ASSERT_EQ(static_cast<std::size_t>(kVariants + 1), layers.size());
        // Each thread appends three addresses per layer: element, first parent, and the node found
        // by an ID.
        std::vector<std::vector<const void*>> seen(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                // Each thread in its own order: elements, parents and IDs of every document.
                for (std::size_t i = 0; i < layers.size(); ++i) {
                    // Thread t starts at layer t and wraps round: with seven layers, thread 2
                    // visits 2, 3, 4, 5, 6, 0, 1.
                    const engine::DiagLayer& layer = *layers[(i + static_cast<std::size_t>(t)) % layers.size()];
                    seen[t].push_back(layer.Element());
                    seen[t].push_back(layer.Parents().empty() ? nullptr : layer.Parents()[0].layer);
                    // The ID asked for belongs to another document than the layer in most steps:
                    // thread 1 at i = 0 visits layer 1, which is BV0, and asks for BV2.
                    seen[t].push_back(database.Ids().Find("BV" + std::to_string((i + 2 * t) % kVariants), "", nullptr));
                }
            });
        for (auto& thread : threads)
            thread.join();
        std::vector<const void*> elements;
        for (std::size_t i = 0; i < layers.size(); ++i)
            elements.push_back(layers[i]->Element());
        for (int t = 0; t < kThreads; ++t)
            for (std::size_t i = 0; i < layers.size(); ++i) {
                // Repeats the threads' own arithmetic, so that entry 3 * i is matched with the
                // layer that was visited at step i.
                const std::size_t at = (i + static_cast<std::size_t>(t)) % layers.size();
                EXPECT_EQ(elements[at], seen[t][3 * i]);
                // Layer 0 is the protocol and has no parent; every other layer must name it as its
                // first.
                EXPECT_EQ(at == 0 ? nullptr : layers[0].get(), seen[t][3 * i + 1]);
                // The variants follow the protocol, so BVn is layer n + 1. For thread 1 at i = 0
                // the ID was BV2, hence elements[3].
                EXPECT_EQ(elements[1 + (i + 2 * t) % kVariants], seen[t][3 * i + 2]);
            }
        for (std::size_t d = 0; d < database.Documents().size(); ++d)
            EXPECT_EQ(database.Documents()[d].xml.get(), database.BuiltTree(d));
    }
}

}  // namespace
