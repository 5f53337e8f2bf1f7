// The tree builder against TinyXML's own parser: whenever the builder takes a text, TinyXML takes
// it too and builds an equal tree, rows and columns included; whatever TinyXML refuses, the
// builder leaves to it. The scan, which builds nothing, takes exactly the texts the builder takes
// and reports what a replay of the built tree reports; a tree built without some contents, which
// are built into it later, is the same tree. The texts the ODX files hold all take the builder's
// way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/OdxDocument.h"
#include "engine/XmlTreeBuilder.h"
#include "engine/api/OdxException.h"
#include "support/TestSupport.h"
#include "tests/engine/OdxTexts.h"
#include "tests/engine/XmlTreeDiff.h"

namespace {

// Turns TinyXML's verdict into a value: its own tree when it takes the text, null when
// engine::TinyXmlTree throws a CBaseException. Another kind of exception passes through and fails
// the test that called. Callers have to test for null before they use the tree.
std::unique_ptr<TiXmlDocument> Reference(const std::string& text)
{
    try {
        return engine::TinyXmlTree(text, "t");
    } catch (const CBaseException&) {
        return nullptr;
    }
}

// Whether the builder took the text; fails the test when it broke its promise or the scan
// disagrees with it.
bool BuiltAsTinyXml(const std::string& text, const std::string& what)
{
    // Build answers a text it does not take with null rather than an exception, so a refusal is an
    // ordinary result here and the caller decides whether it was expected.
    const std::unique_ptr<engine::XmlDocument> built = engine::XmlTreeBuilder::Build(text, "t");
    // This stands before the return for a refused text because the scan's verdict counts there
    // too: given null, ScanDifference demands that the scan refuse the text as well.
    EXPECT_EQ("", enginetest::ScanDifference(text, built.get())) << what;
    if (!built)
        return false;
    // TinyXML is asked only about texts the builder took. A refusal by the builder is therefore
    // not held against TinyXML here; a caller that wants that compares with Reference itself.
    const std::unique_ptr<TiXmlDocument> reference = Reference(text);
    if (!reference) {
        // The failure is recorded, yet the result stays true, since it tells whether the builder
        // took the text. Without a reference tree there is nothing left to compare.
        ADD_FAILURE() << what << ": built a tree of a text TinyXML refuses";
        return true;
    }
    EXPECT_EQ("", enginetest::XmlTreeDifference(*built, *reference)) << what;
    // The depth picks the elements whose content is first left out and then built in. For
    // <r><a>x</a></r>, depth 0 leaves out all that is inside r and depth 1 only the x. Depths 2
    // and 3 find no element, so nothing is pending and the events of the plain build are held
    // against the replay instead.
    for (const std::size_t depth : {0, 1, 2, 3})
        EXPECT_EQ("", enginetest::PiecewiseDifference(text, *built, depth)) << what;
    return true;
}

// One row of the table test. The name need not be unique: the generated rows share theirs, and it
// serves only to label a failure.
struct Case {
    const char* what;
    // A std::string rather than a C string, because some rows hold a NUL byte in the middle. Those
    // rows pass the length by hand: "<a>x</a>", the NUL and "<b>" make 8 + 1 + 3 = 12 bytes. A
    // wrong count would cut the text short or read past the literal.
    std::string text;
    bool built;  // whether the builder takes it
};

}  // namespace

