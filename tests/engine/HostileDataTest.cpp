// Data built to make the engine spend unbounded time or memory, overflow its arithmetic or
// flood the log: each is answered quickly, in bounded memory, with a sound result.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <zip.h>

#include "engine/LayerCollections.h"
#include "engine/OdxDatabase.h"
#include "engine/OdxXml.h"
#include "engine/ParameterElement.h"
#include "engine/PdxArchive.h"
#include "engine/RequestElement.h"
#include "engine/api/OdxException.h"
#include "tests/engine/EngineTestSupport.h"

using enginetest::Container;
using enginetest::Contains;
using enginetest::Names;
using enginetest::ProjectStore;
using enginetest::Service;

namespace {

// Puts together ODX documents and archives that are costly to walk, overflow or misstate their
// size, and checks what the engine answers. The builders return XML text; the fixture's Open wraps
// it in one base variant, writes it to a temporary project and opens it. The accessors then reach
// that variant, its single request and the request's parameters, so Open has to run before them.
// The archive tests do without the fixture: they write zip files and either open them as a project
// or read entries through PdxArchive directly.
std::string CodedType(const std::string& base, const std::string& bitLength, const std::string& kind = "STANDARD-LENGTH-TYPE")
{
    return "<DIAG-CODED-TYPE xsi:type=\"" + kind + "\" BASE-DATA-TYPE=\"" + base + "\">" +
           (bitLength.empty() ? "" : "<BIT-LENGTH>" + bitLength + "</BIT-LENGTH>") + "</DIAG-CODED-TYPE>";
}

// The ID doubles as short name, so one string serves for references and for messages.
std::string Dop(const std::string& id, const std::string& codedType, const std::string& radix = "HEX")
{
    return "<DATA-OBJECT-PROP ID=\"" + id + "\"><SHORT-NAME>" + id + "</SHORT-NAME>"
           "<COMPU-METHOD><CATEGORY>IDENTICAL</CATEGORY></COMPU-METHOD>" + codedType +
           "<PHYSICAL-TYPE BASE-DATA-TYPE=\"A_UINT32\" DISPLAY-RADIX=\"" + radix + "\"/></DATA-OBJECT-PROP>";
}

// The byte position is 0 unless given, so several parameters made this way overlap. The extra text
// goes in before the DOP-REF, which is where the constant of a PHYS-CONST parameter is put.
std::string ValueParam(const std::string& name, const std::string& dop, int bytePosition = 0,
                       const std::string& kind = "VALUE", const std::string& extra = "")
{
    return "<PARAM xsi:type=\"" + kind + "\"><SHORT-NAME>" + name + "</SHORT-NAME><BYTE-POSITION>" +
           std::to_string(bytePosition) + "</BYTE-POSITION>" + extra + "<DOP-REF ID-REF=\"" + dop + "\"/></PARAM>";
}

// One base variant BV with that data dictionary and one request "Req" with those parameters.
class HostileData : public ::testing::Test {
protected:
    void Open(const std::string& dictionary, const std::string& params)
    {
        store.AddFile("Hostile", ".odx-d",
                      Container("Hostile", "<BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>BV</SHORT-NAME>"
                                           "<DIAG-DATA-DICTIONARY-SPEC>" + dictionary +
                                           "</DIAG-DATA-DICTIONARY-SPEC><REQUESTS><REQUEST ID=\"Req\">"
                                           "<SHORT-NAME>Req</SHORT-NAME><PARAMS>" + params +
                                           "</PARAMS></REQUEST></REQUESTS></BASE-VARIANT></BASE-VARIANTS>"));
        ASSERT_EQ(0, service->OpenProject("Hostile"));
    }
    // Like the accessors below it, usable only once Open has loaded the project.
    engine::LoadedProject& Project() { return *service.Engine().Project(); }
    const engine::DiagLayer& Layer() { return *service.Database().FindLayer("BV"); }
    const engine::XmlNode* RequestNode() { return engine::ElementsAt(Layer().Element(), "REQUESTS/REQUEST").at(0); }
    const engine::XmlNode* ParamNode(const std::string& name)
    {
        for (const engine::XmlNode* param : engine::ElementsAt(RequestNode(), "PARAMS/PARAM"))
            if (engine::ShortNameOf(param) == name)
                return param;
        // A misspelt name is recorded as a failure of the test here, near its cause, and not only
        // where the null is used.
        ADD_FAILURE() << "no PARAM " << name;
        return nullptr;
    }
    OdxParameterElement* Param(const std::string& name)
    {
        return engine::ParameterOf(Project(), Layer(), ParamNode(name));
    }
    // Takes the getter as a member pointer, so one helper serves both the physical and the coded
    // default.
    std::string Default(const std::string& name, void (OdxParameterElement::*operation)(ValueText*))
    {
        ValueText value;
        // Filled with a visible character and not with zeros, so that the text ends only where the
        // getter itself ends it.
        std::memset(&value, 'x', sizeof value);
        (Param(name)->*operation)(&value);
        return value.text;
    }

