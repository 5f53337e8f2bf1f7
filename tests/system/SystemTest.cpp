// The system object end to end over project stores made at test time: listing, import,
// selection and deselection, and the log lines of opened and closed projects.

#include <set>
#include <string>

#include <boost/exception/get_error_info.hpp>
#include <gtest/gtest.h>

#include "interface/IMCDDbVehicleInformation.h"
#include "interface/MCDSystemService.h"
#include "support/ErrorExpect.h"
#include "support/SystemFixture.h"

namespace fs = boost::filesystem;
using testsupport::NamesOf;
using testsupport::ShortNameOf;

namespace {

// The opening text stops before the project name, so it counts openings of all projects. The
// closing text ends with an open bracket, so a test can add a name and "]" to count one project,
// or use it alone to count all.
const char kOpenLine[] = "===============>[System] [CMCDProject \xE6\x89\x93\xE5\xBC\x80\xE5\xB7\xA5\xE7\xA8\x8B]";
const char kCloseLine[] = "===============>[System] [CMCDProject \xE5\x85\xB3\xE9\x97\xAD\xE5\xB7\xA5\xE7\xA8\x8B]: [";

// Answers how many times part begins in text. The part must not be empty.
std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Each test starts with a fresh store and system from the fixture, so the log counts below cover
// one test only.
class SystemTest : public testsupport::StoreTest {};

}  // namespace

// A folder is listed when it holds a project configuration and a database file that fits its name.
// Alpha, Beta, Gamma and Mixed qualify, with .PDX and .Odx-D showing that the extension's case
// does not matter.
TEST_F(SystemTest, ListsOnlyFoldersThatHoldAProject)
{
    AddOdxProject("Alpha", "Alpha long", "Alpha text");
    AddPdxProject("Beta", ".PDX");
    testsupport::AddProject(Store(), "Gamma", ".Odx-D", "<ODX/>", "g", "g");
    testsupport::AddProject(Store(), "Mixed", ".odx-d", "<ODX/>", "m", "m");
    // A second database file under another name must neither hide Mixed nor list it twice.
    testsupport::WriteFile(Store() / "ProjectDoc" / "Mixed" / "other.pdx", "x");
    testsupport::AddProject(Store(), "Case", ".pdx", "x", "c", "c");
    // The file's stem now differs from the folder name in case only, and that is enough to leave
    // the folder out.
    fs::rename(Store() / "ProjectDoc" / "Case" / "Case.pdx", Store() / "ProjectDoc" / "Case" / "case.pdx");
    // NoConfig has a fitting database file but no configuration, and loose.pdx lies outside any
    // project folder; neither is listed.
    testsupport::WriteFile(Store() / "ProjectDoc" / "NoConfig" / "NoConfig.odx-d", "<ODX/>");
    testsupport::WriteFile(Store() / "ProjectDoc" / "loose.pdx", "x");

    asam::IMCDDbProjectDescriptions* descriptions = System()->GetDbProjectDescriptions();
    EXPECT_EQ(descriptions->GetObjectType(), 1038u);
    ASSERT_EQ(descriptions->GetCount(), 4u);
    std::vector<std::string> names = NamesOf(descriptions);
    // Compared as sets, because the order of a directory scan is not fixed.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"Alpha", "Beta", "Gamma", "Mixed"}));
    // Indexes start at 1 while the vector starts at 0, so item 1 is names[0]. Both ways of access
    // must answer the same object.
    for (std::uint32_t i = 1; i <= 4; ++i)
        EXPECT_EQ(descriptions->GetItemByIndex(i), descriptions->GetItemByName(names[i - 1]));

    asam::IMCDDbProjectDescription* alpha = descriptions->GetItemByName("Alpha");
    char text[125];
    alpha->GetLongName(text);
    EXPECT_STREQ(text, "Alpha long");
    alpha->GetDescription(text);
    EXPECT_STREQ(text, "Alpha text");
    EXPECT_EQ(ShortNameOf(alpha), "Alpha");
    EXPECT_EQ(alpha->GetObjectType(), 1037u);

    // With four items the valid indexes are 1 to 4, so 0 and 5 are the nearest ones outside at
    // either end.
    EXPECT_MCD_ERROR(descriptions->GetItemByIndex(0), 0xC01F, "DatabaseException",
                     "MCDDbProjectDescriptions::GetItemByIndex");
    EXPECT_MCD_ERROR(descriptions->GetItemByIndex(5), 0xC01F, "DatabaseException",
                     "MCDDbProjectDescriptions::GetItemByIndex");
    // An empty name and an unlisted one give the same code, and the kind is the plain Exception,
    // unlike the DatabaseException of a bad index.
    EXPECT_MCD_ERROR(descriptions->GetItemByName(""), 0xC020, "Exception", "MCDDbProjectDescriptions::GetItemByName");
    EXPECT_MCD_ERROR(descriptions->GetItemByName("NoConfig"), 0xC020, "Exception",
                     "MCDDbProjectDescriptions::GetItemByName");

    // Each call scans again and hands out a new collection.
    EXPECT_NE(System()->GetDbProjectDescriptions(), nullptr);
}

