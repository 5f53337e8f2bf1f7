/*
 * Runs decimal texts through the signed, unsigned and floating-point parsers and compares each
 * outcome, and the value of an accepted text, with tables. A parser returns its outcome and hands
 * the number back through a reference, so the tests look at the two separately. The last test
 * repeats a few conversions, together with the float helpers of the codecs, while the process's
 * numeric locale uses a decimal comma. That locale is process-wide state, held by an object whose
 * lifetime spans the test.
 */
#include "coding/NumberText.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "coding/Codecs.h"

namespace {

using R = NumberTextResult;

// Turns an outcome into words so that a failed EXPECT_STREQ prints "out of range" rather than a
// bare enumerator value.
const char* Name(R result)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when one is added.
    switch (result) {
    case R::kOk:
        return "ok";
    case R::kEmpty:
        return "empty";
    case R::kNotANumber:
        return "not a number";
    case R::kOutOfRange:
        return "out of range";
    }
    // Reached only by a value that matches none of the enumerators.
    return "?";
}

// One text through all three parsers: the table shows where the integer and floating-point
// grammars part and that they agree on everything else.
TEST(NumberText, EachParserHasOneOutcomePerText)
{
    const double inf = std::numeric_limits<double>::infinity();
    // A row is a text followed by an outcome and a value for each parser. The 0 beside a refused
    // outcome is a filler that the loop does not compare.
    const struct {
        // A std::string, not a char pointer, because one row holds a NUL between 1 and 2: its
        // length of 3 has to reach the parsers.
        std::string text;
        // Form is judged before range: twenty nines followed by x are "not a number", although the
        // digits alone would overflow.
        R int64Result;
        std::int64_t int64Value;
        // A minus sign is accepted here and the value wraps modulo 2^64: -12 gives
        // 18446744073709551604, and -9223372036854775809 gives 9223372036854775807.
        R uint64Result;
        std::uint64_t uint64Value;
        // Only overflow is out of range: 1e400 is refused, while 1e-400 is accepted and becomes 0.
        R doubleResult;
        double doubleValue;
    } cases[] = {
        {"", R::kEmpty, 0, R::kEmpty, 0, R::kEmpty, 0},
        {"0", R::kOk, 0, R::kOk, 0, R::kOk, 0},
        {"12", R::kOk, 12, R::kOk, 12, R::kOk, 12},
        {"+12", R::kOk, 12, R::kOk, 12, R::kOk, 12},
        {"-12", R::kOk, -12, R::kOk, 0 - 12ull, R::kOk, -12},
        {"007", R::kOk, 7, R::kOk, 7, R::kOk, 7},
        {" 12 ", R::kNotANumber, 0, R::kNotANumber, 0, R::kNotANumber, 0},
        {" 12", R::kNotANumber, 0, R::kNotANumber, 0, R::kNotANumber, 0},
        {"12 ", R::kNotANumber, 0, R::kNotANumber, 0, R::kNotANumber, 0},
        {"\t1", R::kNotANumber, 0, R::kNotANumber, 0, R::kNotANumber, 0},
        {"1e3", R::kNotANumber, 0, R::kNotANumber, 0, R::kOk, 1000},
        {"1.5", R::kNotANumber, 0, R::kNotANumber, 0, R::kOk, 1.5},
        {"inf", R::kNotANumber, 0, R::kNotANumber, 0, R::kOk, inf},
        {"-Infinity", R::kNotANumber, 0, R::kNotANumber, 0, R::kOk, -inf},
        {"+", R::kNotANumber, 0, R::kNotANumber, 0, R::kNotANumber, 0},
        {"-", R::kNotANumber, 0, R::kNotANumber, 0, R::kNotANumber, 0},
        {"--1", R::kNotANumber, 0, R::kNotANumber, 0, R::kNotANumber, 0},
        {"0x1A", R::kNotANumber, 0, R::kNotANumber, 0, R::kNotANumber, 0},
        {"1,5", R::kNotANumber, 0, R::kNotANumber, 0, R::kNotANumber, 0},
        {std::string("1\0" "2", 3), R::kNotANumber, 0, R::kNotANumber, 0, R::kNotANumber, 0},
        {"9223372036854775807", R::kOk, std::numeric_limits<std::int64_t>::max(), R::kOk, 9223372036854775807ull,
         R::kOk, 9223372036854775807.0},
        {"-9223372036854775808", R::kOk, std::numeric_limits<std::int64_t>::min(), R::kOk, 9223372036854775808ull,
         R::kOk, -9223372036854775808.0},
        {"9223372036854775808", R::kOutOfRange, 0, R::kOk, 9223372036854775808ull, R::kOk, 9223372036854775808.0},
        {"-9223372036854775809", R::kOutOfRange, 0, R::kOk, 9223372036854775807ull, R::kOk, -9223372036854775809.0},
        {"18446744073709551615", R::kOutOfRange, 0, R::kOk, 18446744073709551615ull, R::kOk, 18446744073709551615.0},
        {"18446744073709551616", R::kOutOfRange, 0, R::kOutOfRange, 0, R::kOk, 18446744073709551616.0},
        {"99999999999999999999x", R::kNotANumber, 0, R::kNotANumber, 0, R::kNotANumber, 0},
        {"1e400", R::kNotANumber, 0, R::kNotANumber, 0, R::kOutOfRange, 0},
        {"1e-400", R::kNotANumber, 0, R::kNotANumber, 0, R::kOk, 0},
        {"4.9406564584124654e-324", R::kNotANumber, 0, R::kNotANumber, 0, R::kOk,
         std::numeric_limits<double>::denorm_min()},
    };
    for (const auto& c : cases) {
        std::int64_t i = 0;
        std::uint64_t u = 0;
        double d = 0;
        const R ri = ParseDecimalInt64(c.text, i);
        const R ru = ParseDecimalUInt64(c.text, u);
        const R rd = ParseDecimalDouble(c.text, d);
        EXPECT_STREQ(Name(ri), Name(c.int64Result)) << '"' << c.text << '"';
        EXPECT_STREQ(Name(ru), Name(c.uint64Result)) << '"' << c.text << '"';
        EXPECT_STREQ(Name(rd), Name(c.doubleResult)) << '"' << c.text << '"';
        // The number counts only after kOk; what a refused text does to the variable is the
        // subject of a later test.
        if (ri == R::kOk) {
            EXPECT_EQ(i, c.int64Value) << c.text;
        }
        if (ru == R::kOk) {
            EXPECT_EQ(u, c.uint64Value) << c.text;
        }
        if (rd == R::kOk) {
            // Exact comparison is intended: the rows include infinities and the smallest
            // subnormal, where a tolerance would blur the result.
            EXPECT_EQ(d, c.doubleValue) << c.text;
        }
    }
}

