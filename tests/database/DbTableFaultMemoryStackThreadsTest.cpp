// Several threads at once on the look-ups that lock in tables, fault memories and protocol
// stacks: the rows by name, index and key, the two trouble-code operations of one fault memory,
// the stack and parameter collections and a stack's parameter collection. Every thread must
// get the same objects, each built once.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DataMediator.h"
#include "database/DbFaultMemory.h"
#include "database/DbProtocolStack.h"
#include "database/DbTable.h"
#include "support/FakeLocationEngine.h"
#include "support/FakeParameterEngine.h"
#include "support/FakeTableEngine.h"
#include "support/RunTogether.h"

using namespace testsupport;
using testsupport::locationengine::FakeProtocolStack;
using testsupport::tableengine::FakeFaultMemory;
using testsupport::tableengine::FakeTable;
using testsupport::tableengine::FakeTableRowList;
using testsupport::tableengine::FakeTroubleCode;

namespace {

constexpr int kThreads = 8;
// Row keys are formed as i % 3, so these six rows share three keys and each key belongs to two
// rows.
constexpr int kRows = 6;

}  // namespace

TEST(DbTableThreads, RowsByNameIndexAndKeyAreBuiltOnce)
{
    FakeTable engineTable("TAB");
    FakeTableRowList engineRows;
    // Rows 0 to 5 receive the keys 0, 1, 2, 0, 1, 2, so a look-up by key has to choose between two
    // rows.
    for (int i = 0; i < kRows; ++i)
        engineRows.Add("Row" + std::to_string(i), std::to_string(i % 3));
    engineTable.rows = &engineRows;
    CDataMediator mediator;
    CMCDDbTable table;
    table.SetEngineElement(&engineTable);
    table.SetContext(&mediator);
    asam::IMCDDbTableParameters* rows = table.GetDbTableRows();
    ASSERT_NE(rows, nullptr);

    // The outer vector gets its full size before the threads start, and thread t appends only to
    // seen[t], so recording needs no lock of its own.
    std::vector<std::vector<asam::IMCDDbTableParameter*>> seen(kThreads);
    RunTogether(kThreads, [&](int t) {
        for (int i = 0; i < kRows; ++i) {
            // Each thread starts at a different offset, so different rows are requested at the
            // same moment: thread 2 visits rows 2, 3, 4, 5, 0, 1.
            const int row = (i + t) % kRows;
            ValueText key{};
            WriteValue(&key, 1, std::to_string(row % 3));
            seen[t].push_back(rows->GetItemByName("Row" + std::to_string(row)));
            // Positions count from 1, so row 0 is asked for as position 1.
            seen[t].push_back(rows->GetItemByIndex(static_cast<std::uint32_t>(row + 1)));
            seen[t].push_back(rows->GetItemByKey(&key));
        }
    });
    // Eight threads make 144 look-ups over three routes, yet the engine is asked once per row,
    // because all the routes end in the same kept objects.
    EXPECT_EQ(engineRows.Calls("GetItemByName"), kRows);
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kRows; ++i) {
            const int row = (i + t) % kRows;
            // Each step recorded three entries in the order name, index, key, so step i starts at
            // 3 * i.
            EXPECT_EQ(seen[t][3 * i], rows->GetItemByName("Row" + std::to_string(row)));
            EXPECT_EQ(seen[t][3 * i + 1], seen[t][3 * i]);
            // The key look-up settles on the lower position: Row4 has key "1", which Row1 also
            // holds, so Row1 is expected.
            EXPECT_EQ(seen[t][3 * i + 2], rows->GetItemByName("Row" + std::to_string(row % 3)));
        }
    }
}