TEST_F(SystemTest, ScanWithoutProjectDocIsEmptyAndABrokenConfigKeepsThePreviousCollection)
{
    fs::remove_all(Store() / "ProjectDoc");
    // A missing ProjectDoc folder counts as an empty store and raises no error.
    EXPECT_EQ(System()->GetDbProjectDescriptions()->GetCount(), 0u);

    AddOdxProject("Alpha", "a", "b");
    // Held across the failing scans below, to show that they do not destroy the collection handed
    // out before.
    asam::IMCDDbProjectDescriptions* sound = System()->GetDbProjectDescriptions();
    ASSERT_EQ(sound->GetCount(), 1u);
    // This file is well-formed XML and is still refused, while the one written further down breaks
    // off in the middle of an element. Both must end in the same error, 0xE017, for the whole
    // scan.
    testsupport::WriteFile(Store() / "ProjectDoc" / "Alpha" / "ProjConfig.xml",
                           "<config><longname>a</longname></config>");
    EXPECT_MCD_ERROR(System()->GetDbProjectDescriptions(), 0xE017, "DatabaseException",
                     "MCDSystem::GetDbProjectDescriptions");
    testsupport::WriteFile(Store() / "ProjectDoc" / "Alpha" / "ProjConfig.xml", "<config><longname>");
    EXPECT_MCD_ERROR(System()->GetDbProjectDescriptions(), 0xE017, "DatabaseException",
                     "MCDSystem::GetDbProjectDescriptions");
    // Read from the old collection after two failed scans. Had a scan dropped it before it
    // succeeded, this pointer would dangle.
    EXPECT_EQ(ShortNameOf(sound->GetItemByIndex(1)), "Alpha");
}

TEST_F(SystemTest, ConfigTextsAreReadFromUtf8IntoTheAnsiCodePage)
{
    // "工程" in UTF-8 in the file, in code page 936 when read.
    AddOdxProject("Alpha", "\xE5\xB7\xA5\xE7\xA8\x8B", "x");
    char text[125];
    System()->GetDbProjectDescriptions()->GetItemByName("Alpha")->GetLongName(text);
    // The two characters take three bytes each in the file and two each here, so six bytes become
    // four.
    EXPECT_STREQ(text, "\xB9\xA4\xB3\xCC");
}

// Follows two projects through selection, walking and deselection, then checks the log for exactly
// the openings and closings that these steps should cause.
TEST_F(SystemTest, SelectsSeveralProjectsAndDeselectsThem)
{
    AddOdxProject("Alpha");
    AddPdxProject("Beta");
    asam::IMCDSystem* system = System();
    char text[125];
    system->GetShortName(text);
    EXPECT_STREQ(text, "");

    asam::IMCDProject* alpha = system->SelectProjectByName("Alpha");
    asam::IMCDProject* beta = system->SelectProjectByName("Beta");
    ASSERT_NE(alpha, nullptr);
    ASSERT_NE(beta, nullptr);
    EXPECT_NE(alpha, beta);
    // The second selection answers the stored project and opens nothing, which the count of
    // openings at the end confirms.
    EXPECT_EQ(system->SelectProjectByName("Alpha"), alpha);
    EXPECT_EQ(alpha->GetObjectType(), 1053u);
    EXPECT_EQ(ShortNameOf(alpha), "Alpha");
    alpha->GetLongName(text);
    EXPECT_STREQ(text, "Alpha");
    alpha->GetDescription(text);
    EXPECT_STREQ(text, "");

    asam::IMCDDbProject* database = alpha->GetDbProject();
    // The database and its vehicle informations answer the same pointer on each call, so callers
    // may keep it while the project is selected.
    EXPECT_EQ(alpha->GetDbProject(), database);
    EXPECT_EQ(database->GetObjectType(), 1036u);
    EXPECT_EQ(ShortNameOf(database), "Alpha");
    asam::IMCDDbVehicleInformations* vehicles = database->GetDbVehicleInformations();
    EXPECT_EQ(database->GetDbVehicleInformations(), vehicles);
    EXPECT_EQ(NamesOf(vehicles), std::vector<std::string>{"Alpha"});
    EXPECT_EQ(ShortNameOf(vehicles->GetItemByIndex(1)), "Alpha");
    EXPECT_EQ(NamesOf(beta->GetDbProject()->GetDbVehicleInformations()), std::vector<std::string>{"Beta"});

    system->DeselectProject(alpha);
    // Null is accepted and deselects nothing: Beta is still the same object on the next line.
    system->DeselectProject(nullptr);
    EXPECT_EQ(system->SelectProjectByName("Beta"), beta);
    // Alpha was closed, so this opens a new object. It is not compared with the old pointer,
    // because the freed address may be used again.
    asam::IMCDProject* again = system->SelectProjectByName("Alpha");
    ASSERT_NE(again, nullptr);
    system->DeselectAllProjects();

    const std::string log = LogText();
    // Three openings are Alpha, Beta and Alpha again; the repeated selections of Alpha and Beta
    // add none. The closings match them, two for Alpha and one for Beta, the last of each from
    // DeselectAllProjects.
    EXPECT_EQ(Count(log, kOpenLine), 3u);
    EXPECT_EQ(Count(log, std::string(kCloseLine) + "Alpha]"), 2u);
    EXPECT_EQ(Count(log, std::string(kCloseLine) + "Beta]"), 1u);
    EXPECT_LT(log.find(kOpenLine), log.find(kCloseLine));
}

