// File-system paths of the process: its current directory and the conversion of a name to a
// path and back. Nothing is cached; every call reads the file system afresh.
#ifndef MCD_PLATFORM_PATHS_H
#define MCD_PLATFORM_PATHS_H

#include <string>

#include <boost/filesystem/path.hpp>

namespace platform {

// The process's current directory at the time of the call; throws
// boost::filesystem::filesystem_error when it cannot be read (for example when it was removed).
boost::filesystem::path CurrentDirectory();

// The name made into a file-system path and read back as narrow text. Paths are narrow on
// this platform, so the result equals the name.
std::string PathRoundTrip(const std::string& name);

}  // namespace platform

#endif
