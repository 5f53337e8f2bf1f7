// The public sample databases, imported into a project store made at test time, selected and
// walked to their vehicle informations. Skipped when the samples are not present.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/IMCDDbVehicleInformation.h"
#include "support/SystemFixture.h"

namespace fs = boost::filesystem;

namespace {

class SampleProjectsTest : public testsupport::StoreTest {
protected:
    // Imports, selects, lists the vehicle informations and deselects one sample PDX.
    std::vector<std::string> ImportAndList(const fs::path& pdx)
    {
        const std::string name = pdx.stem().string();
        EXPECT_TRUE(System()->ImportProject(pdx.string(), name, "sample")) << pdx;
        asam::IMCDProject* project = System()->SelectProjectByName(name);
        std::vector<std::string> vehicles =
            testsupport::NamesOf(project->GetDbProject()->GetDbVehicleInformations());
        System()->DeselectProject(project);
        return vehicles;
    }
};

}  // namespace

TEST_F(SampleProjectsTest, SomersaultIsImportedSelectedAndListed)
{
    SKIP_WITHOUT_SAMPLES();
    const fs::path pdx = testsupport::SamplesDir() / "somersault" / "somersault.pdx";
    ASSERT_TRUE(fs::exists(pdx));
    std::vector<std::string> vehicles = ImportAndList(pdx);
    EXPECT_FALSE(vehicles.empty());
    EXPECT_EQ(testsupport::ShortNameOf(System()->GetDbProjectDescriptions()->GetItemByName("somersault")),
              "somersault");
}

TEST_F(SampleProjectsTest, EveryOpensovdPdxOpens)
{
    SKIP_WITHOUT_SAMPLES();
    int opened = 0;
    for (fs::directory_iterator entry(testsupport::SamplesDir() / "opensovd-cda"), end; entry != end; ++entry) {
        if (entry->path().extension() != ".pdx")
            continue;
        EXPECT_FALSE(ImportAndList(entry->path()).empty()) << entry->path();
        ++opened;
    }
    EXPECT_GT(opened, 0);
}