// An empty name is refused with a standard error, while a missing or broken database file fails in
// the engine and leaves as another exception type. Neither may leave a project behind.
TEST_F(SystemTest, FailedSelectionsStoreNothing)
{
    asam::IMCDSystem* system = System();
    EXPECT_MCD_ERROR(system->SelectProjectByName(""), 0xC020, "ParameterizationException",
                     "MCDSystem::SelectProjectByName");

    // The engine's failure leaves as the sample exception carrying the engine's message.
    try {
        system->SelectProjectByName("Missing");
        FAIL() << "selected a project that has no file";
    } catch (asam::CMCDSampleException& failure) {
        // The answer is null when the exception carries no such text, so it is asserted before it
        // is read.
        const std::string* message = boost::get_error_info<asam::ErrorStructInfo>(failure);
        ASSERT_NE(message, nullptr);
        EXPECT_NE(message->find("Missing"), std::string::npos) << *message;
    }
    testsupport::AddProject(Store(), "Broken", ".odx-d", "<ODX><unclosed></ODX>");
    EXPECT_THROW(system->SelectProjectByName("Broken"), asam::CMCDSampleException);

    // Each failed attempt opened and closed its project object again.
    const std::string log = LogText();
    // Both counts are taken before the successful selection below, whose project is still open and
    // would make them differ.
    EXPECT_EQ(Count(log, kOpenLine), Count(log, kCloseLine));
    AddOdxProject("Missing");
    // The same name works once its file exists, so the earlier failure was not kept under that
    // name.
    EXPECT_NE(system->SelectProjectByName("Missing"), nullptr);
}

TEST_F(SystemTest, ANameLongerThanTheNameBufferIsStillDeselected)
{
    const std::string name(150, 'L');
    AddOdxProject(name);
    asam::IMCDSystem* system = System();
    asam::IMCDProject* project = system->SelectProjectByName(name);
    char text[125];
    project->GetShortName(text);
    // The buffer holds 125 characters, so a name of 150 is cut to 124 and the closing NUL.
    EXPECT_EQ(std::string(text), name.substr(0, 124));
    system->DeselectProject(project);
    // The log shows the full 150 characters. A deselection that looked the project up by its cut
    // name would not find it and would write no such line.
    EXPECT_EQ(Count(LogText(), std::string(kCloseLine) + name + "]"), 1u);
}

