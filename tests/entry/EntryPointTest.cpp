// The entry point, from a copy of the system library in a folder of its own: without the
// engine library beside it, with the engine but a broken project store, and with both sound.
// This program never loads the engine otherwise, so what stays loaded is visible.

#include <dlfcn.h>

#include <string>

#include <boost/exception/get_error_info.hpp>
#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "interface/IMCDSystem.h"
#include "interface/MCDException.h"
#include "support/TestSupport.h"

namespace fs = boost::filesystem;
using testsupport::ScopedTempDir;

namespace {

typedef asam::IMCDSystem* (*EntryPoint)();

bool EngineLoaded()
{
    void* handle = dlopen("libVesmer.so", RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

void CopyLibrary(const std::string& name, const fs::path& folder)
{
    fs::copy_file(testsupport::LibDir() / name, folder / name, fs::copy_option::overwrite_if_exists);
}

}  // namespace

TEST(EntryPoint, FailsWithoutEngineAndBrokenStoreThenSucceeds)
{
    ScopedTempDir libraries;
    ScopedTempDir store;
    CopyLibrary("libmcdserver.so", libraries.Path());
    CopyLibrary("libTolvar.so", libraries.Path());
    testsupport::AddProject(store.Path(), "Alpha", ".odx-d", "<ODX/>", "Alpha", "first");
    testsupport::ScopedCurrentDir inStore(store.Path());

    void* system = dlopen((libraries.Path() / "libmcdserver.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(system, nullptr) << dlerror();
    auto getService = reinterpret_cast<EntryPoint>(dlsym(system, "GetMCDSystemService"));
    auto mcdSystem = reinterpret_cast<EntryPoint>(dlsym(system, "MCDSystem"));
    ASSERT_NE(getService, nullptr);
    ASSERT_NE(mcdSystem, nullptr);

    // No engine: every call fails with the engine-load failure and leaves nothing.
    for (EntryPoint entry : {getService, mcdSystem, getService}) {
        try {
            entry();
            FAIL() << "the entry point succeeded without the engine";
        } catch (asam::CMCDException& failure) {
            EXPECT_EQ(failure.GetError()->GetCode(), 0u);
            EXPECT_EQ(failure.GetError()->GetSeverity(), 0u);
            EXPECT_EQ(failure.GetError()->GetCodeDescription(), "");
            auto& attached = dynamic_cast<boost::exception&>(failure);
            const std::string* where = boost::get_error_info<asam::ErrorStructInfo>(attached);
            ASSERT_NE(where, nullptr);
            EXPECT_EQ(*where, "\xE5\x8A\xA0\xE8\xBD\xBD" "ODX" "\xE8\xA7\xA3\xE6\x9E\x90\xE5\xBC\x95\xE6\x93\x8E"
                              "\xE5\xA4\xB1\xE8\xB4\xA5!");
            EXPECT_EQ(boost::get_error_info<asam::ErrorTypeInfo>(attached), nullptr);
        }
        EXPECT_FALSE(EngineLoaded());
    }

    // The engine is there, but a project's configuration lacks its description: the scan fails,
    // and the engine library loaded for the call is freed again.
    CopyLibrary("libVesmer.so", libraries.Path());
    testsupport::WriteFile(store.Path() / "ProjectDoc" / "Alpha" / "ProjConfig.xml",
                           "<config><longname>Alpha</longname></config>");
    try {
        getService();
        FAIL() << "the entry point succeeded over a broken project store";
    } catch (asam::CMCDException& failure) {
        EXPECT_EQ(failure.GetError()->GetCode(), 0xE017u);
        auto& attached = dynamic_cast<boost::exception&>(failure);
        EXPECT_EQ(*boost::get_error_info<asam::ErrorStructInfo>(attached), "MCDSystem::GetDbProjectDescriptions");
        EXPECT_EQ(*boost::get_error_info<asam::ErrorTypeInfo>(attached), "DatabaseException");
    }
    EXPECT_FALSE(EngineLoaded());

    // Both sound: the next call succeeds, and both names give the one system object.
    testsupport::WriteFile(store.Path() / "ProjectDoc" / "Alpha" / "ProjConfig.xml",
                           testsupport::ProjConfigXml("Alpha", "first"));
    asam::IMCDSystem* first = getService();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(mcdSystem(), first);
    EXPECT_EQ(getService(), first);
    EXPECT_EQ(first->GetObjectType(), 1061u);
    EXPECT_TRUE(EngineLoaded());
}
