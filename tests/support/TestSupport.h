// Shared test helpers: temporary folders, the current directory, files, PDX archives made at
// test time, and where the fixtures and the public sample databases lie.
#ifndef MCD_TESTS_SUPPORT_TESTSUPPORT_H
#define MCD_TESTS_SUPPORT_TESTSUPPORT_H

#include <string>
#include <utility>
#include <vector>

#include <boost/filesystem.hpp>

namespace testsupport {

// A fresh folder below the system's temporary folder, removed with everything in it.
class ScopedTempDir {
public:
    ScopedTempDir();
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;
    const boost::filesystem::path& Path() const { return m_path; }

private:
    boost::filesystem::path m_path;
};

// Makes a folder the current directory for its life.
class ScopedCurrentDir {
public:
    explicit ScopedCurrentDir(const boost::filesystem::path& dir);
    ~ScopedCurrentDir();
    ScopedCurrentDir(const ScopedCurrentDir&) = delete;
    ScopedCurrentDir& operator=(const ScopedCurrentDir&) = delete;

private:
    boost::filesystem::path m_previous;
};

void WriteFile(const boost::filesystem::path& file, const std::string& content);
std::string ReadFile(const boost::filesystem::path& file);

// (name inside the archive, content)
typedef std::vector<std::pair<std::string, std::string>> ArchiveFiles;

// Writes a ZIP archive holding the files as given (no index is added), packed by libzip's
// compression method `method` (-1: its default).
void WriteZip(const boost::filesystem::path& archive, const ArchiveFiles& files, int method = -1);

// Writes a PDX archive: the files and an index.xml that lists them.
void WritePdx(const boost::filesystem::path& archive, const ArchiveFiles& files);

// A ProjConfig.xml text with the two entries.
std::string ProjConfigXml(const std::string& longName, const std::string& description);

// Adds ProjectDoc/<name>/ with the ODX file <name><extension> and a ProjConfig.xml.
void AddProject(const boost::filesystem::path& store, const std::string& name,
                const std::string& extension, const std::string& odxContent,
                const std::string& longName = "", const std::string& description = "");

boost::filesystem::path DataDir();      // tests/data
boost::filesystem::path SamplesDir();   // the public sample databases, when present
boost::filesystem::path LibDir();       // where the built libraries lie
std::string DataFile(const std::string& name);  // content of tests/data/<name>

}  // namespace testsupport

// Skips the running test when the public sample databases are not present.
#define SKIP_WITHOUT_SAMPLES()                                                          \
    do {                                                                                \
        if (!boost::filesystem::is_directory(testsupport::SamplesDir()))                \
            GTEST_SKIP() << "no sample databases at " << testsupport::SamplesDir();     \
    } while (0)

#endif
