// The pass before TinyXML: it must see every level of nesting that TinyXML builds, however the
// text tries to hide it, and refuse elements with too many attributes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>


#include "engine/OdxDocument.h"
#include "engine/XmlPreScan.h"
#include "engine/api/OdxException.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/TinyXmlDepth.h"

using enginetest::Contains;
using enginetest::TinyXmlDepth;

namespace {

// Holds PreScanXml against the tree TinyXML builds, so that a text the two might read differently
// cannot get past the depth limit. Disguises supplies texts whose nesting grows with a number;
// they are measured at 40 levels and then sent one level beyond the limit through PreScanXml and
// ParseXml. On such texts the scan may count more levels than TinyXML but not fewer, while on the
// ODX fixtures both must agree exactly. The other tests pin down the depth limit, the attribute
// limit and texts that end within a UTF-8 sequence.
std::string Repeat(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// One way of hiding nesting. The text is a function of the depth, so the same trick serves for a
// small depth and for one just beyond the limit.
struct Disguise {
    const char* what;
    std::function<std::string(int)> text;  // nests `levels` deep in TinyXML's reading
};

// Each text hides its nesting from a scan that reads tags more loosely than TinyXML does.
const std::vector<Disguise>& Disguises()
{
    // Most texts end in an "x" so that the innermost element has content, as TinyXmlDepth counts
    // only elements that do. An example of a disguise is "<a><!-- </a> -->": a scan that took the
    // end tag in the comment for a real one would go up one level and down again at each repeat,
    // and would stay flat while TinyXML nests n deep.
    static const std::vector<Disguise> cases = {
        {"plain", [](int n) { return "<ODX>" + Repeat("<a>", n) + "x"; }},
        {"processing instruction ended at its first '>'",
         [](int n) { return "<ODX/><?x >" + Repeat("<a>", n) + "?>"; }},
        {"stray end tags at document level", [](int n) { return "<ODX/>" + Repeat("</x>", n) + Repeat("<a>", n) + "x"; }},
        {"stray end tags inside an element",
         [](int n) { return "<ODX>" + Repeat("<a><!-- </a> -->", n) + "x"; }},
        {"quoted '>' in a declaration attribute",
         [](int n) { return Repeat("<a><?xml version=\">\" encoding=\"</a>\"?>", n) + "x"; }},
        {"declaration text outside its three attributes ends at '>'",
         [](int n) { return Repeat("<a><?xml x=\"?>", n) + "x"; }},
        {"declaration before the root", [](int n) { return "<?xml version='1.0'?>" + Repeat("<a b='>'>", n) + "x"; }},
        {"lead byte swallowing the closing quote",
         [](int n) { return Repeat("<a b=\"\xE0\">\" c='<' >", n) + "x"; }},
        {"lead byte swallowing a '<' in text", [](int n) { return Repeat("<a>\xE0</a>", n) + "x"; }},
        {"numeric entity reaching over tags", [](int n) { return Repeat("<a>&#x</a>x;", n) + "x"; }},
        {"decimal entity reaching over tags", [](int n) { return Repeat("<a>&#</a>#1;", n) + "x"; }},
        {"CDATA holding end tags", [](int n) { return Repeat("<a><![CDATA[</a>]]>", n) + "x"; }},
        {"DOCTYPE ended at its first '>'", [](int n) { return Repeat("<a><!DOCTYPE [<!ENTITY x '</a>'>", n) + "x"; }},
        {"quotes in text", [](int n) { return Repeat("<a>'", n) + "x"; }},
        {"byte-order marks as whitespace", [](int n) { return Repeat("<a \xEF\xBB\xBF>\xEF\xBB\xBF", n) + "x"; }},
        {"high bytes as name letters", [](int n) { return Repeat("<\xC3\xA9>", n) + "x"; }},
        {"an end tag with whitespace", [](int n) { return Repeat("<b><a></a >", n) + "x"; }},
        {"end tags of elements with attributes",
         [](int n) { return Repeat("<b x='1'><a y=\"2\" z='3'>t</a></b><b>", n) + "x"; }},
        {"a NUL jumped by a lead byte", [](int n) { return "<ODX>\xE0" + std::string(1, '\0') + "x" + Repeat("<a>", n) + "x"; }},
    };
    return cases;
}

TEST(XmlPreScan, SeesEveryLevelTinyXmlNests)
{
    for (const Disguise& c : Disguises()) {
        // Forty levels are far below the limit, so the scan measures the whole text instead of
        // refusing it.
        const std::string text = c.text(40);
        const int tinyXml = TinyXmlDepth(text);
        EXPECT_GE(tinyXml, 40) << c.what;  // the case does nest
        // Counting too many levels is allowed here; counting too few would let a deep text reach
        // TinyXML.
        EXPECT_GE(engine::PreScanXml(text).deepest, tinyXml) << c.what;
    }
}

TEST(XmlPreScan, RefusesNestingBeyondTheLimitHoweverDisguised)
{
    for (const Disguise& c : Disguises()) {
        const std::string text = c.text(engine::kMaxXmlDepth + 1);
        EXPECT_EQ(engine::XmlPreScanResult::TooDeep, engine::PreScanXml(text).kind) << c.what;
        try {
            // The message must carry the file name passed in. The line is 1 for each disguise, as
            // none of the texts contains a line end.
            engine::ParseXml(text, "deep.odx-d");
            ADD_FAILURE() << c.what << ": no exception";
        } catch (const CBaseException& e) {
            EXPECT_TRUE(Contains(OdxExceptionMessage(e), "deep.odx-d: XML error at line 1: elements nested deeper "
                                                         "than 1000 levels"))
                << c.what;
        }
    }
}

TEST(XmlPreScan, MeasuresOurFixturesAsTinyXmlNestsThem)
{
    for (const char* name : {"engine-collections.odx-d", "engine-layers.odx-d", "engine-messages.odx-d",
                             "engine-parameters.odx-d", "engine-collections.odx-cs", "vehicle-info.odx-v"}) {
        const std::string text = testsupport::DataFile(name);
        // Equality, where the disguises ask only for "at least": overcounting an ordinary file
        // could refuse one that is within the limit.
        EXPECT_EQ(TinyXmlDepth(text), engine::PreScanXml(text).deepest) << name;
    }
}

TEST(XmlPreScan, AcceptsNestingUpToTheLimit)
{
    // The limit itself is still accepted. The innermost <a></a> is empty, yet the scan counts it
    // as a level, which TinyXmlDepth would not do.
    const std::string text = Repeat("<a>", engine::kMaxXmlDepth) + Repeat("</a>", engine::kMaxXmlDepth);
    const engine::XmlPreScanResult scan = engine::PreScanXml(text);
    EXPECT_EQ(engine::XmlPreScanResult::Accepted, scan.kind);
    EXPECT_EQ(engine::kMaxXmlDepth, scan.deepest);
    EXPECT_NE(nullptr, engine::ParseXml(text, "t")->RootElement());
}

TEST(XmlPreScan, RefusesAnElementWithTooManyAttributesNamingItsLine)
{
    auto element = [](int attributes) {
        std::string text = "<ODX>\n\n<A";
        for (int i = 0; i < attributes; ++i)
            text += " a" + std::to_string(i) + "='v'";
        return text + "/></ODX>";
    };
    EXPECT_NE(nullptr, engine::ParseXml(element(engine::kMaxXmlAttributes), "t")->RootElement());
    // One attribute too many and a very large number must give the same message.
    for (int count : {engine::kMaxXmlAttributes + 1, 100000}) {
        try {
            engine::ParseXml(element(count), "many.odx-d");
            ADD_FAILURE() << count << ": no exception";
        } catch (const CBaseException& e) {
            EXPECT_TRUE(Contains(OdxExceptionMessage(e), "many.odx-d: XML error at line 3: an element with more "
                                                         "than 256 attributes"));
        }
    }
}

TEST(XmlPreScan, ACutUtf8SequenceAtTheEndIsAnErrorNotAReadPastTheText)
{
    // Each text ends in a lead byte with too few bytes after it: \xE0 starts a sequence of three
    // and has none, \xE1\x80 lacks the last one. They stand in text and in attribute values.
    const std::string cases[] = {"<ODX>\xE0", "<ODX a='\xF0", "<ODX>x\xC3", "<ODX a=\"b\xE1\x80"};
    for (const std::string& text : cases) {
        EXPECT_TRUE(engine::PreScanXml(text).readsPastEnd) << text;
        EXPECT_THROW(engine::ParseXml(text, "cut"), CBaseException) << text;
    }
    // The same kind of lead byte with its second byte present is not reported.
    EXPECT_FALSE(engine::PreScanXml("<ODX>\xC3\xA9</ODX>").readsPastEnd);
}

}  // namespace
