/*
 * Drives the two free helpers through register and release calls and shows that the removal
 * targets handed to them are never called. What the helpers did is read from their return values
 * and from the log file, which is written below a temporary working directory.
 */
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "system/FreeHelper.h"

namespace {

// Records the names it is asked to remove, so an empty list proves that no removal was requested.
struct Removals : INamedItemRemoval {
    std::vector<std::string> removed;
    void RemoveItemByName(const std::string& name) override { removed.push_back(name); }
};

ASAM_MCD_Memory Record(const std::string& runtimeName, const std::string& dbName)
{
    ASAM_MCD_Memory record;
    record.runtimeName = runtimeName;
    record.dbShortName = dbName;
    record.names.push_back(runtimeName);
    return record;
}

}  // namespace

TEST(FreeHelper, RegistriesKeepNothingAndReleaseNothing)
{
    testsupport::ScopedTempDir folder;
    testsupport::ScopedCurrentDir inFolder(folder.Path());
    Removals links;
    CFreeHelper helper;
    helper.RegisterDBLL(&links);
    helper.RegisterDbLogicalLinkUse(Record("#RtGen_LL_A_1", "LL_A"));
    // The answer follows the runtime name: a record that has one gives false, even right after
    // being registered, and one with an empty runtime name gives true.
    EXPECT_FALSE(helper.ReleaseDbLogicalLink(Record("#RtGen_LL_A_1", "LL_A")));
    EXPECT_TRUE(helper.ReleaseDbLogicalLink(Record("", "LL_A")));
    EXPECT_TRUE(links.removed.empty());

    Removals primitives;
    CComFreeHelper comHelper;
    comHelper.SetDiagComPrimitives(&primitives);
    comHelper.RegisterDiagComUse(Record("ReadVin", "ReadVin"));
    ASAM_MCD_Memory collection = Record("#RtGen_ReadVin_0", "ReadVin");
    // An invented address that must not be dereferenced; it serves only to be found again in the
    // log as [AB12].
    collection.object = reinterpret_cast<asam::IMCDObject*>(0xAB12);
    comHelper.RemoveDiagCom(collection);
    EXPECT_TRUE(primitives.removed.empty());

    const std::string log = testsupport::ReadFile(folder.Path() / "Log" / "DefaultLog.log");
    EXPECT_NE(log.find("=====>[System] {CFreeHelper::RegisterDBLL}"), std::string::npos);
    EXPECT_NE(log.find("=====>[RemoveDiagCom] cur count:[0] [AB12]"), std::string::npos) << log;
    EXPECT_NE(log.find("=====>[System] [error]:not find mcdCom!!!"), std::string::npos);
    EXPECT_EQ(log.find("DbLogicalLink is"), std::string::npos);
}
