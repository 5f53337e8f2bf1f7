// Fault memories over hand-made engine fault memories: the collection, trouble codes by number
// and collections by two numbers (kept, asked again when absent, engine failures passed on),
// and the trouble code's own operations.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DbFaultMemory.h"
#include "support/ErrorExpect.h"
#include "support/FakeTableEngine.h"
#include "support/SystemFixture.h"

using namespace testsupport;
using testsupport::tableengine::FakeFaultMemory;
using testsupport::tableengine::FakeTroubleCode;

namespace {

const std::string kPar = "ParameterizationException";

// Members are destroyed in reverse order, so the collection goes before the engine list it was
// built over. Keep engineMemories declared first.
struct DbFaultMemoryTest : ::testing::Test {
    FakeNamedList engineMemories;
    // Points at the fake behind the first entry, so a test can add codes or switch on failures
    // after the wrapper has been built.
    FakeFaultMemory* engineMemory = nullptr;
    boost::shared_ptr<CMCDDbFaultMemories> memories;
    asam::IMCDDbFaultMemory* memory = nullptr;

    void SetUp() override
    {
        engineMemory = engineMemories.Add<FakeFaultMemory>("DTC_DOP_Engine");
        engineMemories.Add<FakeFaultMemory>("DTC_DOP_Body");
        memories = MakeDbCollection<CMCDDbFaultMemories>(&engineMemories);
        memory = memories->GetItemByName("DTC_DOP_Engine");
        // A fatal failure in SetUp keeps the test body from running, so the tests may use memory
        // without checking it for null.
        ASSERT_NE(memory, nullptr);
    }
};

}  // namespace

TEST_F(DbFaultMemoryTest, CollectionAndNames)
{
    EXPECT_EQ(memories->GetObjectType(), 3251u);
    EXPECT_EQ(memory->GetObjectType(), 3252u);
    EXPECT_EQ(NamesOf(memories.get()), (std::vector<std::string>{"DTC_DOP_Engine", "DTC_DOP_Body"}));
    // Index 1 answers the first entry, so indexes start at one. It is also the very object that
    // the lookup by name gave, so both lookups share one wrapper.
    EXPECT_EQ(memories->GetItemByIndex(1), memory);
    // An empty name gets no special treatment: it raises the same error as a name that is not in
    // the list.
    EXPECT_MCD_ERROR(memories->GetItemByName(""), 0xC020, kPar, "MCDDbFaultMemories::GetItemByName");
    EXPECT_MCD_ERROR(memories->GetItemByName("DTC_DOP_Chassis"), 0xC020, kPar, "MCDDbFaultMemories::GetItemByName");

    char text[125];
    memory->GetLongName(text);
    EXPECT_STREQ(text, "long DTC_DOP_Engine");
    // The long name was read successfully just before. That the next read fails shows that the
    // text comes from the engine each time and is not kept.
    engineMemory->failNames = true;
    EXPECT_MCD_ERROR(memory->GetLongName(text), 0xD065, "ProgramViolationException", "MCDDbFaultMemory::GetLongName");
}

TEST_F(DbFaultMemoryTest, TroubleCodeByNumberIsKeptOnceFoundAndAskedAgainWhileAbsent)
{
    EXPECT_EQ(memory->GetDbDiagTroubleCodeByNumber(0x123456), nullptr);
    EXPECT_EQ(memory->GetDbDiagTroubleCodeByNumber(0x123456), nullptr);
    // Two calls for two identical requests: a null answer is not remembered, so a code that turns
    // up later can still be found.
    EXPECT_EQ(engineMemory->Calls("GetDiagTroubleCodeByNumber"), 2);

    engineMemory->AddCode(0x123456, "P123456");
    asam::IMCDDbDiagTroubleCode* code = memory->GetDbDiagTroubleCodeByNumber(0x123456);
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->GetObjectType(), 1228u);
    EXPECT_EQ(ShortNameOf(code), "P123456");
    EXPECT_EQ(memory->GetDbDiagTroubleCodeByNumber(0x123456), code);
    // Two misses and one hit make three. The repeated request after the hit was answered from the
    // kept object and added no call.
    EXPECT_EQ(engineMemory->Calls("GetDiagTroubleCodeByNumber"), 3);

    // An engine failure reaches the caller and leaves the lock free.
    engineMemory->failing = {"GetDiagTroubleCodeByNumber"};
    // Number 7 was never found before, so this request has to go to the engine and meets the
    // failure.
    EXPECT_THROW(memory->GetDbDiagTroubleCodeByNumber(7), CBaseException);
    EXPECT_EQ(memory->GetDbDiagTroubleCodeByNumber(0x123456), code) << "kept codes need no engine";
    engineMemory->failing.clear();
    // The number that failed is asked for once more and gets the plain answer for an absent code,
    // so the exception left nothing behind for it.
    EXPECT_EQ(memory->GetDbDiagTroubleCodeByNumber(7), nullptr);
}

