/*
 * Gives each test a store of its own in a temporary folder. SetUp lays out the folders and a
 * configuration, then enters the store; the test adds projects and asks System() for the shared
 * system object. TearDown undoes this in reverse.
 */
#include "support/SystemFixture.h"

#include "interface/MCDSystemService.h"

namespace fs = boost::filesystem;

namespace testsupport {

std::string DemoOdx()
{
    return ReadFile(DataDir().parent_path().parent_path() / "examples" / "store" / "ProjectDoc" / "DemoEcu" /
                    "DemoEcu.odx-d");
}

void StoreTest::SetUp()
{
    fs::create_directories(m_store.Path() / "ProjectDoc");
    WriteFile(m_store.Path() / "ConfigFile" / "ProjConfig.xml", ProjConfigXml("", ""));
    m_inStore.reset(new ScopedCurrentDir(m_store.Path()));
}

void StoreTest::TearDown()
{
    // Deselecting runs while the store is still the current directory. The flag keeps a test that
    // never called System() from creating the system object here.
    if (m_systemUsed)
        GetMCDSystemService()->DeselectAllProjects();
    m_inStore.reset();
}

asam::IMCDSystem* StoreTest::System()
{
    m_systemUsed = true;
    return GetMCDSystemService();
}

void StoreTest::AddOdxProject(const std::string& name, const std::string& longName,
                              const std::string& description)
{
    AddProject(m_store.Path(), name, ".odx-d", DemoOdx(), longName, description);
}

void StoreTest::AddPdxProject(const std::string& name, const std::string& extension)
{
    fs::path folder = m_store.Path() / "ProjectDoc" / name;
    WritePdx(folder / (name + extension), {{name + ".odx-d", DemoOdx()}});
    WriteFile(folder / "ProjConfig.xml", ProjConfigXml(name, "packed"));
}

std::string StoreTest::LogText() const { return ReadFile(m_store.Path() / "Log" / "DefaultLog.log"); }

}  // namespace testsupport