// Only the outcome is compared here. A digit on either side of the point is enough, but an
// exponent mark needs digits after it, and nan takes no bracketed suffix.
TEST(NumberText, FloatingPointGrammarNeedsADigitAndAWholeExponent)
{
    const struct {
        const char* text;
        R result;
    } cases[] = {
        {".5", R::kOk}, {"5.", R::kOk}, {"-.5e-3", R::kOk}, {"1E+2", R::kOk}, {"nan", R::kOk}, {"NaN", R::kOk},
        {".", R::kNotANumber}, {"e5", R::kNotANumber}, {"1e", R::kNotANumber}, {"1e+", R::kNotANumber},
        {"1e-", R::kNotANumber}, {"1-", R::kNotANumber}, {"1.2.3", R::kNotANumber}, {"nan(1)", R::kNotANumber},
        {"infin", R::kNotANumber}, {"0x1p3", R::kNotANumber}, {"1e5.0", R::kNotANumber},
    };
    for (const auto& c : cases) {
        double d = 0;
        EXPECT_STREQ(Name(ParseDecimalDouble(c.text, d)), Name(c.result)) << c.text;
    }
    // NaN compares unequal to itself, so it cannot stand in a value table; isnan and the sign bit
    // are asked instead.
    double d = 0;
    ASSERT_EQ(ParseDecimalDouble("-nan", d), R::kOk);
    EXPECT_TRUE(std::isnan(d));
    EXPECT_TRUE(std::signbit(d));
}

TEST(NumberText, ARefusedTextLeavesTheValueUnchanged)
{
    // The starting values are distinct and not zero, so a parser that cleared its output before
    // failing would be noticed.
    std::int64_t i = 5;
    std::uint64_t u = 6;
    double d = 7;
    EXPECT_EQ(ParseDecimalInt64("9223372036854775808", i), R::kOutOfRange);
    EXPECT_EQ(ParseDecimalUInt64("x", u), R::kNotANumber);
    EXPECT_EQ(ParseDecimalDouble("1e999", d), R::kOutOfRange);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(u, 6u);
    EXPECT_EQ(d, 7);
}

