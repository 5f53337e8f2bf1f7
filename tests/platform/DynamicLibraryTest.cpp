#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>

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
