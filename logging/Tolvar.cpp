#include "Tolvar.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

namespace {

const char kDefaultChannel[] = "DefaultLog";
// The file grows in steps of this size; closing it trims it to the bytes written.
constexpr std::uint64_t kGrowStep = 4u << 20;
// Lines go through a window of the file of this size (or one line's, when longer) mapped where
// the text ends, so that a long log keeps no more of its file in memory.
constexpr std::uint64_t kWindow = 4u << 20;
// Pages ahead of the written end are made writable this many bytes at a time.
constexpr std::uint64_t kPrepareStep = 256u << 10;
const std::uint64_t PageBytes = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));

// ---------------------------------------------------------------------------------------------
// Following the current directory without a system call per line: chdir and fchdir of this
// library count every change of directory. When the program's calls reach them (this library
// comes before the C library in symbol look-up), the count tells whether the directory may have
// changed; otherwise the current directory is asked for once a second (when the time stamp's
// second changes), so a line may follow a change of directory up to a second late.

std::atomic<std::uint64_t> DirectoryChanges{0};

// Calls the C library's function that the wrapper stands for and counts the change.
template <class Arg>
int CountedChange(int (*next)(Arg), Arg arg)
{
    if (!next) {
        errno = ENOSYS;
        return -1;
    }
    const int result = next(arg);
    DirectoryChanges.fetch_add(1, std::memory_order_release);
    return result;
}

