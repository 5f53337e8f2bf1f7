// Starts a body on several threads released at the same moment, for tests of what the system
// guards with its locks; returns when every thread has finished.
#ifndef MCD_TESTS_SUPPORT_RUNTOGETHER_H
#define MCD_TESTS_SUPPORT_RUNTOGETHER_H

#include <atomic>
#include <thread>
#include <vector>

namespace testsupport {

// Runs body(t) for t = 0 .. threads - 1, each on its own thread.
template <class Body>
void RunTogether(int threads, Body body)
{
    std::atomic<bool> go{false};
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t) {
        running.emplace_back([&, t] {
            while (!go)
                std::this_thread::yield();
            body(t);
        });
    }
    go = true;
    for (std::thread& thread : running)
        thread.join();
}

}  // namespace testsupport

#endif
