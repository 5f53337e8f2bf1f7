// Log lines: the patterns filled without Boost.Format give its text byte for byte, and
// whatever they do not cover still goes through it.

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <boost/format.hpp>
#include <gtest/gtest.h>

#include "system/Log.h"

namespace {

template <class... Args>
std::string ByBoost(const char* pattern, const Args&... args)
{
    boost::format line(pattern);
    (void)std::initializer_list<int>{((line % args), 0)...};
    return line.str();
}

// Answers the filled line, or "<none>" when the pattern is left to Boost.Format.
template <class... Args>
std::string Filled(const char* pattern, const Args&... args)
{
    const logline::Piece pieces[sizeof...(Args) + 1] = {logline::PieceOf(args)...};
    std::string line;
    return logline::Fill(pattern, pieces, sizeof...(Args), line) ? line.c_str() : "<none>";
}

}  // namespace

TEST(LogLineTest, FilledPatternsGiveTheTextOfBoostFormat)
{
    char buffer[256] = "long name";
    char unterminated[4] = {'a', 'b', 'c', 'd'};
    const std::string text = "Phy text";
    const char* none = "";
    struct Case {
        std::string filled, boost;
    };
    const std::vector<Case> cases = {
        {Filled("=====>%d-%d Response:%s", 1, 3, buffer), ByBoost("=====>%d-%d Response:%s", 1, 3, buffer)},
        {Filled("ID:%d  PID:%d Phy:%s Err:%s", -1, 0, text, none), ByBoost("ID:%d  PID:%d Phy:%s Err:%s", -1, 0, text, none)},
        {Filled("%X %X %X %X", 255, -1, 0u, 0xABCDu), ByBoost("%X %X %X %X", 255, -1, 0u, 0xABCDu)},
        {Filled("%X|%X|%X", std::int16_t(-2), std::int64_t(-2), std::uint64_t(ULLONG_MAX)),
         ByBoost("%X|%X|%X", std::int16_t(-2), std::int64_t(-2), std::uint64_t(ULLONG_MAX))},
        {Filled("%d %d %d %s", INT_MIN, INT_MAX, UINT_MAX, LLONG_MIN), ByBoost("%d %d %d %s", INT_MIN, INT_MAX, UINT_MAX, LLONG_MIN)},
        {Filled("%s %X %d", "text", "hex text", text), ByBoost("%s %X %d", "text", "hex text", text)},
        {Filled("100%% done %d%%", 5), ByBoost("100%% done %d%%", 5)},
        {Filled("%d%d%s", 1, 2, unterminated), std::string("12abcd")},
        {Filled("no directives"), ByBoost("no directives")},
        // A line is written up to its first NUL either way.
        {Filled("%s", std::string("with\0nul", 8)), ByBoost("%s", std::string("with\0nul", 8)).c_str()},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].filled, cases[i].boost) << i;
}

// A line written by a static object's destructor, after the exiting thread let go of its own
// objects, as the system writes when it is torn down at exit.
TEST(LogLineTest, ALineCanBeWrittenWhileTheProcessExits)
{
    const pid_t child = ::fork();
    if (child == 0) {
        struct AtExit {
            ~AtExit() { WriteLog("=====>closing %s at exit: %d", std::string("project"), 1); }
        };
        static AtExit atExit;
        WriteLog("=====>running %d", 1);
        std::exit(0);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(LogLineTest, OtherPatternsAndArgumentsAreLeftToBoostFormat)
{
    const char* missing = nullptr;
    EXPECT_EQ(Filled("%5d", 1), "<none>");
    EXPECT_EQ(Filled("%1% and %2%", 1, 2), "<none>");
    EXPECT_EQ(Filled("%x", 10), "<none>");
    EXPECT_EQ(Filled("trailing %", 1), "<none>");
    EXPECT_EQ(Filled("%d %d", 1), "<none>");  // too few arguments
    EXPECT_EQ(Filled("%d", 1, 2), "<none>");  // too many
    EXPECT_EQ(Filled("%d", 1.5), "<none>");
    EXPECT_EQ(Filled("%d", true), "<none>");
    EXPECT_EQ(Filled("%s", 'c'), "<none>");
    EXPECT_EQ(Filled("%s", missing), "<none>");
    EXPECT_EQ(Filled(nullptr, 1), "<none>");
    // Through the whole writer such patterns still never throw.
    WriteLog("%d %d", 1);
    WriteLog("%5d|%s", 1.5, 'c');
}