TEST(DbFaultMemoryThreads, TroubleCodeOperationsShareOneLock)
{
    FakeFaultMemory engine("DTC_DOP");
    std::vector<FakeNamedList> lists(kRows);
    for (int i = 0; i < kRows; ++i) {
        engine.AddCode(static_cast<std::uint32_t>(i), "P000" + std::to_string(i));
        lists[i].Add<FakeTroubleCode>("P000" + std::to_string(i));
        // A list is filed under the pair of number and 100, which is exactly the pair the threads
        // pass to GetDbDiagTroubleCodes.
        engine.lists[{static_cast<std::uint32_t>(i), 100}] = &lists[i];
    }
    CMCDDbFaultMemory memory;
    memory.SetEngineElement(&engine);

    std::vector<std::vector<asam::IMCDObject*>> seen(kThreads);
    RunTogether(kThreads, [&](int t) {
        for (int i = 0; i < kRows; ++i) {
            const auto number = static_cast<std::uint32_t>((i + t) % kRows);
            // Both operations run in turn on one memory, so threads meet in the single-code
            // look-up and the list look-up at the same time.
            seen[t].push_back(memory.GetDbDiagTroubleCodeByNumber(number));
            seen[t].push_back(memory.GetDbDiagTroubleCodes(number, 100));
        }
    });
    // Each operation is called 48 times by the threads, but the engine may see only one call per
    // number.
    EXPECT_EQ(engine.Calls("GetDiagTroubleCodeByNumber"), kRows);
    EXPECT_EQ(engine.Calls("GetDiagTroubleCodeList"), kRows);
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kRows; ++i) {
            const auto number = static_cast<std::uint32_t>((i + t) % kRows);
            EXPECT_EQ(seen[t][2 * i], memory.GetDbDiagTroubleCodeByNumber(number));
            EXPECT_EQ(seen[t][2 * i + 1], memory.GetDbDiagTroubleCodes(number, 100));
        }
    }
}

TEST(DbProtocolStackThreads, StacksAndTheirParametersAreBuiltOnce)
{
    FakeNamedList engineStacks, engineParameters;
    for (int i = 0; i < kRows; ++i)
        engineParameters.Add<FakeParameter>("CP_" + std::to_string(i));
    engineStacks.Add<FakeProtocolStack>("ISO_15765_2")->parameters = &engineParameters;
    CDataMediator mediator;
    auto stacks = MakeDbCollection<CMCDDbProtocolStacks>(&engineStacks);
    stacks->SetItemContext(&mediator);

    std::vector<std::vector<asam::IMCDObject*>> seen(kThreads);
    RunTogether(kThreads, [&](int t) {
        asam::IMCDDbProtocolStack* stack = stacks->GetItemByName("ISO_15765_2");
        // A missing stack is recorded as null instead of being dereferenced inside a thread; the
        // main thread judges it afterwards.
        asam::IMCDDbProtocolParameters* parameters = stack ? stack->GetDbProtocolParameters() : nullptr;
        seen[t].push_back(stack);
        seen[t].push_back(parameters);
        for (int i = 0; parameters && i < kRows; ++i)
            seen[t].push_back(parameters->GetItemByName("CP_" + std::to_string((i + t) % kRows)));
    });
    asam::IMCDDbProtocolStack* stack = stacks->GetItemByName("ISO_15765_2");
    ASSERT_NE(stack, nullptr);
    asam::IMCDDbProtocolParameters* parameters = stack->GetDbProtocolParameters();
    EXPECT_EQ(engineStacks.itemCalls, 1);
    EXPECT_EQ(engineParameters.itemCalls, kRows);
    for (int t = 0; t < kThreads; ++t) {
        // A thread that got no parameters recorded two entries only, so the size of 8 must hold
        // before entries 2 to 7 are read.
        ASSERT_EQ(seen[t].size(), 2u + kRows);
        EXPECT_EQ(seen[t][0], stack);
        EXPECT_EQ(seen[t][1], parameters);
        for (int i = 0; i < kRows; ++i)
            EXPECT_EQ(seen[t][2 + i], parameters->GetItemByName("CP_" + std::to_string((i + t) % kRows)));
    }
}
