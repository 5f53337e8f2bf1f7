/*
 * Reads the project store on disk and adds projects to it. The scan turns each folder that holds
 * an ODX file of the folder's name and a configuration into a numbered record, and replaces the
 * system's list once the scan is complete. The import builds a folder under a temporary name
 * beside its destination and puts it in place by renaming. It does not touch the list, so a new
 * project appears with the next scan.
 */
#include "system/ProjectStore.h"

#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>
#include <boost/xpressive/xpressive.hpp>

#include "database/DbProjectDescriptions.h"
#include "platform/Paths.h"
#include "system/ErrorRaise.h"
#include "system/System.h"
#include "system/TextHelpers.h"

namespace fs = boost::filesystem;
namespace pt = boost::property_tree;
namespace xp = boost::xpressive;

namespace {

const char kProjectDoc[] = "ProjectDoc";
const char kConfigFile[] = "ConfigFile";
const char kProjConfig[] = "ProjConfig.xml";

bool IsDirectory(const fs::path& path)
{
    return fs::exists(path) && fs::is_directory(path);
}

// Reads one project folder; false when it holds no project.
bool ReadProjectFolder(const fs::path& folder, const xp::sregex& odxFile, ProjectDescriptionRecord& record)
{
    const std::string name = folder.filename().string();
    bool named = false;
    std::string config;
    std::int32_t pdx = 0;
    for (fs::directory_iterator entry(folder), end; entry != end; ++entry) {
        const fs::path& path = entry->path();
        const std::string file = path.filename().string();
        // The match covers the whole file name and ignores case, so both "Demo.ODX-D" and
        // "demo.pdx" pass.
        if (!fs::is_directory(entry->status()) && xp::regex_match(file, odxFile)) {
            std::string extension = path.extension().string();
            for (char& c : extension)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // A PDX file sets the flag even when its stem is not the folder's name.
            if (extension == ".PDX")
                pdx = 1;
            // Unlike the extension, the stem is compared with its case: in folder "Demo",
            // "Demo.pdx" counts and "demo.pdx" does not.
            if (path.stem().string() == name)
                named = true;
        } else if (file == kProjConfig) {
            config = path.string();
        }
    }
    // Tested only after the loop, since a directory is listed in no particular order.
    if (!named || config.empty())
        return false;
    pt::ptree tree;
    pt::read_xml(config, tree);
    record.shortName = name;
    // get without a default throws when the element is missing, so such a configuration ends the
    // whole scan instead of skipping the folder.
    record.description = Utf8ToAnsi(tree.get<std::string>("config.description").c_str());
    record.longName = Utf8ToAnsi(tree.get<std::string>("config.longname").c_str());
    record.pdxFlag = pdx;
    return true;
}

}  // namespace

fs::path MakeProjectDocPath(const std::string& name, bool takeStem)
{
    fs::path path = platform::CurrentDirectory() / kProjectDoc;
    if (name.empty())
        return path;
    // With takeStem, "/in/Demo.v2.pdx" leads to ProjectDoc/Demo.v2, because only the last
    // extension goes.
    return takeStem ? path / fs::path(name).filename().stem() : path / name;
}

