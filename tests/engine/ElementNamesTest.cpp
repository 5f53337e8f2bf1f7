// Names and texts as elements and lists write them: cut to 124 bytes (element texts) or 128
// bytes (list slots) without splitting a UTF-8 sequence, never past the caller's buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/EngineText.h"
#include "engine/NamedElement.h"
#include "engine/NamedList.h"
#include "engine/OdxDocument.h"
#include "engine/OdxXml.h"
#include "tests/engine/EngineTestSupport.h"

using enginetest::Names;
using enginetest::ProjectStore;
using enginetest::Service;

namespace {

// Checks how names and texts are cut, listed and found again, from the cutting functions through
// elements up to lists, and at the end how a path selects XML elements. This class is the smallest
// element that carries given texts; the list tests use it as an item whose address identifies it.
// The lists are handed bare pointers, so the tests keep the elements alive for as long as a list
// is used.
class TestElement final : public engine::NamedElement<OdxElement> {
public:
    explicit TestElement(const std::string& shortName, const std::string& longName = "",
                         const std::string& description = "")
        : engine::NamedElement<OdxElement>(engine::ElementTexts{shortName, longName, description})
    {
    }
};

TEST(EngineText, CutsAtTheLimitButNotInsideAUtf8Sequence)
{
    // One byte short of the limit, so that a sequence appended to it starts inside the limit and
    // ends outside.
    const std::string a123(123, 'a');
    struct Case {
        std::string text;
        std::size_t length;
    };
    // The length is where the cut must fall. For 123 letters and a two-byte sequence the text has
    // 125 bytes and byte 124 would end between the two, so the cut goes back to 123. With one more
    // letter the sequence starts at 124 and the limit itself is a clean cut. Four bytes after 122
    // letters would end at 126, so the cut goes back to 122. The run of \x80 bytes has no lead
    // byte to go back to, and the limit stands.
    const Case cases[] = {
        {"", 0},
        {std::string(124, 'a'), 124},
        {std::string(125, 'a'), 124},
        {a123 + "\xC3\xA9", 123},            // a two-byte sequence across the limit
        {"a" + a123 + "\xC3\xA9", 124},      // ... ending before it
        {a123 + "\xE4\xB8\xAD", 123},        // three bytes
        {std::string(122, 'a') + "\xF0\x9F\x98\x80", 122},  // four bytes
        {std::string(120, 'a') + std::string(10, '\x80'), 124},  // not UTF-8: the limit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.length, engine::CutLength(c.text, 124)) << c.text.size();
        // Larger than the longest text of 130 bytes, so even an uncut copy would stay inside the
        // buffer and be caught by the checks.
        char buffer[200];
        std::memset(buffer, 'x', sizeof buffer);
        // The limit counts text bytes only; the terminator is written in addition, so a caller
        // needs 125 bytes for a limit of 124.
        engine::CopyCut(c.text, buffer, 124);
        EXPECT_EQ(c.length, std::strlen(buffer));
        EXPECT_EQ(0, std::memcmp(buffer, c.text.data(), c.length));
        // Starts one past the terminator at c.length; from there on the fill must be intact, so
        // the rest of the buffer is not padded either.
        for (std::size_t i = c.length + 1; i < sizeof buffer; ++i)
            ASSERT_EQ('x', buffer[i]) << "written past the text at " << i;
    }
    // A null buffer is accepted and nothing is written.
    engine::CopyCut("text", nullptr, 124);
}

TEST(EngineText, DescriptionsAreFlattened)
{
    // Runs of white space, also those between paragraphs, become one space and the ends are
    // trimmed. An inline tag such as b adds no space, while br and the border of a paragraph do.
    // CDATA is taken as text, so its angle brackets stay.
    const std::pair<std::string, std::string> cases[] = {
        {"<DESC><p>Front door ECU.</p>\n<p>Second   paragraph.</p></DESC>", "Front door ECU. Second paragraph."},
        {"<DESC><p>a<b>bold</b>c &amp; d</p></DESC>", "aboldc & d"},
        {"<DESC>line<br/>break</DESC>", "line break"},
        {"<DESC><![CDATA[ raw <text> ]]></DESC>", "raw <text>"},
        {"<DESC/>", ""},
    };
    for (const auto& c : cases) {
        // The document owns the nodes, so it has to live until FlatText has read them.
        std::unique_ptr<engine::XmlDocument> document = engine::ParseXml(c.first, "desc");
        EXPECT_EQ(c.second, engine::FlatText(document->RootElement())) << c.first;
    }
    EXPECT_EQ("", engine::FlatText(nullptr));
}

TEST(ElementNames, ElementTextsAreCutAt124Bytes)
{
    // The texts are 6, 76 and 1 bytes too long; the last is the smallest excess that needs a cut.
    TestElement element(std::string(130, 's'), std::string(200, 'l'), std::string(125, 'd'));
    char text[125];
    element.GetShortName(text);
    EXPECT_EQ(std::string(124, 's'), text);
    element.GetLongName(text);
    EXPECT_EQ(std::string(124, 'l'), text);
    // The result is 0 although the text was cut: cutting is not reported as an error.
    EXPECT_EQ(0, element.GetDescription(text));
    EXPECT_EQ(std::string(124, 'd'), text);
}

// Either of the long name and description may be there without the other; what is missing is written empty.
TEST(ElementNames, ALongNameOrDescriptionAloneIsKeptAndTheMissingOneWrittenEmpty)
{
    const struct {
        const char* longName;
        const char* description;
    } cases[] = {{"", ""}, {"long", ""}, {"", "desc"}, {"long", "desc"}};
    for (const auto& texts : cases) {
        TestElement element("S", texts.longName, texts.description);
        char text[125];
        // Filled again before each of the two texts, so that a getter which writes nothing for a
        // missing text fails instead of passing on what the last call left.
        std::memset(text, 'x', sizeof text);
        element.GetLongName(text);
        EXPECT_STREQ(texts.longName, text) << texts.longName << "/" << texts.description;
        std::memset(text, 'x', sizeof text);
        EXPECT_EQ(0, element.GetDescription(text));
        EXPECT_STREQ(texts.description, text) << texts.longName << "/" << texts.description;
        element.GetShortName(text);
        EXPECT_STREQ("S", text);
        EXPECT_EQ("S", element.ShortName());
    }
}

TEST(ElementNames, AProjectNameLongerThanTheBuffersIsCutButFoundWhole)
{
    // 126 letters and a two-byte sequence make exactly 128 bytes, followed by 60 more letters. The
    // slot limit falls right behind the sequence, which is kept whole, while the element limit of
    // 124 falls among the letters.
    const std::string name = std::string(126, 'p') + "\xC3\xA9" + std::string(60, 'q');
    ProjectStore store;
    store.AddFile(name, ".odx-d", enginetest::Container("Long", ""));
    Service service;
    ASSERT_EQ(0, service->OpenProject(name));
    OdxNamedList* informations = service->GetVehicleInformationList();
    ASSERT_NE(nullptr, informations);
    EXPECT_EQ((std::vector<std::string>{std::string(126, 'p') + "\xC3\xA9"}), Names(informations));
    // The lookup takes the full name of 188 bytes, not the cut text that the slot shows.
    OdxElement* information = informations->GetItemByName(name);
    ASSERT_NE(nullptr, information);
    EXPECT_EQ(std::string(124, 'p'), enginetest::ShortName(information));
}

TEST(NamedList, KeepsTheFirstOfEachNameAndWritesExactlyItsCount)
{
    TestElement first("A"), second("B"), duplicate("A again");
    engine::NamedList list;
    EXPECT_TRUE(list.Add("A", &first, "second of A"));
    EXPECT_TRUE(list.Add("B", &second));
    // Three refusals that leave the list as it was: a name already taken, an empty name and a null
    // element.
    EXPECT_FALSE(list.Add("A", &duplicate));
    EXPECT_FALSE(list.Add("", &duplicate));
    EXPECT_FALSE(list.Add("C", nullptr));
    // The same element is accepted now, since only the list name has to be new; that name need not
    // be the element's own short name.
    EXPECT_TRUE(list.Add(std::string(140, 'n'), &duplicate));
    ASSERT_EQ(3u, list.GetCount());

    // One slot more than the count of three, kept as a guard against writing too far.
    std::vector<EngineNameSlot> slots(4);
    std::memset(slots.data(), 'x', slots.size() * sizeof(EngineNameSlot));
    list.GetNames(slots.data());
    EXPECT_STREQ("A", slots[0]);
    EXPECT_STREQ("B", slots[1]);
    EXPECT_EQ(std::string(128, 'n'), slots[2]);
    EXPECT_EQ('x', slots[3][0]) << "a slot past the count was written";

    // The slots still hold the names, so an entry without a second name has to be overwritten with
    // an empty text, not skipped.
    list.GetSecondNames(slots.data());
    EXPECT_STREQ("second of A", slots[0]);
    EXPECT_STREQ("", slots[1]);
    EXPECT_STREQ("", slots[2]);
    EXPECT_EQ('x', slots[3][0]);

    EXPECT_EQ(&first, list.GetItemByName("A"));
    EXPECT_EQ(&first, list.GetItemByName("A"));
    EXPECT_EQ(&duplicate, list.GetItemByName(std::string(140, 'n')));
    // Names are compared with regard to case.
    EXPECT_EQ(nullptr, list.GetItemByName("a"));
    // The slot's text reaches the item whose name it was cut from.
    EXPECT_EQ(&duplicate, list.GetItemByName(std::string(128, 'n')));

    // Releasing takes nothing out of the list: the count and the item stay, and the element can
    // still be read. Unknown names and null are accepted.
    list.ReleaseItemByName("A");
    list.ReleaseItemByName("unknown");
    list.ReleaseItemByName(nullptr);
    EXPECT_EQ(3u, list.GetCount());
    EXPECT_EQ(&first, list.GetItemByName("A"));
    EXPECT_EQ("A", enginetest::ShortName(list.GetItemByName("A")));
}

TEST(NamedList, FindsAndRefusesByNameAtEveryLengthAndKeepsLateSecondNames)
{
    // Sizes from a few entries to many, with 8 and 9 next to each other; finding and refusing must
    // not depend on the length.
    for (const std::size_t count : {std::size_t(3), std::size_t(8), std::size_t(9), std::size_t(40)}) {
        // Declared before the list, so it is destroyed after it. The unique_ptrs keep the elements
        // at fixed addresses while the vector grows.
        std::vector<std::unique_ptr<TestElement>> elements;
        engine::NamedList list;
        for (std::size_t i = 0; i < count; ++i) {
            elements.push_back(std::make_unique<TestElement>("E" + std::to_string(i)));
            // Only the entries past the second one have second names.
            EXPECT_TRUE(list.Add("E" + std::to_string(i), elements.back().get(), i < 2 ? "" : "S" + std::to_string(i)))
                << count << " " << i;
        }
        TestElement duplicate("again");
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_FALSE(list.Add("E" + std::to_string(i), &duplicate)) << count << " " << i;
        ASSERT_EQ(count, list.GetCount());
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(elements[i].get(), list.GetItemByName("E" + std::to_string(i))) << count << " " << i;
        // The first number not added, for instance E3 in a list of three.
        EXPECT_EQ(nullptr, list.GetItemByName("E" + std::to_string(count)));

        // Sized to exactly the count, since the list writes one slot per entry.
        std::vector<EngineNameSlot> slots(count);
        list.GetNames(slots.data());
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ("E" + std::to_string(i), slots[i]) << count << " " << i;
        list.GetSecondNames(slots.data());
        // The first two entries were added without a second name. Their slots must be empty, and
        // the later ones must not move up: slot 2 holds S2.
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(i < 2 ? "" : "S" + std::to_string(i), slots[i]) << count << " " << i;
    }
}

// Names an element keeps are listed without a copy; they and copied names are one list: found,
// refused as duplicates and written in order whichever way they came, at every size.
TEST(NamedList, KeptAndCopiedNamesShareOneIndexAtEverySize)
{
    for (const std::size_t count : {std::size_t(5), std::size_t(9), std::size_t(17), std::size_t(1000)}) {
        std::vector<std::unique_ptr<TestElement>> elements;
        // Sized once and never grown, because AddKept lists the name without a copy: the strings
        // must neither move nor change while the list is in use. Growing the vector during the
        // loop could move them and leave the list with dangling names.
        std::vector<std::string> kept(count);
        engine::NamedList list;
        for (std::size_t i = 0; i < count; ++i) {
            elements.push_back(std::make_unique<TestElement>("N" + std::to_string(i)));
            kept[i] = "a_long_parameter_name_" + std::to_string(i);
            // Every third name goes in by copy and the others are kept: of five, 0 and 3 are
            // copied and 1, 2 and 4 are kept.
            const bool added = i % 3 == 0 ? list.Add(kept[i], elements.back().get())
                                          : list.AddKept(kept[i], elements.back().get());
            EXPECT_TRUE(added) << count << " " << i;
        }
        TestElement duplicate("again");
        // Each name is offered both ways, so a kept name must refuse a copied one and the reverse.
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_FALSE(list.AddKept(kept[i], &duplicate)) << count << " " << i;
            EXPECT_FALSE(list.Add(kept[i], &duplicate)) << count << " " << i;
        }
        // Temporaries may be passed to AddKept here only because both calls are refused, for an
        // empty name and for a null element, so the list holds on to neither.
        EXPECT_FALSE(list.AddKept(std::string(), &duplicate));
        EXPECT_FALSE(list.AddKept(kept[0] + "x", nullptr));
        ASSERT_EQ(count, list.GetCount());
        // The name is built afresh instead of passing kept[i], so the match has to come from the
        // content and not from the address of the string.
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(elements[i].get(), list.GetItemByName("a_long_parameter_name_" + std::to_string(i)))
                << count << " " << i;
        EXPECT_EQ(nullptr, list.GetItemByName("a_long_parameter_name_" + std::to_string(count)));
        // The common beginning of the names is not a name itself and finds nothing.
        EXPECT_EQ(nullptr, list.GetItemByName("a_long_parameter_name_"));

        std::vector<EngineNameSlot> slots(count);
        list.GetNames(slots.data());
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(kept[i], slots[i]) << count << " " << i;
    }
}

}  // namespace

