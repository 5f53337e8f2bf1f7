// Fault memories of a location: one per DTC-DOP the layer sees, with the DOP's trouble codes
// (own DTCs, DTC-REFs and linked DTC DOPs), found by number and by a range of numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/engine/CollectionsTestSupport.h"

using enginetest::CollectionsProject;
using enginetest::Contains;
using enginetest::Description;
using enginetest::Item;
using enginetest::LongName;
using enginetest::Names;
using enginetest::ShortName;

namespace {

class FaultMemories : public CollectionsProject {
protected:
    OdxFaultMemoryElement* Memory(const std::string& name, const std::string& layer = "BV_Engine")
    {
        return Item<OdxFaultMemoryElement>(engine::FaultMemoryListOf(Project(), Layer(layer)), name);
    }
    std::string CodeName(OdxFaultMemoryElement* memory, std::uint32_t number)
    {
        OdxDiagTroubleCodeElement* code = memory->GetDiagTroubleCodeByNumber(number);
        return code ? ShortName(code) : "<null>";
    }
};

TEST_F(FaultMemories, OnePerVisibleDtcDopNamedAfterIt)
{
    OdxNamedList* memories = engine::FaultMemoryListOf(Project(), Layer("BV_Engine"));
    EXPECT_EQ((std::vector<std::string>{"DTCDOP_Main", "DTCDOP_Body"}), Names(memories));
    EXPECT_EQ(memories, engine::FaultMemoryListOf(Project(), Layer("BV_Engine")));
    EXPECT_EQ("main fault memory", LongName(memories->GetItemByName("DTCDOP_Main")));
    // NOT-INHERITED-DOPS keeps DTCDOP_Body out of the variant.
    EXPECT_EQ((std::vector<std::string>{"DTCDOP_Main"}),
              Names(engine::FaultMemoryListOf(Project(), Layer("EV_Engine"))));
    EXPECT_EQ(nullptr, engine::FaultMemoryListOf(Project(), Layer("PR_Uds")));
}

TEST_F(FaultMemories, FindTheirCodesByNumber)
{
    OdxFaultMemoryElement* main = Memory("DTCDOP_Main");
    struct Case {
        std::uint32_t number;
        const char* main;
        const char* body;
    };
    const Case cases[] = {
        {256, "P0100", "P0100"},                                     // own DTC of main; body has it through its link
        {512, "P0200", "P0200"},         {999, "<null>", "<null>"},  // a second P0100 of main is left out
        {4294967295u, "B0001", "B0001"},                             // main's DTC-REF
        {768, "C0300", "C0300"},                                     // main's link to body
        {49153, "<null>", "U0001"},                                  // NOT-INHERITED-DTC-SNREF of main's link
        {0, "<null>", "<null>"},                                     // BadCode has no number
        {12, "<null>", "<null>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.main, CodeName(main, c.number)) << c.number;
        EXPECT_EQ(c.body, CodeName(Memory("DTCDOP_Body"), c.number)) << c.number;
    }
    EXPECT_EQ(main->GetDiagTroubleCodeByNumber(256), main->GetDiagTroubleCodeByNumber(256));
    // The same DTC is one element, whichever memory hands it out.
    EXPECT_EQ(main->GetDiagTroubleCodeByNumber(768), Memory("DTCDOP_Body")->GetDiagTroubleCodeByNumber(768));
    // The variant's memory holds the same codes, as its own elements.
    OdxFaultMemoryElement* variant = Memory("DTCDOP_Main", "EV_Engine");
    EXPECT_EQ("C0300", CodeName(variant, 768));
    EXPECT_NE(main->GetDiagTroubleCodeByNumber(768), variant->GetDiagTroubleCodeByNumber(768));

    const std::string log = store.LogText();
    EXPECT_TRUE(Contains(log, "ID-REF=\"EC.DTC.Gone\""));
    EXPECT_TRUE(Contains(log, "DTC BadCode of DTC-DOP DTCDOP_Main has no TROUBLE-CODE"));
    EXPECT_TRUE(Contains(log, "links to itself through its LINKED-DTC-DOPS"));
}

TEST_F(FaultMemories, ListTheCodesOfARangeOfNumbers)
{
    OdxFaultMemoryElement* main = Memory("DTCDOP_Main");
    struct Case {
        std::uint32_t from;
        std::uint32_t to;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {0, 600, {"P0100", "P0200"}},
        {256, 256, {"P0100"}},
        {257, 511, {}},
        {600, 0, {}},  // from above to: none
        {0, 0xFFFFFFFFu, {"P0100", "P0200", "B0001", "C0300"}},
        {0xFFFFFFFFu, 0xFFFFFFFFu, {"B0001"}},
    };
    for (const Case& c : cases) {
        OdxNamedList* list = main->GetDiagTroubleCodeList(c.from, c.to);
        EXPECT_EQ(c.codes, Names(list)) << c.from << ".." << c.to;
        EXPECT_EQ(list, main->GetDiagTroubleCodeList(c.from, c.to));
        if (c.codes.empty()) {
            EXPECT_EQ(nullptr, list);
            continue;
        }
        for (const std::string& name : c.codes)
            EXPECT_NE(nullptr, list->GetItemByName(name));
    }
    EXPECT_EQ(main->GetDiagTroubleCodeByNumber(256), main->GetDiagTroubleCodeList(0, 600)->GetItemByName("P0100"));
    EXPECT_NE(main->GetDiagTroubleCodeList(0, 600), main->GetDiagTroubleCodeList(0, 601));
}

TEST_F(FaultMemories, TroubleCodesAnswerTheirTexts)
{
    OdxFaultMemoryElement* main = Memory("DTCDOP_Main");
    OdxDiagTroubleCodeElement* p0100 = main->GetDiagTroubleCodeByNumber(256);
    ASSERT_NE(nullptr, p0100);
    EXPECT_EQ("P0100", ShortName(p0100));
    // Without a DESC the description is the DTC's TEXT.
    EXPECT_EQ("Mass air flow circuit", Description(p0100));
    EXPECT_EQ(256, p0100->PassThroughA());
    EXPECT_EQ(2, p0100->PassThroughB());
    EXPECT_EQ(0, p0100->PassThroughC());
    OdxDiagTroubleCodeElement* p0200 = main->GetDiagTroubleCodeByNumber(512);
    EXPECT_EQ(1, p0200->PassThroughC());
    EXPECT_EQ(0, p0200->PassThroughB());
    EXPECT_EQ(-1, main->GetDiagTroubleCodeByNumber(4294967295u)->PassThroughA());
}

}  // namespace