// The project folder takes its name from the source file's stem, here Engine, and not from the
// long name passed in. The test goes through a first import, a refused one and a replacing one,
// all aimed at that folder.
TEST_F(SystemTest, ImportsAProjectFromAnOdxFile)
{
    testsupport::ScopedTempDir source;
    const fs::path engine = source.Path() / "Engine.pdx";
    testsupport::WritePdx(engine, {{"Engine.odx-d", testsupport::DemoOdx()}});
    asam::IMCDSystem* system = System();

    // "工程" handed in in code page 936 lands in the file as UTF-8.
    ASSERT_TRUE(system->ImportProject(engine.string(), "\xB9\xA4\xB3\xCC", "first import"));
    const fs::path folder = Store() / "ProjectDoc" / "Engine";
    EXPECT_TRUE(fs::exists(folder / "Engine.pdx"));
    const std::string config = testsupport::ReadFile(folder / "ProjConfig.xml");
    EXPECT_NE(config.find("\xE5\xB7\xA5\xE7\xA8\x8B"), std::string::npos) << config;
    EXPECT_NE(config.find("first import"), std::string::npos);
    EXPECT_NE(config.find("utf-8"), std::string::npos);

    asam::IMCDDbProjectDescription* listed = system->GetDbProjectDescriptions()->GetItemByName("Engine");
    char text[125];
    listed->GetLongName(text);
    EXPECT_STREQ(text, "\xB9\xA4\xB3\xCC");

    // Refused while selected; the folder stays as it was.
    asam::IMCDProject* selected = system->SelectProjectByName("Engine");
    // A file that no import would write. Whether it is still there tells if the folder was left
    // alone or replaced.
    testsupport::WriteFile(folder / "marker", "kept");
    EXPECT_FALSE(system->ImportProject(engine.string(), "again", "again"));
    EXPECT_TRUE(fs::exists(folder / "marker"));
    // The selection is what blocks the import, so it has to end before the replacing import can
    // succeed.
    system->DeselectProject(selected);

    // Not selected: the folder is replaced.
    const fs::path other = source.Path() / "sub" / "Engine.odx-d";
    // The same stem leads to the same folder, but the extension differs. The old Engine.pdx must
    // therefore vanish with the folder instead of staying beside the new file.
    testsupport::WriteFile(other, testsupport::DemoOdx());
    ASSERT_TRUE(system->ImportProject(other.string(), "second", "second import"));
    EXPECT_FALSE(fs::exists(folder / "marker"));
    EXPECT_FALSE(fs::exists(folder / "Engine.pdx"));
    EXPECT_TRUE(fs::exists(folder / "Engine.odx-d"));
}

// Each refused path must be turned down before anything is removed or created, because some of
// them would lead the import to the store's own folders.
TEST_F(SystemTest, RefusedImportsTouchNothing)
{
    testsupport::ScopedTempDir source;
    asam::IMCDSystem* system = System();
    testsupport::WriteFile(source.Path() / ".pdx", "x");
    testsupport::WriteFile(source.Path() / "ProjConfig.xml", testsupport::ProjConfigXml("a", "b"));
    fs::create_directories(source.Path() / "dir");
    const std::vector<std::string> refused = {
        (source.Path() / "absent.pdx").string(),  // no such file
        (source.Path() / ".pdx").string(),        // empty folder name
        (source.Path() / "dir" / "..").string(),  // the folder would be ProjectDoc's parent
        (source.Path() / "dir" / ".").string(),   // the folder would be ProjectDoc itself
    };
    for (const std::string& path : refused) {
        EXPECT_FALSE(system->ImportProject(path, "l", "d")) << path;
    }
    EXPECT_TRUE(fs::exists(Store() / "ProjectDoc"));
    // Being empty also shows that no half-made project folder is left behind.
    EXPECT_TRUE(fs::is_empty(Store() / "ProjectDoc"));
    // The template lies beside ProjectDoc, so it would be gone if the import had cleared the
    // parent folder.
    EXPECT_TRUE(fs::exists(Store() / "ConfigFile" / "ProjConfig.xml"));

    // A source named like the template makes the template copy fail.
    EXPECT_FALSE(system->ImportProject((source.Path() / "ProjConfig.xml").string(), "l", "d"));

    // Without ProjectDoc nothing is imported.
    fs::remove_all(Store() / "ProjectDoc");
    testsupport::WriteFile(source.Path() / "Engine.odx-d", "x");
    EXPECT_FALSE(system->ImportProject((source.Path() / "Engine.odx-d").string(), "l", "d"));
    // The import does not create a missing ProjectDoc by itself.
    EXPECT_FALSE(fs::exists(Store() / "ProjectDoc"));
}

// A caller may pass a pointer whose project is already closed. The system must recognise it by its
// address alone, since the object behind it no longer exists.
TEST_F(SystemTest, DeselectingAProjectTwiceChangesNothingTheSecondTime)
{
    AddOdxProject("Alpha");
    AddOdxProject("Beta");
    asam::IMCDSystem* system = System();
    asam::IMCDProject* alpha = system->SelectProjectByName("Alpha");
    asam::IMCDProject* beta = system->SelectProjectByName("Beta");
    system->DeselectProject(alpha);
    // The address is no longer selected: it is not read, and the other project stays.
    system->DeselectProject(alpha);
    // Still one closing line after two calls, so the second one closed nothing.
    EXPECT_EQ(Count(LogText(), std::string(kCloseLine) + "Alpha]"), 1u);
    EXPECT_EQ(system->SelectProjectByName("Beta"), beta);
    EXPECT_EQ(ShortNameOf(beta), "Beta");
    system->DeselectProject(beta);
    EXPECT_EQ(Count(LogText(), std::string(kCloseLine) + "Beta]"), 1u);
}

