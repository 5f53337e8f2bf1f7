// Names longer than the slots of the interface (124 bytes) and of the engine's lists (128
// bytes), served by our engine from an ODX file made at test time: every counted item is
// reachable by its index, and a collection's names and an item's own short name are cut alike,
// never inside a character.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/IMCDDbDiagComPrimitive.h"
#include "interface/IMCDDbLocation.h"
#include "interface/IMCDDbLogicalLink.h"
#include "interface/IMCDDbVehicleInformation.h"
#include "support/SystemFixture.h"

using testsupport::NamesOf;
using testsupport::ShortNameOf;

namespace {

const std::string kZhong = "\xE4\xB8\xAD";  // a character of three bytes in UTF-8

// True when the text is whole UTF-8: no character is cut.
bool IsWholeUtf8(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || at + length > text.size())
            return false;
        for (std::size_t i = 1; i < length; ++i)
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
                return false;
        at += length;
    }
    return true;
}

// Short names of services, each one around a limit.
const std::vector<std::string> kServiceNames = {
    "ReadVin",
    std::string(124, 'a'),
    std::string(128, 'f'),
    std::string(129, 'g'),
    "Svc" + std::string(130, 'h'),
    std::string(122, 'd') + kZhong + kZhong,        // a code-page pair would end inside a character at 124
    std::string(126, 'b') + kZhong + kZhong,        // a character across byte 128
    std::string(123, 'c') + kZhong + "xyz",
    std::string(130, 'e') + "1",                    // two names alike in their first 128 bytes
    std::string(130, 'e') + "2",
    std::string(128, 'e'),                          // and one that is their cut
};

const std::string kLongVariant = "DemoEcu_" + std::string(130, 'V');

std::string LongNamesOdx()
{
    std::string odx = testsupport::DemoOdx();
    const std::string open = "<DIAG-COMMS>", close = "</DIAG-COMMS>";
    const std::size_t from = odx.find(open), to = odx.find(close);
    std::string services;
    for (std::size_t i = 0; i < kServiceNames.size(); ++i)
        services += "<DIAG-SERVICE ID=\"DS.Long" + std::to_string(i) + "\"><SHORT-NAME>" + kServiceNames[i] +
                    "</SHORT-NAME><REQUEST-REF ID-REF=\"RQ.ReadVin\"/></DIAG-SERVICE>\n";
    odx.replace(from + open.size(), to - from - open.size(), services);
    const std::string variants = "<ECU-VARIANTS>";
    odx.insert(odx.find(variants) + variants.size(),
               "<ECU-VARIANT ID=\"EV.Long\"><SHORT-NAME>" + kLongVariant +
                   "</SHORT-NAME><PARENT-REFS><PARENT-REF ID-REF=\"BV.DemoEcu\" xsi:type=\"BASE-VARIANT-REF\" "
                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"/></PARENT-REFS></ECU-VARIANT>");
    return odx;
}

// Every item of the collection by its index: distinct, named in its slot as it names itself.
template <class Collection>
std::vector<std::string> ExpectEveryItemReachable(Collection* collection)
{
    const std::vector<std::string> slots = NamesOf(collection);
    EXPECT_EQ(slots.size(), collection->GetCount());
    std::set<const void*> items;
    std::vector<std::string> shortNames;
    for (std::uint32_t i = 1; i <= slots.size(); ++i) {
        auto* item = collection->GetItemByIndex(i);
        EXPECT_NE(item, nullptr) << i;
        if (!item)
            continue;
        items.insert(item);
        const std::string own = ShortNameOf(item);
        shortNames.push_back(own);
        EXPECT_EQ(own, slots[i - 1]) << "position " << i;
        EXPECT_TRUE(IsWholeUtf8(slots[i - 1])) << "position " << i;
        EXPECT_LE(slots[i - 1].size(), 124u);
    }
    EXPECT_EQ(items.size(), slots.size()) << "two positions reached one item";
    return shortNames;
}

class LongNamesTest : public testsupport::StoreTest {};

}  // namespace

TEST_F(LongNamesTest, EveryServiceIsReachableByItsIndexAndNamedAlike)
{
    testsupport::AddProject(Store(), "Long", ".odx-d", LongNamesOdx());
    asam::IMCDDbLogicalLinks* links = System()
                                          ->SelectProjectByName("Long")
                                          ->GetDbProject()
                                          ->GetDbVehicleInformations()
                                          ->GetItemByIndex(1)
                                          ->GetDbLogicalLinks();
    ExpectEveryItemReachable(links);
    bool sawLongVariant = false;
    for (std::uint32_t i = 1; i <= links->GetCount(); ++i) {
        asam::IMCDDbLocation* location = links->GetItemByIndex(i)->GetDbLocation();
        const std::string layer = ShortNameOf(location);
        sawLongVariant = sawLongVariant || layer == kLongVariant.substr(0, 124);
        if (layer.compare(0, 7, "DemoEcu") != 0)
            continue;
        asam::IMCDDbDiagComPrimitives* primitives = location->GetDbDiagComPrimitives();
        ASSERT_EQ(primitives->GetCount(), kServiceNames.size()) << layer;
        std::vector<std::string> names = ExpectEveryItemReachable(primitives);
        std::vector<std::string> expected;
        for (const std::string& name : kServiceNames)
            expected.push_back(name.substr(0, 124));
        expected[5] = std::string(122, 'd');
        expected[6] = std::string(124, 'b');
        expected[7] = std::string(123, 'c');
        EXPECT_EQ(std::multiset<std::string>(names.begin(), names.end()),
                  std::multiset<std::string>(expected.begin(), expected.end()))
            << layer;
    }
    EXPECT_TRUE(sawLongVariant);
}