// A long text is read whole, not cut at some buffer size.
TEST(NumberText, LongTextsAreReadWhole)
{
    double d = 0;
    // The final 1 is worth 1e-201, far below the spacing of doubles near 1, so the nearest double
    // is exactly 1.0.
    const std::string longFraction = "1." + std::string(200, '0') + "1";
    ASSERT_EQ(ParseDecimalDouble(longFraction, d), R::kOk);
    EXPECT_EQ(d, 1.0);
    // 10^100 times 10^-100 is 1. Dropping digits from the middle or losing the exponent would
    // change the magnitude.
    const std::string longExponent = "1" + std::string(100, '0') + "e-100";
    ASSERT_EQ(ParseDecimalDouble(longExponent, d), R::kOk);
    EXPECT_DOUBLE_EQ(d, 1.0);
    std::uint64_t u = 0;
    // A hundred leading zeros do not count as overflow; the value decides, not the number of
    // digits.
    EXPECT_EQ(ParseDecimalUInt64(std::string(100, '0') + "42", u), R::kOk);
    EXPECT_EQ(u, 42u);
}

// A numeric locale with a decimal comma, built for this test with the system's locale compiler;
// the process's numeric locale is switched to it while the object lives.
class DecimalCommaLocale {
public:
    // Any early return leaves m_active false, which the test takes as a reason to skip.
    DecimalCommaLocale()
    {
        // A writable array, since mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/mcd-locale-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            return;
        // Stored as soon as the directory exists, so the destructor removes it even if a later
        // step gives up.
        m_dir = pattern;
        const std::string source = m_dir + "/comma";
        std::FILE* file = std::fopen(source.c_str(), "w");
        if (file == nullptr)
            return;
        std::fputs("LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
                   "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n",
                   file);
        std::fclose(file);
        // The option -c makes localedef write its output despite warnings, which the categories
        // not defined in the source can cause.
        const std::string command =
            "localedef -c -i " + source + " -f UTF-8 " + m_dir + "/xx_XX.UTF-8 >/dev/null 2>&1";
        // -1 means no child process could be started. A localedef that ran and failed is caught
        // below, when setlocale finds no such locale.
        if (std::system(command.c_str()) == -1)
            return;
        const char* previous = std::getenv("LOCPATH");
        m_hadLocPath = previous != nullptr;
        // Copied into a string, because the pointer from getenv may be invalid after setenv.
        if (m_hadLocPath)
            m_previousLocPath = previous;
        // Must precede setlocale, which looks in LOCPATH for the compiled locale.
        setenv("LOCPATH", m_dir.c_str(), 1);
        m_active = std::setlocale(LC_NUMERIC, "xx_XX.UTF-8") != nullptr;
    }
    ~DecimalCommaLocale()
    {
        std::setlocale(LC_NUMERIC, "C");
        if (m_hadLocPath)
            setenv("LOCPATH", m_previousLocPath.c_str(), 1);
        else
            unsetenv("LOCPATH");
        // Empty when mkdtemp failed, in which case there is nothing to delete.
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir);
    }
    bool active() const { return m_active; }

private:
    std::string m_dir;
    std::string m_previousLocPath;
    bool m_hadLocPath = false;
    bool m_active = false;
};

// Numbers read and print in the C locale whatever the process's locale says.
TEST(NumberText, ProcessLocaleDoesNotChangeNumbers)
{
    // Declared first so that the locale lasts through every check and is undone on each way out,
    // including the skip and a failed assertion.
    DecimalCommaLocale locale;
    if (!locale.active())
        GTEST_SKIP() << "no locale compiler or locale sources on this machine";
    char printed[16];
    // Proves the premise: if printf still wrote a point, the checks below would pass without
    // showing anything.
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    ASSERT_STREQ(printed, "1,5");  // the process's locale is in force

    double d = 0;
    EXPECT_EQ(ParseDecimalDouble("1.5", d), R::kOk);
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(ParseDecimalDouble("1,5", d), R::kNotANumber);
    EXPECT_EQ(TextToDouble("-2.25"), -2.25);
    EXPECT_EQ(FormatDecimalPlaces(2.5, 3), "2.500");
    // Sign 0, exponent bits 01111111 (127, so a factor of 1) and a fraction starting with 1 make
    // 1.5.
    EXPECT_EQ(BitsToFloatText("00111111110000000000000000000000"), "1.5");
}

}  // namespace
