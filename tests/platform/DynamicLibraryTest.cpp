/*
 * Opens shared libraries by name, by path and beside an anchor address, and checks both what is
 * found and that a failure gives null rather than an exception. The C maths library serves as the
 * sample, since its functions have results that are easy to check.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

#include <cstring>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "support/TestSupport.h"

using platform::DynamicLibrary;

namespace {

TEST(DynamicLibrary, MissingOrEmptyNameGivesNull)
{
    EXPECT_EQ(DynamicLibrary::Open("libNoSuchLibraryHere.so"), nullptr);
    EXPECT_EQ(DynamicLibrary::Open("/no/such/folder/libm.so.6"), nullptr);
    EXPECT_EQ(DynamicLibrary::Open(""), nullptr);
}

TEST(DynamicLibrary, FindsSymbolsThroughTheSearchOrder)
{
    const auto library = DynamicLibrary::Open("libm.so.6");
    ASSERT_NE(library, nullptr);
    const auto cosine = reinterpret_cast<double (*)(double)>(library->Symbol("cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(library->Symbol("NoSuchSymbolInLibm"), nullptr);
    EXPECT_EQ(library->Symbol(nullptr), nullptr);
}

TEST(DynamicLibrary, OpensStayIndependent)
{
    auto first = DynamicLibrary::Open("libm.so.6");
    const auto second = DynamicLibrary::Open("libm.so.6");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first.reset();  // the library stays loaded for the other holder
    const auto sine = reinterpret_cast<double (*)(double)>(second->Symbol("sin"));
    ASSERT_NE(sine, nullptr);
    EXPECT_DOUBLE_EQ(sine(0.0), 0.0);
}

}  // namespace

TEST(DynamicLibrary, OpenBesideFallsBackToTheAnchorsFolder)
{
    // A copy of libm under a name that only that folder holds.
    testsupport::ScopedTempDir folder;
    const auto copy = folder.Path() / "libBesideOnly.so";
    const auto libm = DynamicLibrary::Open("libm.so.6");
    ASSERT_NE(libm, nullptr);
    Dl_info module{};
    // dladdr tells which file the address was loaded from, and answers 0 on failure; that file is
    // the one copied.
    ASSERT_NE(dladdr(libm->Symbol("cos"), &module), 0);
    boost::filesystem::copy_file(module.dli_fname, copy);
    // The copy is opened by its full path to get an address inside it. It has to stay loaded while
    // that address serves as the anchor.
    const auto loaded = DynamicLibrary::Open(copy.string());
    ASSERT_NE(loaded, nullptr);
    const void* anchor = loaded->Symbol("cos");
    ASSERT_NE(anchor, nullptr);

    EXPECT_EQ(DynamicLibrary::Open("libBesideOnly.so"), nullptr);
    EXPECT_NE(DynamicLibrary::OpenBeside("libBesideOnly.so", anchor), nullptr);
    // strlen lives in a module from another folder, where the copy is not found.
    EXPECT_EQ(DynamicLibrary::OpenBeside("libBesideOnly.so", reinterpret_cast<const void*>(&std::strlen)), nullptr);
    EXPECT_EQ(DynamicLibrary::OpenBeside("libBesideOnly.so", nullptr), nullptr);
    // A null anchor takes away only the fallback: a library on the usual search path still opens.
    EXPECT_NE(DynamicLibrary::OpenBeside("libm.so.6", nullptr), nullptr);
}
