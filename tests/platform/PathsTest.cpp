/*
 * Checks that the current directory is asked for anew at each call, and that a name turned into a
 * path and back keeps its bytes, whatever their encoding.
 */
#include "platform/Paths.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace fs = boost::filesystem;

namespace {

TEST(Paths, CurrentDirectoryIsReadAtEveryCall)
{
    const fs::path before = platform::CurrentDirectory();
    EXPECT_EQ(before, fs::current_path());
    testsupport::ScopedTempDir temp;
    {
        testsupport::ScopedCurrentDir inside(temp.Path());
        // Both sides are made canonical because the temporary folder may be reached through a
        // symbolic link.
        EXPECT_EQ(fs::canonical(platform::CurrentDirectory()), fs::canonical(temp.Path()));
    }
    EXPECT_EQ(platform::CurrentDirectory(), before);
}

TEST(Paths, RoundTripKeepsTheNameByteForByte)
{
    const std::string names[] = {
        "",
        "Demo",
        "Demo Project.v2",
        "\xE6\x89\x93\xE5\xBC\x80\xE5\xB7\xA5\xE7\xA8\x8B",  // UTF-8
        "\xB4\xF2\xBF\xAA\xB9\xA4\xB3\xCC",                  // code page 936
        "sub/dir/name",
        "trailing/",
    };
    // The code page 936 name is not valid UTF-8, so any conversion on the way would show.
    for (const std::string& name : names)
        EXPECT_EQ(platform::PathRoundTrip(name), name);
}

}  // namespace
