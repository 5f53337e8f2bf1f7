// The log of a fuzz run, kept small. A run's lines only add up (the data mediator writes every
// value record it stores), so a long run would fill the disk. A FuzzLog makes a temporary folder
// the current directory for its life, where a target keeps its project store. Once the log in
// the current folder is large, Trim moves the run on to a fresh folder that links to that store,
// and the old log goes. The logger maps its file, so a file is never cut while it may still be
// written; it is only unlinked.
#ifndef MCD_TESTS_FUZZ_FUZZLOG_H
#define MCD_TESTS_FUZZ_FUZZLOG_H

#include <cstdint>
#include <string>

#include <boost/filesystem.hpp>

#include "support/TestSupport.h"

namespace fuzzsupport {

class FuzzLog {
public:
    // The folder the run started in, which holds the project store.
    const boost::filesystem::path& Home() const { return m_home.Path(); }

    // Moves on to a fresh folder once the current log holds more than 16 MiB; after a failure
    // to move, the log stays where it is.
    void Trim()
    {
        namespace fs = boost::filesystem;
        boost::system::error_code error;
        if (m_stuck || fs::file_size(m_current / "Log" / "DefaultLog.log", error) <= (std::uintmax_t(16) << 20) ||
            error)
            return;
        const fs::path next = Home() / ("run" + std::to_string(++m_round));
        m_stuck = !MoveTo(next);
        if (m_stuck) {
            fs::remove_all(next, error);
            return;
        }
        if (m_current == Home())
            fs::remove(m_current / "Log" / "DefaultLog.log", error);
        else
            fs::remove_all(m_current, error);
        m_current = next;
    }

private:
    // Makes `folder`, with links to the store, the current directory.
    bool MoveTo(const boost::filesystem::path& folder) const
    {
        namespace fs = boost::filesystem;
        boost::system::error_code error;
        if (!fs::create_directories(folder, error))
            return false;
        for (const char* shared : {"ProjectDoc", "ConfigFile"}) {
            boost::system::error_code absent;  // set for a missing folder too
            if (fs::exists(Home() / shared, absent))
                fs::create_directory_symlink(Home() / shared, folder / shared, error);
            if (error)
                return false;
        }
        fs::current_path(folder, error);
        return !error;
    }

    testsupport::ScopedTempDir m_home;
    testsupport::ScopedCurrentDir m_inHome{m_home.Path()};
    boost::filesystem::path m_current = m_home.Path();
    unsigned m_round = 0;
    bool m_stuck = false;
};

}  // namespace fuzzsupport

#endif
