// TEXTTABLE: the long name of the first text-table element whose interval holds the coded
// value; the default value's V, or its VT, when none does.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CompuTestSupport.h"

using namespace computest;
using namespace testsupport::constraintengine;

namespace {

// A text-table parameter whose elements are named after their texts ("long <name>").
struct TextTable {
    // The engine parameter inside p points at list, so a TextTable must stay where it was built: a
    // copy would still refer to the list of the original.
    Parameter p;
    FakeIndexedList list;
    // The elements in the list hold plain pointers to these intervals. Owning them one by one
    // through unique_ptr keeps their addresses valid when the vector grows.
    std::vector<std::unique_ptr<FakeInterval>> intervals;

    TextTable()
    {
        // The data type and the list are set together; the failure test further down uses a
        // parameter that is given neither.
        p.engine.dataType = 18;
        p.engine.textTable = &list;
    }
    // An element whose interval has the limits (empty: no limit) of the given types.
    void Add(const std::string& name, const std::string& lower, const std::string& upper,
             std::int32_t lowerType = kOdxLimitClosed, std::int32_t upperType = kOdxLimitClosed)
    {
        intervals.push_back(std::make_unique<FakeInterval>());
        FakeInterval& interval = *intervals.back();
        // The limits are stored as texts and not checked here, so a test can add one that is no
        // number, such as "zero", and see the computation refuse it.
        interval.lower = MakeValueText(5, lower);
        interval.upper = MakeValueText(5, upper);
        interval.lowerType = lowerType;
        interval.upperType = upperType;
        list.Add<FakeTextTableElement>(name)->interval = &interval;
    }
};

// The scales are left empty because the texts come from the elements of the engine parameter. The
// XML adds the category and, if given, the default value.
std::string TextTableObject(const std::string& defaultValue = "")
{
    return WithMethod("TEXTTABLE", "<COMPU-SCALES/>" + defaultValue);
}

TEST(CompuTextTableTest, IntegerValuesFindTheFirstElementWhoseIntervalHoldsThem)
{
    TextTable table;
    table.Add("off", "0", "0");
    table.Add("low", "1", "10", kOdxLimitClosed, kOdxLimitOpen);
    table.Add("wide", "5", "100");
    table.Add("open below", "200", "", kOdxLimitOpen);
    // 9 lies in both "low" and "wide" and takes the earlier one, while 10 is shut out of "low" by
    // its open upper limit and goes on to "wide". 200 misses "open below" because that lower limit
    // is open; 201 meets it, as there is no upper limit. -1 has to fail for A_UINT32 too: read as
    // 4294967295 it would land in "open below".
    const struct {
        const char* coded;
        bool ok;
        const char* physical;
    } cases[] = {
        {"0", true, "long off"}, {"1", true, "long low"},   {"9", true, "long low"},
        {"10", true, "long wide"}, {"100", true, "long wide"}, {"101", false, ""},
        {"200", false, ""},      {"201", true, "long open below"}, {"-1", false, ""},
    };
    for (const auto& c : cases) {
        for (const char* type : {"A_UINT32", "A_INT32"}) {
            const Outcome out = Compute(DataObject(TextTableObject()), &table.p.parameter, c.coded, type);
            EXPECT_EQ(out.ok, c.ok) << type << " " << c.coded;
            if (c.ok) {
                EXPECT_EQ(out.record.Phy, c.physical) << c.coded;
                // Compute sets Code to "untouched" beforehand, so this shows that a success writes
                // the coded text into the record.
                EXPECT_EQ(out.record.Code, c.coded);
            } else {
                EXPECT_EQ(out.record.Err, kErrCompuTextTable) << c.coded;
            }
        }
    }
}

// ODX text tables carry their default in VT; reading only V would lose it.
TEST(CompuTextTableTest, TheDefaultIsItsVOrElseItsVt)
{
    // A V wins over a VT whatever their order, and even when it is empty. A default element with
    // neither still makes the call succeed with an empty text; it fails only when the element
    // itself is absent.
    const struct {
        const char* defaultValue;
        bool ok;
        const char* physical;
    } cases[] = {
        {"<COMPU-DEFAULT-VALUE><VT>not defined</VT></COMPU-DEFAULT-VALUE>", true, "not defined"},
        {"<COMPU-DEFAULT-VALUE><V>7</V><VT>seven</VT></COMPU-DEFAULT-VALUE>", true, "7"},
        {"<COMPU-DEFAULT-VALUE><VT>seven</VT><V>7</V></COMPU-DEFAULT-VALUE>", true, "7"},
        {"<COMPU-DEFAULT-VALUE><V></V><VT>seven</VT></COMPU-DEFAULT-VALUE>", true, ""},  // a V, though empty
        {"<COMPU-DEFAULT-VALUE/>", true, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        TextTable table;
        // The single element holds just 0, so the coded value 3 always falls through to the
        // default.
        table.Add("off", "0", "0");
        const Outcome out = Compute(DataObject(TextTableObject(c.defaultValue)), &table.p.parameter, "3", "A_UINT32");
        EXPECT_EQ(out.ok, c.ok) << c.defaultValue;
        if (c.ok) {
            EXPECT_EQ(out.record.Phy, c.physical) << c.defaultValue;
        } else {
            EXPECT_EQ(out.record.Err, kErrCompuTextTable);
        }
    }
}

TEST(CompuTextTableTest, FloatingValuesEqualTheLowerLimitOrMeetAnElementWithout)
{
    // Upper limits play no part for floating values. 3 lies within 2.5 to 9 but does not equal
    // 2.5, so it moves on to "any", which has no lower limit and takes it in spite of its upper
    // limit of 1. The element for 3 itself comes too late. The comparison is numeric, so 2.50
    // equals 2.5 and -0 equals 0.
    const struct {
        const char* coded;
        const char* physical;
    } cases[] = {
        {"2.5", "long two and a half"}, {"2.50", "long two and a half"}, {"3", "long any"}, {"-0", "long zero"},
    };
    for (const auto& c : cases) {
        TextTable table;
        table.Add("zero", "0", "0");
        table.Add("two and a half", "2.5", "9");
        table.Add("any", "", "1");
        table.Add("never reached", "3", "3");
        const Outcome out = Compute(DataObject(TextTableObject()), &table.p.parameter, c.coded, "A_FLOAT64", 64);
        EXPECT_TRUE(out.ok) << c.coded;
        EXPECT_EQ(out.record.Phy, c.physical) << c.coded;
    }
}

TEST(CompuTextTableTest, OtherCodedTypesCompareTheTextWithTheLowerLimit)
{
    TextTable table;
    table.Add("ab", "AB", "AB");
    table.Add("empty", "", "");
    // The comparison is exact, including case, so "ab" does not find "AB". An empty lower limit
    // matches just the empty text here, whereas for floating values it accepts any number.
    const struct {
        const char* coded;
        bool ok;
        const char* physical;
    } cases[] = {{"AB", true, "long ab"}, {"ab", false, ""}, {"", true, "long empty"}};
    for (const auto& c : cases) {
        const Outcome out = Compute(DataObject(TextTableObject()), &table.p.parameter, c.coded, "A_ASCIISTRING");
        EXPECT_EQ(out.ok, c.ok) << c.coded;
        if (c.ok) {
            EXPECT_EQ(out.record.Phy, c.physical);
        }
    }
}

TEST(CompuTextTableTest, FailsOnAParameterWithoutTextTableOrOnBadNumbers)
{
    {
        // The default value is present on purpose: a parameter that is no text table fails before
        // a default could help.
        Parameter notATable;  // data type 11
        const Outcome out = Compute(DataObject(TextTableObject("<COMPU-DEFAULT-VALUE><VT>x</VT></COMPU-DEFAULT-VALUE>")),
                                    &notATable.parameter, "1", "A_UINT32");
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.record.Err, kErrCompuTextTable);
    }
    {
        TextTable table;
        // The limit is read as a number because the coded type is an integer. An unreadable limit
        // fails the whole computation.
        table.Add("bad", "zero", "1");
        const Outcome out = Compute(DataObject(TextTableObject()), &table.p.parameter, "0", "A_UINT32");
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.record.Err, kErrCompuTextTable);
    }
    {
        TextTable table;
        table.Add("one", "1", "1");
        // The element would hold the value 1, so the failure comes from the list refusing its
        // items.
        table.list.failItems = true;
        const Outcome out = Compute(DataObject(TextTableObject()), &table.p.parameter, "1", "A_UINT32");
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.record.Err, kErrCompuTextTable);
    }
}

}  // namespace
