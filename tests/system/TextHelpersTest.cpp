/*
 * Checks the helpers that move text between std::string and fixed-size character fields: generated
 * names, code page conversion, copies that cut, name slots, value records and maps filled from
 * slots. The copy tests mostly prefill the target with kFill, through Guarded or GuardedRecord,
 * call the helper, and then look at the text, its NUL and the bytes after the field. Inputs
 * cluster around the field sizes, because the last byte of a target field has to stay free for the
 * NUL. No test relies on data left by another, so they can run in any order.
 */
#include "system/TextHelpers.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

namespace {

constexpr char kFill = 'Z';  // not NUL, so a reader that runs past a field picks it up
// An overrun is noticed where it changes one of these bytes, so a write that skips past all 32
// would not show.
constexpr std::size_t kGuardSize = 32;

// A buffer of N bytes and guard bytes after it, all filled, so that a write past the buffer
// or a write where none is due shows.
template <std::size_t N>
struct Guarded {
    // Buffer and guard are one array, so reading on from bytes + N stays inside the same object.
    char bytes[N + kGuardSize];

    // The fill holds no NUL either, so Text() finds one only if the helper or the test wrote it.
    Guarded() { std::memset(bytes, kFill, sizeof bytes); }
    char* Data() { return bytes; }
    bool GuardIntact() const
    {
        return std::all_of(bytes + N, bytes + N + kGuardSize, [](char c) { return c == kFill; });
    }
    bool Untouched() const
    {
        return std::all_of(bytes, bytes + sizeof bytes, [](char c) { return c == kFill; });
    }
    // The text up to the NUL, or "<no NUL>" when the buffer holds none.
    std::string Text(std::size_t offset = 0) const
    {
        const char* start = bytes + offset;
        // The search stops at the end of the N bytes and does not enter the guard. The offset must
        // not exceed N, or the unsigned subtraction wraps. With several slots in one buffer, a
        // slot lacking its NUL reads on into the next one, which makes the comparison fail.
        const std::size_t length = strnlen(start, N - offset);
        return length == N - offset ? "<no NUL>" : std::string(start, length);
    }
};

// Two-byte characters of code page 936 (打开工程).
const std::string kAnsiChinese = "\xB4\xF2\xBF\xAA\xB9\xA4\xB3\xCC";

std::string Repeat(const std::string& piece, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// ---- MakeRuntimeGeneratedName ----

TEST(MakeRuntimeGeneratedName, JoinsPrefixShortNameAndNumber)
{
    struct Case {
        const char* shortName;
        std::int32_t number;
        const char* expected;
    };
    // The empty name keeps both underscores, and the two INT32 limits give the longest numbers, 10
    // digits and, for the minimum, a sign as well.
    const Case cases[] = {
        {"ReadVIN", 3, "#RtGen_ReadVIN_3"},
        {"", 0, "#RtGen__0"},
        {"X", -5, "#RtGen_X_-5"},
        {"Max", INT32_MAX, "#RtGen_Max_2147483647"},
        {"Min", INT32_MIN, "#RtGen_Min_-2147483648"},
    };
    for (const Case& c : cases) {
        // A new buffer for each case keeps the text of one case out of the next.
        Guarded<125> buffer;
        std::strcpy(buffer.Data(), c.shortName);
        // The buffer is input and output at once: the helper reads the short name from it, returns
        // the full name and also writes that name back.
        EXPECT_EQ(MakeRuntimeGeneratedName(buffer.Data(), c.number), c.expected);
        EXPECT_EQ(buffer.Text(), c.expected) << "written back";
        EXPECT_TRUE(buffer.GuardIntact());
    }
}

TEST(MakeRuntimeGeneratedName, LongNameReturnedWholeAndCutInTheBuffer)
{
    Guarded<125> buffer;
    // 124 letters and the NUL fill the 125 bytes exactly, the longest short name that is still
    // terminated.
    const std::string shortName(124, 'n');
    std::strcpy(buffer.Data(), shortName.c_str());
    const std::string expected = "#RtGen_" + shortName + "_12";
    EXPECT_EQ(MakeRuntimeGeneratedName(buffer.Data(), 12), expected);
    // The full name has 7 + 124 + 3 = 134 bytes. The buffer takes the first 124, the prefix and
    // 117 letters, so the number survives only in the returned string.
    EXPECT_EQ(buffer.Text(), expected.substr(0, 124));
    EXPECT_TRUE(buffer.GuardIntact());
}

TEST(MakeRuntimeGeneratedName, ShortNameWithoutNulIsReadWithinTheBuffer)
{
    Guarded<125> buffer;
    std::memset(buffer.Data(), 'n', 125);  // no NUL: the guard bytes follow
    // All 125 bytes are letters, yet 124 are expected: the last byte of the field does not count
    // as text. A 'Z' in the result would mean that the guard had been read.
    EXPECT_EQ(MakeRuntimeGeneratedName(buffer.Data(), 1), "#RtGen_" + std::string(124, 'n') + "_1");
    EXPECT_TRUE(buffer.GuardIntact());
}

TEST(MakeRuntimeGeneratedName, CutKeepsWholeCharactersOfTheShortName)
{
    Guarded<125> buffer;
    // 2 + 40 * 3 = 122 bytes, so the short name itself fits and only the added prefix and number
    // force a cut.
    const std::string shortName = "ab" + Repeat("\xE4\xB8\xAD", 40);
    std::strcpy(buffer.Data(), shortName.c_str());
    MakeRuntimeGeneratedName(buffer.Data(), 1);
    // 9 bytes and 38 characters make 123 bytes; the 39th character would end at byte 126.
    EXPECT_EQ(buffer.Text(), "#RtGen_ab" + Repeat("\xE4\xB8\xAD", 38));
    EXPECT_TRUE(buffer.GuardIntact());
}

TEST(MakeRuntimeGeneratedName, NullBufferGivesTheNameOfAnEmptyShortName)
{
    // With no buffer to read or write, the returned string is the whole result.
    EXPECT_EQ(MakeRuntimeGeneratedName(nullptr, 5), "#RtGen__5");
}

// ---- conversions ----

TEST(TextHelperConversions, ForwardToTheCodePage)
{
    // The same four characters as kAnsiChinese, three bytes each here and two there. The expected
    // bytes hold only where the conversion uses code page 936.
    const std::string utf8 = "\xE6\x89\x93\xE5\xBC\x80\xE5\xB7\xA5\xE7\xA8\x8B";
    EXPECT_EQ(Utf8ToAnsi(utf8.c_str()), kAnsiChinese);
    EXPECT_EQ(AnsiToUtf8(kAnsiChinese.c_str()), utf8);
    EXPECT_EQ(Utf8ToAnsi(""), "");
    EXPECT_EQ(AnsiToUtf8("Plain ASCII"), "Plain ASCII");
}

// ---- CopyText and CopyName ----

TEST(CopyText, CutsAnsiTextWithoutSplittingCharacters)
{
    struct Case {
        const char* name;
        std::size_t capacity;
        std::string text;
        std::string expected;
    };
    // The capacity includes the NUL, so 4 leaves 3 bytes of text: 'a' and one pair fit, and the
    // second pair is dropped whole. A trail byte can look like ASCII, as in B4 41, so a byte's
    // role depends on the bytes before it. '0' is no valid trail, so B4 and '0' count as two
    // single bytes. Literals are split after \xB4 because a following hex digit would join the
    // escape.
    const Case cases[] = {
        {"empty", 4, "", ""},
        {"one byte holds only the NUL", 1, "abc", ""},
        {"fits exactly", 4, "abc", "abc"},
        {"one byte too long", 4, "abcd", "abc"},
        {"pair ends at the limit", 4, "a\xB4\xF2\xBF\xAA", "a\xB4\xF2"},
        {"lead byte at the limit dropped", 3, "a\xB4\xF2", "a"},
        {"only pairs, odd limit", 6, kAnsiChinese, "\xB4\xF2\xBF\xAA"},
        {"trail byte in ASCII range", 3, "\xB4" "A" "\xB4" "B", "\xB4" "A"},
        {"lead byte without valid trail is one byte", 3, "\xB4" "01", "\xB4" "0"},
        {"0x80 and 0xFF are single bytes", 3, "\x80\xFF\xB4\xF2", "\x80\xFF"},
        {"whole text ending in a lone lead byte", 4, "ab\xB4", "ab\xB4"},
    };
    for (const Case& c : cases) {
        Guarded<16> buffer;
        CopyText(buffer.Data(), c.capacity, c.text, TextEncoding::kAnsi);
        EXPECT_EQ(buffer.Text(), c.expected) << c.name;
        // The check starts at the capacity, not at byte 16, since the capacity passed is smaller
        // than the buffer and GuardIntact() would miss a write in between.
        EXPECT_TRUE(std::all_of(buffer.bytes + c.capacity, buffer.bytes + sizeof buffer.bytes,
                                [](char b) { return b == kFill; }))
            << c.name << ": wrote past the capacity";
    }
}

TEST(CopyText, CutsUtf8TextWithoutSplittingCharacters)
{
    struct Case {
        const char* name;
        std::size_t capacity;
        std::string text;
        std::string expected;
    };
    const std::string zhong = "\xE4\xB8\xAD";        // three bytes
    const std::string smile = "\xF0\x9F\x98\x80";    // four bytes
    // With capacity 8 the limit is 7 bytes, so two three-byte characters (6 bytes) stay and the
    // third goes. In the code-page case the limit of 3 falls before BF, which reads as a
    // continuation of F2, so F2 goes too and "a\xB4" remains. A run of 0x80 has no lead byte to
    // cut before, so the full 5 bytes stay.
    const Case cases[] = {
        {"fits exactly", 4, "abc", "abc"},
        {"one byte too long", 4, "abcd", "abc"},
        {"two-byte character ends at the limit", 4, "a\xC3\xA9" "b", "a\xC3\xA9"},
        {"two-byte character across the limit", 3, "a\xC3\xA9", "a"},
        {"three-byte character cut after its first byte", 3, "a" + zhong, "a"},
        {"three-byte character cut after its second byte", 4, "ab" + zhong, "ab"},
        {"three-byte characters only", 8, zhong + zhong + zhong, zhong + zhong},
        {"four-byte character across the limit", 6, "ab" + smile, "ab"},
        {"four-byte character at the limit", 7, "ab" + smile + "c", "ab" + smile},
        // Code-page bytes read as UTF-8: the cut falls before what reads as a lead byte.
        {"lead and trail bytes of the code page", 4, "a\xB4\xF2\xBF\xAA", "a\xB4"},
        {"a run of continuation bytes is cut at the limit", 6, std::string(8, '\x80'), std::string(5, '\x80')},
    };
    for (const Case& c : cases) {
        Guarded<16> buffer;
        // No encoding is passed, so these cases also pin the default to the UTF-8 rule.
        CopyText(buffer.Data(), c.capacity, c.text);
        EXPECT_EQ(buffer.Text(), c.expected) << c.name;
        // CutLength takes the limit without the NUL, hence capacity - 1. A case with capacity 0
        // would wrap here.
        EXPECT_EQ(CutLength(c.text.data(), c.text.size(), c.capacity - 1, TextEncoding::kUtf8), c.expected.size())
            << c.name;
        EXPECT_TRUE(std::all_of(buffer.bytes + c.capacity, buffer.bytes + sizeof buffer.bytes,
                                [](char b) { return b == kFill; }))
            << c.name << ": wrote past the capacity";
    }
}

TEST(CopyText, ZeroCapacityOrNullTargetWritesNothing)
{
    Guarded<4> buffer;
    // Capacity 0 has no room even for the NUL, so the first byte must keep its fill as well.
    CopyText(buffer.Data(), 0, "abc");
    EXPECT_TRUE(buffer.Untouched());
    // There is nothing to compare; the test passes if the call returns.
    CopyText(nullptr, 10, "abc");
}

TEST(CopyName, HoldsAtMost124Bytes)
{
    // 123, 124 and 125 lie around the limit: 124 is the longest name kept whole, and 125 loses one
    // byte.
    for (std::size_t length : {0u, 1u, 123u, 124u, 125u, 300u}) {
        Guarded<125> buffer;
        const std::string name(length, 'q');
        // CopyName gets no capacity, so the caller must supply a buffer of 125 bytes.
        CopyName(buffer.Data(), name);
        EXPECT_EQ(buffer.Text(), name.substr(0, 124)) << length;
        EXPECT_TRUE(buffer.GuardIntact()) << length;
    }
}

// ---- CopyNameSetToArray ----

TEST(CopyNameSetToArray, WritesNamesInPositionOrderIntoConsecutiveSlots)
{
    Guarded<3 * 125> slots;
    // The keys have gaps and are listed out of order. The map sorts them, and names are packed
    // without holes: key 3 goes to the second slot and key 7 to the third.
    const std::map<std::uint32_t, std::string> names = {{7, "Third"}, {1, "First"}, {3, "Second"}};
    CopyNameSetToArray(reinterpret_cast<NameSlot*>(slots.Data()), names);
    EXPECT_EQ(slots.Text(0), "First");
    EXPECT_EQ(slots.Text(125), "Second");
    EXPECT_EQ(slots.Text(250), "Third");
    EXPECT_TRUE(slots.GuardIntact());
}

TEST(CopyNameSetToArray, LongNameIsCutWithinItsSlot)
{
    Guarded<2 * 125> slots;
    CopyNameSetToArray(reinterpret_cast<NameSlot*>(slots.Data()),
                       {{1, std::string(200, 'L')}, {2, "Next"}});
    // If the first name ran past its 125 bytes, "Next" would overwrite the excess and the guard
    // would stay intact. Only the missing NUL, seen as a longer text here, gives the overrun away.
    EXPECT_EQ(slots.Text(0), std::string(124, 'L'));
    EXPECT_EQ(slots.Text(125), "Next");
    EXPECT_TRUE(slots.GuardIntact());
}

TEST(CopyNameSetToArray, EmptyIndexWritesNothing)
{
    Guarded<125> slots;
    CopyNameSetToArray(reinterpret_cast<NameSlot*>(slots.Data()), {});
    EXPECT_TRUE(slots.Untouched());
    // A null target must be accepted even when there are names to write.
    CopyNameSetToArray(nullptr, {{1, "ignored"}});
}

// ---- CopyValueText and CopyLongValueText ----

template <class Record>
struct GuardedRecord {
    Record record;
    char guard[kGuardSize];

    // Overwriting the whole object is valid only for a Record that is plain data, without virtual
    // functions or members such as std::string. Afterwards the record's fields hold fill bytes
    // until a test sets them.
    GuardedRecord() { std::memset(this, kFill, sizeof *this); }
    bool GuardIntact() const
    {
        return std::all_of(guard, guard + kGuardSize, [](char c) { return c == kFill; });
    }
};

TEST(CopyValueText, CopiesTextThenType)
{
    GuardedRecord<ValueText> source;
    source.record.type = 7;
    std::strcpy(source.record.text, "12.5");
    GuardedRecord<ValueText> target;
    CopyValueText(source.record, target.record);
    EXPECT_STREQ(target.record.text, "12.5");
    EXPECT_EQ(target.record.type, 7);
}

TEST(CopyValueText, FullFieldAndFieldWithoutNul)
{
    // 259 letters and a NUL fill the text field exactly, while 260 leave no NUL. Both must give
    // the same 259 letters.
    for (std::size_t length : {259u, 260u}) {
        GuardedRecord<ValueText> source;
        source.record.type = 3;
        std::memset(source.record.text, 'v', length);
        if (length < sizeof source.record.text)
            source.record.text[length] = '\0';
        GuardedRecord<ValueText> target;
        // The text is the record's last field, so the source's guard bytes come next and would
        // show up in the copy if the read ran on.
        CopyValueText(source.record, target.record);
        EXPECT_EQ(std::string(target.record.text), std::string(259, 'v')) << length;
        EXPECT_EQ(target.record.type, 3);
        EXPECT_TRUE(target.GuardIntact()) << length;
    }
}

TEST(CopyValueText, CopyOntoItselfKeepsTheRecord)
{
    ValueText record{4, "self"};
    // Source and target are the same object, so the helper must not clear the target before it has
    // read the source.
    CopyValueText(record, record);
    EXPECT_STREQ(record.text, "self");
    EXPECT_EQ(record.type, 4);
}

TEST(CopyLongValueText, FieldWithoutNulIsCutTo9999)
{
    // Static storage keeps two records of about ten thousand bytes each off the stack.
    static GuardedRecord<LongValueText> source;
    static GuardedRecord<LongValueText> target;
    source.record.type = 9;
    std::memset(source.record.text, 'w', sizeof source.record.text);
    CopyLongValueText(source.record, target.record);
    EXPECT_EQ(std::strlen(target.record.text), 9999u);
    EXPECT_EQ(target.record.type, 9);
    EXPECT_TRUE(target.GuardIntact());
}

// ---- CopyValueTextArray ----

class CopyValueTextArrayTest : public testing::Test {
protected:
    // Google Test builds a new fixture for each test, so a test may overwrite these records.
    ValueText records[3] = {{1, "alpha"}, {2, "beta"}, {3, "gamma"}};
    Guarded<3 * 256> slots;
    // This holds a pointer into slots, which is declared first and therefore already built. The
    // count of -99 shows whether a call sets it.
    KeyList target{-99, reinterpret_cast<KeySlot*>(slots.Data())};

    // The result points at the fixture's records, so changes made to them before the copy are seen
    // by it.
    ValueTextArray Source(std::int32_t count) { return ValueTextArray{count, records}; }
};

TEST_F(CopyValueTextArrayTest, CopiesCountAndTextsOnly)
{
    CopyValueTextArray(Source(2), target);
    EXPECT_EQ(target.count, 2);
    EXPECT_EQ(slots.Text(0), "alpha");
    EXPECT_EQ(slots.Text(256), "beta");
    // Two of three records are copied, so the third slot, from byte 512, must keep its fill.
    EXPECT_EQ(slots.bytes[512], kFill) << "slot beyond the count written";
}

TEST_F(CopyValueTextArrayTest, CountZeroOrNegativeWritesNoSlot)
{
    for (std::int32_t count : {0, -1, INT32_MIN}) {
        // The previous round left 0 here; without the reset a call that sets nothing would pass.
        target.count = -99;
        CopyValueTextArray(Source(count), target);
        EXPECT_EQ(target.count, 0) << count;
        EXPECT_TRUE(slots.Untouched()) << count;
    }
}

TEST_F(CopyValueTextArrayTest, LongTextIsCutTo255)
{
    std::memset(records[0].text, 'k', sizeof records[0].text);  // no NUL at all
    records[1].text[0] = '\0';
    // 256 letters are one more than a slot can hold beside its NUL, so exactly one is lost.
    std::memset(records[2].text, 'm', 256);
    records[2].text[256] = '\0';
    CopyValueTextArray(Source(3), target);
    EXPECT_EQ(slots.Text(0), std::string(255, 'k'));
    EXPECT_EQ(slots.Text(256), "");
    EXPECT_EQ(slots.Text(512), std::string(255, 'm'));
    EXPECT_TRUE(slots.GuardIntact());
}

TEST_F(CopyValueTextArrayTest, MissingArraysGiveCountZero)
{
    const ValueTextArray noEntries{2, nullptr};
    CopyValueTextArray(noEntries, target);
    // The count falls to 0 although the source says 2, so a reader of the list does not walk slots
    // that were not filled.
    EXPECT_EQ(target.count, 0);
    KeyList noSlots{-99, nullptr};
    CopyValueTextArray(Source(2), noSlots);
    EXPECT_EQ(noSlots.count, 0);
    EXPECT_TRUE(slots.Untouched());
}

// ---- FillIndexedNameMap ----

TEST(FillIndexedNameMap, EntersPositionsFromOne)
{
    const EngineNameSlot slots[2] = {"Alpha", "Beta"};
    std::map<std::uint32_t, std::string> names;
    FillIndexedNameMap(slots, 2, names);
    const std::map<std::uint32_t, std::string> expected = {{1, "Alpha"}, {2, "Beta"}};
    EXPECT_EQ(names, expected);
}

TEST(FillIndexedNameMap, KeepsEntriesAlreadyPresent)
{
    const EngineNameSlot slots[2] = {"Alpha", "Beta"};
    // Position 1 is taken, so "Alpha" is not entered; position 2 is free and gets "Beta"; 9 lies
    // beyond the slots and stays.
    std::map<std::uint32_t, std::string> names = {{1, "Kept"}, {9, "Other"}};
    FillIndexedNameMap(slots, 2, names);
    const std::map<std::uint32_t, std::string> expected = {{1, "Kept"}, {2, "Beta"}, {9, "Other"}};
    EXPECT_EQ(names, expected);
}

TEST(FillIndexedNameMap, CountZeroOrNullSlotsLeaveTheMap)
{
    const EngineNameSlot slots[1] = {"Alpha"};
    std::map<std::uint32_t, std::string> names = {{4, "Four"}};
    const auto before = names;
    FillIndexedNameMap(slots, 0, names);
    EXPECT_EQ(names, before);
    // The count says 3, so the null pointer alone has to stop the loop.
    FillIndexedNameMap(nullptr, 3, names);
    EXPECT_EQ(names, before);
}

TEST(FillIndexedNameMap, SlotWithoutNulIsReadUpTo128Bytes)
{
    struct {
        EngineNameSlot slots[2];
        char guard[kGuardSize];
    } engine;
    std::memset(&engine, kFill, sizeof engine);
    // Different letters in the two slots reveal a read that runs from one into the other.
    std::memset(engine.slots[0], 'e', sizeof(EngineNameSlot));
    std::memset(engine.slots[1], 'f', sizeof(EngineNameSlot));  // the guard follows
    std::map<std::uint32_t, std::string> names;
    FillIndexedNameMap(engine.slots, 2, names);
    // All 128 bytes count as text here, because the result is a std::string and no byte has to be
    // given up for a NUL.
    EXPECT_EQ(names[1], std::string(128, 'e'));
    EXPECT_EQ(names[2], std::string(128, 'f'));
}

}  // namespace
