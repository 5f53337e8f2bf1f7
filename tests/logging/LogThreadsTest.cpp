// Lines written from many threads at once: every line reaches the file whole, none is lost.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "logging/Tolvar.h"
#include "support/RunTogether.h"
#include "support/TestSupport.h"

// Sixteen threads log 2,000 numbered lines each, and the file is then read back and must hold all
// 32,000 of them, each unbroken and different from the rest.
TEST(LogThreads, EveryLineOfEveryThreadArrivesWhole)
{
    const int kThreads = 16;
    const int kLines = 2000;
    testsupport::ScopedTempDir folder;
    testsupport::ScopedCurrentDir inFolder(folder.Path());
    testsupport::RunTogether(kThreads, [](int t) {
        for (int i = 0; i < kLines; ++i)
            WriteLogD(("thread " + std::to_string(t) + " line " + std::to_string(i) + " end").c_str(), 1);
    });
    std::string log = testsupport::ReadFile(folder.Path() / "Log" / "DefaultLog.log");
    // The file still has its unwritten end of NULs while the library is loaded; without a NUL the
    // whole text is kept.
    log = log.substr(0, log.find('\0'));
    std::set<std::string> seen;
    std::size_t from = 0, lines = 0;
    for (std::size_t at = log.find('\n'); at != std::string::npos; at = log.find('\n', from), ++lines) {
        const std::string line = log.substr(from, at - from);
        const std::size_t text = line.find("> thread ");
        ASSERT_NE(text, std::string::npos) << line;
        ASSERT_EQ(line.compare(line.size() - 4, 4, " end"), 0) << line;
        // The head is left out, since its time and thread number could make a repeated text look
        // new.
        seen.insert(line.substr(text + 2));
        from = at + 1;
    }
    EXPECT_EQ(lines, static_cast<std::size_t>(kThreads * kLines));
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kLines));
}
