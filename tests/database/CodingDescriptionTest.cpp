// The coding description over small ODX data objects: each data type's group of texts, the
// linear computation method's coefficients, missing elements, the cut to the caller's buffer,
// and the database parameter that writes it.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "database/CodingDescription.h"
#include "database/DbParameter.h"
#include "support/FakeParameterEngine.h"

using testsupport::FakeParameter;

namespace {

// The root element of the XML text; the document lives with the returned holder.
struct Xml {
    // A malformed text is recorded as a non-fatal failure with the parser's message; the
    // constructor still completes, so Root() can then be null or a partial tree.
    explicit Xml(const std::string& text)
    {
        document.Parse(text.c_str());
        EXPECT_FALSE(document.Error()) << document.ErrorDesc();
    }
    const TiXmlElement* Root() const { return document.RootElement(); }
    TiXmlDocument document;
};

// Builds a data object with two computation scales: the first takes the caller's coefficients, the
// second has a fixed numerator of 9. No expected text in the case table contains that 9, so each
// linear case also checks that later scales are ignored. Both arguments are inserted as raw
// markup, so they must be well-formed XML.
std::string Linear(const std::string& category, const std::string& coefficients)
{
    return "<DATA-OBJECT-PROP>"
           "<COMPU-METHOD><CATEGORY>" + category + "</CATEGORY>"
           "<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>"
           "<COMPU-SCALE><COMPU-RATIONAL-COEFFS>" + coefficients + "</COMPU-RATIONAL-COEFFS></COMPU-SCALE>"
           "<COMPU-SCALE><COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR><V>9</V></COMPU-NUMERATOR>"
           "</COMPU-RATIONAL-COEFFS></COMPU-SCALE>"
           "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS></COMPU-METHOD>"
           "<DIAG-CODED-TYPE BASE-DATA-TYPE=\"A_UINT32\" BASE-TYPE-ENCODING=\"unsigned\"/>"
           "<PHYSICAL-TYPE BASE-DATA-TYPE=\"A_FLOAT64\"/>"
           "</DATA-OBJECT-PROP>";
}

// The group that the types fixed in Linear() produce. It is the whole text when the category is
// not exactly LINEAR and the prefix of the longer text when it is.
const char kBaseTypes[] = "BaseType:A_UINT32;BaseEncodeType:unsigned;PhyBaseType:A_FLOAT64;";

struct Case {
    // Printed when the row fails, since the rows share one EXPECT line.
    const char* what;
    std::uint32_t dataType;
    std::string xml;  // empty: no node
    std::string expected;
};

}  // namespace

// Texts are compared whole, so the order of the groups, the spelling of the labels and the closing
// semicolon are part of the contract.
TEST(CodingDescriptionTest, TextsByDataType)
{
    // Also passed with types 1, 2 and 15, where the result is empty: the data type selects the
    // group, not the elements found in the XML.
    const std::string field29 =
        "<DYNAMIC-LENGTH-FIELD><OFFSET>2</OFFSET><DETERMINE-NUMBER-OF-ITEMS><BYTE-POSITION>1</BYTE-POSITION>"
        "<BIT-POSITION>3</BIT-POSITION></DETERMINE-NUMBER-OF-ITEMS></DYNAMIC-LENGTH-FIELD>";
    // The multiplexer's own byte position (4) differs from that of its switch key (0), so reading
    // the wrong level shows up in the text.
    const std::string mux =
        "<MUX><BYTE-POSITION>4</BYTE-POSITION><SWITCH-KEY><BYTE-POSITION>0</BYTE-POSITION>"
        "<BIT-POSITION>7</BIT-POSITION></SWITCH-KEY></MUX>";
    // Missing elements behave in two ways. The fixed groups keep their label with an empty value,
    // as in "BytePos:;", while a numerator or denominator without values loses its label too.
    // Values are joined by underscores: in X=7, V=1, empty W, V=3 the X before the first V is
    // skipped and the empty W still takes a place, giving "1__3".
    const std::vector<Case> cases = {
        {"field", 29, field29, "Offset:2;BytePos:1;BitPos:3;"},
        {"field without item count", 29, "<F><OFFSET>2</OFFSET></F>", "Offset:2;BytePos:;BitPos:;"},
        {"terminated field", 30,
         "<F><DATA-OBJECT-PROP-REF><TERMINATION-VALUE>255</TERMINATION-VALUE></DATA-OBJECT-PROP-REF></F>",
         "Termination:255;"},
        {"multiplexer", 16, mux, "BytePos:4;KeyBytePos:0;KeyBitPos:7;"},
        {"multiplexer without node", 16, "", "BytePos:;KeyBytePos:;KeyBitPos:;"},
        {"simple value without types", 11, "<DATA-OBJECT-PROP/>", "BaseType:;BaseEncodeType:;PhyBaseType:;"},
        {"linear", 11, Linear("LINEAR", "<COMPU-NUMERATOR><V>0</V><V>1</V></COMPU-NUMERATOR>"
                                        "<COMPU-DENOMINATOR><V>1</V></COMPU-DENOMINATOR>"),
         std::string(kBaseTypes) + "CateGory:LINEAR;Numerator:0_1;Denominator:1;"},
        {"lowest simple type", 3, Linear("LINEAR", "<COMPU-NUMERATOR><V>5</V></COMPU-NUMERATOR>"),
         std::string(kBaseTypes) + "CateGory:LINEAR;Numerator:5;"},
        {"highest simple type", 14, Linear("IDENTICAL", "<COMPU-NUMERATOR><V>5</V></COMPU-NUMERATOR>"), kBaseTypes},
        {"category in other case", 6, Linear("linear", "<COMPU-NUMERATOR><V>5</V></COMPU-NUMERATOR>"), kBaseTypes},
        {"category longer", 6, Linear("LINEAR-RATIONAL", "<COMPU-NUMERATOR><V>5</V></COMPU-NUMERATOR>"), kBaseTypes},
        {"no denominator", 7, Linear("LINEAR", "<COMPU-NUMERATOR><V>0</V><V>2</V></COMPU-NUMERATOR>"),
         std::string(kBaseTypes) + "CateGory:LINEAR;Numerator:0_2;"},
        {"numerator without values", 7,
         Linear("LINEAR", "<COMPU-NUMERATOR/><COMPU-DENOMINATOR><V>4</V></COMPU-DENOMINATOR>"),
         std::string(kBaseTypes) + "CateGory:LINEAR;Denominator:4;"},
        {"values from the first V on, every later sibling", 8,
         Linear("LINEAR", "<COMPU-NUMERATOR><X>7</X><V>1</V><W/><V>3</V></COMPU-NUMERATOR>"),
         std::string(kBaseTypes) + "CateGory:LINEAR;Numerator:1__3;"},
        {"linear without coefficients", 8, Linear("LINEAR", ""), std::string(kBaseTypes) + "CateGory:LINEAR;"},
        {"text table", 18, Linear("LINEAR", "<COMPU-NUMERATOR><V>5</V></COMPU-NUMERATOR>"), ""},
        {"type 1", 1, field29, ""},
        {"type 2", 2, field29, ""},
        {"type 15", 15, field29, ""},
        {"simple value without node", 9, "", "BaseType:;BaseEncodeType:;PhyBaseType:;"},
    };
    for (const Case& c : cases) {
        // An empty XML text leaves the holder null, so the function is called with a null node.
        // The holder must stay alive during the call because the root belongs to its document.
        std::unique_ptr<Xml> xml = c.xml.empty() ? nullptr : std::make_unique<Xml>(c.xml);
        EXPECT_EQ(MakeCodingDescription(c.dataType, xml ? xml->Root() : nullptr), c.expected) << c.what;
    }
}

