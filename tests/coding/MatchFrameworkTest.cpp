// The matching framework: which method and cell the facade chooses, where a record's value
// starts (from its own position, its parent's, or after the value before it in its list), the
// test of physical constants and the follow-on records.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "coding/MatchCell.h"
#include "coding/MatchCellObj.h"
#include "coding/MatchFacade.h"
#include "tests/coding/MatchTestSupport.h"

using namespace matchtest;

namespace {

// The shared operations alone, for testing them on their own.
class PlainCell : public IMatchCell {
public:
    // Matches nothing; the tests call the inherited operations directly.
    bool Match(std::int32_t, std::int32_t, CMCDDbParameter*, MatchParamInfo&) override { return false; }
};

// SetUp hands the mediator to the cell before each test, since placing a record means reading the
// records filed earlier. File stores them under key-1, in the order given, as matches already
// made.
struct MatchFrameworkTest : ::testing::Test {
    CDataMediator mediator;
    PlainCell cell;
    void SetUp() override { cell.SetMediator(&mediator); }

    void File(const std::vector<MatchParamInfo>& records)
    {
        for (const MatchParamInfo& r : records)
            mediator.StoreValueRecord("key-1", r, false);
    }
};

}  // namespace

TEST_F(MatchFrameworkTest, TheFacadeLeavesRecordsOfUnmatchedDataTypesAsTheyCame)
{
    MatchedParameter structure(mediator, "Structure");
    // None of these data types leads to a cell, so Match returns false and must not touch the
    // record. The values set below differ from what a cell would write, and BytePos stays 0
    // although StartBytePos is 1, so not even the position has been worked out.
    for (std::uint32_t dataType : {255u, 17u, 21u, 22u, 24u}) {
        SCOPED_TRACE(dataType);
        structure.element.dataType = dataType;
        MatchParamInfo record = RecordFor("62F190");
        record.StartBytePos = 1;
        record.Phy = "kept";
        record.DataType = 7;
        CFacadeMatchParamMeth facade(&structure.parameter, &mediator, record);
        EXPECT_FALSE(facade.Match());
        const MatchParamInfo& after = facade.Record();
        EXPECT_EQ(after.Phy, "kept");
        EXPECT_EQ(after.DataType, 7);
        EXPECT_EQ(after.IsMatched, 0);
        EXPECT_EQ(after.BytePos, 0);
        EXPECT_EQ(after.StartBytePos, 1);
    }
}

TEST_F(MatchFrameworkTest, TheFacadeChoosesTheCellByDataTypeAndParameterType)
{
    MatchedParameter value(mediator);
    value.element.SetDataObject(DataObject("xsi:type=\"STANDARD-LENGTH-TYPE\" BASE-DATA-TYPE=\"A_UINT32\""));
    // One data object serves all rows, so only the two type numbers can change the outcome.
    const struct {
        std::uint32_t dataType, parameterType;
        std::string phy, code;
        std::int32_t dataTypeAfter;
    } cases[] = {
        {11, testsupport::kValue, "", "98", 3},
        {1, testsupport::kSystem, "", "98", 3},
        {11, testsupport::kReserved, "reserved", "reserved", 2},
        {11, testsupport::kMatchingRequest, "62", "98", 255},
        {20, testsupport::kValue, "62", "98", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameterType);
        value.element.dataType = c.dataType;
        value.element.parameterType = c.parameterType;
        MatchParamInfo record = RecordFor("62F190");
        record.DataType = 3;
        CFacadeMatchParamMeth facade(&value.parameter, &mediator, record);
        EXPECT_TRUE(facade.Match());
        MatchParamInfo after = facade.TakeRecord();
        EXPECT_EQ(after.IsMatched, 1);
        EXPECT_EQ(after.Phy, c.phy);
        EXPECT_EQ(after.Code, c.code);
        EXPECT_EQ(after.DataType, c.dataTypeAfter);
    }
}

