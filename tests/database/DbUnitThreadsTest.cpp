// Units and unit groups fetched by name from several threads at once: each name is built once
// and every thread receives the same object.

#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "database/DbUnit.h"
#include "support/FakeUnitEngine.h"

using testsupport::FakeNamedList;
using testsupport::unitengine::FakeUnit;
using testsupport::unitengine::FakeUnitGroup;

namespace {

// More threads than names, so some threads start on the same name: with the (n + t) % kNames order
// below, threads 0 and 5 both ask for item0 first.
const int kThreads = 8;
const int kNames = 5;

template <class Collection, class Fake>
void FetchFromManyThreads()
{
    FakeNamedList list;
    for (int n = 0; n < kNames; ++n)
        list.Add<Fake>("item" + std::to_string(n));
    auto collection = MakeDbCollection<Collection>(&list);

    // Sized in full before the threads start: each thread writes only its own row, so no lock is
    // needed, and the rows are read only after every join.
    std::vector<std::vector<const void*>> seen(kThreads, std::vector<const void*>(kNames));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round)
                for (int n = 0; n < kNames; ++n) {
                    const int which = (n + t) % kNames;
                    // Even rounds fetch by one-based index and odd rounds by name, and both must
                    // give the same object: which = 3 is index 4 and "item3".
                    auto* item = round % 2 ? collection->GetItemByName("item" + std::to_string(which))
                                           : collection->GetItemByIndex(which + 1);
                    // Round 0 sets the reference pointer. A later mismatch replaces it with null,
                    // and no later round can undo that, so the check after the joins still sees
                    // it.
                    if (round == 0)
                        seen[t][which] = item;
                    else if (seen[t][which] != item)
                        seen[t][which] = nullptr;
                }
        });
    for (auto& thread : threads)
        thread.join();

    // The threads make 8 * 50 * 5 = 2000 fetches between them, yet the list's count has to stop at
    // 5.
    EXPECT_EQ(list.itemCalls, kNames);
    for (int n = 0; n < kNames; ++n) {
        std::set<const void*> distinct;
        for (int t = 0; t < kThreads; ++t)
            distinct.insert(seen[t][n]);
        EXPECT_EQ(distinct.size(), 1u);
        // Had every thread recorded a mismatch, the set would hold a single null and pass the size
        // check, so null is ruled out separately.
        EXPECT_NE(*distinct.begin(), nullptr);
    }
}

}  // namespace

TEST(DbUnitThreadsTest, UnitsAreBuiltOnceAcrossThreads)
{
    FetchFromManyThreads<CMCDDbUnits, FakeUnit>();
}

TEST(DbUnitThreadsTest, UnitGroupsAreBuiltOnceAcrossThreads)
{
    FetchFromManyThreads<CMCDDbUnitGroups, FakeUnitGroup>();
}
