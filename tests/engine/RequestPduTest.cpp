// The default PDU of a request: its constant parameters (and defaults that its data objects
// can code) at their byte and bit positions, every other byte 0.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/MessagesTestSupport.h"

using enginetest::Container;
using enginetest::Contains;
using enginetest::DefaultPdu;
using enginetest::Item;
using enginetest::MessagesProject;

namespace {

// A PARAM element of that kind with the given children.
std::string Param(const std::string& kind, const std::string& name, const std::string& children)
{
    return "<PARAM xsi:type=\"" + kind + "\"><SHORT-NAME>" + name + "</SHORT-NAME>" + children + "</PARAM>";
}

// A negative bit leaves BIT-POSITION out altogether, which is not the same document as At(0, 0),
// where the element is written with 0.
std::string At(int byte, int bit = -1)
{
    return "<BYTE-POSITION>" + std::to_string(byte) + "</BYTE-POSITION>" +
           (bit < 0 ? "" : "<BIT-POSITION>" + std::to_string(bit) + "</BIT-POSITION>");
}

// The attributes text is appended directly after a closing quote, so it has to begin with a space.
// For LEADING-LENGTH-INFO-TYPE the bits are the width of the length field, not of the value:
// "ABCD" with 8 bits becomes 02ABCD, one length byte followed by two data bytes.
std::string Coded(const std::string& value, int bits, const std::string& base = "A_UINT32",
                  const std::string& attributes = "", const std::string& kind = "STANDARD-LENGTH-TYPE")
{
    return "<CODED-VALUE>" + value + "</CODED-VALUE><DIAG-CODED-TYPE BASE-DATA-TYPE=\"" + base + "\" xsi:type=\"" +
           kind + "\"" + attributes + "><BIT-LENGTH>" + std::to_string(bits) + "</BIT-LENGTH></DIAG-CODED-TYPE>";
}

// The "DOP." prefix must match the ID that DataObject writes, or the reference finds nothing.
std::string Dop(const std::string& name) { return "<DOP-REF ID-REF=\"DOP." + name + "\"/>"; }

// compu is only the inside of the COMPU-METHOD element, while coded is a whole DIAG-CODED-TYPE
// element such as kByte.
std::string DataObject(const std::string& name, const std::string& compu, const std::string& coded,
                       const std::string& physical = "A_UINT32")
{
    return "<DATA-OBJECT-PROP ID=\"DOP." + name + "\"><SHORT-NAME>" + name + "</SHORT-NAME><COMPU-METHOD>" + compu +
           "</COMPU-METHOD>" + coded + "<PHYSICAL-TYPE BASE-DATA-TYPE=\"" + physical + "\"/></DATA-OBJECT-PROP>";
}

// Has to stay above kDataObjects: globals of one source file are initialised in order, and that
// string is built from this one.
const std::string kByte = "<DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_UINT32\" xsi:type=\"STANDARD-LENGTH-TYPE\">"
                          "<BIT-LENGTH>8</BIT-LENGTH></DIAG-CODED-TYPE>";

// To code a default, the methods run backwards from physical to internal. Scaled turns 30 into (30
// - 10) / 2 = 10, the byte 0A; Switch turns "on" into 1. Name has no fixed length, only 1 to 8
// bytes and a zero terminator, so without a value its length is unknown. Rational has a category
// but no coefficients, so there is nothing to invert.
const std::string kDataObjects =
    DataObject("U8", "<CATEGORY>IDENTICAL</CATEGORY>", kByte) +
    // physical = 10 + 2 * internal
    DataObject("Scaled",
               "<CATEGORY>LINEAR</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES><COMPU-SCALE>"
               "<COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR><V>10</V><V>2</V></COMPU-NUMERATOR>"
               "<COMPU-DENOMINATOR><V>1</V></COMPU-DENOMINATOR></COMPU-RATIONAL-COEFFS>"
               "</COMPU-SCALE></COMPU-SCALES></COMPU-INTERNAL-TO-PHYS>",
               kByte, "A_FLOAT64") +
    DataObject("Switch",
               "<CATEGORY>TEXTTABLE</CATEGORY><COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>"
               "<COMPU-SCALE><LOWER-LIMIT>0</LOWER-LIMIT><UPPER-LIMIT>0</UPPER-LIMIT><COMPU-CONST><VT>off</VT></COMPU-CONST></COMPU-SCALE>"
               "<COMPU-SCALE><LOWER-LIMIT>1</LOWER-LIMIT><UPPER-LIMIT>1</UPPER-LIMIT><COMPU-CONST><VT>on</VT></COMPU-CONST></COMPU-SCALE>"
               "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS>",
               kByte, "A_UNICODE2STRING") +
    DataObject("Name", "<CATEGORY>IDENTICAL</CATEGORY>",
               "<DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_ASCIISTRING\" xsi:type=\"MIN-MAX-LENGTH-TYPE\" TERMINATION=\"ZERO\">"
               "<MAX-LENGTH>8</MAX-LENGTH><MIN-LENGTH>1</MIN-LENGTH></DIAG-CODED-TYPE>",
               "A_ASCIISTRING") +
    DataObject("Rational", "<CATEGORY>RAT-FUNC</CATEGORY>", kByte);

// The name becomes part of IDs and short names, so it must be unique in its list. pdu is the
// expected text in upper-case hex, two digits per byte; an empty text means a PDU without bytes.
struct PduCase {
    const char* name;
    std::string params;
    const char* pdu;
};

// Built once and returned by reference, so the project and the checking loop work on the same
// cases. A value that cannot be coded still takes up its length: "maybe" and "x1" each give 00. A
// position or length that cannot be used places nothing, so a byte position of 99999999 or a
// length of a million bits leaves the PDU empty.
const std::vector<PduCase>& PduCases()
{
    // Some rows worked out: 61840 is F190 and 4660 is 1234, stored as 3412 when the low byte comes
    // first. In BitFieldsShareAByte, 10 shifted left by 4 plus 5 gives A5 in byte 1, behind 49 =
    // 31 in byte 0, whatever the order of the parameters. 2748 is ABC; twelve bits from bit 4 fill
    // two bytes as ABC0. 511 is 1FF and keeps only its low 8 bits, FF. Without a position a
    // parameter starts after the previous one: 31, 1234 and 99 line up as 31123499.
    static const std::vector<PduCase> cases = {
        {"OneByte", Param("CODED-CONST", "SID", At(0) + Coded("16", 8)), "10"},
        {"BigEndianWord", Param("CODED-CONST", "DID", At(0) + Coded("61840", 16)), "F190"},
        {"LittleEndianWord",
         Param("CODED-CONST", "W", At(0) + Coded("4660", 16, "A_UINT32", " IS-HIGHLOW-BYTE-ORDER=\"false\"")), "3412"},
        {"BitFieldsShareAByte",
         Param("CODED-CONST", "High", At(1, 4) + Coded("10", 4)) + Param("CODED-CONST", "Low", At(1, 0) + Coded("5", 4)) +
             Param("CODED-CONST", "SID", At(0) + Coded("49", 8)),
         "31A5"},
        {"BitPositionAcrossBytes", Param("CODED-CONST", "V", At(0, 4) + Coded("2748", 12)), "ABC0"},
        {"PositionFollowsThePreviousParameter",
         Param("CODED-CONST", "A", At(0) + Coded("49", 8)) + Param("CODED-CONST", "B", Coded("4660", 16)) +
             Param("CODED-CONST", "C", Coded("153", 8)),
         "31123499"},
        {"GapsAreZero", Param("CODED-CONST", "Late", At(3) + Coded("238", 8)), "000000EE"},
        {"ValueCutToItsBitLength", Param("CODED-CONST", "V", At(0) + Coded("511", 8)), "FF"},
        {"NegativeSigned", Param("CODED-CONST", "V", At(0) + Coded("-2", 8, "A_INT32")), "FE"},
        {"Float32", Param("CODED-CONST", "V", At(0) + Coded("1.5", 32, "A_FLOAT32")), "3FC00000"},
        {"AsciiPaddedToItsLength", Param("CODED-CONST", "V", At(0) + Coded("AB", 32, "A_ASCIISTRING")), "41420000"},
        {"ByteField", Param("CODED-CONST", "V", At(0) + Coded("0a0B0c", 24, "A_BYTEFIELD")), "0A0B0C"},
        {"Unicode", Param("CODED-CONST", "V", At(0) + Coded("AB", 32, "A_UNICODE2STRING")), "00410042"},
        {"ShortByteFieldFilledAtTheFront", Param("CODED-CONST", "V", At(0) + Coded("0A0B", 24, "A_BYTEFIELD")), "000A0B"},
        {"UnicodeLowByteFirst",
         Param("CODED-CONST", "V", At(0) + Coded("AB", 32, "A_UNICODE2STRING", " IS-HIGHLOW-BYTE-ORDER=\"false\"")),
         "41004200"},
        {"LeadingLength",
         Param("CODED-CONST", "V", At(0) + Coded("ABCD", 8, "A_BYTEFIELD", "", "LEADING-LENGTH-INFO-TYPE")),
         "02ABCD"},
        {"ValueDefault", Param("VALUE", "V", At(0) + "<PHYSICAL-DEFAULT-VALUE>7</PHYSICAL-DEFAULT-VALUE>" + Dop("U8")),
         "07"},
        {"PhysConstThroughALinearMethod",
         Param("PHYS-CONST", "V", At(0) + "<PHYS-CONSTANT-VALUE>30</PHYS-CONSTANT-VALUE>" + Dop("Scaled")), "0A"},
        {"ValueDefaultThroughATextTable",
         Param("VALUE", "V", At(0) + "<PHYSICAL-DEFAULT-VALUE>on</PHYSICAL-DEFAULT-VALUE>" + Dop("Switch")), "01"},
        {"TerminatedString",
         Param("VALUE", "V", At(0) + "<PHYSICAL-DEFAULT-VALUE>AB</PHYSICAL-DEFAULT-VALUE>" + Dop("Name")), "414200"},
        // No constant: zeros of the parameter's length.
        {"ValueWithoutDefault", Param("CODED-CONST", "SID", At(0) + Coded("34", 8)) + Param("VALUE", "V", At(1) + Dop("U8")),
         "2200"},
        {"DefaultOutsideTheTextTable",
         Param("VALUE", "V", At(0) + "<PHYSICAL-DEFAULT-VALUE>maybe</PHYSICAL-DEFAULT-VALUE>" + Dop("Switch")), "00"},
        {"MethodThatCannotBeInverted",
         Param("VALUE", "V", At(0) + "<PHYSICAL-DEFAULT-VALUE>3</PHYSICAL-DEFAULT-VALUE>" + Dop("Rational")), "00"},
        {"Reserved", Param("CODED-CONST", "SID", At(0) + Coded("1", 8)) + Param("RESERVED", "R", "<BIT-LENGTH>16</BIT-LENGTH>"),
         "010000"},
        {"CodedValueThatIsNoNumber", Param("CODED-CONST", "V", At(0) + Coded("x1", 8)), "00"},
        // A parameter of unknown length: the next one without position cannot be placed.
        {"UnknownLengthStopsTheCursor",
         Param("VALUE", "Text", At(0) + Dop("Name")) + Param("CODED-CONST", "Lost", Coded("85", 8)) +
             Param("CODED-CONST", "Placed", At(2) + Coded("102", 8)),
         "000066"},
        {"NoParameters", "", ""},
        {"HugeBitLength", Param("CODED-CONST", "V", At(0) + Coded("1", 1000000)), ""},
        {"DamagedPositions",
         Param("CODED-CONST", "Far", At(99999999) + Coded("1", 8)) +
             Param("CODED-CONST", "Negative", "<BYTE-POSITION>-1</BYTE-POSITION>" + Coded("1", 8)) +
             Param("CODED-CONST", "Text", "<BYTE-POSITION>one</BYTE-POSITION>" + Coded("1", 8)),
         ""},
    };
    return cases;
}

// One base variant with the data objects and a service S_<case> per case.
std::string PduProject(const std::vector<PduCase>& cases)
{
    // Services and requests are collected side by side because they belong in two different
    // sections of the layer.
    std::string services;
    std::string requests;
    for (const PduCase& c : cases) {
        // The service finds its request by ID: S_OneByte refers to RQ.OneByte, which the next
        // statement defines. The first literal is made a std::string because two character
        // pointers cannot be added.
        services += std::string("<DIAG-SERVICE ID=\"DS.") + c.name + "\"><SHORT-NAME>S_" + c.name +
                    "</SHORT-NAME><REQUEST-REF ID-REF=\"RQ." + c.name + "\"/></DIAG-SERVICE>";
        requests += std::string("<REQUEST ID=\"RQ.") + c.name + "\"><SHORT-NAME>RQ_" + c.name +
                    "</SHORT-NAME><PARAMS>" + c.params + "</PARAMS></REQUEST>";
    }
    // Two names here are relied on when the project is opened: the container "Coding" is looked up
    // as the vehicle information, and the layer "BV_Coding" as the link "LL_BV_Coding".
    return Container("Coding", "<BASE-VARIANTS><BASE-VARIANT ID=\"BV\"><SHORT-NAME>BV_Coding</SHORT-NAME>"
                               "<DIAG-DATA-DICTIONARY-SPEC><DATA-OBJECT-PROPS>" +
                                   kDataObjects +
                                   "</DATA-OBJECT-PROPS></DIAG-DATA-DICTIONARY-SPEC><DIAG-COMMS>" + services +
                                   "</DIAG-COMMS><REQUESTS>" + requests +
                                   "</REQUESTS></BASE-VARIANT></BASE-VARIANTS>");
}

// Open must run before Request, since it writes and loads the project and sets the list that
// Request searches.
class PduCoding : public ::testing::Test {
protected:
    // A failing ASSERT leaves only this method, not the test. Callers therefore wrap the call in
    // ASSERT_NO_FATAL_FAILURE, or they would go on with a null list.
    void Open(const std::vector<PduCase>& cases)
    {
        store.AddFile("Coding", ".odx-d", PduProject(cases));
        ASSERT_EQ(0, service->OpenProject("Coding"));
        auto* information = Item<OdxVehicleInfoElement>(service->GetVehicleInformationList(), "Coding");
        ASSERT_NE(nullptr, information);
        auto* link = Item<OdxLogicalLinkElement>(information->GetLogicalLinkList(), "LL_BV_Coding");
        ASSERT_NE(nullptr, link);
        // The primitives are reached through the link's location, so the requests are seen from
        // the base variant's own layer.
        primitives = link->GetLocation()->GetDiagComPrimitiveList();
        ASSERT_NE(nullptr, primitives);
    }
    // Takes the name of a case without the "S_" prefix and gives null if there is no such service,
    // which the caller has to check.
    OdxRequestElement* Request(const std::string& name)
    {
        auto* primitive = Item<OdxDiagComPrimitiveElement>(primitives, "S_" + name);
        return primitive ? primitive->GetRequest() : nullptr;
    }