// A path follows every repetition of every step and answers document order.
TEST(OdxXml, ElementsAtFollowsEveryRepetitionInDocumentOrder)
{
    // C elements stand in two B of the first A and in a second A behind an X, so following just
    // the first match of a step would miss some. The ten nested D make a path with many steps.
    const std::unique_ptr<engine::XmlDocument> document = engine::ParseXml(
        "<R><A><B><C n='1'/><X/><C n='2'/></B><B><C n='3'/></B></A><X/><A><B><C n='4'/></B></A>"
        "<D><D><D><D><D><D><D><D><D><D n='deep'/></D></D></D></D></D></D></D></D></D></R>",
        "r");
    const engine::XmlNode* root = document->RootElement();
    // A path starts at the children of the given element, whose own name is not part of it. An
    // element without the attribute n is recorded as an empty string, so A/B with three empty
    // strings means three hits, while an empty list means none. A path with an empty step, at the
    // start, in the middle or at the end, finds nothing.
    const struct {
        const char* path;
        std::vector<std::string> found;
    } cases[] = {
        {"A/B/C", {"1", "2", "3", "4"}},
        {"A/B", {"", "", ""}},
        {"A/X", {}},
        {"X", {""}},
        {"", {}},
        {"A//C", {}},
        {"A/B/", {}},
        {"/A", {}},
        {"Q/B/C", {}},
        {"D/D/D/D/D/D/D/D/D/D", {"deep"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> found;
        for (const engine::XmlNode* element : engine::ElementsAt(root, c.path))
            found.push_back(engine::Attribute(element, "n"));
        EXPECT_EQ(c.found, found) << c.path;
    }
    // A null starting element gives an empty result.
    EXPECT_TRUE(engine::ElementsAt(nullptr, "A").empty());
}
