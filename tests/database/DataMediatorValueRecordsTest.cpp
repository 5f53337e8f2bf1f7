// The data mediator's value tables: storing with and without replacement, the end of the last
// matched value, records by identifier, and the log line of every stored record.
#include <string>

#include <gtest/gtest.h>

#include "DataMediatorValueSupport.h"
#include "support/TestSupport.h"

namespace {

// The positions and the length default to 0, so a record built from an ID and a text alone adds no
// end bit. Fields without an argument here keep whatever MatchParamInfo starts with.
MatchParamInfo Record(std::int32_t id, const std::string& lookupText, const std::string& phy = "",
                      std::int32_t bytePos = 0, std::int32_t bitPos = 0, std::int32_t matchLen = 0)
{
    MatchParamInfo record;
    record.ID = id;
    record.LookupText = lookupText;
    record.Phy = phy;
    record.BytePos = bytePos;
    record.BitPos = bitPos;
    record.matchLen = matchLen;
    return record;
}

// The table as (ID, LookupText, Phy) triples in ID order.
std::string Dump(const CDataMediator& mediator, const std::string& key)
{
    const ParamValueTable* table = mediator.FindValueTable(key);
    if (!table)
        return "<none>";
    std::string text;
    // The number printed is the table's own key for the entry, which shows where a record was
    // filed even when it was handed in with another ID.
    for (const auto& entry : table->GetRecords())
        text += "[" + std::to_string(entry.first) + " " + entry.second.LookupText + " " + entry.second.Phy + "]";
    return text;
}

struct ValueRecords : ::testing::Test {
    // The order of the members matters: inFolder needs the path of folder, and destruction runs in
    // reverse, so the mediator goes first and the folder last.
    testsupport::ScopedTempDir folder;  // the log lines land in its Log folder
    testsupport::ScopedCurrentDir inFolder{folder.Path()};
    CDataMediator mediator;
};

TEST_F(ValueRecords, StoringFollowsTheReplaceFlag)
{
    // With the flag set and a new LookupText, the expected ID is the number of records plus one.
    // One record with ID 0 makes the next one 2, not 1. Records 1 and 3 also make two, so the next
    // ID would be 3, which is taken, and the record is dropped.
    const struct {
        const char* what;
        std::vector<std::pair<MatchParamInfo, bool>> stores;
        const char* table;
    } cases[] = {
        {"a new table keeps the record's own ID, whatever the flag",
         {{Record(0, "a", "1"), true}, {Record(9, "b", "2"), true}}, "[0 a 1][2 b 2]"},
        {"flag clear, new ID", {{Record(1, "a", "1"), false}, {Record(5, "b", "2"), false}}, "[1 a 1][5 b 2]"},
        {"flag clear, ID taken: unchanged", {{Record(1, "a", "1"), false}, {Record(1, "b", "2"), false}}, "[1 a 1]"},
        {"flag set, same LookupText: earlier ID kept",
         {{Record(1, "a", "1"), false}, {Record(2, "b", "2"), false}, {Record(7, "a", "3"), true}},
         "[1 a 3][2 b 2]"},
        {"flag set, new LookupText: last ID + 1",
         {{Record(1, "a", "1"), false}, {Record(2, "b", "2"), false}, {Record(7, "c", "3"), true}},
         "[1 a 1][2 b 2][3 c 3]"},
        {"flag set, next ID taken: not stored",
         {{Record(1, "a", "1"), false}, {Record(3, "c", "3"), false}, {Record(9, "d", "4"), true}},
         "[1 a 1][3 c 3]"},
    };
    for (const auto& c : cases) {
        // Each case needs its own mediator, because they all store under the same key.
        CDataMediator fresh;
        for (const auto& store : c.stores)
            fresh.StoreValueRecord("key", store.first, store.second);
        EXPECT_EQ(Dump(fresh, "key"), c.table) << c.what;
        // Storing under one key must not create a table under another.
        EXPECT_EQ(Dump(fresh, "other"), "<none>") << c.what;
    }
}

TEST_F(ValueRecords, StoredRecordsAreCopiesThatShareThePduText)
{
    MatchParamInfo record = Record(1, "a", "1");
    record.PduText = std::string(4096, 'A');
    mediator.StoreValueRecord("key", record, false);
    // The change comes after the store, so a table that merely kept a reference would show
    // "changed" below.
    record.Phy = "changed";
    const MatchParamInfo* stored = mediator.FindValueTable("key")->GetRecord(1);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Phy, "1");
    // Both sides are C string pointers, so EXPECT_EQ compares addresses, not characters. Equal
    // text in a second buffer would fail.
    EXPECT_EQ(stored->PduText.c_str(), record.PduText.c_str());
}