template <class Fn>
Fn NextSymbol(const char* name)
{
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" __attribute__((visibility("hidden"))) int TolvarChdir(const char* path)
{
    static const auto next = NextSymbol<int (*)(const char*)>("chdir");
    return CountedChange(next, path);
}

extern "C" __attribute__((visibility("hidden"))) int TolvarFchdir(int fd)
{
    static const auto next = NextSymbol<int (*)(int)>("fchdir");
    return CountedChange(next, fd);
}

namespace {

bool DirectoryChangesAreSeen()
{
    return ::dlsym(RTLD_DEFAULT, "chdir") == reinterpret_cast<void*>(&TolvarChdir) &&
           ::dlsym(RTLD_DEFAULT, "fchdir") == reinterpret_cast<void*>(&TolvarFchdir);
}

// ---------------------------------------------------------------------------------------------
// A page of the window that the file no longer backs (another process cut the file, or the disk
// had no room for the page) raises SIGBUS when a line is copied into it. The handler puts memory
// of the process's own in the page's place, so that the copy ends, and notes it; the line is
// then written again where the file's text now ends, or dropped. Lines copied after a cut into
// the rest of the page where the file now ends raise nothing and are not in the file; the first
// line that reaches past that page finds the cut. Any other SIGBUS goes on to the handler that
// was there before.

std::atomic<char*> WindowStart{nullptr};
std::atomic<std::uint64_t> WindowLength{0};
std::atomic<bool> WindowLost{false};
struct sigaction BusBefore {};

void OnBusError(int signal, siginfo_t* info, void* context)
{
    char* const start = WindowStart.load(std::memory_order_relaxed);
    char* const at = static_cast<char*>(info->si_addr);  // meant only when the kernel raised it
    if (start && info->si_code > 0 && at >= start && at < start + WindowLength.load(std::memory_order_relaxed)) {
        void* const page = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(at) & ~(PageBytes - 1));
        if (::syscall(SYS_mmap, page, PageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
                      -1, 0) != -1) {
            WindowLost.store(true, std::memory_order_relaxed);
            return;
        }
    }
    if (BusBefore.sa_flags & SA_SIGINFO) {
        if (BusBefore.sa_sigaction) {
            BusBefore.sa_sigaction(signal, info, context);
            return;
        }
    } else if (BusBefore.sa_handler != SIG_DFL && BusBefore.sa_handler != SIG_IGN) {
        BusBefore.sa_handler(signal);
        return;
    }
    // As without this handler: the signal ends the process.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(SIGBUS, &fallback, nullptr);
    ::raise(signal);
}

bool IsMine(const struct sigaction& action)
{
    return (action.sa_flags & SA_SIGINFO) && action.sa_sigaction == &OnBusError;
}

// Puts the handler in place, in front of whatever the program has set since.
void CatchLostPages()
{
    struct sigaction current {};
    if (::sigaction(SIGBUS, nullptr, &current) != 0 || IsMine(current))
        return;
    BusBefore = current;
    struct sigaction mine {};
    mine.sa_sigaction = &OnBusError;
    mine.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    sigemptyset(&mine.sa_mask);
    ::sigaction(SIGBUS, &mine, nullptr);
}

// Gives the signal back to the handler before, unless the program has set another since.
void ReleaseLostPages()
{
    struct sigaction current {};
    if (::sigaction(SIGBUS, nullptr, &current) == 0 && IsMine(current))
        ::sigaction(SIGBUS, &BusBefore, nullptr);
}

// ---------------------------------------------------------------------------------------------
// The written length and the size of the open file, shared with the children the process forks,
// so that their lines follow the parent's instead of overwriting them.
struct SharedTail {
    pthread_mutex_t mutex;  // process-shared and robust
    std::uint64_t end;      // bytes written
    std::uint64_t size;     // the file's size
};

class TailLock {
public:
    explicit TailLock(SharedTail& tail) : m_tail(tail)
    {
        if (pthread_mutex_lock(&m_tail.mutex) == EOWNERDEAD)
            pthread_mutex_consistent(&m_tail.mutex);  // a child died while appending: its line is whole or absent
    }
    ~TailLock() { pthread_mutex_unlock(&m_tail.mutex); }
    TailLock(const TailLock&) = delete;
    TailLock& operator=(const TailLock&) = delete;

private:
    SharedTail& m_tail;
};

// The length of the file's text: its size less the unwritten end that a writer which died
// before closing left behind.
std::uint64_t WrittenLength(int fd, std::uint64_t size)
{
    std::vector<char> block(64 * 1024);
    std::uint64_t end = size;
    while (end > 0) {
        const std::uint64_t from = end > block.size() ? end - block.size() : 0;
        const ssize_t got = ::pread(fd, block.data(), end - from, static_cast<off_t>(from));
        if (got != static_cast<ssize_t>(end - from))
            return size;
        std::uint64_t at = end - from;
        while (at > 0 && block[at - 1] == '\0')
            --at;
        if (at > 0)
            return from + at;
        end = from;
    }
    return 0;
}

// One log file, its end mapped into memory. Lines are copied into the mapping, where they belong
// to the file at once: they reach it even when the process dies right after writing them.
class LogFile {
public:
    // Opens <folder>/<channel>.log, or, when another process writes that file, a file of this
    // process's own beside it.
    bool Open(const std::string& folder)
    {
        ::mkdir(folder.c_str(), 0755);
        const std::string base = folder + "/" + kDefaultChannel;
        int fd = OpenLocked(base + ".log");
        if (fd < 0)
            fd = OpenLocked(base + "." + std::to_string(::getpid()) + ".log");
        if (fd < 0)
            return false;
        void* page = ::mmap(nullptr, sizeof(SharedTail), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        struct stat status {};
        if (page == MAP_FAILED || ::fstat(fd, &status) != 0) {
            if (page != MAP_FAILED)
                ::munmap(page, sizeof(SharedTail));
            ::close(fd);
            return false;
        }
        m_tail = new (page) SharedTail;
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
        pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
        pthread_mutex_init(&m_tail->mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
        m_tail->size = static_cast<std::uint64_t>(status.st_size);
        m_tail->end = WrittenLength(fd, m_tail->size);
        m_fd = fd;
        m_opener = ::getpid();
        m_folder = folder;
        CatchLostPages();
        return true;
    }

    // Trims the file to its text (only the process that opened it: a forked child leaves the
    // file to its parent) and lets go of it.
    void Close()
    {
        if (m_fd < 0)
            return;
        {
            TailLock lock(*m_tail);
            if (::getpid() == m_opener) {
                FollowCut();
                if (::ftruncate(m_fd, static_cast<off_t>(m_tail->end)) == 0)
                    m_tail->size = m_tail->end;
            }
        }
        Unmap();
        ::close(m_fd);
        ::munmap(m_tail, sizeof(SharedTail));
        m_fd = -1;
        m_tail = nullptr;
        m_folder.clear();
    }

    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Folder() const { return m_folder; }

    // Appends head, body and a line end; a system call only when the file must grow.
    bool Append(const char* head, std::size_t headLength, const char* body, std::size_t bodyLength)
    {
        TailLock lock(*m_tail);
        const std::uint64_t length = headLength + bodyLength + 1;
        // A second time at most: after a cut, where the file's text now ends.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (m_tail->end + length > m_tail->size) {
                FollowCut();  // the size known here may be out of date
                if (m_tail->end + length > m_tail->size && !Grow(m_tail->end + length))
                    return false;
            }
            const std::uint64_t from = m_tail->end;
            const std::uint64_t end = from + length;
            if ((!m_map || from < m_mapFrom || end > m_mapFrom + m_mapped) && !Map(from, end))
                return false;
            char* line = m_map + (from - m_mapFrom);
            std::atomic_signal_fence(std::memory_order_seq_cst);  // the window is known to the handler
            std::memcpy(line, head, headLength);
            std::memcpy(line + headLength, body, bodyLength);
            line[headLength + bodyLength] = '\n';
            std::atomic_signal_fence(std::memory_order_seq_cst);
            if (!WindowLost.load(std::memory_order_relaxed)) {
                m_tail->end = end;  // the line counts once it is whole
                PrepareAhead(end);
                return true;
            }
            WindowLost.store(false, std::memory_order_relaxed);
            Unmap();  // pages of its own in the window
            if (!FollowCut())
                return false;  // the file is whole: no room on the disk, and the line is lost
        }
        return false;
    }

private:
    static int OpenLocked(const std::string& path)
    {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // Makes the file's pages ahead of the end writable in one call, instead of a fault per page
    // when lines first reach them.
    void PrepareAhead(std::uint64_t end)
    {
        const std::uint64_t limit = std::min(m_mapFrom + m_mapped, m_tail->size);
        if (end + kPrepareStep / 2 <= m_prepared || m_prepared >= limit)
            return;
        const std::uint64_t from = std::max(m_prepared, end / PageBytes * PageBytes);
        const std::uint64_t to = std::min(limit, from + kPrepareStep);
        // Only a help: a failure changes nothing.
        ::madvise(m_map + (from - m_mapFrom), to - from, MADV_POPULATE_WRITE);
        m_prepared = to;
    }

    // Makes the file longer than `end`, by whole steps.
    bool Grow(std::uint64_t end)
    {
        const std::uint64_t size = (end / kGrowStep + 1) * kGrowStep;
        if (::ftruncate(m_fd, static_cast<off_t>(size)) != 0)
            return false;
        m_tail->size = size;
        return true;
    }

    // Takes the file as it is when another process has cut it below the size written here: the
    // text ends where the file's text ends now. Answers whether it was cut.
    bool FollowCut()
    {
        struct stat status {};
        if (::fstat(m_fd, &status) != 0 || static_cast<std::uint64_t>(status.st_size) >= m_tail->size)
            return false;
        Unmap();
        m_tail->size = static_cast<std::uint64_t>(status.st_size);
        m_tail->end = std::min(m_tail->end, WrittenLength(m_fd, m_tail->size));
        return true;
    }

    // Maps the window from the page of `from` on, at least to `end`, in place of the last one.
    bool Map(std::uint64_t from, std::uint64_t end)
    {
        Unmap();
        const std::uint64_t start = from / PageBytes * PageBytes;
        const std::uint64_t length = std::max(kWindow, (end - start + PageBytes - 1) / PageBytes * PageBytes);
        void* map = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, static_cast<off_t>(start));
        if (map == MAP_FAILED)
            return false;
        m_map = static_cast<char*>(map);
        m_mapFrom = start;
        m_mapped = length;
        m_prepared = start;
        WindowLength.store(length, std::memory_order_relaxed);
        WindowStart.store(m_map, std::memory_order_relaxed);
        return true;
    }

    void Unmap()
    {
        WindowStart.store(nullptr, std::memory_order_relaxed);
        if (m_map)
            ::munmap(m_map, m_mapped);
        m_map = nullptr;
        m_mapFrom = 0;
        m_mapped = 0;
        m_prepared = 0;
    }

    int m_fd = -1;
    char* m_map = nullptr;         // the window, from the file's byte m_mapFrom on
    std::uint64_t m_mapFrom = 0;
    std::uint64_t m_mapped = 0;
    std::uint64_t m_prepared = 0;  // the file's pages before this are made writable
    SharedTail* m_tail = nullptr;
    pid_t m_opener = 0;
    std::string m_folder;
};

// The one open log file, which follows the current directory. Never destroyed, so lines written
// while the process exits still find it; the file is trimmed when the library is unloaded.
struct Log {
    std::mutex mutex;
    LogFile file;
    bool changesSeen = DirectoryChangesAreSeen();
    std::uint64_t changesAtOpen = 0;
    std::time_t stampSecond = -1;
    char stamp[32] = {};

    std::time_t checkedSecond = -1;

    // The file of the current directory, opened or switched to when the directory changed.
    LogFile* Current(std::time_t second)
    {
        const std::uint64_t changes = DirectoryChanges.load(std::memory_order_acquire);
        if (file.IsOpen() && changes == changesAtOpen && (changesSeen || second == checkedSecond))
            return &file;
        checkedSecond = second;
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd))
            return file.IsOpen() ? &file : nullptr;
        const std::string folder = std::string(cwd) + "/Log";
        if (file.IsOpen() && folder == file.Folder()) {
            changesAtOpen = changes;
            return &file;
        }
        file.Close();
        if (!file.Open(folder))
            return nullptr;
        changesAtOpen = changes;
        return &file;
    }

    // "YYYY-MM-DD hh:mm:ss" of the second, formatted once per second.
    const char* Stamp(std::time_t second)
    {
        if (second != stampSecond) {
            tm local{};
            localtime_r(&second, &local);
            std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
            stampSecond = second;
        }
        return stamp;
    }
};

