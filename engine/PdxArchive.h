// Read access to a PDX archive (a ZIP file) while a project loads: its entry names and the
// content of one entry. Owns the open archive; errors throw CBaseException naming the file.
#ifndef MCD_ENGINE_PDXARCHIVE_H
#define MCD_ENGINE_PDXARCHIVE_H

#include <cstdint>
#include <string>
#include <vector>

struct zip;

namespace engine {

class PdxArchive {
public:
    // `path` is opened; `name` is how messages name the archive.
    PdxArchive(const std::string& path, const std::string& name);
    ~PdxArchive();
    PdxArchive(const PdxArchive&) = delete;
    PdxArchive& operator=(const PdxArchive&) = delete;

    // The file entries, in archive order (folders left out).
    const std::vector<std::string>& EntryNames() const { return m_entries; }

    // The entry of that name: exactly, else ignoring case, else the only entry whose last
    // path step matches ignoring case; an empty text when there is none.
    std::string FindEntry(const std::string& name) const;

    // The entry's uncompressed size.
    std::uint64_t EntrySize(const std::string& entry) const;

    // The entry's content.
    std::string Read(const std::string& entry) const;

private:
    struct zip* m_zip = nullptr;
    std::string m_name;
    std::vector<std::string> m_entries;
};

}  // namespace engine

#endif
