// Log lines of the system: each built from a fixed pattern through Boost.Format, written with
// WriteLogD(text, 1) and flushed on "DefaultLog" at once. Logging never throws.
#ifndef MCD_SYSTEM_LOG_H
#define MCD_SYSTEM_LOG_H

#include <string>

#include <boost/format.hpp>

// Writes one finished line.
void WriteLogLine(const std::string& text) noexcept;

// Fills the pattern's directives (%s, %d, %X) with the arguments and writes the line.
template <class... Args>
void WriteLog(const char* pattern, const Args&... args) noexcept
{
    try {
        boost::format line(pattern);
        (void)std::initializer_list<int>{((line % args), 0)...};
        WriteLogLine(line.str());
    } catch (...) {
    }
}

inline void WriteLog(const char* line) noexcept
{
    try {
        WriteLogLine(line);
    } catch (...) {
    }
}

#endif