// Makes an import fail halfway by moving the template away, then compares the old folder with its
// state before, by file names and by configuration text.
TEST_F(SystemTest, AFailedImportLeavesTheOldProjectExactlyAsItWas)
{
    testsupport::ScopedTempDir source;
    asam::IMCDSystem* system = System();
    const fs::path first = source.Path() / "Engine.odx-d";
    testsupport::WriteFile(first, testsupport::DemoOdx());
    ASSERT_TRUE(system->ImportProject(first.string(), "first", "first"));
    const fs::path folder = Store() / "ProjectDoc" / "Engine";
    testsupport::WriteFile(folder / "marker", "kept");
    const std::string config = testsupport::ReadFile(folder / "ProjConfig.xml");

    // The template copy fails once the new file is in place: nothing of the old folder is lost.
    const fs::path again = source.Path() / "sub" / "Engine.pdx";
    testsupport::WritePdx(again, {{"Engine.odx-d", testsupport::DemoOdx()}});
    // With the template gone the copy of the configuration fails, although the source file itself
    // is good.
    fs::rename(Store() / "ConfigFile" / "ProjConfig.xml", Store() / "ConfigFile" / "away.xml");
    EXPECT_FALSE(system->ImportProject(again.string(), "second", "second"));
    fs::rename(Store() / "ConfigFile" / "away.xml", Store() / "ConfigFile" / "ProjConfig.xml");

    std::set<std::string> files;
    for (fs::directory_iterator entry(folder), end; entry != end; ++entry)
        files.insert(entry->path().filename().string());
    // Engine.pdx from the failed import is missing here and the old Engine.odx-d is still present,
    // so the new files never reached the folder.
    EXPECT_EQ(files, (std::set<std::string>{"Engine.odx-d", "ProjConfig.xml", "marker"}));
    EXPECT_EQ(testsupport::ReadFile(folder / "ProjConfig.xml"), config);
    // Nothing half-built is left beside it.
    std::set<std::string> folders;
    for (fs::directory_iterator entry(Store() / "ProjectDoc"), end; entry != end; ++entry)
        folders.insert(entry->path().filename().string());
    // Looks at the level above, where a leftover working folder would show up as a second entry.
    EXPECT_EQ(folders, std::set<std::string>{"Engine"});

    // Once the template is back the same import replaces the folder whole.
    ASSERT_TRUE(system->ImportProject(again.string(), "second", "second"));
    EXPECT_FALSE(fs::exists(folder / "marker"));
    EXPECT_TRUE(fs::exists(folder / "Engine.pdx"));
    // The import replaced the project under its name, so one entry is listed and not two.
    EXPECT_EQ(system->GetDbProjectDescriptions()->GetCount(), 1u);
}

// Replacing a folder removes its old content, so a source that lies inside would be lost with it.
// Each path here has the stem Keep and so aims at the folder that contains it.
TEST_F(SystemTest, ASourceInsideTheFolderItWouldReplaceIsRefused)
{
    AddOdxProject("Keep", "keep", "keep");
    asam::IMCDSystem* system = System();
    const fs::path folder = Store() / "ProjectDoc" / "Keep";
    // The content before any import, for comparison after each attempt.
    const std::string odx = testsupport::ReadFile(folder / "Keep.odx-d");
    fs::create_directories(folder / "inner");
    testsupport::WriteFile(folder / "inner" / "Keep.pdx", "x");
    // The last entry names the project's own file with a "." in between, so comparing the paths as
    // plain text would miss that it lies in the folder.
    const std::vector<fs::path> refused = {
        folder / "Keep.odx-d",           // the project's own file
        folder,                          // the project folder itself
        folder / "inner" / "Keep.pdx",   // a file further down
        Store() / "ProjectDoc" / "Keep" / "." / "Keep.odx-d",
    };
    for (const fs::path& path : refused) {
        EXPECT_FALSE(system->ImportProject(path.string(), "l", "d")) << path;
        // Checked after each path, so a failure names the import that did the damage.
        EXPECT_EQ(testsupport::ReadFile(folder / "Keep.odx-d"), odx) << path;
        EXPECT_TRUE(fs::exists(folder / "ProjConfig.xml")) << path;
    }
}