TEST_F(MatchFrameworkTest, TheFirstValueOfAKeyStartsAtTheBeginningOfThePdu)
{
    MatchParamInfo record = RecordFor("62F190");
    // These must be ignored: with nothing filed under the key, the value goes to byte 0, bit 0,
    // whatever its start position says.
    record.StartBytePos = 2;
    record.StartBitPos = 3;
    // A pair of -1 asks for the position to be worked out; the result comes back in these
    // variables and in the record.
    std::int32_t byte = -1, bit = -1;
    EXPECT_TRUE(cell.ResolvePosition(byte, bit, record));
    EXPECT_EQ(byte, 0);
    EXPECT_EQ(bit, 0);
    EXPECT_EQ(record.BytePos, 0);
    EXPECT_EQ(record.BitPos, 0);

    // Positions given are taken as they are.
    byte = 2;
    bit = 5;
    EXPECT_TRUE(cell.ResolvePosition(byte, bit, record));
    EXPECT_EQ(byte, 2);
    EXPECT_EQ(bit, 5);
    // A negative position given lies outside every PDU.
    byte = -3;
    bit = 0;
    EXPECT_FALSE(cell.ResolvePosition(byte, bit, record));
    // The bit position is checked on its own too, even when the byte is valid.
    byte = 0;
    bit = -2;
    EXPECT_FALSE(cell.ResolvePosition(byte, bit, record));
}

TEST_F(MatchFrameworkTest, PlacesARecordFromItsKeysTable)
{
    // The table holds what was filed before, and the four numbers are the new record's ID, parent
    // ID and start position. A start byte of -1 means that the record has no position of its own.
    // The last three members are expected in the record even when the place is outside the PDU.
    struct Case {
        const char* what;
        std::vector<MatchParamInfo> table;
        std::int32_t id, pid, startByte, startBit;
        std::string pdu;
        bool inside;
        std::int32_t isMatched, bytePos, bitPos;
    };
    // A position of its own is added to that of the parent: 1.6 plus 0.3 is bit 9, which carries
    // to byte 2, bit 1. A negative byte is not evened out by its bits, so -5 with bit 60 stays
    // outside instead of becoming byte 2. Two positions of 0x7FFFFFF0 add up to more than 32 bits
    // hold, and the sum stops at INT32_MAX. A parent ID that no record carries gives byte 0, bit
    // 0. If the value before it in the list is not present, the record becomes 2 as well, own
    // position or not.
    const std::vector<Case> cases = {
        {"its own position at top level", {Filed(1, -1, 0, 0, 8)}, 2, -1, 2, 0, "62F190", true, 0, 2, 0},
        {"relative to its parent", {Filed(1, -1, 0, 0, 8), Filed(2, -1, 0, 0, 8), Filed(3, -1, 1, 0, 8)}, 4, 3, 2, -1,
         "62F19000AA", true, 0, 3, 0},
        {"relative to its parent's bit", {Filed(1, -1, 0, 0, 8), Filed(2, -1, 1, 4, 4)}, 3, 2, 3, 0, "62F1900000", true, 0,
         4, 4},
        {"bits carry into bytes", {Filed(1, -1, 1, 6, 2)}, 2, 1, 0, 3, "62F190", true, 0, 2, 1},
        {"after a value that is not present", {Filed(1, -1, 0, 0, 8), Filed(2, 1, 9, 0, 8, 2)}, 3, 1, 1, 0, "62F190",
         false, 2, 1, 0},
        {"at the end of the PDU", {Filed(1, -1, 0, 0, 8)}, 2, -1, 3, 0, "62F190", false, 0, 3, 0},
        {"beyond the end of the PDU", {Filed(1, -1, 0, 0, 8)}, 2, -1, 9, 0, "62F190", false, 0, 9, 0},
        {"a negative position", {Filed(1, -1, 0, 0, 8)}, 2, -1, -5, 60, "62F190", false, 0, -5, 60},
        {"a parent far away", {Filed(1, -1, 0x7FFFFFF0, 0, 8)}, 2, 1, 0x7FFFFFF0, 0, "62F190", false, 0, INT32_MAX, 0},
        {"a parent no record carries", {Filed(1, -1, 0, 0, 8)}, 2, 7, 1, 0, "62F190", true, 0, 0, 0},

        // Without a BYTE-POSITION: after the value before it in its list.
        {"after the previous value", {Filed(1, -1, 0, 0, 8), Filed(2, -1, 1, 0, 16)}, 3, -1, -1, 0, "62F1900102", true, 0,
         3, 0},
        {"after a value ending inside a byte", {Filed(1, -1, 0, 0, 8), Filed(2, -1, 1, 0, 4)}, 3, -1, -1, 0, "62F190",
         true, 0, 2, 0},
        {"its bit position within that byte", {Filed(1, -1, 0, 0, 8)}, 2, -1, -1, 4, "62F190", true, 0, 1, 4},
        {"after a structure and its children",
         {Filed(1, -1, 0, 0, 8), Filed(2, -1, 1, 0, 0), Filed(3, 2, 1, 0, 8), Filed(4, 2, 2, 0, 8)}, 5, -1, -1, 0,
         "62F19000", true, 0, 3, 0},
        {"the first of its parent's list", {Filed(1, -1, 0, 0, 8), Filed(2, -1, 1, 4, 0)}, 3, 2, -1, 0, "62F19000", true, 0,
         1, 4},
        {"after its sibling inside a structure",
         {Filed(1, -1, 0, 0, 8), Filed(2, -1, 1, 0, 0), Filed(3, 2, 1, 0, 8)}, 4, 2, -1, 0, "62F19000", true, 0, 2, 0},
        {"after the previous value that is not present", {Filed(1, -1, 0, 0, 8), Filed(2, -1, 1, 0, 8, 2)}, 3, -1, -1, 0,
         "62F190", false, 2, 1, 0},
        {"after the previous value, at the end", {Filed(1, -1, 0, 0, 8), Filed(2, -1, 1, 0, 16)}, 3, -1, -1, 0, "62F190",
         false, 0, 3, 0},
    };
    // Rows without a start byte continue after the previous value in the same list, at the next
    // whole byte: 16 bits from byte 1 lead to byte 3, and 4 bits from byte 1 lead to byte 2. The
    // record's own bit position is then added. A structure filed with length 0 ends where its
    // children end, so with children at bytes 1 and 2 the next value is at 3. The first child
    // starts exactly at its parent, bits included, as at 1.4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Records left by the row before would be taken as parents or predecessors.
        mediator.RemoveValueTable("key-1");
        File(c.table);
        MatchParamInfo record = RecordFor(c.pdu);
        record.ID = c.id;
        record.PID = c.pid;
        record.StartBytePos = c.startByte;
        record.StartBitPos = c.startBit;
        std::int32_t byte = -1, bit = -1;
        EXPECT_EQ(cell.ResolvePosition(byte, bit, record), c.inside);
        EXPECT_EQ(record.IsMatched, c.isMatched);
        EXPECT_EQ(record.BytePos, c.bytePos);
        EXPECT_EQ(record.BitPos, c.bitPos);
        // The output variables are checked only for a place inside the PDU; otherwise only the
        // record's position is.
        if (c.inside) {
            EXPECT_EQ(byte, c.bytePos);
            EXPECT_EQ(bit, c.bitPos);
        }
    }
}

