/*
 * Builds the files, archives and folders that tests work on. Two scope guards create and remove a
 * temporary folder and switch the current directory, undoing their work on destruction without
 * throwing. WritePdx adds a catalogue to the given files and hands them to WriteZip, while
 * AddProject writes its files unpacked through WriteFile. Writers create missing parent folders
 * and report failure by exception.
 */
#include "support/TestSupport.h"

#include <unistd.h>
#include <zip.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = boost::filesystem;

namespace testsupport {

ScopedTempDir::ScopedTempDir()
    : m_path(fs::temp_directory_path() / fs::unique_path("mcd-test-%%%%-%%%%-%%%%"))
{
    fs::create_directories(m_path);
}

ScopedTempDir::~ScopedTempDir()
{
    // The error-code overload keeps the destructor from throwing; a folder that cannot be removed
    // is left behind.
    boost::system::error_code ignored;
    fs::remove_all(m_path, ignored);
}

// The old directory is read before the change, or there would be nothing to return to.
ScopedCurrentDir::ScopedCurrentDir(const fs::path& dir) : m_previous(fs::current_path())
{
    fs::current_path(dir);
}

ScopedCurrentDir::~ScopedCurrentDir()
{
    boost::system::error_code ignored;
    fs::current_path(m_previous, ignored);
}

void WriteFile(const fs::path& file, const std::string& content)
{
    if (file.has_parent_path())
        fs::create_directories(file.parent_path());
    std::ofstream out(file.string(), std::ios::binary);
    out << content;
    // Covers a failed open as well, since such a stream stays in its failed state through the
    // write.
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

// A file that cannot be opened gives an empty string, not an exception.
std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file.string(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteZip(const fs::path& archive, const ArchiveFiles& files, int method)
{
    if (archive.has_parent_path())
        fs::create_directories(archive.parent_path());
    int error = 0;
    zip_t* zip = zip_open(archive.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        throw std::runtime_error("cannot create " + archive.string());
    for (const auto& file : files) {
        // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so
        // files must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(zip, file.second.data(), file.second.size(), 0);
        const zip_int64_t index = source ? zip_file_add(zip, file.first.c_str(), source, ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            // A source belongs to the archive once zip_file_add succeeds, so it is freed by hand
            // only on this path.
            zip_source_free(source);
            zip_discard(zip);
            throw std::runtime_error("cannot add " + file.first);
        }
        if (zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), method, 0) != 0) {
            zip_discard(zip);
            throw std::runtime_error("cannot pack " + file.first);
        }
    }
    // The archive is written here, and a failed close leaves the handle open, so it still has to
    // be discarded.
    if (zip_close(zip) != 0) {
        zip_discard(zip);
        throw std::runtime_error("cannot write " + archive.string());
    }
}

void WritePdx(const fs::path& archive, const ArchiveFiles& files)
{
    // Short names are file names without their last extension: "Demo.odx-d" is listed as "Demo",
    // with the full name under FILE.
    std::ostringstream index;
    index << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          << "<CATALOG F-DTD-VERSION=\"ODX-2.2.0\">\n  <SHORT-NAME>"
          << archive.stem().string() << "</SHORT-NAME>\n  <ABLOCKS>\n";
    for (const auto& file : files)
        index << "    <ABLOCK>\n      <SHORT-NAME>" << fs::path(file.first).stem().string()
              << "</SHORT-NAME>\n      <FILES>\n        <FILE>" << file.first
              << "</FILE>\n      </FILES>\n    </ABLOCK>\n";
    index << "  </ABLOCKS>\n</CATALOG>\n";
    // The caller's list is const, so index.xml joins a copy, as the last entry.
    ArchiveFiles all = files;
    all.emplace_back("index.xml", index.str());
    WriteZip(archive, all);
}

// Both texts go in unescaped, so they must already be valid as XML content.
std::string ProjConfigXml(const std::string& longName, const std::string& description)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config><longname>" + longName +
           "</longname><description>" + description + "</description></config>\n";
}

void AddProject(const fs::path& store, const std::string& name, const std::string& extension,
                const std::string& odxContent, const std::string& longName,
                const std::string& description)
{
    fs::path folder = store / "ProjectDoc" / name;
    WriteFile(folder / (name + extension), odxContent);
    WriteFile(folder / "ProjConfig.xml", ProjConfigXml(longName, description));
}

fs::path DataDir() { return MCD_TEST_DATA_DIR; }
fs::path SamplesDir() { return MCD_ODX_SAMPLES_DIR; }
fs::path LibDir() { return MCD_LIB_DIR; }

std::string DataFile(const std::string& name) { return ReadFile(DataDir() / name); }

}  // namespace testsupport