TEST(CodingDescriptionTest, ALongTextIsCutToTheBuffer)
{
    // The numbers 0 to 99 take 190 digits, and 99 separators bring the numerator alone to 289
    // characters.
    std::string values;
    for (int i = 0; i < 100; ++i)
        values += "<V>" + std::to_string(i) + "</V>";
    Xml xml(Linear("LINEAR", "<COMPU-NUMERATOR>" + values + "</COMPU-NUMERATOR>"));
    const std::string whole = MakeCodingDescription(11, xml.Root());
    // Guards the test itself: if the capacity grew beyond this text, nothing would be cut and the
    // checks below would prove nothing.
    ASSERT_GT(whole.size(), kCodingDescriptionCapacity);

    // The 16 extra bytes are a guard zone; the first of them is checked after the write.
    std::vector<char> buffer(kCodingDescriptionCapacity + 16, '#');
    WriteCodingDescription(buffer.data(), 11, xml.Root());
    // Reading stops at the first NUL, so equality means capacity - 1 characters followed directly
    // by the terminator.
    EXPECT_EQ(std::string(buffer.data()), whole.substr(0, kCodingDescriptionCapacity - 1));
    EXPECT_EQ(buffer[kCodingDescriptionCapacity], '#') << "nothing is written past the capacity";
    // A null buffer has to be tolerated; the call has no result to check, so a crash is what would
    // fail the test.
    WriteCodingDescription(nullptr, 11, xml.Root());
}

TEST(CodingDescriptionTest, TheDatabaseParameterWritesItFromItsDataObject)
{
    struct XmlParameter : FakeParameter {
        using FakeParameter::FakeParameter;
        OdxElementNode* GetXmlElement() override { return node; }
        TiXmlElement* node = nullptr;
    } engine("Speed");
    Xml xml(Linear("LINEAR", "<COMPU-NUMERATOR><V>0</V><V>1</V></COMPU-NUMERATOR>"
                             "<COMPU-DENOMINATOR><V>1</V></COMPU-DENOMINATOR>"));
    // Root() hands out a const element while GetXmlElement() returns a mutable one, hence the
    // cast.
    engine.node = const_cast<TiXmlElement*>(xml.Root());
    CMCDDbParameter parameter;
    parameter.SetEngineElement(&engine);

    char text[kCodingDescriptionCapacity];
    engine.dataType = 11;
    parameter.GetCodingDescription(text);
    EXPECT_EQ(std::string(text), std::string(kBaseTypes) + "CateGory:LINEAR;Numerator:0_1;Denominator:1;");

    // The parameter's own data type decides: the engine's 32 reads as 1, which has no text.
    engine.dataType = 32;
    // The buffer still holds the long text of the first call, so an empty result shows that the
    // parameter writes a terminator instead of leaving the buffer alone.
    parameter.GetCodingDescription(text);
    EXPECT_STREQ(text, "");
}
