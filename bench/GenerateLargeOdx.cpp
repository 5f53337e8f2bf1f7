/*
 * Builds projects of about a wanted size on disk by repeating test fixtures, and puts existing ODX
 * files into stores of the same layout. A fixture first becomes a template with marks at its IDs,
 * references and layer names; each copy then fills the marks with its own number, so copies do not
 * clash and their references stay within the copy. WriteLargeProject joins the copies into one
 * container or packs them as many documents, and adds a vehicle information that links the base
 * variants. StoreOfFile and GeneratedStore make a store at the first request and keep it until the
 * process ends.
 */
#include "bench/GenerateLargeOdx.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include <zip.h>

namespace fs = boost::filesystem;

namespace benchgen {

namespace {

// Where a copy's suffix goes in a template.
constexpr char kMark = '\x01';

// The fixture's text with a mark at the end of every ID, ID-REF and DOCREF value and of the
// short name of every document and layer, which is where a copy's suffix goes.
std::string Template(const std::string& text)
{
    // The leading space and the opening quote pin down the whole attribute name, so the pattern
    // for ID does not match inside ID-REF.
    static const char* const kAttributes[] = {" ID=\"", " ID-REF=\"", " DOCREF=\""};
    // The trailing space keeps list elements and references out: the pattern for BASE-VARIANT
    // matches neither BASE-VARIANTS nor BASE-VARIANT-REF.
    static const char* const kNamed[] = {"<DIAG-LAYER-CONTAINER ", "<COMPARAM-SPEC ", "<BASE-VARIANT ",
                                         "<ECU-VARIANT ", "<PROTOCOL ", "<FUNCTIONAL-GROUP ", "<ECU-SHARED-DATA "};
    // Positions in the unchanged text. They are collected before anything is inserted, so no
    // insertion shifts them.
    std::vector<std::size_t> marks;
    for (const char* attribute : kAttributes)
        for (std::size_t at = text.find(attribute); at != std::string::npos; at = text.find(attribute, at + 1))
            marks.push_back(text.find('"', at + std::strlen(attribute)));
    // Takes the first closing SHORT-NAME after the element's start, which is the element's own
    // name as long as that comes before any named child.
    for (const char* named : kNamed)
        for (std::size_t at = text.find(named); at != std::string::npos; at = text.find(named, at + 1))
            marks.push_back(text.find("</SHORT-NAME>", at));
    // The marks were found pattern by pattern, but the copying below runs once from front to back
    // and needs them in text order. It also moves npos, left by a failed search, to the end.
    std::sort(marks.begin(), marks.end());
    std::string result;
    std::size_t from = 0;
    for (std::size_t mark : marks) {
        // Everything from here on is npos too, so the loop can stop.
        if (mark == std::string::npos)
            break;
        result.append(text, from, mark - from);
        result += kMark;
        // The marked character, such as the closing quote, is kept and follows the mark: BV.Params
        // becomes BV.Params_3 in copy 3.
        from = mark;
    }
    result.append(text, from, std::string::npos);
    return result;
}

// The template with every mark replaced by the copy's suffix, appended to `out`.
void AppendCopy(const std::string& pattern, std::size_t copy, std::string& out)
{
    const std::string suffix = "_" + std::to_string(copy);
    std::size_t from = 0;
    for (std::size_t mark = pattern.find(kMark); mark != std::string::npos; mark = pattern.find(kMark, from)) {
        out.append(pattern, from, mark - from);
        out += suffix;
        // Steps over the mark, which is a single character and does not reach the output.
        from = mark + 1;
    }
    out.append(pattern, from, std::string::npos);
}

std::string Copy(const std::string& pattern, std::size_t copy)
{
    std::string out;
    // The suffix is longer than the mark it replaces, so the copy outgrows the pattern; the extra
    // room is a hint and no limit.
    out.reserve(pattern.size() + 1024);
    AppendCopy(pattern, copy, out);
    return out;
}

// The text between <tag> and </tag>.
std::string Inner(const std::string& text, const std::string& tag)
{
    // Finds the first tag written without attributes. Both tags must be there, otherwise the
    // fixture is refused with an exception.
    const std::size_t open = text.find("<" + tag + ">");
    const std::size_t close = text.find("</" + tag + ">");
    if (open == std::string::npos || close == std::string::npos)
        throw std::runtime_error("fixture without " + tag);
    // The 2 stands for the angle brackets: ECU-VARIANTS has 12 characters, so its content starts
    // 14 after the tag.
    const std::size_t start = open + tag.size() + 2;
    return text.substr(start, close - start);
}

// Leaves the ODX element open, so each text that starts with it must end with the closing tag.
const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<ODX MODEL-VERSION=\"2.2.0\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";

// Both names carry the copy's suffix and must equal what the templates produce, or the reference
// in the vehicle information finds nothing.
struct Link {
    std::string id;         // the base variant's ID
    std::string container;  // the short name of its container
};

// One vehicle information with a logical link to every base variant.
std::string VehicleInfo(const std::vector<Link>& links)
{
    std::string text = kHead;
    text += "  <VEHICLE-INFO-SPEC ID=\"GEN.VIS\">\n    <SHORT-NAME>GeneratedVehicles</SHORT-NAME>\n"
            "    <VEHICLE-INFORMATIONS><VEHICLE-INFORMATION><SHORT-NAME>Fleet</SHORT-NAME>\n"
            "      <LOGICAL-LINKS>\n";
    std::size_t number = 0;
    for (const Link& link : links) {
        // Numbers run over all links, not per copy, so the names LL_1, LL_2 and so on are unique.
        const std::string n = std::to_string(++number);
        // The base variant lies in another document, so the reference names its container as well
        // as its ID.
        text += "        <LOGICAL-LINK ID=\"GEN.LL." + n + "\" xsi:type=\"MEMBER-LOGICAL-LINK\"><SHORT-NAME>LL_" + n +
                "</SHORT-NAME>\n          <PHYSICAL-VEHICLE-LINK-REF ID-REF=\"GEN.PVL\"/>\n"
                "          <BASE-VARIANT-REF ID-REF=\"" + link.id + "\" DOCREF=\"" + link.container +
                "\" DOCTYPE=\"CONTAINER\"/>\n        </LOGICAL-LINK>\n";
    }
    // All logical links refer to this one physical link.
    text += "      </LOGICAL-LINKS>\n      <PHYSICAL-VEHICLE-LINKS><PHYSICAL-VEHICLE-LINK ID=\"GEN.PVL\">"
            "<SHORT-NAME>Bus</SHORT-NAME><TYPE>CAN</TYPE></PHYSICAL-VEHICLE-LINK></PHYSICAL-VEHICLE-LINKS>\n"
            "    </VEHICLE-INFORMATION></VEHICLE-INFORMATIONS>\n  </VEHICLE-INFO-SPEC>\n</ODX>\n";
    return text;
}

std::string Fixture(const char* name) { return testsupport::ReadFile(testsupport::DataDir() / name); }

// The ODX text a file holds: an archive's entries uncompressed, else the file's size.
std::size_t OdxTextBytes(const fs::path& file)
{
    if (file.extension() != ".pdx")
        return fs::file_size(file);
    int error = 0;
    zip_t* archive = zip_open(file.string().c_str(), ZIP_RDONLY, &error);
    // An archive that cannot be opened counts with its size on disk.
    if (!archive)
        return fs::file_size(file);
    std::size_t bytes = 0;
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t stat;
        // The valid bits say which fields were filled in, so size and name are read after both are
        // confirmed. The rfind from 0 is a prefix test: .odx-d and .odx-c count, other entries do
        // not.
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)
            && (stat.valid & ZIP_STAT_NAME) && fs::path(stat.name).extension().string().rfind(".odx", 0) == 0)
            bytes += static_cast<std::size_t>(stat.size);
    }
    zip_close(archive);
    return bytes;
}

}  // namespace

