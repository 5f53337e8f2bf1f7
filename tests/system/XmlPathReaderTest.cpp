/*
 * Checks the lookup of elements, text and attributes along a path of element names separated by
 * '|'. The fixture parses kDataObject anew for each of its tests and passes the root element to
 * the helpers, so paths start below the root and do not name it. A lookup that fails gives a null
 * element, an empty text or the caller's default. The last test covers a null start node and needs
 * no document.
 */
#include "system/XmlPathReader.h"

#include <string>

#include <gtest/gtest.h>
#include <tinyxml.h>

namespace {

// A data object as the engine hands it out: the reader starts at its root element.
const char kDataObject[] =
    "<DATA-OBJECT-PROP ID=\"DOP_1\" SHOW=\"true\" HIDE=\"false\" LOUD=\"TRUE\" PADDED=\" true\""
    " EMPTY=\"\" CN=\"\xE5\x85\xB3\xE9\x97\xAD\">Own text"
    "<COMPU-METHOD>"
    "<CATEGORY>TEXTTABLE</CATEGORY>"
    "<COMPU-INTERNAL-TO-PHYS><COMPU-SCALES>"
    "<COMPU-SCALE ORDER=\"1\"><LOWER-LIMIT>0</LOWER-LIMIT>"
    "<COMPU-CONST><VT>\xE5\x85\xB3\xE9\x97\xAD</VT></COMPU-CONST></COMPU-SCALE>"
    "<COMPU-SCALE ORDER=\"2\"><LOWER-LIMIT>1</LOWER-LIMIT></COMPU-SCALE>"
    "</COMPU-SCALES></COMPU-INTERNAL-TO-PHYS>"
    "</COMPU-METHOD>"
    "<compu-method>lower case</compu-method>"
    "<ELEMENT-FIRST><INNER/>late text</ELEMENT-FIRST>"
    "<COMMENT-FIRST><!-- note -->late text</COMMENT-FIRST>"
    "<CDATA><![CDATA[a<b]]></CDATA>"
    "<EMPTY-ELEMENT/>"
    "</DATA-OBJECT-PROP>";

const char kScales[] = "COMPU-METHOD|COMPU-INTERNAL-TO-PHYS|COMPU-SCALES";

class XmlPathReaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use m_root
        // without a check of their own.
        m_document.Parse(kDataObject);
        ASSERT_FALSE(m_document.Error()) << m_document.ErrorDesc();
        m_root = m_document.RootElement();
        ASSERT_NE(m_root, nullptr);
    }

    // An empty attribute name asks for the element's text instead of an attribute.
    std::string Text(const std::string& path, const std::string& attribute = "", bool convert = false)
    {
        return GetXmlPathText(m_root, path, attribute, convert);
    }

    // The document owns its nodes, so m_root and the elements found are valid only while it lives.
    TiXmlDocument m_document;
    const TiXmlElement* m_root = nullptr;
};

TEST_F(XmlPathReaderTest, PathGivesTheFirstMatchingElement)
{
    const TiXmlElement* scales = GetXmlPathElement(m_root, kScales);
    // The result is used as the next start node, and a null there would only surface later as a
    // confusing failure.
    ASSERT_NE(scales, nullptr);
    const TiXmlElement* scale = GetXmlPathElement(scales, "COMPU-SCALE");
    ASSERT_NE(scale, nullptr);
    EXPECT_STREQ(scale->Attribute("ORDER"), "1");
    // Two COMPU-SCALE elements exist. Going there in two steps or by one path must give the same
    // node, the one with ORDER 1.
    EXPECT_EQ(GetXmlPathElement(m_root, std::string(kScales) + "|COMPU-SCALE"), scale);
}

TEST_F(XmlPathReaderTest, EmptyPathGivesTheNodeItself)
{
    // A path without names takes no step, so the start node comes back.
    EXPECT_EQ(GetXmlPathElement(m_root, ""), m_root);
}

TEST_F(XmlPathReaderTest, PathsThatLeadNowhere)
{
    const char* const paths[] = {
        "NO-SUCH",
        "COMPU-METHOD|NO-SUCH",              // second name missing below an existing first
        "COMPU-METHOD|CATEGORY|TEXTTABLE",  // text is no element
        "COMPU-METHOD||CATEGORY",           // an empty name matches no element
        "|COMPU-METHOD",
        "Compu-Method",                     // names are compared byte for byte
        "COMPU-SCALES",                     // only children, not deeper descendants
    };
    for (const char* path : paths) {
        EXPECT_EQ(GetXmlPathElement(m_root, path), nullptr) << path;
        EXPECT_EQ(Text(path), "") << path;
        // The root does have an ID, so an empty result proves that a failed path does not fall
        // back to the start node.
        EXPECT_EQ(Text(path, "ID"), "") << path;
    }
}