TEST_F(MatchFrameworkTest, ACellThatCannotPlaceItsValueReportsItNotPresent)
{
    File({Filed(1, -1, 0, 0, 8)});
    MatchedParameter value(mediator);
    value.element.SetDataObject(DataObject("xsi:type=\"STANDARD-LENGTH-TYPE\" BASE-DATA-TYPE=\"A_UINT32\""));
    MatchParamInfo record = RecordFor("62F190");
    record.ID = 2;
    // Byte 3 is just past the three bytes of the PDU. Placing alone leaves IsMatched at 0 there,
    // as the table above shows; it is the value cell that turns this into 2, and it gives no error
    // text.
    record.StartBytePos = 3;
    record.StartBitPos = 0;
    CFacadeMatchParamMeth facade(&value.parameter, &mediator, record);
    EXPECT_FALSE(facade.Match());
    EXPECT_EQ(facade.Record().IsMatched, 2);
    EXPECT_EQ(facade.Record().Err, "");
}

TEST_F(MatchFrameworkTest, MakesFollowOnRecords)
{
    MatchParamInfo previous = RecordFor("62F190");
    previous.ID = 4;
    previous.PID = 1;
    // Byte 2, bit 4 plus 12 bits is bit 32, so the next record starts at byte 4, bit 0.
    previous.BytePos = 2;
    previous.BitPos = 4;
    previous.matchLen = 12;
    previous.Phy = "phy";
    previous.Code = "code";
    previous.IsMatched = 2;
    previous.LookupText = "link";

    MatchParamInfo next;
    // The new record becomes a child of the previous one: its PID is the previous ID, 4, and not
    // the previous PID. It counts as matched at once with the length passed in, although the
    // previous record is not present, and takes over the PDU and the lookup text but not the
    // values.
    cell.MakeNextRecord(next, previous, 7);
    EXPECT_EQ(next.ID, 5);
    EXPECT_EQ(next.PID, 4);
    EXPECT_EQ(next.BytePos, 4);
    EXPECT_EQ(next.BitPos, 0);
    EXPECT_EQ(next.matchLen, 7);
    EXPECT_EQ(next.IsMatched, 1);
    EXPECT_EQ(next.Phy, "");
    EXPECT_EQ(next.Code, "");
    EXPECT_EQ(next.LookupText, "link");
    EXPECT_EQ(next.PduText, "62F190");

    MatchParamInfo sibling;
    // Gets the same ID and PID as the next record, but stays at the previous position with no
    // length and unmatched, so it still has to be matched there.
    cell.MakeSiblingRecord(sibling, previous);
    EXPECT_EQ(sibling.ID, 5);
    EXPECT_EQ(sibling.PID, 4);
    EXPECT_EQ(sibling.BytePos, 2);
    EXPECT_EQ(sibling.BitPos, 4);
    EXPECT_EQ(sibling.matchLen, 0);
    EXPECT_EQ(sibling.IsMatched, 0);
    EXPECT_EQ(sibling.Phy, "");
}

TEST_F(MatchFrameworkTest, OnlyAPhysicalConstantIsComparedWithItsValue)
{
    MatchedParameter constant(mediator);
    testsupport::WriteValue(&constant.element.defaultValue, 5, "0C");
    // The comparison is on exact text, so 0c differs from 0C. A difference turns 1 into 0, but a
    // value already marked 2 stays 2, and other parameter types are left alone.
    const struct {
        std::uint32_t type;
        std::string phy;
        std::int32_t before, after;
    } cases[] = {
        {testsupport::kPhysConst, "12", 1, 0},
        {testsupport::kPhysConst, "0C", 1, 1},
        {testsupport::kPhysConst, "0c", 1, 0},
        {testsupport::kPhysConst, "12", 2, 2},
        {testsupport::kValue, "12", 1, 1},
    };
    for (const auto& c : cases) {
        constant.element.parameterType = c.type;
        MatchParamInfo record;
        record.Phy = c.phy;
        record.IsMatched = c.before;
        // The return value is true even when the constant differs; only IsMatched tells the two
        // apart.
        EXPECT_TRUE(cell.CheckPhysConstant(record, &constant.parameter));
        EXPECT_EQ(record.IsMatched, c.after) << c.phy;
    }
}