GeneratedProject WriteLargeProject(const fs::path& store, const std::string& name, std::size_t targetBytes,
                                   Shape shape)
{
    GeneratedProject project;
    project.name = name;
    const fs::path folder = store / "ProjectDoc" / name;
    fs::create_directories(folder);
    testsupport::WriteFile(folder / "ProjConfig.xml", testsupport::ProjConfigXml(name, "generated"));
    const std::string parameters = Template(Fixture("engine-parameters.odx-d"));
    std::vector<Link> links;

    if (shape == Shape::OneDocument) {
        const std::string baseVariants = Inner(parameters, "BASE-VARIANTS");
        const std::string ecuVariants = Inner(parameters, "ECU-VARIANTS");
        // The added 1 gives at least one copy and rounds up: a target of 1,000,000 with 300,000
        // per copy makes 4 copies. Suffixes are longer than marks, so the result lies somewhat
        // above the target.
        const std::size_t copies = targetBytes / (baseVariants.size() + ecuVariants.size()) + 1;
        std::string text = kHead;
        // Room for an eighth more than the target, to spare the growing string repeated
        // reallocation.
        text.reserve(targetBytes + targetBytes / 8);
        text += "  <DIAG-LAYER-CONTAINER ID=\"GEN.DLC\">\n    <SHORT-NAME>" + name + "</SHORT-NAME>\n    <BASE-VARIANTS>";
        for (std::size_t copy = 1; copy <= copies; ++copy) {
            AppendCopy(baseVariants, copy, text);
            // All copies share one container, so the container name is the same for each link.
            links.push_back({"BV.Params_" + std::to_string(copy), name});
        }
        text += "</BASE-VARIANTS>\n    <ECU-VARIANTS>";
        // A second pass, since the base variants must be complete before this section opens. The
        // same copy numbers make the references of an ECU variant meet the base variant of its own
        // copy.
        for (std::size_t copy = 1; copy <= copies; ++copy)
            AppendCopy(ecuVariants, copy, text);
        text += "</ECU-VARIANTS>\n  </DIAG-LAYER-CONTAINER>\n</ODX>\n";
        const std::string vehicles = VehicleInfo(links);
        testsupport::WriteFile(folder / (name + ".odx-d"), text);
        testsupport::WriteFile(folder / (name + ".odx-v"), vehicles);
        project.odxBytes = text.size() + vehicles.size();
        project.layers = 2 * copies;
        return project;
    }

    const std::string messages = Template(Fixture("engine-messages.odx-d"));
    const std::string stacks = Template(Fixture("engine-messages.odx-c"));
    const std::size_t copies = targetBytes / (parameters.size() + messages.size() + stacks.size()) + 1;
    testsupport::ArchiveFiles files;
    for (std::size_t copy = 1; copy <= copies; ++copy) {
        const std::string n = std::to_string(copy);
        // The file name gets the same suffix as the names inside, and the links below use it as
        // the container name.
        files.emplace_back("EngineParameters_" + n + ".odx-d", Copy(parameters, copy));
        files.emplace_back("EngineMessages_" + n + ".odx-d", Copy(messages, copy));
        files.emplace_back("EM_Stacks_" + n + ".odx-c", Copy(stacks, copy));
        links.push_back({"BV.Params_" + n, "EngineParameters_" + n});
        links.push_back({"EM.BV.Lock_" + n, "EngineMessages_" + n});
        links.push_back({"EM.BV.Other_" + n, "EngineMessages_" + n});
    }
    files.emplace_back("GeneratedVehicles.odx-v", VehicleInfo(links));
    // Sums the text before it is packed, so memory per byte is measured against ODX text and not
    // against the compressed file.
    for (const auto& file : files)
        project.odxBytes += file.second.size();
    project.layers = 5 * copies;
    testsupport::WritePdx(folder / (name + ".pdx"), files);
    return project;
}