// The search starts at the ID equal to the record count and goes down past records without a
// length; a missing ID ends it with 0. The end is BytePos * 8 + BitPos + matchLen: 3 * 8 + 4 + 4 =
// 32. At the limits, -10 * 8 + 8 = -72 gives 0, and a sum above 32 bits gives UINT32_MAX.
TEST_F(ValueRecords, TheLastMatchedEndBitSearchesDownFromTheLastIdentifier)
{
    const struct {
        const char* what;
        std::vector<MatchParamInfo> records;
        std::uint32_t end;
    } cases[] = {
        {"no table", {}, 0},
        {"identifiers 1 and 3: 2 is missing", {Record(1, "a", "", 0, 0, 8), Record(3, "c", "", 1, 0, 8)}, 0},
        {"the last has no length", {Record(1, "a", "", 1, 0, 16), Record(2, "b", "", 5, 0, 0)}, 24},
        {"the last has a length", {Record(1, "a", "", 1, 0, 16), Record(2, "b", "", 3, 4, 4)}, 32},
        {"none has a length", {Record(1, "a"), Record(2, "b")}, 0},
        {"only an identifier 0", {Record(0, "a", "", 2, 0, 8)}, 0},
        {"large positions", {Record(1, "a", "", 100000, 7, 1)}, 800008},
        {"beyond 32 bits: held at the largest end", {Record(1, "a", "", INT32_MAX, 7, INT32_MAX)}, UINT32_MAX},
        {"a negative end is 0", {Record(1, "a", "", -10, 0, 8)}, 0},
    };
    for (const auto& c : cases) {
        CDataMediator fresh;
        // The flag stays clear so that the IDs are kept as written. With it set, the record with
        // ID 3 would be filed as 2 and the gap would be gone. An empty list stores nothing and so
        // leaves no table.
        for (const MatchParamInfo& record : c.records)
            fresh.StoreValueRecord("key", record, false);
        EXPECT_EQ(fresh.GetLastMatchedEndBit("key"), c.end) << c.what;
    }
}

TEST_F(ValueRecords, RecordsByIdentifierWithZeroForTheLast)
{
    for (std::int32_t id = 1; id <= 3; ++id)
        mediator.StoreValueRecord("key", Record(id, "r" + std::to_string(id)), false);
    EXPECT_EQ(mediator.GetValueRecord("key", 0).ID, 3);
    EXPECT_EQ(mediator.GetValueRecord("key", 0).LookupText, "r3");
    EXPECT_EQ(mediator.GetValueRecord("key", 2).LookupText, "r2");

    // Three ways to miss: an ID past the last, a key without a table, and the largest unsigned
    // value, which would be -1 as a signed 32-bit ID.
    const MatchParamInfo missing[] = {mediator.GetValueRecord("key", 4), mediator.GetValueRecord("none", 0),
                                      mediator.GetValueRecord("key", 0xFFFFFFFFu)};
    // A miss is answered with a default record instead of an error, so a caller recognises it by
    // these field values.
    for (const MatchParamInfo& record : missing) {
        EXPECT_EQ(record.PID, -1);
        EXPECT_EQ(record.DataType, 255);
        EXPECT_EQ(record.LookupText, "");
    }

    // Identifiers 0 and 2: 0 asks for the record with ID 2 (two records).
    mediator.StoreValueRecord("gaps", Record(0, "zero"), false);
    // Because 0 stands for the last record, it does not fetch the record filed under ID 0 here.
    mediator.StoreValueRecord("gaps", Record(2, "two"), false);
    EXPECT_EQ(mediator.GetValueRecord("gaps", 0).LookupText, "two");
}

