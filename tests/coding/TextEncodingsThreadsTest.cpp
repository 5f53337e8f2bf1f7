/*
 * Computes reference results for the UCS-2 and UTF-8 conversions on one thread, then repeats the
 * same calls on eight threads and counts the differences. The references are only read once the
 * threads run, so a mismatch points to the conversions themselves.
 */
#include "coding/TextEncodings.h"

#include <atomic>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "coding/Codecs.h"
#include "platform/CodePage.h"
#include "support/RunTogether.h"

namespace {

// UCS-2 and UTF-8 conversions running on several threads at once give what one thread alone
// gives: nothing is shared between calls.
TEST(TextEncodingsThreads, ConcurrentUcs2ConversionsAgreeWithOneThread)
{
    const std::vector<std::string> texts = {
        platform::Utf8ToAnsi("诊断服务"), "ASCII only", platform::Utf8ToAnsi("温度A中文B"), "", "X",
    };
    // The third unit, 0E01, is not in the code page, so the text stops after two characters and
    // the 0042 behind it is lost.
    const std::string lossyBits = HexToBits("00414E2D0E010042");
    std::vector<std::string> hex;
    std::vector<std::string> back;
    for (const std::string& text : texts) {
        hex.push_back(TextToUcs2Hex(text));
        back.push_back(Ucs2BitsToText(TextToUcs2Bits(text, 16)));
    }
    const std::string lossy = Ucs2BitsToText(lossyBits);
    const std::string utf8 = Utf8ToCp936("\xE4\xB8\xAD\xE6\x96\x87\xFF");
    ASSERT_EQ(lossy, platform::Utf8ToAnsi("A中"));

    // Atomic because all threads add to it; the single check follows the run.
    std::atomic<int> failures{0};
    testsupport::RunTogether(8, [&](int t) {
        for (int i = 0; i < 500; ++i) {
            // The thread number shifts the start, so neighbouring threads work on different texts
            // in the same round.
            const std::size_t k = static_cast<std::size_t>(i + t) % texts.size();
            if (TextToUcs2Hex(texts[k]) != hex[k])
                ++failures;
            if (Ucs2BitsToText(TextToUcs2Bits(texts[k], 16)) != back[k])
                ++failures;
            if (Ucs2BitsToText(lossyBits) != lossy)
                ++failures;
            if (Utf8ToCp936("\xE4\xB8\xAD\xE6\x96\x87\xFF") != utf8)
                ++failures;
        }
    });
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace
