/*
 * Thin wrappers around Boost.Filesystem calls; errors from the library pass through to the caller.
 */
#include "platform/Paths.h"

#include <boost/filesystem/operations.hpp>

namespace platform {

boost::filesystem::path CurrentDirectory()
{
    return boost::filesystem::current_path();
}

std::string PathRoundTrip(const std::string& name)
{
    return boost::filesystem::path(name).string();
}

}  // namespace platform