    // Declared before the service, so it is constructed first and destroyed last.
    enginetest::ProjectStore store;
    enginetest::Service service;
    // Null until Open has succeeded. It points into the data of the opened project and is not
    // deleted here.
    OdxNamedList* primitives = nullptr;
};

TEST_F(PduCoding, PlacesTheConstantsAtTheirPositions)
{
    // All cases are opened as one project, so a damaged request must not disturb the others
    // either.
    ASSERT_NO_FATAL_FAILURE(Open(PduCases()));
    for (const PduCase& c : PduCases()) {
        OdxRequestElement* request = Request(c.name);
        ASSERT_NE(nullptr, request) << c.name;
        EXPECT_EQ(c.pdu, DefaultPdu(request)) << c.name;
        // Asking a second time must give the same text, so building the PDU may not change the
        // request.
        EXPECT_EQ(c.pdu, DefaultPdu(request)) << c.name << " (again)";
    }
    // The value "x1" shows up in the PDU only as a zero byte; the log is where the reason can be
    // found.
    EXPECT_TRUE(Contains(store.LogText(), "parameter V: CODED-VALUE \"x1\" cannot be coded"));
}

TEST_F(PduCoding, ALongPduIsCutToWholeBytesOfTheValueText)
{
    // The expected text stays empty because this test does not use it. A value at byte 300 makes a
    // PDU of 301 bytes, or 602 hex digits, more than the value text takes.
    ASSERT_NO_FATAL_FAILURE(Open({{"Long", Param("CODED-CONST", "Last", At(300) + Coded("255", 8)), ""}}));
    ValueText pdu;
    // Fills the whole structure with 'x', so a missing terminator or type would show in the checks
    // below.
    std::memset(&pdu, 'x', sizeof pdu);
    Request("Long")->GetDefaultPdu(&pdu);
    EXPECT_EQ(1, pdu.type);
    // 258 digits are 129 whole bytes, all of them zero because the FF at byte 300 lies beyond the
    // cut. The comparison also proves the terminator, since the string ends exactly there.
    EXPECT_EQ(std::string(258, '0'), std::string(pdu.text));
    Request("Long")->GetDefaultPdu(nullptr);  // ignored
}

// Uses the ready-made messages project, where a request is looked up by layer and service name.
class LayerPdus : public MessagesProject {};

TEST_F(LayerPdus, DependOnTheDataObjectsTheViewedLayerSees)
{
    // ReadData gives the same PDU in the base variant and in the variant, in contrast to
    // ReadVariable below.
    EXPECT_EQ("22F19007", DefaultPdu(Request("BV_Lock", "ReadData")));
    EXPECT_EQ("22F19007", DefaultPdu(Request("EV_LockA", "ReadData")));
    // VariableDop: 8 bits in the base variant, 16 in the variant.
    EXPECT_EQ("01", DefaultPdu(Request("BV_Lock", "ReadVariable")));
    // The value 1 takes one byte in the base variant and two in the variant. A PDU therefore
    // cannot be kept per request alone; the viewed layer has to be part of the lookup.
    EXPECT_EQ("0001", DefaultPdu(Request("EV_LockA", "ReadVariable")));
    // The length key has no default; the data it counts has no known length.
    EXPECT_EQ("2E00", DefaultPdu(Request("BV_Lock", "Write")));
    // A request can also end up without any bytes, and the text is then empty.
    EXPECT_EQ("", DefaultPdu(Request("BV_Lock", "Empty")));
}

}  // namespace