Log* TheLog = nullptr;
std::once_flag TheLogMade;

// The thread's id, asked once per thread (again in a forked child).
thread_local long ThreadId = 0;

void BeforeFork() { TheLog->mutex.lock(); }
void AfterFork() { TheLog->mutex.unlock(); }
void InForkedChild()
{
    ThreadId = 0;
    TheLog->mutex.unlock();
}

Log& TheLogObject()
{
    std::call_once(TheLogMade, [] {
        TheLog = new Log;
        pthread_atfork(&BeforeFork, &AfterFork, &InForkedChild);
    });
    return *TheLog;
}

__attribute__((destructor)) void CloseAtUnload()
{
    if (!TheLog)
        return;
    std::lock_guard<std::mutex> lock(TheLog->mutex);
    TheLog->file.Close();
    ReleaseLostPages();  // its code goes with the library
}

}  // namespace

extern "C" TOLVAR_API int chdir(const char* path) __attribute__((alias("TolvarChdir")));
extern "C" TOLVAR_API int fchdir(int fd) __attribute__((alias("TolvarFchdir")));

namespace {

// Appends the number's decimal digits at the position; answers the position after them.
template <class Number>
char* Digits(char* at, Number number)
{
    char digits[24];
    const std::size_t length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
    std::memcpy(at, digits, length);
    return at + length;
}

// "<stamp>.<milliseconds, 3 digits> [<thread>] <<level>> " into head (96 bytes, more than the
// longest head); answers its length.
std::size_t Head(char* head, const char* stamp, long milliseconds, long thread, int level)
{
    char* at = head;
    const std::size_t stampLength = std::strlen(stamp);
    std::memcpy(at, stamp, stampLength);
    at += stampLength;
    *at++ = '.';
    *at++ = static_cast<char>('0' + milliseconds / 100 % 10);
    *at++ = static_cast<char>('0' + milliseconds / 10 % 10);
    *at++ = static_cast<char>('0' + milliseconds % 10);
    *at++ = ' ';
    *at++ = '[';
    at = Digits(at, thread);
    *at++ = ']';
    *at++ = ' ';
    *at++ = '<';
    at = Digits(at, level);
    *at++ = '>';
    *at++ = ' ';
    return static_cast<std::size_t>(at - head);
}

}  // namespace

extern "C" int WriteLogD(const char* text, int level)
{
    try {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        if (ThreadId == 0)
            ThreadId = static_cast<long>(::syscall(SYS_gettid));
        const char* body = text ? text : "";
        const std::size_t bodyLength = std::strlen(body);

        Log& log = TheLogObject();
        std::lock_guard<std::mutex> lock(log.mutex);
        LogFile* file = log.Current(now.tv_sec);
        if (!file)
            return -1;
        char head[96];
        const std::size_t headLength = Head(head, log.Stamp(now.tv_sec), now.tv_nsec / 1000000, ThreadId, level);
        return file->Append(head, headLength, body, bodyLength) ? 0 : -1;
    } catch (...) {
        return -1;
    }
}

extern "C" int FlushLog(const char*)
{
    // A line is in the file as soon as it is written.
    return 0;
}
