/*
 * Eight threads convert the same samples at once, each 300 times, and every result is compared
 * with the bytes known in advance. A mismatch only raises a shared atomic counter, which is
 * checked after all threads have been joined.
 */
#include "platform/CodePage.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Sample {
    std::string utf8;
    std::string ansi;
};

std::vector<Sample> Samples()
{
    std::vector<Sample> samples = {
        {"\xE6\x89\x93\xE5\xBC\x80\xE5\xB7\xA5\xE7\xA8\x8B", "\xB4\xF2\xBF\xAA\xB9\xA4\xB3\xCC"},
        {"A\xE6\x89\x93" "B", "A\xB4\xF2" "B"},
        {"\xE2\x82\xAC" "1", "\x80" "1"},
    };
    std::string longUtf8;
    std::string longAnsi;
    // Adds a sample of 8,000 UTF-8 bytes and 6,000 code-page bytes, so that long conversions run
    // beside the short ones.
    for (int i = 0; i < 2000; ++i) {
        longUtf8 += "\xE5\xB7\xA5" "q";
        longAnsi += "\xB9\xA4" "q";
    }
    samples.push_back({longUtf8, longAnsi});
    return samples;
}

// Converters are per call: threads that convert at the same time, with both ways of handling
// bad characters mixed in, all get the results that one thread alone gets.
TEST(CodePageThreads, ConcurrentConversionsAgreeWithSingleThreaded)
{
    const std::vector<Sample> samples = Samples();
    const std::u16string lossy = u"A\u0E01B";
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // The thread number is copied, as the loop goes on changing t; the rest is captured by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 300; ++round) {
                // Neighbouring threads start at different samples: with four samples, thread 5
                // begins at the second one.
                const Sample& s = samples[(t + round) % samples.size()];
                if (platform::Utf8ToAnsi(s.utf8.c_str()) != s.ansi)
                    ++failures;
                if (platform::AnsiToUtf8(s.ansi.c_str()) != s.utf8)
                    ++failures;
                const platform::OnBadCharacter onBad =
                    (round + t) % 2 ? platform::OnBadCharacter::Stop : platform::OnBadCharacter::Replace;
                // An odd sum goes with Stop, which ends before U+0E01, an even one with Replace.
                const std::string expected = (round + t) % 2 ? "A" : "A?B";
                if (platform::Utf16ToAnsi(lossy, onBad) != expected)
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
