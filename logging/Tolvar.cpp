#include "Tolvar.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <string>

namespace {

const char kDefaultChannel[] = "DefaultLog";

// Open log files by channel and folder: the log follows the current directory.
// Never destroyed, so lines written while the process exits (a project closed by a
// static destructor) still find it.
struct Channels {
    std::mutex mutex;
    std::map<std::string, std::map<std::string, std::FILE*>> files;  // channel -> folder -> file

    std::FILE* Open(const std::string& channel)
    {
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd))
            return nullptr;
        std::string folder = std::string(cwd) + "/Log";
        auto& byFolder = files[channel];
        auto it = byFolder.find(folder);
        if (it != byFolder.end())
            return it->second;
        ::mkdir(folder.c_str(), 0755);
        std::FILE* file = std::fopen((folder + "/" + channel + ".log").c_str(), "a");
        if (file)
            byFolder[folder] = file;
        return file;
    }
};

Channels& TheChannels()
{
    static Channels* channels = new Channels;
    return *channels;
}

}  // namespace

extern "C" int WriteLogD(const char* text, int level)
{
    try {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        long tid = static_cast<long>(::syscall(SYS_gettid));

        Channels& channels = TheChannels();
        std::lock_guard<std::mutex> lock(channels.mutex);
        // The time-zone state behind localtime_r is read under the lock as well.
        tm local{};
        localtime_r(&now.tv_sec, &local);
        char stamp[40];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
        std::FILE* file = channels.Open(kDefaultChannel);
        if (!file)
            return -1;
        std::fprintf(file, "%s.%03ld [%ld] <%d> %s\n", stamp, now.tv_nsec / 1000000, tid, level,
                     text ? text : "");
        return 0;
    } catch (...) {
        return -1;
    }
}

extern "C" int FlushLog(const char* channel)
{
    try {
        Channels& channels = TheChannels();
        std::lock_guard<std::mutex> lock(channels.mutex);
        auto it = channels.files.find(channel ? channel : kDefaultChannel);
        if (it == channels.files.end())
            return 0;
        int result = 0;
        for (auto& entry : it->second)
            if (std::fflush(entry.second) != 0)
                result = -1;
        return result;
    } catch (...) {
        return -1;
    }
}
