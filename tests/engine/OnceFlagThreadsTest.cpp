// The engine's once flag: many threads racing to the first call run the work once and all see
// its result; work that throws runs again on the next call.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/OnceFlag.h"

namespace {

TEST(OnceFlag, RunsTheWorkOnceAndEveryCallerSeesItsResult)
{
    for (int round = 0; round < 50; ++round) {
        engine::OnceFlag flag;
        std::atomic<int> runs{0};
        int value = 0;  // written by the work only, read by every caller after its call
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&] {
                flag.Call([&] {
                    ++runs;
                    std::this_thread::yield();
                    value = 42;
                });
                if (value != 42)
                    ++wrong;
            });
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(1, runs.load());
        EXPECT_EQ(0, wrong.load());
    }
}

TEST(OnceFlag, RunsAgainAfterTheWorkThrew)
{
    engine::OnceFlag flag;
    int runs = 0;
    EXPECT_THROW(flag.Call([&] {
        ++runs;
        throw std::runtime_error("first");
    }),
                 std::runtime_error);
    flag.Call([&] { ++runs; });
    flag.Call([&] { ++runs; });
    EXPECT_EQ(2, runs);
}

}  // namespace
