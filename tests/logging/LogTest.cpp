// The logging library: the line format, one open file that follows the current directory,
// lines that reach the file even when the process dies at once, a long log that keeps only a
// window of its file in memory, a file cut by another process, and a file trimmed to its text
// when the library is unloaded.

#include <dirent.h>
#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "logging/Tolvar.h"
#include "support/TestSupport.h"

namespace fs = boost::filesystem;

namespace {

std::string LogOf(const fs::path& folder)
{
    const fs::path file = folder / "Log" / "DefaultLog.log";
    return fs::exists(file) ? testsupport::ReadFile(file) : std::string();
}

// The text of a log file up to the unwritten end a running writer keeps.
std::string TextOf(const std::string& log) { return log.substr(0, log.find('\0')); }

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    EXPECT_EQ(from, text.size()) << "the text ends inside a line";
    return lines;
}

// Whether a line carries the body after its head.
bool EndsWith(const std::string& line, const std::string& body)
{
    return line.size() >= body.size() && line.compare(line.size() - body.size(), body.size(), body) == 0;
}

int OpenDescriptors()
{
    int count = 0;
    DIR* dir = ::opendir("/proc/self/fd");
    while (dir && ::readdir(dir))
        ++count;
    if (dir)
        ::closedir(dir);
    return count;
}

// Bytes of this process's address space mapped from the file.
std::uint64_t MappedBytesOf(const fs::path& file)
{
    const std::string name = fs::canonical(file).string();
    std::ifstream maps("/proc/self/maps");
    std::uint64_t bytes = 0;
    std::string line;
    while (std::getline(maps, line)) {
        if (line.size() < name.size() || line.compare(line.size() - name.size(), name.size(), name) != 0)
            continue;
        const std::size_t dash = line.find('-');
        bytes += std::stoull(line.substr(dash + 1), nullptr, 16) - std::stoull(line.substr(0, dash), nullptr, 16);
    }
    return bytes;
}

// Runs body in a forked child, which ends with the status body answers; answers that status,
// or 128 and the number of the signal that ended the child.
template <class Body>
int InChild(Body body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(30);  // a child that hangs ends with SIGALRM
        body();
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

sigjmp_buf BusJump;
void JumpBack(int) { ::siglongjmp(BusJump, 1); }

}  // namespace

TEST(LogTest, EachLineCarriesTimeThreadAndLevelBeforeItsText)
{
    testsupport::ScopedTempDir folder;
    testsupport::ScopedCurrentDir inFolder(folder.Path());
    const std::string longText(3000, 'x');
    struct Case {
        const char* text;
        int level;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"=====>[System] first", 1, "=====>[System] first"},
        {"", 1, ""},
        {nullptr, 1, ""},
        {"level kept as given", 7, "level kept as given"},
        {longText.c_str(), 1, longText},
        {"\xE6\x89\x93\xE5\xBC\x80 bytes unchanged", 1, "\xE6\x89\x93\xE5\xBC\x80 bytes unchanged"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WriteLogD(c.text, c.level), 0);
        EXPECT_EQ(FlushLog("DefaultLog"), 0);
    }
    const std::vector<std::string> lines = Lines(TextOf(LogOf(folder.Path())));
    ASSERT_EQ(lines.size(), cases.size());
    const std::regex head(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[\d+\] <(\d+)> )");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::smatch found;
        ASSERT_TRUE(std::regex_search(lines[i], found, head, std::regex_constants::match_continuous)) << lines[i];
        EXPECT_EQ(found[1].str(), std::to_string(cases[i].level));
        EXPECT_EQ(found.suffix().str(), cases[i].expected) << i;
    }
}