// Goes through hand-written rows first, then rows generated by length, and puts each through the
// same two checks: the builder's verdict with its tree, and the copy of TinyXML's tree.
TEST(XmlTreeBuilderTest, BuildsWhatTinyXmlBuildsAndLeavesTheRestToIt)
{
    // Not const, as the loops below append to it. A row marked true is also compared with
    // TinyXML's tree; a row marked false only says that the builder and the scan refuse the text,
    // whatever TinyXML makes of it. A hex escape takes in every hex digit after it, so a literal
    // has to be split where a letter from a to f follows one, as in the row with the byte-order
    // mark before the name.
    std::vector<Case> cases = {
        {"elements and attributes", "<ODX a=\"1\" b='2'><X c = \"3\"/><Y/></ODX>", true},
        {"attributes without space between them", "<a x='1'y=\"2\"/>", true},
        {"declaration and comments", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c --><a><!--x--></a><!--z-->", true},
        {"declaration field with a reference to NUL", "<?xml version='1&#0;0' encoding=\"a&#x0;b\"?><a v='x&#0;y'/>", true},
        {"declaration in upper case, standalone, stray text", "<?XML Version='1' STANDALONE='yes' ? junk ?><a/>", true},
        {"text condensed and trimmed", "<a>  one \t two\r\n\n three  </a>", true},
        {"text mixed with elements", "<a>x<b/>y <c>z</c> w</a>", true},
        {"a lead byte whose sequence reaches over the next '<'", "<r><!\xEF><a>\n<!\xF0 ><b>x</b></a><c/></r>", true},
        {"whitespace-only text dropped", "<a> \r\n\t <b/> \n </a>", true},
        {"entities", "<a v='&lt;&gt;&amp;&quot;&apos;'>&lt;b&gt; &amp; &quot;q&quot; &apos;</a>", true},
        {"character references", "<a v='&#65;&#x42;&#xe9;&#x20AC;&#x1F600;'>&#65;&#x3c;&#233;&#8364;</a>", true},
        {"a reference too large for UTF-8", "<a>x&#xFFFFFF;y</a>", true},
        {"references to white space only", "<a>&#32;&#x9;&#10;<b/></a>", true},
        {"reference to white space within text", "<a>x&#32;&#32;y</a>", true},
        {"unknown entity loses its '&'", "<a v='&foo;'>a & b &c; &</a>", true},
        {"CDATA", "<a><![CDATA[ <b> & ]] ]]><![CDATA[]]></a>", true},
        {"CDATA at document level", "<a/><![CDATA[x]]> ", true},
        {"DOCTYPE and processing instruction", "<!DOCTYPE a><?pi x?><a><!x><? y ></a>", true},
        {"stray end tag at document level", "</x><a/>", true},
        {"end tag with white space", "<a><b></b \n></a >", true},
        {"empty elements", "<a/><b></b>", true},
        {"elements holding only blank text, comments or unknown nodes", "<a><b> </b><c><!--x--></c><d><!y></d></a>", true},
        {"repeated attribute names differing in case or length", "<a x='1' X='2' xx='3' x.='4'/>", true},
        {"several root nodes and trailing junk", "<a/> <b/>\n junk <c/>", true},
        {"tabs for columns", "\t<a>\t\t<b\tx='1'\t/>\tt</a>", true},
        {"\\r\\n, \\n\\r and \\r line ends", "<a>\r\n<b/>\n\r<c/>\r<d/>\r\r\n\n<e/></a>", true},
        {"line ends inside attribute values", "<a v='x\r\ny\n\tz'><b w=\"\r\"/></a>", true},
        {"UTF-8 in names, values and text", "<\xC3\xA9l \xE4\xB8\xAD='\xE4\xB8\xAD\xF0\x9F\x98\x80'>\xC3\xA9 \xE2\x82\xAC</\xC3\xA9l>", true},
        {"stray high bytes", "<a v='\x80\xFF'>\xC0\xBF x \xF5</a>", true},
        {"byte-order mark", "\xEF\xBB\xBF<a>\xEF\xBB\xBF<b/>\xEF\xBF\xBE x\xEF\xBB\xBFy</a>", true},
        {"name characters", "<_a-b.c:d _x.1='v'/>", true},
        {"byte-order marks count no column, U+FFFD one", "<a\xEF\xBB\xBF\xEF\xBF\xBD x='1'>\xEF\xBF\xBD<b/></a\xEF\xBB\xBF\xEF\xBF\xBD>", true},
        {"a lead byte in a name steps the columns over the next bytes", "<\xE0 a='1'><b/></\xE0>\n<c\xF0 d='2'/>", true},
        {"DEL counts as a letter", "<\x7F\x7F x\x7F='1'/>", true},
        {"vertical tab and form feed as space", "<a\v\fx='1'>\v t \f</a>", true},
        {"quotes of the other kind inside values", "<a x=\"it's\" y='say \"hi\"'/>", true},
        {"'>' and '<' in attribute values", "<a x='<b>' y=\">\"/>", true},
        {"comment unterminated at document level", "<a/><!-- x", false},
        {"duplicate attribute", "<a x='1' x='2'/>", false},
        {"duplicate attribute after others", "<a x='1' y='2' z='3' y='4'/>", false},
        {"duplicate attribute on an element at document level after the root", "<a/><b x='1' x='1'/>", false},
        {"unquoted attribute value", "<a x=1/>", false},
        {"attribute without value", "<a x/>", false},
        {"mismatched end tag", "<a><b></c></a>", false},
        {"end tag that only starts alike", "<a><b></bb></a>", false},
        {"unclosed element", "<a><b/>", false},
        {"text to the end", "<a>text", false},
        {"'<' as the last byte", "<a>text<", false},
        {"empty", "", false},
        {"white space only", " \n\t", false},
        {"no root element", "<!-- only -->", false},
        {"text only", "text", false},
        {"bad empty tag", "<a/ >", false},
        {"element name cut by the end", "<abc", false},
        {"broken character reference", "<a>&#x4G;</a>", false},
        {"character reference without digits", "<a>&#;</a>", false},
        {"character reference with an upper-case X", "<a>&#X41;</a>", false},
        {"character reference of seven digits", "<a>&#1234567;</a>", false},
        {"UTF-8 sequence cut by the end", "<a>\xE2\x82", false},
        {"UTF-8 sequence cut by the end after the root", "<a/>\xE2\x82", true},
        {"UTF-8 sequence cut inside text", "<a>\xE2\x82</a>", false},
        {"UTF-8 sequence swallowing a quote", "<a b=\"\xE0\">\"/>", false},
        {"byte-order mark between '<' and the name", "<\xEF\xBB\xBF" "a/>", false},
        {"declaration unterminated", "<?xml version='1.0'", false},
        {"declaration value unquoted", "<?xml version=1.0?><a/>", false},
        {"CDATA unterminated", "<a><![CDATA[x</a>", false},
        {"unknown unterminated", "<a><!x</a>", false},
        {"embedded NUL ends the text", std::string("<a>x</a>\0<b>", 12), true},
        {"embedded NUL inside an element", std::string("<a>x\0</a>", 9), false},
        {"0xEF that the row and column count reads up to a NUL", std::string("<a\xEF=\0x", 6), false},
    };
    // Long runs of plain bytes, counted many at a time, with tabs, line ends, UTF-8 and byte-order
    // marks at every offset from where the count starts and from the node it counts up to.
    for (std::size_t k = 1; k <= 40; ++k) {
        // The run stands before and after each special byte sequence, so every k shifts all of
        // them by another amount. With k = 3 the attribute value is xxx, a tab, the three-byte
        // euro sign and xxx again, and the last run lies after the root's end tag, at document
        // level.
        const std::string run(k, 'x');
        cases.push_back({"long runs", "<r" + std::string(k, ' ') + "a='" + run + "\t\xE2\x82\xAC" + run + "'>" + run +
                                          "\xEF\xBB\xBF\r\n" + run + "\t\xC3\xA9<b/>\n" + std::string(k, '\t') + run +
                                          "<!--" + run + "\n\r" + run + "-->" + run + "</r>" + run,
                         true});
    }
    // Names of every length up to 40 that differ in one byte only, at every place: each kept as
    // itself, an end tag matched in full.
    for (std::size_t k = 1; k <= 40; ++k) {
        // Moves the one differing byte through the whole name. For k = 3 the other name is mnn,
        // then nmn, then nnm, against nnn. Over all lengths that makes 1 + 2 + ... + 40 = 820
        // pairs, each adding one text to accept and one to refuse.
        for (std::size_t at = 0; at < k; ++at) {
            std::string other(k, 'n');
            other[at] = 'm';
            const std::string name(k, 'n');
            // Both names occur as attributes of one element and as elements side by side. Taking
            // one for the other would show as a duplicate attribute, a wrong end tag or a wrong
            // name in the tree. For k = 3 and at = 1 the text is <r><nnn nmn='1'
            // nnn='2'/><nmn>t</nmn><nnn/></r>.
            cases.push_back({"names alike but for one byte",
                             "<r><" + name + " " + other + "='1' " + name + "='2'/><" + other + ">t</" + other + "><" +
                                 name + "/></r>",
                             true});
            cases.push_back({"end tag alike but for one byte", "<" + name + "></" + other + ">", false});
        }
        // The text stops one byte before the end tag's name is complete, so a comparison over the
        // full length of the name has to notice the end of the text. For k = 1 nothing at all
        // follows the "</".
        cases.push_back({"end tag cut by the end of the text", "<" + std::string(k, 'n') + "></" + std::string(k - 1, 'n'),
                         false});
    }
    for (const Case& c : cases) {
        // The verdict is compared in both directions, so a row marked false also fails once the
        // builder starts to take its text.
        EXPECT_EQ(c.built, BuiltAsTinyXml(c.text, c.what)) << c.what;
        // What the builder leaves to TinyXML becomes the engine's nodes by a copy of TinyXML's tree.
        if (const std::unique_ptr<TiXmlDocument> reference = Reference(c.text)) {
            // Runs for every text TinyXML takes, including those the builder took, so the copying
            // way is checked on the ordinary rows as well as on those the builder leaves.
            const std::unique_ptr<engine::XmlDocument> copied = engine::ParseXmlWithTinyXml(c.text, "t");
            EXPECT_EQ("", enginetest::XmlTreeDifference(*copied, *reference)) << c.what;
        }
    }
}

// Each limit is tried exactly at its value and one beyond it, so a check that is off by one fails
// on one side or the other.
TEST(XmlTreeBuilderTest, LeavesNestingAndAttributesBeyondTheLimitsToTheChecksBeforeTinyXml)
{
    std::string deep;
    for (int i = 0; i < engine::kMaxXmlDepth; ++i)
        deep += "<a>";
    // The end tags are needed so that depth is the only possible reason for a refusal; an unclosed
    // element is refused at any depth.
    std::string closing;
    for (int i = 0; i < engine::kMaxXmlDepth; ++i)
        closing += "</a>";
    // An element written as <b/> opens no further level, while <b></b> does, although both are
    // empty. Were the limit 3, <b/> inside three <a> would pass and <b></b> in the same place
    // would not.
    EXPECT_TRUE(BuiltAsTinyXml(deep + "<b/>" + closing, "deepest accepted"));
    EXPECT_FALSE(BuiltAsTinyXml(deep + "<b></b>" + closing, "one level too deep"));
    // For such a text the builder's refusal is final: ParseXml as a whole throws and returns no
    // tree.
    EXPECT_THROW(engine::ParseXml(deep + "<b></b>" + closing, "deep"), CBaseException);

    // The names are numbered a0, a1 and so on, and the extra one is z, because a repeated name
    // would be refused for being a duplicate and would hide what the limit does.
    std::string attributes;
    for (int i = 0; i < engine::kMaxXmlAttributes; ++i)
        attributes += " a" + std::to_string(i) + "='v'";
    EXPECT_TRUE(BuiltAsTinyXml("<e" + attributes + "/>", "most attributes"));
    EXPECT_FALSE(BuiltAsTinyXml("<e" + attributes + " z='v'/>", "one attribute too many"));
}

// Parses each faulty text once through ParseXml and once straight through TinyXML, and expects the
// same message from both.
TEST(XmlTreeBuilderTest, ErrorsKeepTheirMessagesWhateverPathBuildsTheTree)
{
    const std::vector<std::string> texts = {"<a><b></c></a>", "<a>\n\n<b x='1' x='2'/></a>", "", "<a>text",
                                            "<a>\xE2\x82", "<!-- only -->"};
    for (const std::string& text : texts) {
        // Stays empty when ParseXml throws nothing, which then shows as a difference from the
        // reference message.
        std::string fast;
        std::string reference;
        try {
            engine::ParseXml(text, "t.odx-d");
        } catch (const CBaseException& e) {
            fast = e.what();
        }
        try {
            engine::ParseXmlWithTinyXml(text, "t.odx-d");
        } catch (const CBaseException& e) {
            reference = e.what();
        }
        // Keeps the comparison below from passing on two empty strings, which is what two parses
        // without an error would leave.
        EXPECT_FALSE(reference.empty()) << text;
        EXPECT_EQ(reference, fast) << text;
    }
}

TEST(XmlTreeBuilderTest, ReplayReportsElementsAttributesAndTextsInDocumentOrder)
{
    const std::string text = "<?xml version='1.0'?><!-- c --><a x='1' y='&lt;'>t1 <b/><![CDATA[ c ]]><!--k-->"
                             "<c><d></d><e> </e>t&amp;2</c><f><!--only--></f></a><g z=''/>";
    // A text loses the blanks at its ends, so "t1 " is reported as t1, while CDATA keeps them, as
    // in " c ". Entities arrive resolved: &lt; as < and t&amp;2 as t&2. An element without
    // reported content still gives its start and its end.
    const std::vector<std::string> expected = {
        "<a", "@x=1", "@y=<", "'t1", "<b", ">", "' c ",      // comments, declarations: no events
        "<c", "<d", ">", "<e", ">", "'t&2", ">", "<f", ">",  // blank text dropped
        ">", "<g", "@z=", ">"};                                // a second element at document level
    // A tree TinyXML built on its own, so that the replay is checked apart from the builder.
    const std::unique_ptr<TiXmlDocument> reference = Reference(text);
    ASSERT_NE(nullptr, reference);
    enginetest::RecordingSink replayed;
    // The replay also hands over each element's node, and the sink adds an "!element" event when
    // the node's name differs from the reported one. The expected list has no such event, so that
    // mismatch fails here too.
    engine::XmlTreeBuilder::Replay(*engine::XmlDocument::FromTinyXml(*reference), replayed);
    EXPECT_EQ(expected, replayed.events);
    // A second sink, because a sink goes on appending to its events and the scan must be judged on
    // its own.
    enginetest::RecordingSink scanned;
    EXPECT_TRUE(engine::XmlTreeBuilder::Scan(text, scanned));
    EXPECT_EQ(expected, scanned.events);
}

TEST(XmlTreeBuilderTest, TheTinyXmlCopyOfAnElementIsWhatTinyXmlBuildsOfIt)
{
    // The element b begins on the second line, after a blank, and holds text, a comment, CDATA, an
    // unknown node and child elements, so the comparison covers rows, columns and those node
    // kinds. The sibling f lies outside the part that is copied.
    const std::string text = "<a>\n <b x='1' y=\"&lt;\">t&amp;1<!--k--><c><![CDATA[ d ]]></c>\t<?p?><e/></b><f/></a>";
    const std::unique_ptr<engine::XmlDocument> built = engine::XmlTreeBuilder::Build(text, "t");
    const std::unique_ptr<TiXmlDocument> reference = Reference(text);
    ASSERT_NE(nullptr, built);
    ASSERT_NE(nullptr, reference);
    const std::unique_ptr<TiXmlElement> copy = engine::ToTinyXml(*built->RootElement()->FirstChildElement("b"));
    // The copy stands alone: it has no parent, and the unique_ptr frees it together with its
    // children.
    EXPECT_EQ(nullptr, copy->Parent());
    // The walk starts at the two elements and goes down only, so the missing parent and sibling do
    // not matter. Rows and columns are compared, which means that the copy keeps the places b had
    // in the whole text.
    EXPECT_EQ("", enginetest::XmlTreeDifference(*copy, *reference->RootElement()->FirstChildElement("b")));
    // The copy is TinyXML's to change and to free, as any tree of its own.
    copy->LinkEndChild(new TiXmlElement("g"));
    copy->RemoveAttribute("x");
    // RemoveChild deletes the node it takes out, so the element c must have been allocated in the
    // way TinyXML frees its nodes.
    ASSERT_TRUE(copy->RemoveChild(copy->FirstChildElement("c")));
    // Clone returns a new tree that the caller owns. Reading the changes back from it shows that
    // the links and attributes of the edited copy are sound enough to be walked and copied.
    const std::unique_ptr<TiXmlNode> clone(copy->Clone());
    EXPECT_STREQ("<", clone->ToElement()->Attribute("y"));
    EXPECT_EQ(nullptr, clone->ToElement()->Attribute("x"));
    EXPECT_NE(nullptr, clone->FirstChildElement("g"));
}

TEST(XmlTreeBuilderTest, FindsChildrenAndAttributesByTheirWholeName)
{
    // Names of 3, 7, 12 and 20 bytes beside names that differ from them in one byte, first,
    // inside or last.
    for (const std::string name : {"abc", "abcdefg", "abcdefghijkl", "abcdefghijklmnopqrst"}) {
        // Decoys for the name. For abc they are Xbc, aXc and abX, followed by bc, which lacks the
        // first byte.
        std::vector<std::string> others;
        for (const std::size_t at : {std::size_t(0), name.size() / 2, name.size() - 1}) {
            others.push_back(name);
            others.back()[at] = 'X';
        }
        others.push_back(name.substr(1));
        // Every decoy is written before the real name, so a search that compared only part of a
        // name would stop at a decoy first. Each attribute value and element text repeats its own
        // name, which shows which one was found.
        std::string text = "<r";
        for (const std::string& other : others)
            text += " " + other + "='" + other + "'";
        text += " " + name + "='" + name + "'>";
        for (const std::string& other : others)
            text += "<" + other + ">" + other + "</" + other + ">";
        text += "<" + name + ">" + name + "</" + name + "></r>";
        const std::unique_ptr<engine::XmlDocument> built = engine::XmlTreeBuilder::Build(text, "t");
        ASSERT_NE(nullptr, built) << text;
        const engine::XmlNode* root = built->RootElement();
        // Added only now, after the text is written, so that the loop looks up the real name along
        // with its decoys without writing it into the text twice.
        others.push_back(name);
        for (const std::string& wanted : others) {
            const engine::XmlNode* child = root->FirstChildElement(wanted);
            ASSERT_NE(nullptr, child) << wanted;
            EXPECT_STREQ(wanted.c_str(), child->GetText());
            EXPECT_STREQ(wanted.c_str(), root->Attribute(wanted.c_str()));
        }
        // The opposite case: the wanted name is one byte longer than one that is present. Looking
        // for abcu must not be satisfied by abc.
        EXPECT_EQ(nullptr, root->FirstChildElement(name + "u"));
        EXPECT_EQ(nullptr, root->Attribute((name + "u").c_str()));
    }
}

TEST(XmlTreeBuilderTest, BuildsEveryOdxFileOfOurFixturesAsTinyXml)
{
    const auto texts = enginetest::OdxTextsUnder(testsupport::DataDir());
    // An empty list would let the loop below pass without checking a single text.
    EXPECT_FALSE(texts.empty());
    // Stricter than the table above: for these files the builder must take every text that TinyXML
    // takes, and a malformed fixture is in order as long as both refuse it.
    for (const auto& [name, text] : texts)
        EXPECT_EQ(Reference(text) != nullptr, BuiltAsTinyXml(text, name)) << name;
}

TEST(XmlTreeBuilderTest, BuildsEveryOdxFileOfTheSampleDatabasesAsTinyXml)
{
    SKIP_WITHOUT_SAMPLES();
    // Here each text has to be built; one that both parsers refuse fails the test, unlike among
    // the fixtures.
    for (const auto& [name, text] : enginetest::OdxTextsUnder(testsupport::SamplesDir()))
        EXPECT_TRUE(BuiltAsTinyXml(text, name)) << name;
}
