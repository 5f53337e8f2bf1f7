#include "engine/PdxArchive.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <mutex>

#include "engine/OdxDocument.h"
#include "engine/api/OdxException.h"

namespace engine {

namespace {

// Larger entries are refused rather than read into memory.
constexpr std::uint64_t kMaxEntryBytes = std::uint64_t(1) << 30;

// Deflate packs at most 1032 bytes into one: an entry's header may claim more than that of the
// whole archive only when the entry is packed otherwise, or damaged.
constexpr std::uint64_t kMostDeflateRatio = 1032;
constexpr std::size_t kLeastReservation = std::size_t(64) << 10;

std::string ZipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string LastStep(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

PdxArchive::PdxArchive(const std::string& path, const std::string& name, std::uint64_t maxTotalBytes)
    : m_name(name), m_maxTotalBytes(maxTotalBytes)
{
    // Reading the directory converts entry times through mktime, whose time-zone state the
    // thread sanitizer cannot see locked: archives are opened one at a time.
    static std::mutex openMutex;
    int code = 0;
    {
        std::lock_guard<std::mutex> lock(openMutex);
        m_zip = zip_open(path.c_str(), ZIP_RDONLY, &code);
    }
    if (!m_zip)
        throw CBaseException(m_name + ": cannot open the PDX archive: " + ZipErrorText(code));
    struct stat file;
    if (::stat(path.c_str(), &file) == 0 && file.st_size > 0)
        m_archiveBytes = static_cast<std::uint64_t>(file.st_size);
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* entry = zip_get_name(m_zip, static_cast<zip_uint64_t>(i), 0);
        if (!entry)
            continue;
        std::string entryName = entry;
        if (!entryName.empty() && entryName.back() != '/')
            m_entries.push_back(entryName);
    }
    for (const std::string& entry : m_entries) {
        m_exact.emplace(entry, entry);
        m_lower.emplace(LowerAscii(entry), entry);
        const auto step = m_lastStep.emplace(LowerAscii(LastStep(entry)), entry);
        if (!step.second)
            step.first->second.clear();  // ambiguous
    }
}

PdxArchive::~PdxArchive()
{
    if (m_zip)
        zip_discard(m_zip);
}

std::string PdxArchive::FindEntry(const std::string& name) const
{
    auto found = m_exact.find(name);
    if (found != m_exact.end())
        return found->second;
    found = m_lower.find(LowerAscii(name));
    if (found != m_lower.end())
        return found->second;
    found = m_lastStep.find(LowerAscii(LastStep(name)));
    return found != m_lastStep.end() ? found->second : std::string();
}

std::uint64_t PdxArchive::EntrySize(const std::string& entry) const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(m_zip, entry.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return 0;
    return stat.size;
}

std::string PdxArchive::Read(const std::string& entry) const
{
    const std::string where = m_name + "/" + entry;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(m_zip, entry.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        throw CBaseException(where + ": cannot read the archive entry: " + zip_strerror(m_zip));
    if (stat.size > kMaxEntryBytes)
        throw CBaseException(where + ": the archive entry is too large");
    if (stat.size > m_maxTotalBytes - std::min(m_bytesRead, m_maxTotalBytes))
        throw CBaseException(where + ": the archive's entries are too large together");
    m_bytesRead += stat.size;
    zip_file_t* file = zip_fopen(m_zip, entry.c_str(), 0);
    if (!file)
        throw CBaseException(where + ": cannot read the archive entry: " + zip_strerror(m_zip));
    // The header's size is taken at once only as far as the archive could hold it; beyond
    // that the content grows as it arrives, so a damaged header costs no more than the data.
    const std::uint64_t plausible = std::max<std::uint64_t>(m_archiveBytes * kMostDeflateRatio, kLeastReservation);
    std::string content(static_cast<std::size_t>(std::min(stat.size, plausible)), '\0');
    std::size_t done = 0;
    for (;;) {
        if (done == content.size()) {
            if (done == stat.size)
                break;
            content.resize(static_cast<std::size_t>(std::min<std::uint64_t>(stat.size, 2 * std::uint64_t(done))));
        }
        const zip_int64_t got = zip_fread(file, &content[done], content.size() - done);
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    // A short or failed read means a damaged archive.
    char extra;
    const bool failed = done != stat.size || zip_fread(file, &extra, 1) != 0;
    const std::string error = failed ? zip_file_strerror(file) : std::string();
    zip_fclose(file);
    if (failed)
        throw CBaseException(where + ": cannot read the archive entry: " + error);
    return content;
}

}  // namespace engine
