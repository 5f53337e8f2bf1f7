#include "engine/ProjectLoader.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/EngineLog.h"
#include "engine/OdxXml.h"
#include "engine/PdxArchive.h"
#include "engine/api/OdxException.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// Entries without an ODX extension are tried as ODX only up to this size.
constexpr std::uint64_t kMaxUnnamedEntryBytes = std::uint64_t(64) << 20;

bool ValidProjectName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// The FILE texts of the catalog, in order, each once.
std::vector<std::string> CatalogFiles(const XmlDocument& index)
{
    std::vector<std::string> files;
    std::set<std::string> seen;
    for (const XmlNode* file : ElementsAt(index.RootElement(), "ABLOCKS/ABLOCK/FILES/FILE")) {
        const std::string name = FlatText(file);
        if (!name.empty() && seen.insert(name).second)
            files.push_back(name);
    }
    return files;
}

// Whether the text starts like XML (after a byte-order mark and whitespace).
bool LooksLikeXml(const std::string& text)
{
    std::size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    return i < text.size() && text[i] == '<';
}

// Adds one archive entry to the documents. An entry with an ODX extension must be well-formed
// XML; one whose root is not ODX is skipped with a log line. Other entries count only when they
// parse as ODX.
void AddArchiveEntry(const PdxArchive& archive, const std::string& entry, const std::string& archiveName,
                     std::vector<OdxDocument>& documents)
{
    const std::string name = archiveName + "/" + entry;
    if (HasOdxExtension(entry)) {
        OdxDocument document = ReadOdxDocument(archive.Read(entry), name);
        if (!HasOdxRoot(document)) {
            LogDataDefect(nullptr, name + ": skipped, its root element is " + document.outline.root + ", not ODX");
            return;
        }
        documents.push_back(std::move(document));
        return;
    }
    if (archive.EntrySize(entry) > kMaxUnnamedEntryBytes)
        return;
    std::string text = archive.Read(entry);
    if (!LooksLikeXml(text))
        return;
    try {
        OdxDocument document = ReadOdxDocument(std::move(text), name);
        if (HasOdxRoot(document))
            documents.push_back(std::move(document));
    } catch (const CBaseException&) {
        // Not ODX data: left out like any other non-ODX file.
    }
}

// An archive without any ODX document is no project.
void RequireDocuments(const std::vector<OdxDocument>& documents, const std::string& archiveName)
{
    if (documents.empty())
        throw CBaseException(archiveName + ": the archive holds no ODX document");
}

}  // namespace

std::vector<OdxDocument> LoadOdxFile(const std::string& path, const std::string& name)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CBaseException(name + ": cannot open the ODX file");
    std::string text;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0 && in) {
        // Read at once into a text of the file's size.
        text.resize(static_cast<std::size_t>(size));
        in.read(&text[0], size);
        text.resize(static_cast<std::size_t>(in.gcount()));
    } else {
        in.clear();
        std::ostringstream content;
        content << in.rdbuf();
        text = content.str();
    }
    if (in.bad())
        throw CBaseException(name + ": cannot read the ODX file");
    OdxDocument document = ReadOdxDocument(std::move(text), name);
    if (!HasOdxRoot(document))
        throw CBaseException(name + ": not an ODX file: the root element is " + document.outline.root);
    std::vector<OdxDocument> documents;
    documents.push_back(std::move(document));
    return documents;
}

std::vector<OdxDocument> LoadPdxArchive(const std::string& path, const std::string& name)
{
    PdxArchive archive(path, name);
    std::vector<OdxDocument> documents;
    const std::string indexEntry = archive.FindEntry("index.xml");
    if (indexEntry.empty()) {
        for (const std::string& entry : archive.EntryNames())
            if (HasOdxExtension(entry))
                AddArchiveEntry(archive, entry, name, documents);
        RequireDocuments(documents, name);
        return documents;
    }
    std::unique_ptr<XmlDocument> index = ParseXml(archive.Read(indexEntry), name + "/" + indexEntry);
    std::set<std::string> loaded;
    for (const std::string& file : CatalogFiles(*index)) {
        const std::string entry = archive.FindEntry(file);
        if (entry.empty())
            throw CBaseException(name + ": the archive does not hold " + file + ", which " + indexEntry + " lists");
        if (loaded.insert(entry).second)
            AddArchiveEntry(archive, entry, name, documents);
    }
    RequireDocuments(documents, name);
    return documents;
}

std::vector<OdxDocument> LoadProjectDocuments(const std::string& longName)
{
    const std::string folder = "ProjectDoc/" + longName;
    const std::string wanted = folder + "/" + longName + ".odx-d or " + folder + "/" + longName + ".pdx";
    if (!ValidProjectName(longName))
        throw CBaseException("no ODX file for the project name \"" + longName + "\": " + wanted);
    std::string pdx;
    std::string odxd;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path file = it->path().filename();
        std::error_code typeError;
        if (file.stem().string() != longName || !it->is_regular_file(typeError))
            continue;
        const std::string extension = LowerAscii(file.extension().string());
        std::string* slot = extension == ".pdx" ? &pdx : extension == ".odx-d" ? &odxd : nullptr;
        // Several spellings of one extension: the first in name order, for a stable choice.
        if (slot && (slot->empty() || file.string() < *slot))
            *slot = file.string();
    }
    if (!pdx.empty())
        return LoadPdxArchive(folder + "/" + pdx, folder + "/" + pdx);
    if (!odxd.empty())
        return LoadOdxFile(folder + "/" + odxd, folder + "/" + odxd);
    throw CBaseException("ODX file not found: " + wanted);
}

}  // namespace engine