TEST_F(DbFaultMemoryTest, TroubleCodeListsAreKeptPerPairOfNumbers)
{
    FakeNamedList low, split;
    low.Add<FakeTroubleCode>("P0001");
    low.Add<FakeTroubleCode>("P0017");
    split.Add<FakeTroubleCode>("P0012");
    // The pairs are chosen so that their digits run together alike: 1 and 23 give "123", and so do
    // 12 and 3. A key made by joining the numbers without a separator would mix up the two lists.
    engineMemory->lists = {{{1, 23}, &low}, {{12, 3}, &split}};

    asam::IMCDDbDiagTroubleCodes* codes = memory->GetDbDiagTroubleCodes(1, 23);
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(codes->GetObjectType(), 1229u);
    EXPECT_EQ(NamesOf(codes), (std::vector<std::string>{"P0001", "P0017"}));
    EXPECT_EQ(memory->GetDbDiagTroubleCodes(1, 23), codes);
    asam::IMCDDbDiagTroubleCodes* other = memory->GetDbDiagTroubleCodes(12, 3);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, codes) << "(1, 23) and (12, 3) are two keys";
    // One engine call for each pair; the repeated request for (1, 23) was answered from the kept
    // collection.
    EXPECT_EQ(engineMemory->Calls("GetDiagTroubleCodeList"), 2);

    // The numbers reach the engine in the caller's order.
    EXPECT_EQ(memory->GetDbDiagTroubleCodes(23, 1), nullptr);
    EXPECT_EQ(memory->GetDbDiagTroubleCodes(23, 1), nullptr);
    // Two calls for the lists found, plus two for the reversed pair (23, 1). As with single codes,
    // an absent list is asked for again.
    EXPECT_EQ(engineMemory->Calls("GetDiagTroubleCodeList"), 4);

    // A code reached through a list and the same code reached by number are two objects.
    engineMemory->codes[17] = std::dynamic_pointer_cast<FakeTroubleCode>(low.elements["P0017"]);
    asam::IMCDDbDiagTroubleCode* listed = codes->GetItemByName("P0017");
    ASSERT_NE(listed, nullptr);
    // Both paths end at the same fake element, yet the wrappers differ, because codes found by
    // number are kept apart from the items of a list. Callers cannot compare codes by pointer
    // across the two paths.
    EXPECT_NE(memory->GetDbDiagTroubleCodeByNumber(17), listed);
    EXPECT_MCD_ERROR(codes->GetItemByName("P9999"), 0xC020, kPar, "MCDDbDiagTroubleCodes::GetItemByName");
}

TEST_F(DbFaultMemoryTest, TroubleCodeListFailures)
{
    FakeNamedList list;
    list.Add<FakeTroubleCode>("P0001");
    engineMemory->lists = {{{1, 2}, &list}};

    engineMemory->failing = {"GetDiagTroubleCodeList"};
    // A failure of the list query itself reaches the caller as an exception, unlike the failing
    // count below, which only yields null.
    EXPECT_THROW(memory->GetDbDiagTroubleCodes(1, 2), CBaseException);
    engineMemory->failing.clear();

    // A collection that cannot be built answers null and keeps nothing.
    list.failCount = true;
    EXPECT_EQ(memory->GetDbDiagTroubleCodes(1, 2), nullptr);
    list.failCount = false;
    asam::IMCDDbDiagTroubleCodes* built = memory->GetDbDiagTroubleCodes(1, 2);
    // The same pair now succeeds, so the failed build did not leave a null or half-built entry
    // under (1, 2).
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetCount(), 1u);

    // A wrapper that was never bound to an engine element answers null from both lookups instead
    // of raising an error.
    CMCDDbFaultMemory withoutElement;
    EXPECT_EQ(withoutElement.GetDbDiagTroubleCodes(1, 2), nullptr);
    EXPECT_EQ(withoutElement.GetDbDiagTroubleCodeByNumber(1), nullptr);
}

TEST(DbDiagTroubleCodeTest, PassThroughsAndTheEmptyText)
{
    FakeTroubleCode engine("P0100");
    CMCDDbDiagTroubleCode code;
    code.SetEngineElement(&engine);
    // Each pass-through has its own value, so a wrapper method that forwards to the wrong engine
    // method shows up here.
    EXPECT_EQ(code.PassThroughA(), 71);
    EXPECT_EQ(code.PassThroughB(), 72);
    EXPECT_EQ(code.PassThroughC(), 73);
    EXPECT_EQ(code.PassThroughD(), 74);
    EXPECT_EQ(code.PassThroughE(), 75);

    char text[125];
    // Filling the buffer first makes visible which bytes the call writes. Only the first one may
    // change.
    std::strcpy(text, "untouched");
    code.GetEmptyText(text);
    EXPECT_EQ(text[0], '\0');
    EXPECT_STREQ(text + 1, "ntouched") << "a single NUL is written";
    // A null buffer is accepted and ignored.
    code.GetEmptyText(nullptr);

    engine.failing = {"PassThroughA", "PassThroughE"};
    EXPECT_THROW(code.PassThroughA(), CBaseException);
    EXPECT_THROW(code.PassThroughE(), CBaseException);
    std::strcpy(text, "x");
    // The empty text is still delivered while two of the engine's calls are failing.
    code.GetEmptyText(text);
    EXPECT_STREQ(text, "");
}
