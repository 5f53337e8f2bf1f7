// Runs a piece of work once across threads, as std::call_once does, but without a system call
// on the first run: the C library wakes possible waiters of a call_once with a futex call every
// time, which the engine's many lazily read elements would pay once each. A caller that finds
// the work running in another thread yields until it ends. Work that throws leaves the flag as
// it was, for the next caller to try again. One byte.
#ifndef MCD_ENGINE_ONCEFLAG_H
#define MCD_ENGINE_ONCEFLAG_H

#include <atomic>
#include <cstdint>
#include <thread>

namespace engine {

class OnceFlag {
public:
    OnceFlag() = default;
    OnceFlag(const OnceFlag&) = delete;
    OnceFlag& operator=(const OnceFlag&) = delete;

    template <class Work>
    void Call(Work&& work)
    {
        if (m_state.load(std::memory_order_acquire) == kDone)
            return;
        std::uint8_t expected = kIdle;
        while (!m_state.compare_exchange_weak(expected, kRunning, std::memory_order_acquire)) {
            if (expected == kDone)
                return;
            std::this_thread::yield();
            expected = kIdle;
        }
        try {
            work();
        } catch (...) {
            m_state.store(kIdle, std::memory_order_release);
            throw;
        }
        m_state.store(kDone, std::memory_order_release);
    }

private:
    static constexpr std::uint8_t kIdle = 0;
    static constexpr std::uint8_t kRunning = 1;
    static constexpr std::uint8_t kDone = 2;
    std::atomic<std::uint8_t> m_state{kIdle};
};

}  // namespace engine

#endif