bool IsPlainProjectFolderName(const std::string& name)
{
    // "." and ".." would name ProjectDoc itself or its parent, and a slash would lead into another
    // folder.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

void CMCDSystem::ScanProjects()
{
    boost::shared_ptr<CMCDDbProjectDescriptions> descriptions =
        Guarded(asam::mcd::eDB_CONSISTENCY_CHECK_FAILED, mcderr::kDatabase,
                ErrorSite("MCDSystem::GetDbProjectDescriptions"), [] {
                    auto scanned = boost::make_shared<CMCDDbProjectDescriptions>();
                    const fs::path store = MakeProjectDocPath(std::string(), false);
                    // A missing store gives an empty list, not an error.
                    if (!IsDirectory(store))
                        return scanned;
                    const xp::sregex odxFile = xp::sregex::compile(
                        ".*\\.((odx\\-d)|(pdx))", xp::regex_constants::icase);
                    for (fs::directory_iterator entry(store), end; entry != end; ++entry) {
                        if (!fs::is_directory(entry->path()))
                            continue;
                        ProjectDescriptionRecord record;
                        if (ReadProjectFolder(entry->path(), odxFile, record)) {
                            // The number comes from the size before adding, so the first record
                            // gets 1, the next 2, and rejected folders leave no gap.
                            record.index = static_cast<std::int32_t>(scanned->Size()) + 1;
                            scanned->Add(record);
                        }
                    }
                    return scanned;
                });
    // Assigned only after the scan has returned, so an exception leaves the former list in place.
    m_projectDescriptions = descriptions;
}

namespace {

// True when the path is the folder or lies below it (both made absolute, links resolved).
bool LiesWithin(const fs::path& path, const fs::path& folder)
{
    // canonical needs an existing path, and nothing can lie in a folder that does not exist.
    if (!fs::exists(folder))
        return false;
    const fs::path inner = fs::weakly_canonical(fs::absolute(path));
    const fs::path outer = fs::canonical(folder);
    auto at = inner.begin();
    // Comparing component by component keeps /p/Demo2/x out of /p/Demo, which a comparison of
    // string prefixes would let in. A path that ends before the folder does is outside too.
    for (auto part = outer.begin(); part != outer.end(); ++part, ++at)
        if (at == inner.end() || *at != *part)
            return false;
    return true;
}

// A fresh name beside the folder, hidden from the scan (no project is named so).
fs::path Beside(const fs::path& folder, const char* purpose)
{
    // For ProjectDoc/Demo and ".import" this gives a name like ProjectDoc/.Demo.import-1a2b3c4d,
    // each percent sign becoming a random hex digit. The shared parent lets a plain rename move
    // the folder into place.
    return folder.parent_path() / fs::unique_path("." + folder.filename().string() + purpose + "-%%%%%%%%");
}

// The new project folder, complete: the source under its own name and the configuration
// from the template with the two texts.
void BuildProjectFolder(const fs::path& folder, const fs::path& source, const std::string& longName,
                        const std::string& description)
{
    fs::create_directory(folder);
    fs::copy_file(source, folder / source.filename(), fs::copy_option::fail_if_exists);
    const fs::path config = folder / kProjConfig;
    // A source that is itself called ProjConfig.xml makes this copy throw, so it is not
    // overwritten by the template.
    fs::copy_file(platform::CurrentDirectory() / kConfigFile / kProjConfig, config, fs::copy_option::fail_if_exists);
    pt::ptree tree;
    pt::read_xml(config.string(), tree, pt::xml_parser::trim_whitespace);
    // put replaces the element or creates it. The texts are stored as UTF-8, which the scan
    // converts back to the ANSI code page.
    tree.put("config.longname", AnsiToUtf8(longName.c_str()));
    tree.put("config.description", AnsiToUtf8(description.c_str()));
    pt::write_xml(config.string(), tree, std::locale(), pt::xml_writer_make_settings<std::string>(' ', 0, "utf-8"));
}

void RemoveQuietly(const fs::path& folder)
{
    // With an error code the removal reports a failure here instead of throwing, which suits its
    // use inside a catch block.
    boost::system::error_code ignored;
    fs::remove_all(folder, ignored);
}

}  // namespace

bool CMCDSystem::ImportProject(const std::string& source, const std::string& longName,
                               const std::string& description)
{
    const fs::path sourcePath(source);
    if (!fs::exists(sourcePath))
        return false;
    if (!IsDirectory(MakeProjectDocPath(std::string(), false)))
        return false;
    const std::string stem = sourcePath.filename().stem().string();
    if (!IsPlainProjectFolderName(stem))
        return false;
    // The folder of a project that is selected at this moment is not replaced.
    if (m_projects->FindProject(stem))
        return false;
    // The new folder is built beside the old one and takes its place only when complete: on
    // any failure the old project stays exactly as it was.
    fs::path staging;
    try {
        const fs::path folder = MakeProjectDocPath(source, true);
        // A source inside the folder to be replaced would be deleted together with the old content
        // at the end.
        if (LiesWithin(sourcePath, folder))
            return false;
        staging = Beside(folder, ".import");
        BuildProjectFolder(staging, sourcePath, longName, description);
        if (!fs::exists(folder)) {
            fs::rename(staging, folder);
            return true;
        }
        const fs::path previous = Beside(folder, ".previous");
        // A rename cannot replace a folder that has content, so the old one steps aside first.
        fs::rename(folder, previous);
        try {
            fs::rename(staging, folder);
        } catch (...) {
            // Puts the old project back under its name; the outer handler then removes the staging
            // folder.
            fs::rename(previous, folder);
            throw;
        }
        // The old content goes only once the new folder is in place. If deleting it fails, the
        // import still counts as done and a hidden folder stays behind.
        RemoveQuietly(previous);
        return true;
    } catch (...) {
        // An empty path means the failure came before a staging name was chosen, so there is
        // nothing to clean up.
        if (!staging.empty())
            RemoveQuietly(staging);
        return false;
    }
}