TEST_F(ValueRecords, TheTableReadsByCountAndLookupText)
{
    mediator.StoreValueRecord("key", Record(1, "a", "1"), false);
    mediator.StoreValueRecord("key", Record(2, "b", "2"), false);
    // With the flag clear only the ID has to be new, so two records may share the LookupText "b".
    // The lookup by text then returns the one with the lower ID.
    mediator.StoreValueRecord("key", Record(3, "b", "3"), false);
    const ParamValueTable* table = mediator.FindValueTable("key");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetCount(), 3u);
    ASSERT_NE(table->GetRecordByLookupText("b"), nullptr);
    EXPECT_EQ(table->GetRecordByLookupText("b")->ID, 2);
    EXPECT_EQ(table->GetRecordByLookupText("c"), nullptr);
    EXPECT_EQ(table->GetRecord(4), nullptr);
}

TEST_F(ValueRecords, RemovingTheTableAndTheKeyAreIndependent)
{
    // Both participants are locals and so are destroyed before the fixture's mediator, which their
    // destructors still call to withdraw.
    mediatortest::Participant source(&mediator, testsupport::kLengthKey, 11, "key", "len");
    mediatortest::Participant target(&mediator, testsupport::kValue, 11, "key", "data");
    mediator.RegisterRequestSource(&source);
    // The target is registered under "len", the LookupText of its source, and not under its own
    // text "data".
    mediator.RegisterRequestTarget(&target, "len");
    mediator.StoreValueRecord("key", Record(1, "len"), false);

    mediator.RemoveValueTable("key");
    // Removing a key that has no table must be harmless.
    mediator.RemoveValueTable("never stored");
    EXPECT_EQ(mediator.FindValueTable("key"), nullptr);
    // The value travels through the callback set on the source to the target's ApplySourceValue,
    // which adds one entry to received.
    source.ReceiveValue("4");
    EXPECT_EQ(target.received.size(), 1u);  // the target entry stays

    // The table was removed above, so it is stored again to give RemoveKey something to leave
    // alone.
    mediator.StoreValueRecord("key", Record(1, "len"), false);
    mediator.RemoveKey("key");
    EXPECT_NE(mediator.FindValueTable("key"), nullptr);  // the value table stays
    source.ReceiveValue("5");
    // Still one entry: after RemoveKey the value "5" no longer reaches the target.
    EXPECT_EQ(target.received.size(), 1u);
}

TEST_F(ValueRecords, EveryStoredRecordIsLoggedAsHandedIn)
{
    MatchParamInfo record = Record(3, "a", "12.5", 2, 4, 12);
    record.PID = 1;
    record.name = "Speed";
    record.StartBytePos = 2;
    // The log puts a dash between byte and bit position, so 2 and -1 appear as "2--1".
    record.StartBitPos = -1;
    record.Code = "125";
    record.Err = "none";
    // Larger than a signed 32-bit number can hold, so the log line shows whether the length is
    // printed as unsigned.
    record.ChildLen = 4000000000u;
    record.ChildErr = true;
    record.IsMatched = 1;
    mediator.StoreValueRecord("key", record, true);
    record.ID = 3;
    // IsMatched has three texts in the log: 1 is "true", 2 is "iden" and 0 is "false".
    record.IsMatched = 2;
    record.ChildErr = false;
    mediator.StoreValueRecord("key", record, false);  // not stored, still logged
    record.IsMatched = 0;
    mediator.StoreValueRecord("key", record, false);

    // The file is read while the mediator is still alive, so the lines must have reached the disk
    // by now.
    const std::string log = testsupport::ReadFile(folder.Path() / "Log" / "DefaultLog.log");
    EXPECT_NE(log.find("----->ID:3  PID:1  name:Speed matchLen:12  pos:2-4 {pos:2--1} Phy:12.5  Code:125  Err:none "
                       "ChildLen:4000000000  ChidlErr:true IsMatched:true"),
              std::string::npos)
        << log;
    // ChildErr is false in the second and third calls alone, so these two matches prove that the
    // records refused for their taken ID were logged too.
    EXPECT_NE(log.find("ChidlErr:false IsMatched:iden"), std::string::npos) << log;
    EXPECT_NE(log.find("ChidlErr:false IsMatched:false"), std::string::npos) << log;
}

}  // namespace