    // The order matters: the store makes its directory current before the service is created, and
    // members are destroyed in reverse, so the service goes first.
    ProjectStore store;
    Service service;
};

TEST_F(HostileData, StructuresSharingTheirPartsAreMeasuredOncePerPart)
{
    // Nine levels of structures, each of eight parameters that all use the level below: 8^9
    // paths, nine structures.
    std::string dictionary = "<DATA-OBJECT-PROPS>" + Dop("Byte", CodedType("A_UINT32", "8")) +
                             "</DATA-OBJECT-PROPS><STRUCTURES>";
    for (int level = 0; level < 9; ++level) {
        const std::string part = level == 0 ? "Byte" : "S" + std::to_string(level - 1);
        dictionary += "<STRUCTURE ID=\"S" + std::to_string(level) + "\"><SHORT-NAME>S" + std::to_string(level) +
                      "</SHORT-NAME><PARAMS>";
        // All eight parameters lie at byte 0, so a structure is no longer than one part. The
        // single byte of S0 therefore carries up through S8, and Top measures 8 bits.
        for (int i = 0; i < 8; ++i)
            dictionary += ValueParam("P" + std::to_string(i), part);
        dictionary += "</PARAMS></STRUCTURE>";
    }
    Open(dictionary + "</STRUCTURES>", ValueParam("Top", "S8"));
    EXPECT_EQ(8, Param("Top")->GetBitLength());
}

TEST_F(HostileData, ProductsOfItemsAndTheirSizeThatOverflowAreNoFixedLength)
{
    // The length in bits is items x bytes x 8 and has to fit a signed 32 bit number. The second
    // row multiplies to 2^61 + 8, so times 8 it is 2^64 + 64, which 64 bit arithmetic would wrap
    // to a believable 64. The third gives 17179869176, too large for 32 bits. The fourth gives
    // 2147483640, the largest multiple of 8 that fits, and no items give 0 whatever their size.
    const struct {
        const char* items;
        const char* itemBytes;
        std::int32_t bits;
    } cases[] = {
        {"3", "3", 72},
        {"2147352580", "1073807362", -1},
        {"2147483647", "1", -1},
        {"268435455", "1", 2147483640},
        {"0", "1073807362", 0},
    };
    std::string dictionary = "<STATIC-FIELDS>";
    std::string params;
    int index = 0;
    for (const auto& c : cases) {
        // The field's ID is also the name of the parameter using it, so row n is read back as Fn.
        const std::string id = "F" + std::to_string(index++);
        dictionary += "<STATIC-FIELD ID=\"" + id + "\"><SHORT-NAME>" + id + "</SHORT-NAME><FIXED-NUMBER-OF-ITEMS>" +
                      c.items + "</FIXED-NUMBER-OF-ITEMS><ITEM-BYTE-SIZE>" + c.itemBytes +
                      "</ITEM-BYTE-SIZE></STATIC-FIELD>";
        params += ValueParam(id, id);
    }
    Open(dictionary + "</STATIC-FIELDS>", params);
    index = 0;
    for (const auto& c : cases)
        EXPECT_EQ(c.bits, Param("F" + std::to_string(index++))->GetBitLength()) << c.items << " x " << c.itemBytes;
}

TEST_F(HostileData, APhysicalConstantIsPaddedOnlyToAWidthThatAValueTextCanHold)
{
    // All rows show 255. Sixteen bits make four hex digits, and twelve bits are filled up to whole
    // bytes, hence sixteen binary digits. The last three widths would need 536870910, 2147483640
    // and 80000 digits, and there the value comes back with its own digits alone.
    const struct {
        const char* name;
        const char* bitLength;
        const char* radix;
        const char* text;
    } cases[] = {
        {"Hex16", "16", "HEX", "00FF"},
        {"Bin12", "12", "BIN", "0000000011111111"},
        {"HexHuge", "2147483640", "HEX", "FF"},
        {"BinHuge", "2147483640", "BIN", "11111111"},
        {"BinBeyond", "80000", "BIN", "11111111"},
    };
    std::string dops = "<DATA-OBJECT-PROPS>";
    std::string params;
    for (const auto& c : cases) {
        dops += Dop(c.name, CodedType("A_UINT32", c.bitLength), c.radix);
        params += ValueParam(c.name, c.name, 0, "PHYS-CONST", "<PHYS-CONSTANT-VALUE>255</PHYS-CONSTANT-VALUE>");
    }
    Open(dops + "</DATA-OBJECT-PROPS>", params);
    for (const auto& c : cases)
        EXPECT_EQ(c.text, Default(c.name, &OdxParameterElement::GetDefaultValue)) << c.name;
}

TEST_F(HostileData, AHugeMinimumLengthLeavesItsParameterOutOfTheDefaultPdu)
{
    // The one parameter of ordinary size. Its value 34 is 22 in hex, which is all that may remain
    // in the PDU.
    std::string params = "<PARAM xsi:type=\"CODED-CONST\"><SHORT-NAME>Sid</SHORT-NAME><BYTE-POSITION>0</BYTE-POSITION>"
                         "<CODED-VALUE>34</CODED-VALUE>" + CodedType("A_UINT32", "8") + "</PARAM>";
    // Each of the four holds one byte, ab, but demands at least 2147483647. Together they would
    // ask for 8589934588 bytes, beyond what 32 bits can count.
    for (int i = 1; i <= 4; ++i)
        params += "<PARAM xsi:type=\"CODED-CONST\"><SHORT-NAME>Huge" + std::to_string(i) +
                  "</SHORT-NAME><BYTE-POSITION>" + std::to_string(i) +
                  "</BYTE-POSITION><CODED-VALUE>ab</CODED-VALUE><DIAG-CODED-TYPE xsi:type=\"MIN-MAX-LENGTH-TYPE\" "
                  "BASE-DATA-TYPE=\"A_BYTEFIELD\" TERMINATION=\"END-OF-PDU\"><MIN-LENGTH>2147483647</MIN-LENGTH>"
                  "</DIAG-CODED-TYPE></PARAM>";
    Open("", params);
    ValueText pdu{};
    engine::RequestElement::For(Project(), Layer(), RequestNode())->GetDefaultPdu(&pdu);
    // Leaving out the four parameters does not spoil the rest: the PDU is still built from Sid.
    EXPECT_STREQ("22", pdu.text);
    EXPECT_TRUE(Contains(store.LogText(), "parameter Huge1: CODED-VALUE \"ab\" cannot be coded"));
}

TEST_F(HostileData, A32BitCodedConstantWithoutBitLengthKeepsItsTypesWidth)
{
    // Without a BIT-LENGTH the width comes from the base type. In 32 bits -5 is 2^32 - 5 =
    // 4294967291, or FFFFFFFB, and the signed type also answers in unsigned form, so -1 gives
    // 4294967295. The 7 shows that hex text gets no leading zeros here.
    const struct {
        const char* base;
        const char* value;
        const char* hex;
        const char* decimal;
    } cases[] = {
        {"A_UINT32", "-5", "FFFFFFFB", "4294967291"},
        {"A_INT32", "-1", "FFFFFFFF", "4294967295"},
        {"A_UINT32", "7", "7", "7"},
    };
    std::string params;
    int index = 0;
    for (const auto& c : cases)
        params += "<PARAM xsi:type=\"CODED-CONST\"><SHORT-NAME>C" + std::to_string(index++) +
                  "</SHORT-NAME><BYTE-POSITION>0</BYTE-POSITION><CODED-VALUE>" + c.value + "</CODED-VALUE>" +
                  CodedType(c.base, "") + "</PARAM>";
    Open("", params);
    index = 0;
    for (const auto& c : cases) {
        const std::string name = "C" + std::to_string(index++);
        EXPECT_EQ(c.hex, Default(name, &OdxParameterElement::GetDefaultValue)) << c.base << " " << c.value;
        EXPECT_EQ(c.decimal, Default(name, &OdxParameterElement::GetCodedDefaultValue)) << c.base << " " << c.value;
    }
}

TEST_F(HostileData, LinkedTroubleCodeObjectsReachedByManyPathsAreExpandedOnce)
{
    // D0 <- D1 <- ... <- D29, each linking the one before twice: 2^29 paths.
    std::string dops = "<DTC-DOPS>";
    for (int i = 0; i < 30; ++i) {
        const std::string id = "D" + std::to_string(i);
        // Every object brings one code of its own, Ci with the number i + 1, so no two codes clash
        // by name or number.
        dops += "<DTC-DOP ID=\"" + id + "\"><SHORT-NAME>" + id + "</SHORT-NAME>" + CodedType("A_UINT32", "24") +
                "<PHYSICAL-TYPE BASE-DATA-TYPE=\"A_UINT32\"/><COMPU-METHOD><CATEGORY>IDENTICAL</CATEGORY>"
                "</COMPU-METHOD><DTCS><DTC ID=\"C" + std::to_string(i) + "\"><SHORT-NAME>C" + std::to_string(i) +
                "</SHORT-NAME><TROUBLE-CODE>" + std::to_string(i + 1) + "</TROUBLE-CODE></DTC></DTCS>";
        if (i > 0) {
            const std::string link = "<LINKED-DTC-DOP><DTC-DOP-REF ID-REF=\"D" + std::to_string(i - 1) +
                                     "\"/></LINKED-DTC-DOP>";
            // The second link keeps C0 out: what it brings is already there.
            dops += "<LINKED-DTC-DOPS>" + link +
                    "<LINKED-DTC-DOP><NOT-INHERITED-DTC-SNREFS><NOT-INHERITED-DTC-SNREF SHORT-NAME=\"C0\"/>"
                    "</NOT-INHERITED-DTC-SNREFS><DTC-DOP-REF ID-REF=\"D" + std::to_string(i - 1) +
                    "\"/></LINKED-DTC-DOP></LINKED-DTC-DOPS>";
        }
        dops += "</DTC-DOP>";
    }
    Open(dops + "</DTC-DOPS>", "");
    // D29 is the top of the links, so its memory has to gather the codes of all thirty objects.
    auto* memory = OdxKind<OdxFaultMemoryElement>(engine::FaultMemoryListOf(Project(), Layer())->GetItemByName("D29"));
    ASSERT_NE(nullptr, memory);
    OdxNamedList* codes = memory->GetDiagTroubleCodeList(0, 0xFFFFFFFFu);
    ASSERT_NE(nullptr, codes);
    // One code per object, however many paths lead to it. C0 is among them, since the first link
    // of each pair brings what the second keeps out.
    EXPECT_EQ(30u, codes->GetCount());
    // Number 1 is C0, which lies at the far end, 29 links below D29.
    EXPECT_NE(nullptr, memory->GetDiagTroubleCodeByNumber(1));
}

TEST_F(HostileData, ALongChainOfLinkedTroubleCodeObjectsIsExpandedWithoutExhaustingTheStack)
{
    // A walk that made a nested call for each link would be 50000 calls deep at the end of this
    // chain.
    constexpr int kChain = 50000;
    std::string dops = "<DTC-DOPS>";
    for (int i = 0; i < kChain; ++i) {
        dops += "<DTC-DOP ID=\"D" + std::to_string(i) + "\"><SHORT-NAME>D" + std::to_string(i) + "</SHORT-NAME>";
        // Each object links to the next, which stands later in the document, and only the last
        // holds a code. Finding number 7 from D0 thus proves that the whole chain was followed.
        if (i + 1 < kChain)
            dops += "<LINKED-DTC-DOPS><LINKED-DTC-DOP><DTC-DOP-REF ID-REF=\"D" + std::to_string(i + 1) +
                    "\"/></LINKED-DTC-DOP></LINKED-DTC-DOPS>";
        else
            dops += "<DTCS><DTC ID=\"Last\"><SHORT-NAME>Last</SHORT-NAME><TROUBLE-CODE>7</TROUBLE-CODE></DTC></DTCS>";
        dops += "</DTC-DOP>";
    }
    Open(dops + "</DTC-DOPS>", "");
    auto* memory = OdxKind<OdxFaultMemoryElement>(engine::FaultMemoryListOf(Project(), Layer())->GetItemByName("D0"));
    ASSERT_NE(nullptr, memory);
    EXPECT_NE(nullptr, memory->GetDiagTroubleCodeByNumber(7));
}

TEST_F(HostileData, ADefectIsLoggedOncePerLoadedProject)
{
    Open("", ValueParam("Lost", "DOP.Nowhere"));
    const std::string line = "unresolved reference DOP-REF ID-REF=\"DOP.Nowhere\"";
    const engine::XmlNode* reference = engine::Child(ParamNode("Lost"), "DOP-REF");
    // Meets the same broken reference in two ways, by resolving it directly and by measuring the
    // parameter that uses it, three times each.
    for (int walk = 0; walk < 3; ++walk) {
        EXPECT_EQ(nullptr, service.Database().Ids().Resolve(reference));
        Param("Lost")->GetBitLength();
    }
    // Reads the log afresh on each call and counts every place where the line occurs, so it can be
    // used again after the second project is opened.
    auto count = [&] {
        const std::string log = store.LogText();
        int found = 0;
        for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(1, count());
    // Another loaded project logs its own defects again.
    Service second;
    ASSERT_EQ(0, second->OpenProject("Hostile"));
    // ParamNode looks only into the fixture's own service, so the second project's node is fetched
    // by path. It is a different node for the same defect.
    const engine::XmlNode* again = engine::Child(
        engine::ElementsAt(second.Database().FindLayer("BV")->Element(), "REQUESTS/REQUEST/PARAMS/PARAM").at(0),
        "DOP-REF");
    second.Database().Ids().Resolve(again);
    second.Database().Ids().Resolve(again);
    // One line from each loaded project, although the second resolved its reference twice.
    EXPECT_EQ(2, count());
}

TEST(HostileArchive, TwentyThousandCatalogueEntriesAreFoundByOneIndex)
{
    ProjectStore store;
    testsupport::ArchiveFiles files;
    std::string catalogue = "<CATALOG><ABLOCKS><ABLOCK><FILES>";
    for (int i = 0; i < 20000; ++i) {
        const std::string name = "dir/e" + std::to_string(i) + ".txt";
        files.emplace_back(name, "x");
        // Odd entries are listed in capitals, DIR/E1.TXT for dir/e1.txt, so names must be matched
        // without regard to case. Comparing each listed name with every entry would take some 400
        // million comparisons.
        catalogue += "<FILE>" + std::string(i % 2 ? "DIR/E" + std::to_string(i) + ".TXT" : name) + "</FILE>";
    }
    files.emplace_back("a.odx-d", Container("A", "<BASE-VARIANTS><BASE-VARIANT ID=\"B\"><SHORT-NAME>BV_A</SHORT-NAME>"
                                                  "</BASE-VARIANT></BASE-VARIANTS>"));
    catalogue += "<FILE>A.ODX-D</FILE></FILES></ABLOCK></ABLOCKS></CATALOG>";
    files.emplace_back("index.xml", catalogue);
    // Written as a plain zip, since the files already include the catalogue made above as
    // index.xml.
    testsupport::WriteZip(store.Path() / "ProjectDoc/Many/Many.pdx", files);
    Service service;
    ASSERT_EQ(0, service->OpenProject("Many"));
    // The layer is there only if A.ODX-D in the catalogue led to the entry a.odx-d.
    EXPECT_NE(nullptr, service.Database().FindLayer("BV_A"));
}

TEST(HostileArchive, EntriesTooLargeTogetherAreRefusedNamingTheEntry)
{
    ProjectStore store;
    const boost::filesystem::path path = store.Path() / "big.pdx";
    testsupport::WriteZip(path, {{"a.odx-d", std::string(600, 'a')}, {"b.odx-d", std::string(600, 'b')},
                                 {"c.odx-d", std::string(400, 'c')}});
    // The last argument limits the total read to 1000 bytes. The first entry takes 600, the second
    // would make 1200 and is refused, and the third brings the total to exactly 1000, which is
    // allowed. A refused entry therefore adds nothing to the total.
    engine::PdxArchive archive(path.string(), "big.pdx", 1000);
    EXPECT_EQ(600u, archive.Read("a.odx-d").size());
    try {
        archive.Read("b.odx-d");
        ADD_FAILURE() << "no exception";
    } catch (const CBaseException& e) {
        EXPECT_EQ("big.pdx/b.odx-d: the archive's entries are too large together", OdxExceptionMessage(e));
    }
    EXPECT_EQ(400u, archive.Read("c.odx-d").size());  // still within the total
    // The limit used by default leaves room for at least 2 GiB of entries.
    EXPECT_GE(engine::PdxArchive::kMaxTotalBytes, std::uint64_t(1) << 31);
}

// The archive's only entry, rewritten to claim `size` bytes in both its headers.
void ClaimSize(const boost::filesystem::path& archive, std::uint32_t size)
{
    std::string bytes = testsupport::ReadFile(archive);
    // In the zip format these bytes open a central directory header, and the PK pair checked next
    // opens a local file header, which has to be at the very start for the fixed offset below to
    // hold.
    const std::size_t central = bytes.find("PK\x01\x02");
    ASSERT_EQ(0u, bytes.find("PK\x03\x04"));
    ASSERT_NE(std::string::npos, central);
    // The uncompressed size stands 22 bytes into the local header and 24 into the central one, as
    // four bytes with the lowest first.
    for (std::size_t at : {std::size_t(22), central + 24})
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
    testsupport::WriteFile(archive, bytes);
}

// On Linux ru_maxrss is in kilobytes and is a high-water mark: it never falls, so the difference
// of two readings shows by how much the peak rose between them.
long PeakResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(HostileArchive, AnEntryClaimingFarMoreThanItHoldsIsRefusedWithoutTakingWhatItClaims)
{
    ProjectStore store;
    const boost::filesystem::path path = store.Path() / "short.pdx";
    testsupport::WriteZip(path, {{"a.odx-d", "<ODX/>"}});
    // The entry holds the six bytes of <ODX/> but now claims 512 MiB.
    ClaimSize(path, std::uint32_t(512) << 20);
    engine::PdxArchive archive(path.string(), "short.pdx");
    // Makes sure the false size is what the archive reports; otherwise the refusal below would
    // prove nothing.
    ASSERT_EQ(std::uint64_t(512) << 20, archive.EntrySize("a.odx-d"));
    // Taken after the archive is opened, so that only Read counts towards the growth.
    const long before = PeakResidentKb();
    try {
        archive.Read("a.odx-d");
        ADD_FAILURE() << "no exception";
    } catch (const CBaseException& e) {
        // Position 0 means that the message starts with this text; what follows the colon is left
        // open.
        EXPECT_EQ(0u, OdxExceptionMessage(e).find("short.pdx/a.odx-d: cannot read the archive entry: "))
            << OdxExceptionMessage(e);
    }
    // The bound is 65536 KB, or 64 MiB, an eighth of the claimed size, so setting aside and
    // filling the claimed amount would exceed it.
    EXPECT_LT(PeakResidentKb() - before, 64 << 10);
}

TEST(HostileArchive, AnEntryPackedTighterThanDeflateCanIsReadWhole)
{
    // The second argument asks about packing, not unpacking, because the test has to write the
    // archive itself.
    if (!zip_compression_method_supported(ZIP_CM_BZIP2, 1))
        GTEST_SKIP() << "libzip packs no bzip2 here";
    ProjectStore store;
    const boost::filesystem::path path = store.Path() / "tight.pdx";
    // Eight MiB of blanks, which bzip2 packs far more tightly than deflate.
    std::string content = "<ODX>" + std::string(std::size_t(8) << 20, ' ') + "</ODX>";
    testsupport::WriteZip(path, {{"a.odx-d", content}}, ZIP_CM_BZIP2);
    // Deflate reaches at most about 1032 to 1. The content is 8388619 bytes, so the whole archive
    // must be no larger than 8128 bytes. A reader that took such a ratio as proof of a false size
    // would refuse this honest entry.
    ASSERT_LT(boost::filesystem::file_size(path) * 1032, content.size());
    engine::PdxArchive archive(path.string(), "tight.pdx");
    EXPECT_EQ(content, archive.Read("a.odx-d"));
}

}  // namespace
