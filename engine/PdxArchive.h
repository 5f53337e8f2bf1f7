// Read access to a PDX archive (a ZIP file) while a project loads: its entry names and the
// content of one entry. Owns the open archive; errors throw CBaseException naming the file.
#ifndef MCD_ENGINE_PDXARCHIVE_H
#define MCD_ENGINE_PDXARCHIVE_H

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct zip;

namespace engine {

class PdxArchive {
public:
    // Most bytes that the entries of one archive may hold together once read: 2 GiB, thousands
    // of times what the sample archives hold (under 400 KB each) and far above the few hundred
    // megabytes of the largest vehicle databases; the parsed documents take several times more.
    static constexpr std::uint64_t kMaxTotalBytes = std::uint64_t(2) << 30;

    // `path` is opened; `name` is how messages name the archive. Reading entries of more than
    // `maxTotalBytes` together is refused.
    PdxArchive(const std::string& path, const std::string& name, std::uint64_t maxTotalBytes = kMaxTotalBytes);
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

    // The entry's content; throws when it would take the bytes read from the archive beyond
    // the limit on the total.
    std::string Read(const std::string& entry) const;

private:
    struct zip* m_zip = nullptr;
    std::string m_name;
    std::vector<std::string> m_entries;
    // FindEntry's three look-ups, made once: exact names, names in lower case (the first
    // entry of each), last path steps in lower case (empty when several entries share one).
    std::unordered_map<std::string, std::string> m_exact;
    std::unordered_map<std::string, std::string> m_lower;
    std::unordered_map<std::string, std::string> m_lastStep;
    std::uint64_t m_maxTotalBytes;
    std::uint64_t m_archiveBytes = 0;  // the file's size, or 0 when unknown
    mutable std::uint64_t m_bytesRead = 0;
};

}  // namespace engine

#endif