BenchStore& StoreOfFile(const fs::path& odxFile)
{
    static std::map<fs::path, std::unique_ptr<BenchStore>> stores;
    // A reference to the map's slot: empty at the first request for this path, filled in place
    // below.
    std::unique_ptr<BenchStore>& store = stores[odxFile];
    if (!store) {
        store.reset(new BenchStore);
        // The project takes the file's name without extension: somersault.pdx ends up in
        // ProjectDoc/somersault.
        store->name = odxFile.stem().string();
        const fs::path folder = store->folder.Path() / "ProjectDoc" / store->name;
        fs::create_directories(folder);
        fs::copy_file(odxFile, folder / odxFile.filename());
        testsupport::WriteFile(folder / "ProjConfig.xml", testsupport::ProjConfigXml(store->name, ""));
        store->odxBytes = OdxTextBytes(odxFile);
    }
    return *store;
}

BenchStore& GeneratedStore(Shape shape, std::size_t megabytes)
{
    static std::map<std::pair<Shape, std::size_t>, std::unique_ptr<BenchStore>> stores;
    std::unique_ptr<BenchStore>& store = stores[{shape, megabytes}];
    if (!store) {
        store.reset(new BenchStore);
        // Both shapes use the same name for a size, which does not clash because each store has
        // its own folder.
        store->name = "Generated" + std::to_string(megabytes);
        // The shift turns megabytes into bytes: 2 becomes 2,097,152.
        store->odxBytes = WriteLargeProject(store->folder.Path(), store->name, megabytes << 20, shape).odxBytes;
    }
    return *store;
}

}  // namespace benchgen
