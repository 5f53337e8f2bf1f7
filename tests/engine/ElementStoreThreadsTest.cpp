// The element store filled from several threads at once: every object its own place, each
// ended once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/ElementStore.h"

namespace {

// Fills one store from eight threads and checks that the objects lie apart and end once. Each
// object reports its destruction to a shared atomic counter, so the count after the joins shows
// the objects given back early, and the count after the inner scope closes adds the ones the store
// kept.
struct Counted {
    Counted(std::atomic<int>* ended, int value) : ended(ended), value(value) {}
    ~Counted() { ++*ended; }
    std::atomic<int>* ended;
    int value;
};

TEST(ElementStoreThreads, ObjectsMadeOnManyThreadsAreApartAndEndedOnce)
{
    constexpr int kThreads = 8;
    constexpr int kEach = 5000;
    std::atomic<int> ended{0};
    {
        engine::ElementStore store;
        std::vector<std::vector<Counted*>> made(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < kEach; ++i) {
                    made[t].push_back(store.Make<Counted>(&ended, t * kEach + i));
                    // The handle is reset at once, so this object ends while other threads are
                    // still making theirs.
                    store.New<Counted>(&ended, -1).reset();
                }
            });
        for (std::thread& thread : threads)
            thread.join();
        std::vector<Counted*> all;
        for (int t = 0; t < kThreads; ++t)
            for (int i = 0; i < kEach; ++i) {
                ASSERT_EQ(t * kEach + i, made[t][i]->value);
                all.push_back(made[t][i]);
            }
        // Sorting puts equal addresses side by side, where adjacent_find sees them.
        std::sort(all.begin(), all.end());
        EXPECT_EQ(all.end(), std::adjacent_find(all.begin(), all.end()));
        // Only the 40000 reset objects have ended; the store's end brings 80000.
        EXPECT_EQ(kThreads * kEach, ended.load());
    }
    EXPECT_EQ(2 * kThreads * kEach, ended.load());
}

}  // namespace