TEST(LogTest, ALongLogKeepsOnlyAWindowOfItsFileMappedAndEveryLineWhole)
{
    testsupport::ScopedTempDir folder;
    testsupport::ScopedCurrentDir inFolder(folder.Path());
    const fs::path file = folder.Path() / "Log" / "DefaultLog.log";
    // 24 MB of lines of 1,000 bytes cross many window ends and steps of the file's growth; a
    // line longer than the window comes between them.
    const std::string filler(990, 'f');
    const std::string huge(5u << 20, 'h');
    constexpr int kLines = 24000;
    std::uint64_t mostMapped = 0;
    for (int i = 0; i < kLines; ++i) {
        const std::string text = i == kLines / 2 ? huge : filler + std::to_string(i);
        ASSERT_EQ(WriteLogD(text.c_str(), 1), 0) << i;
        if (i % 1000 == 999)
            mostMapped = std::max(mostMapped, MappedBytesOf(file));
    }
    EXPECT_GT(mostMapped, 0u);
    EXPECT_LE(mostMapped, std::uint64_t(6) << 20);
    const std::vector<std::string> lines = Lines(TextOf(LogOf(folder.Path())));
    ASSERT_EQ(lines.size(), std::size_t(kLines));
    for (int i = 0; i < kLines; ++i) {
        const std::string& body = i == kLines / 2 ? huge : filler + std::to_string(i);
        ASSERT_TRUE(EndsWith(lines[i], body)) << i;
    }
}

TEST(LogTest, OneFileIsOpenWhateverTheNumberOfDirectoriesVisited)
{
    // Far more directories than the child may hold files open.
    const int kFolders = 300;
    const rlim_t kOpenFiles = 64;
    testsupport::ScopedTempDir root;
    std::vector<fs::path> folders;
    for (int i = 0; i < kFolders; ++i) {
        folders.push_back(root.Path() / std::to_string(i));
        fs::create_directories(folders.back());
    }
    const int failed = InChild([&] {
        const rlimit limit{kOpenFiles, kOpenFiles};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            ::_exit(255);
        int failures = 0;
        const int before = OpenDescriptors();
        for (int i = 0; i < kFolders; ++i) {
            if (::chdir(folders[i].c_str()) != 0 || WriteLogD(("line in " + std::to_string(i)).c_str(), 1) != 0 ||
                OpenDescriptors() > before + 1)
                ++failures;
        }
        ::_exit(failures > 250 ? 250 : failures);
    });
    EXPECT_EQ(failed, 0);
    // Each line went to the directory that was current when it was written.
    for (int i = 0; i < kFolders; i += 23) {
        const std::string text = TextOf(LogOf(folders[i]));
        EXPECT_EQ(Lines(text).size(), 1u) << i;
        EXPECT_NE(text.find("> line in " + std::to_string(i) + "\n"), std::string::npos) << i;
    }
    // A file left and opened again continues after its text.
    {
        testsupport::ScopedCurrentDir in(folders[0]);
        ASSERT_EQ(WriteLogD("back in 0", 1), 0);
    }
    const std::vector<std::string> lines = Lines(TextOf(LogOf(folders[0])));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("> back in 0"), std::string::npos);
}

TEST(LogTest, ALineReachesTheFileWhenTheProcessDiesRightAfterWritingIt)
{
    testsupport::ScopedTempDir folder;
    testsupport::ScopedCurrentDir inFolder(folder.Path());
    ASSERT_EQ(WriteLogD("parent before", 1), 0);
    EXPECT_EQ(InChild([] {
                  WriteLogD("child line", 1);
                  ::_exit(3);
              }),
              3);
    ASSERT_EQ(WriteLogD("parent after", 1), 0);
    const std::vector<std::string> lines = Lines(TextOf(LogOf(folder.Path())));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("> parent before"), std::string::npos);
    EXPECT_NE(lines[1].find("> child line"), std::string::npos);
    EXPECT_NE(lines[2].find("> parent after"), std::string::npos);
    // The child names its own thread.
    EXPECT_NE(lines[1].substr(24, 12), lines[0].substr(24, 12));
}

