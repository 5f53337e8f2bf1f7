// The interval test and the scale-limit test that matching and both directions of computation
// share, and the reader of COMPU-CONST-like values.
#include <string>

#include <gtest/gtest.h>

#include "CompuTestSupport.h"
#include "coding/Codecs.h"
#include "database/Constraint.h"

using namespace computest;
using namespace testsupport::constraintengine;

namespace {

// Pins down which values count as inside a pair of limits, for two separate readers. One takes an
// interval object and a 64-bit integer; the other takes a parsed scale element, a value as text, a
// type name that selects how to compare, and a mode. Both read their limits from text, so an
// unreadable limit surfaces as a CConversionError and not as false. The last test covers a lookup
// that answers an absent value with the empty text. Each case builds its own objects, so the tests
// can run in any order.
TEST(CompuLimitsTest, IntervalLimitsIncludeTheirValueOnlyWhenClosed)
{
    // An INFINITE limit that carries a text still bounds here, and leaves its own value out: with
    // lower 0 INFINITE, the value 0 is outside. The extreme values check that nothing overflows:
    // INT64_MIN is one below the closed lower limit -9223372036854775807 and must be reported
    // outside.
    const struct {
        const char* lower;
        std::int32_t lowerType;
        const char* upper;
        std::int32_t upperType;
        std::int64_t value;
        bool inside;
    } cases[] = {
        {"0", kOdxLimitClosed, "10", kOdxLimitOpen, 0, true},
        {"0", kOdxLimitClosed, "10", kOdxLimitOpen, 10, false},
        {"0", kOdxLimitClosed, "10", kOdxLimitOpen, 9, true},
        {"0", kOdxLimitClosed, "10", kOdxLimitOpen, -1, false},
        {"0", kOdxLimitInfinite, "10", kOdxLimitClosed, 0, false},
        {"0", kOdxLimitInfinite, "10", kOdxLimitClosed, 10, true},
        {"", kOdxLimitOpen, "", kOdxLimitOpen, INT64_MIN, true},  // empty limits bound nothing
        {"", kOdxLimitOpen, "5", kOdxLimitClosed, INT64_MIN, true},
        {"5", kOdxLimitClosed, "", kOdxLimitOpen, INT64_MAX, true},
        {"-9223372036854775807", kOdxLimitClosed, "9223372036854775807", kOdxLimitClosed, INT64_MAX, true},
        {"-9223372036854775807", kOdxLimitClosed, "", kOdxLimitClosed, INT64_MIN, false},
        {"-5", kOdxLimitClosed, "-1", kOdxLimitClosed, -3, true},
    };
    for (const auto& c : cases) {
        FakeInterval engine;
        engine.lower = MakeValueText(5, c.lower);
        engine.upper = MakeValueText(5, c.upper);
        engine.lowerType = c.lowerType;
        engine.upperType = c.upperType;
        // The interval receives only the address of the engine object, so the engine is declared
        // first and is destroyed after it.
        CMCDInterval interval;
        interval.SetEngineElement(&engine);
        EXPECT_EQ(IsValueInInterval(&interval, c.value), c.inside)
            << "[" << c.lower << ", " << c.upper << "] " << c.value;
    }
}

TEST(CompuLimitsTest, AnIntervalLimitThatIsNoIntegerThrows)
{
    // The whole text has to be a decimal integer within 64 bits: a fraction, a word, twenty nines
    // and a leading blank are each refused.
    for (const char* limit : {"1.5", "ten", "99999999999999999999", " 1"}) {
        FakeInterval engine;
        engine.upper = MakeValueText(5, limit);
        CMCDInterval interval;
        interval.SetEngineElement(&engine);
        EXPECT_THROW(IsValueInInterval(&interval, 0), CConversionError) << limit;
    }
    // A missing interval contains nothing, and asking about it is no error.
    EXPECT_FALSE(IsValueInInterval(nullptr, 0));
}

// Passing an empty string leaves that limit element out, which makes the scale unbounded on that
// side.
std::string LimitScale(const std::string& lower, const std::string& upper)
{
    return "<COMPU-SCALE>" + lower + upper + "</COMPU-SCALE>";
}

TEST(CompuLimitsTest, ScaleLimitsByTypeAndMode)
{
    const std::string lower0 = "<LOWER-LIMIT>0</LOWER-LIMIT>", upper10 = "<UPPER-LIMIT>10</UPPER-LIMIT>";
    const std::string openUpper10 = "<UPPER-LIMIT INTERVAL-TYPE=\"OPEN\">10</UPPER-LIMIT>";
    const std::string openLower0 = "<LOWER-LIMIT INTERVAL-TYPE=\"OPEN\">0</LOWER-LIMIT>";
    // Only the exact text OPEN excludes a limit: INFINITE and the lower-case open behave as
    // closed, unlike INFINITE in the interval test. Floating types get a small tolerance:
    // 10.0000000000005 is 5e-13 above 10 and holds, 10.000000000002 is 2e-12 above and does not.
    // An open limit excludes 10 itself yet still admits 10.0000000000005. In the equal mode the
    // value must match each limit present, so 5 fails against 0 and 10. String types fail as soon
    // as a limit exists, even for the text 5.
    const struct {
        std::string scale;
        const char* type;
        const char* value;
        int mode;
        bool holds;
    } cases[] = {
        {LimitScale("", ""), "A_ASCIISTRING", "x", kScaleLimitsRange, true},  // no limits hold for any type
        {LimitScale("", ""), "A_UINT32", "notanumber", kScaleLimitsEqual, true},
        {LimitScale(lower0, upper10), "A_ASCIISTRING", "5", kScaleLimitsRange, false},
        {LimitScale(lower0, upper10), "A_BYTEFIELD", "5", kScaleLimitsRange, false},
        {LimitScale(lower0, upper10), "A_UINT32", "10", kScaleLimitsRange, true},
        {LimitScale(lower0, openUpper10), "A_UINT32", "10", kScaleLimitsRange, false},
        {LimitScale(lower0, "<UPPER-LIMIT INTERVAL-TYPE=\"CLOSED\">10</UPPER-LIMIT>"), "A_UINT32", "10",
         kScaleLimitsRange, true},
        {LimitScale(lower0, "<UPPER-LIMIT INTERVAL-TYPE=\"INFINITE\">10</UPPER-LIMIT>"), "A_INT32", "10",
         kScaleLimitsRange, true},
        {LimitScale(lower0, "<UPPER-LIMIT INTERVAL-TYPE=\"open\">10</UPPER-LIMIT>"), "A_INT32", "10",
         kScaleLimitsRange, true},
        {LimitScale(openLower0, upper10), "A_INT32", "0", kScaleLimitsRange, false},
        {LimitScale(openLower0, upper10), "A_INT32", "1", kScaleLimitsRange, true},
        {LimitScale(lower0, upper10), "A_INT32", "-1", kScaleLimitsRange, false},
        {LimitScale(lower0, upper10), "A_INT32", "11", kScaleLimitsRange, false},
        {LimitScale(lower0, ""), "A_INT32", "9223372036854775807", kScaleLimitsRange, true},
        {LimitScale(lower0, upper10), "A_FLOAT64", "10.0000000000005", kScaleLimitsRange, true},
        {LimitScale(lower0, upper10), "A_FLOAT64", "10.000000000002", kScaleLimitsRange, false},
        {LimitScale(lower0, upper10), "A_FLOAT32", "-0.0000000000005", kScaleLimitsRange, true},
        {LimitScale(lower0, openUpper10), "A_FLOAT64", "10", kScaleLimitsRange, false},
        {LimitScale(lower0, openUpper10), "A_FLOAT64", "10.0000000000005", kScaleLimitsRange, true},
        {LimitScale("<LOWER-LIMIT>5</LOWER-LIMIT>", "<UPPER-LIMIT>5</UPPER-LIMIT>"), "A_UINT32", "5",
         kScaleLimitsEqual, true},
        {LimitScale(lower0, upper10), "A_UINT32", "5", kScaleLimitsEqual, false},
        {LimitScale("", upper10), "A_UINT32", "10", kScaleLimitsEqual, true},
        {LimitScale(lower0, upper10), "A_FLOAT64", "10.0000000000005", kScaleLimitsEqual, false},
        {LimitScale(lower0, upper10), "A_UINT32", "99", 7, true},  // another mode tests nothing
    };
    for (const auto& c : cases) {
        const DataObject scale(c.scale);
        EXPECT_EQ(IsValueInScaleLimits(scale.Root(), c.type, c.value, c.mode), c.holds)
            << c.scale << " " << c.type << " " << c.value << " mode " << c.mode;
    }
}

TEST(CompuLimitsTest, ScaleLimitTextsThatAreNoNumbersThrow)
{
    // Either side can be the unreadable one: the value x, or a limit such as 0.5, which is a
    // number but no integer and so does not suit A_UINT32. The previous test passes notanumber
    // without an error because a scale without limits gives no reason to read the value.
    const struct {
        std::string scale;
        const char* type;
        const char* value;
    } cases[] = {
        {LimitScale("<LOWER-LIMIT>0</LOWER-LIMIT>", ""), "A_UINT32", "x"},
        {LimitScale("<LOWER-LIMIT>0.5</LOWER-LIMIT>", ""), "A_UINT32", "1"},
        {LimitScale("", "<UPPER-LIMIT>ten</UPPER-LIMIT>"), "A_FLOAT64", "1"},
    };
    for (const auto& c : cases) {
        const DataObject scale(c.scale);
        EXPECT_THROW(IsValueInScaleLimits(scale.Root(), c.type, c.value, kScaleLimitsRange), CConversionError)
            << c.scale;
    }
}

TEST(CompuLimitsTest, ReadsTheValueOrTheInverseValue)
{
    // Index 0 selects the direct V and index 1 the V inside the inverse value. Any other index
    // tried, 2 or -1, gives the empty text and does not fall back to one of them.
    const DataObject element("<COMPU-CONST><V>12</V><COMPU-INVERSE-VALUE><V>34</V></COMPU-INVERSE-VALUE></COMPU-CONST>");
    EXPECT_EQ(ReadCompuValueText(element.Root(), 0), "12");
    EXPECT_EQ(ReadCompuValueText(element.Root(), 1), "34");
    EXPECT_EQ(ReadCompuValueText(element.Root(), 2), "");
    EXPECT_EQ(ReadCompuValueText(element.Root(), -1), "");
    // A VT is not accepted in place of a V. A caller therefore cannot tell from the empty result
    // whether the element, the inverse value or just its V was absent.
    const DataObject bare("<COMPU-CONST><VT>text</VT></COMPU-CONST>");
    EXPECT_EQ(ReadCompuValueText(bare.Root(), 0), "");
    EXPECT_EQ(ReadCompuValueText(bare.Root(), 1), "");
    EXPECT_EQ(ReadCompuValueText(nullptr, 0), "");
}

}  // namespace