TEST_F(XmlPathReaderTest, SeparatorAtTheEndAddsNoName)
{
    EXPECT_EQ(GetXmlPathElement(m_root, "COMPU-METHOD|"), GetXmlPathElement(m_root, "COMPU-METHOD"));
    // The name before this separator is empty and matches no element, while the nothing after it
    // is ignored. So "|" fails although "" succeeds.
    EXPECT_EQ(GetXmlPathElement(m_root, "|"), nullptr);
}

TEST_F(XmlPathReaderTest, NamesDifferingInCaseAreDifferentElements)
{
    EXPECT_EQ(Text("compu-method"), "lower case");
    EXPECT_EQ(Text("COMPU-METHOD|CATEGORY"), "TEXTTABLE");
}

TEST_F(XmlPathReaderTest, TextIsTheFirstChildWhenItIsText)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    // Only the first child node counts. In ELEMENT-FIRST and COMMENT-FIRST it is an element or a
    // comment, so the later text is not found. TinyXML keeps CDATA as a text node, which is why
    // "a<b" is returned.
    const Case cases[] = {
        {"", "Own text"},
        {"COMPU-METHOD|CATEGORY", "TEXTTABLE"},
        {"ELEMENT-FIRST", ""},
        {"COMMENT-FIRST", ""},
        {"CDATA", "a<b"},
        {"EMPTY-ELEMENT", ""},
        {"COMPU-METHOD", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(c.path), c.expected) << c.path;
}

TEST_F(XmlPathReaderTest, AttributeOfTheElementFound)
{
    const std::string scale = std::string(kScales) + "|COMPU-SCALE";
    EXPECT_EQ(Text(scale, "ORDER"), "1");
    EXPECT_EQ(Text(scale, "order"), "");
    EXPECT_EQ(Text(scale, "MISSING"), "");
    EXPECT_EQ(Text("", "ID"), "DOP_1");
    // An attribute that is present but empty gives the same result as a missing one, so callers
    // cannot tell them apart here.
    EXPECT_EQ(Text("", "EMPTY"), "");
}

TEST_F(XmlPathReaderTest, ConversionTurnsUtf8IntoTheCodePage)
{
    const std::string vt = std::string(kScales) + "|COMPU-SCALE|COMPU-CONST|VT";
    const std::string utf8 = "\xE5\x85\xB3\xE9\x97\xAD";  // 关闭
    // The two characters take six bytes in UTF-8 and four in code page 936, so the expected bytes
    // hold only where the conversion uses that code page.
    const std::string ansi = "\xB9\xD8\xB1\xD5";
    EXPECT_EQ(Text(vt, "", false), utf8);
    EXPECT_EQ(Text(vt, "", true), ansi);
    // The flag applies to attribute values as well as to element text.
    EXPECT_EQ(Text("", "CN", true), ansi);
    EXPECT_EQ(GetXmlAttributeText(m_root, "CN"), utf8) << "attribute text is not converted";
}

TEST_F(XmlPathReaderTest, AttributeTextOfTheNodeItself)
{
    EXPECT_EQ(GetXmlAttributeText(m_root, "ID"), "DOP_1");
    EXPECT_EQ(GetXmlAttributeText(m_root, "MISSING"), "");
    EXPECT_EQ(GetXmlAttributeText(m_root, ""), "Own text")
        << "an empty name reads the node's text, as the path text does";
}

TEST_F(XmlPathReaderTest, BoolAttributeKnowsOnlyExactTrueAndFalse)
{
    // Reading with both defaults shows what decided: equal results come from the attribute's
    // value, differing ones from the default.
    struct Case {
        const char* name;
        bool whenDefaultFalse;
        bool whenDefaultTrue;
    };
    const Case cases[] = {
        {"SHOW", true, true},      // "true"
        {"HIDE", false, false},    // "false"
        {"LOUD", false, true},     // "TRUE": the default
        {"PADDED", false, true},   // " true": the default
        {"EMPTY", false, true},
        {"MISSING", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetXmlBoolAttribute(m_root, c.name, false), c.whenDefaultFalse) << c.name;
        EXPECT_EQ(GetXmlBoolAttribute(m_root, c.name, true), c.whenDefaultTrue) << c.name;
    }
}

TEST(XmlPathReaderNull, NullNodeGivesNothing)
{
    // The null check comes before the rule that an empty path returns the start node.
    EXPECT_EQ(GetXmlPathElement(nullptr, ""), nullptr);
    EXPECT_EQ(GetXmlPathElement(nullptr, "A|B"), nullptr);
    EXPECT_EQ(GetXmlPathText(nullptr, "", "", true), "");
    EXPECT_EQ(GetXmlPathText(nullptr, "A", "ID", false), "");
    EXPECT_EQ(GetXmlAttributeText(nullptr, "ID"), "");
    // Both defaults are tried, so a fixed answer for a null node would fail one of the two lines.
    EXPECT_TRUE(GetXmlBoolAttribute(nullptr, "SHOW", true));
    EXPECT_FALSE(GetXmlBoolAttribute(nullptr, "SHOW", false));
}

}  // namespace