TEST(LogTest, ANormalExitTrimsTheFileAndALaterWriterContinuesAfterItsText)
{
    for (const bool normalExit : {true, false}) {
        testsupport::ScopedTempDir folder;
        // The child opens the file itself, so that it is the one to close it.
        EXPECT_EQ(InChild([&] {
                      if (::chdir(folder.Path().c_str()) != 0)
                          ::_exit(1);
                      WriteLogD("one", 1);
                      WriteLogD("two", 1);
                      if (normalExit)
                          std::exit(0);
                      ::_exit(0);
                  }),
                  0);
        const std::string left = LogOf(folder.Path());
        EXPECT_EQ(Lines(TextOf(left)).size(), 2u) << normalExit;
        // Only a writer that died leaves the unwritten end of its file behind.
        EXPECT_EQ(left.find('\0') == std::string::npos, normalExit);
        {
            testsupport::ScopedCurrentDir inFolder(folder.Path());
            ASSERT_EQ(WriteLogD("three", 1), 0);
        }
        const std::vector<std::string> lines = Lines(TextOf(LogOf(folder.Path())));
        ASSERT_EQ(lines.size(), 3u) << normalExit;
        EXPECT_NE(lines[2].find("> three"), std::string::npos) << normalExit;
    }
}

TEST(LogTest, AfterAnotherProcessCutsTheFileTheNextLinesFollowWhatIsLeftOfIt)
{
    const std::string first(5000, 'a');
    const std::string longerThanTheFile(5u << 20, 'b');
    const std::string pastThePageOfTheCut(5000, 'c');
    struct Case {
        bool keepFirst;  // cut after the first line, else to nothing (as a log rotation does)
        const std::string* next;
    };
    const std::string shortLine = "after the cut";
    const std::vector<Case> cases = {{false, &shortLine}, {false, &longerThanTheFile}, {true, &pastThePageOfTheCut}};
    for (const Case& c : cases) {
        testsupport::ScopedTempDir folder;
        const fs::path file = folder.Path() / "Log" / "DefaultLog.log";
        // In a child, which the cut would kill without the library's care.
        EXPECT_EQ(InChild([&] {
                      if (::chdir(folder.Path().c_str()) != 0)
                          ::_exit(1);
                      WriteLogD(first.c_str(), 1);
                      WriteLogD("second", 1);
                      const std::string text = TextOf(LogOf(folder.Path()));
                      const off_t cut = c.keepFirst ? static_cast<off_t>(text.find('\n') + 1) : 0;
                      if (::truncate(file.c_str(), cut) != 0)
                          ::_exit(2);
                      if (WriteLogD(c.next->c_str(), 1) != 0 || WriteLogD("last", 1) != 0)
                          ::_exit(3);
                      ::_exit(0);
                  }),
                  0)
            << c.keepFirst << " " << c.next->size();
        std::vector<std::string> expected;
        if (c.keepFirst)
            expected.push_back(first);
        expected.push_back(*c.next);
        expected.push_back("last");
        const std::vector<std::string> lines = Lines(TextOf(LogOf(folder.Path())));
        ASSERT_EQ(lines.size(), expected.size()) << c.keepFirst << " " << c.next->size();
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(EndsWith(lines[i], expected[i])) << i;
    }
}

TEST(LogTest, ASigbusOfTheProgramGoesToItsOwnHandlerOrEndsTheProcess)
{
    for (const bool ownHandler : {true, false}) {
        testsupport::ScopedTempDir folder;
        const fs::path shortFile = folder.Path() / "short";
        const int status = InChild([&] {
            struct sigaction action {};
            action.sa_handler = ownHandler ? &JumpBack : SIG_DFL;
            sigemptyset(&action.sa_mask);
            ::sigaction(SIGBUS, &action, nullptr);
            if (::chdir(folder.Path().c_str()) != 0)
                ::_exit(1);
            WriteLogD("the log is open", 1);
            // A mapping longer than its file: touching its second page raises SIGBUS.
            const long page = ::sysconf(_SC_PAGESIZE);
            const int fd = ::open(shortFile.c_str(), O_RDWR | O_CREAT, 0644);
            if (fd < 0 || ::ftruncate(fd, 1) != 0)
                ::_exit(2);
            void* map = ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (map == MAP_FAILED)
                ::_exit(3);
            if (sigsetjmp(BusJump, 1) == 0) {
                static_cast<volatile char*>(map)[page] = 1;
                ::_exit(4);
            }
            ::_exit(0);
        });
        EXPECT_EQ(status, ownHandler ? 0 : 128 + SIGBUS) << ownHandler;
    }
}
