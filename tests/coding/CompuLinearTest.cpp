// LINEAR: the first scale's rational coefficients, the default value outside its limits.
#include <string>

#include <gtest/gtest.h>

#include "CompuTestSupport.h"

using namespace computest;

namespace {

// Checks the LINEAR computation from a coded text to a physical text. Each case assembles the XML
// of a compu method, parses it into a DataObject and runs Compute with a Parameter, whose data
// type and decimal places control the printing. The result is the numerator polynomial at the
// coded value divided by the denominator polynomial, provided the value meets the limits;
// otherwise the default applies or the computation fails. Outcome carries the success flag and the
// record with the physical text or the error. The default below is appended after the scales by
// the cases that need one.
const std::string kDefault = "<COMPU-DEFAULT-VALUE><V>-1</V></COMPU-DEFAULT-VALUE>";

TEST(CompuLinearTest, TheOneScaleOrTheDefaultGivesThePhysicalValue)
{
    // Coefficients are listed by rising power, so 10 and 2 give 10 + 2 * 5 = 20 for the coded 5
    // and 210 for 100. A missing denominator divides by 1 (1 + 3 * 5 = 16), while a missing
    // numerator counts as 0. The coded 15 would give 75 in the second scale but ends at the
    // default. The default needs a scale to stand beside: with an empty scale list the method
    // fails although a default is present.
    const struct {
        const char* what;
        std::string internalToPhys;
        const char* coded;
        bool ok;
        const char* physical;
    } cases[] = {
        {"inside", Scales(Scale("0", "100", "<V>10</V><V>2</V>")), "5", true, "20"},
        {"on the upper limit", Scales(Scale("0", "100", "<V>10</V><V>2</V>")), "100", true, "210"},
        {"above, with default", Scales(Scale("0", "100", "<V>10</V><V>2</V>")) + kDefault, "101", true, "-1"},
        {"above, no default", Scales(Scale("0", "100", "<V>10</V><V>2</V>")), "101", false, ""},
        {"below, no default", Scales(Scale("0", "100", "<V>10</V><V>2</V>")), "-1", false, ""},
        {"no limits", Scales(Scale("", "", "<V>0</V><V>3</V>")), "7", true, "21"},
        {"second scale not consulted",
         Scales(Scale("0", "9", "<V>0</V><V>1</V>") + Scale("10", "20", "<V>0</V><V>5</V>")) + kDefault, "15", true,
         "-1"},
        {"no scale", "<COMPU-SCALES/>" + kDefault, "5", false, ""},
        {"no coefficients", Scales("<COMPU-SCALE><LOWER-LIMIT>0</LOWER-LIMIT></COMPU-SCALE>"), "5", true, ""},
        {"no numerator", Scales("<COMPU-SCALE><COMPU-RATIONAL-COEFFS><COMPU-DENOMINATOR><V>4</V></COMPU-DENOMINATOR>"
                                "</COMPU-RATIONAL-COEFFS></COMPU-SCALE>"),
         "5", true, "0"},
        {"no denominator", Scales("<COMPU-SCALE><COMPU-RATIONAL-COEFFS><COMPU-NUMERATOR><V>1</V><V>3</V>"
                                  "</COMPU-NUMERATOR></COMPU-RATIONAL-COEFFS></COMPU-SCALE>"),
         "5", true, "16"},
        {"denominator divides", Scales(Scale("", "", "<V>0</V><V>1</V>", "<V>4</V>")), "11", true, "3"},  // 2.75
        {"open upper limit",
         Scales("<COMPU-SCALE><UPPER-LIMIT INTERVAL-TYPE=\"OPEN\">10</UPPER-LIMIT><COMPU-RATIONAL-COEFFS>"
                "<COMPU-NUMERATOR><V>1</V></COMPU-NUMERATOR></COMPU-RATIONAL-COEFFS></COMPU-SCALE>") + kDefault,
         "10", true, "-1"},
    };
    for (const auto& c : cases) {
        Parameter p;  // data type 11: no decimals
        const Outcome out = Compute(DataObject(WithMethod("LINEAR", c.internalToPhys)), &p.parameter, c.coded,
                                    "A_UINT32");
        EXPECT_EQ(out.ok, c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(out.record.Phy, c.physical) << c.what;
            // On success the record also keeps the coded text exactly as it was passed in.
            EXPECT_EQ(out.record.Code, c.coded) << c.what;
        } else {
            // Failing cases compare only the error, so the empty physical text in their rows is a
            // filler.
            EXPECT_EQ(out.record.Err, kErrCompuLinear) << c.what;
        }
    }
}

TEST(CompuLinearTest, OnlyTheInverseDirectionSucceedsWithAnEmptyPhysicalValue)
{
    Parameter p;
    // An empty element for the inverse direction is enough: the call succeeds without a value, so
    // success alone does not promise a physical text.
    const DataObject inverseOnly("<DATA-OBJECT-PROP><COMPU-METHOD><CATEGORY>LINEAR</CATEGORY><COMPU-PHYS-TO-INTERNAL>"
                                 "</COMPU-PHYS-TO-INTERNAL></COMPU-METHOD></DATA-OBJECT-PROP>");
    Outcome out = Compute(inverseOnly, &p.parameter, "5", "A_UINT32");
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.record.Phy, "");

    // With neither direction present there is nothing to compute, and the same call turns into an
    // error.
    const DataObject neither("<DATA-OBJECT-PROP><COMPU-METHOD><CATEGORY>LINEAR</CATEGORY></COMPU-METHOD>"
                             "</DATA-OBJECT-PROP>");
    out = Compute(neither, &p.parameter, "5", "A_UINT32");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.record.Err, kErrCompuLinear);
}

TEST(CompuLinearTest, FloatingCodedValuesMeetTheLimitsWithinTolerance)
{
    const struct {
        const char* coded;
        bool inside;
    } cases[] = {
        {"10", true}, {"10.0000000000005", true}, {"10.00001", false}, {"-0.0000000000005", true}, {"-0.001", false},
    };
    // The polynomial 0 + 1 * x returns the coded value itself, and the default makes values
    // outside the limits succeed too. The success flag therefore says nothing about the limits;
    // only the physical text does.
    const DataObject object(WithMethod("LINEAR", Scales(Scale("0", "10", "<V>0</V><V>1</V>")) + kDefault));
    for (const auto& c : cases) {
        Parameter p;
        p.engine.dataType = 4;
        p.engine.decimalPlaces = 1;
        const Outcome out = Compute(object, &p.parameter, c.coded, "A_FLOAT64", 64);
        ASSERT_TRUE(out.ok) << c.coded;
        // Anything but the default counts as inside. Both spellings are accepted so that the check
        // does not depend on how the default is formatted. No coded value in the table may come
        // out as -1 itself, or it would be taken for outside.
        EXPECT_EQ(out.record.Phy != "-1.0" && out.record.Phy != "-1", c.inside) << c.coded << " " << out.record.Phy;
    }
}

// The quotient is printed by the parameter's data type: 6 to 13 without decimals, 4 and 5 with
// the parameter's decimal places (0 when it has none), any other type as the empty text.
TEST(CompuLinearTest, TheQuotientIsPrintedByTheDataType)
{
    // 1 + 2 * 3000000000 = 6000000001 does not fit into 32 bits, so it shows a narrower
    // intermediate at once. Printing rounds rather than cuts, with an exact half going to the even
    // digit: 6.5 becomes 6 without decimals, whereas the 2.75 of the first test becomes 3.
    const struct {
        std::uint32_t dataType;
        std::int32_t decimals;
        const char* numerator;
        const char* coded;
        const char* physical;
    } cases[] = {
        {11, -1, "<V>1</V><V>2</V>", "3000000000", "6000000001"},  // powers in 64 bits
        {6, -1, "<V>1</V><V>2</V>", "3000000000", "6000000001"},
        {13, -1, "<V>0.5</V><V>2</V>", "3", "6"},                   // 6.5, decimal coefficient, 0 decimals
        {4, 2, "<V>0.5</V><V>2</V>", "3", "6.50"},
        {5, 1, "<V>1</V><V>2</V>", "3000000000", "6000000001.0"},
        {4, -1, "<V>0.5</V><V>2</V>", "3", "6"},                    // no decimal places: 0
        {18, -1, "<V>1</V><V>2</V>", "3", ""},
        {1, -1, "<V>1</V><V>2</V>", "3", ""},
        {14, -1, "<V>1</V><V>2</V>", "3", ""},
    };
    for (const auto& c : cases) {
        Parameter p;
        p.engine.dataType = c.dataType;
        p.engine.decimalPlaces = c.decimals;
        const Outcome out = Compute(DataObject(WithMethod("LINEAR", Scales(Scale("", "", c.numerator)))),
                                    &p.parameter, c.coded, "A_UINT32", 32);
        // Data types that print nothing still count as success, so the flag is expected for every
        // row, including those with an empty text.
        EXPECT_TRUE(out.ok) << c.dataType;
        EXPECT_EQ(out.record.Phy, c.physical) << "data type " << c.dataType << " " << c.numerator;
    }
}

// A zero denominator fails the method instead of reporting "inf" or "nan" as the value.
TEST(CompuLinearTest, AZeroDenominatorFailsTheComputation)
{
    // The third row reaches zero only at its value: -3 + 1 * 3 = 0. The last row has no zero at
    // all: 1e308 + 1e308 * 10 already exceeds the largest double, so the check has to catch any
    // quotient that is not finite, not just a zero divisor.
    const struct {
        const char* numerator;
        const char* denominator;
        const char* codedType;
        const char* coded;
    } cases[] = {
        {"<V>1</V>", "<V>0</V>", "A_UINT32", "5"},
        {"<V>0</V>", "<V>0</V>", "A_UINT32", "5"},           // 0 / 0
        {"<V>1</V>", "<V>-3</V><V>1</V>", "A_INT32", "3"},   // the denominator is 0 at the value
        {"<V>1</V>", "<V>0.0</V>", "A_FLOAT64", "2.5"},
        {"<V>1</V>", "", "A_UINT32", "5"},                   // a denominator without coefficients is 0
        {"<V>1e308</V><V>1e308</V>", "<V>1e-308</V>", "A_FLOAT64", "10"},  // beyond the doubles
    };
    for (const auto& c : cases) {
        Parameter p;
        const Outcome out = Compute(DataObject(WithMethod("LINEAR", Scales(Scale("", "", c.numerator, c.denominator)))),
                                    &p.parameter, c.coded, c.codedType);
        EXPECT_FALSE(out.ok) << c.numerator << "/" << c.denominator;
        EXPECT_EQ(out.record.Err, kErrCompuLinear);
        // The marker text is still in place, so a failed computation must leave the physical value
        // unwritten.
        EXPECT_EQ(out.record.Phy, "untouched");
    }
}

TEST(CompuLinearTest, IntegerCodedValuesUseSignedAndWrappingArithmetic)
{
    // The sign must survive: 1 + 2 * -3 = -5, and (-3) * (-3) = 9. A coefficient may be negative
    // even when the coded type is unsigned, as -7 shows. The coded 4294967296 is 2^32, so its
    // square is the first power that no longer fits into 64 bits.
    const struct {
        const char* codedType;
        const char* coded;
        const char* numerator;
        const char* physical;
    } cases[] = {
        {"A_INT32", "-3", "<V>1</V><V>2</V>", "-5"},
        {"A_INT32", "-3", "<V>0</V><V>0</V><V>1</V>", "9"},
        {"A_UINT32", "4294967296", "<V>0</V><V>0</V><V>1</V>", "0"},    // 2^64 wraps to 0
        {"A_UINT32", "3", "<V>-7</V>", "-7"},
        {"A_FLOAT32", "1.5", "<V>0</V><V>2</V>", "3"},
    };
    for (const auto& c : cases) {
        Parameter p;
        const Outcome out = Compute(DataObject(WithMethod("LINEAR", Scales(Scale("", "", c.numerator)))), &p.parameter,
                                    c.coded, c.codedType, 32);
        EXPECT_TRUE(out.ok) << c.coded;
        EXPECT_EQ(out.record.Phy, c.physical) << c.codedType << " " << c.coded << " " << c.numerator;
    }
}

// A string coded value matches no limits, and its polynomials evaluate to 0: the denominator too,
// so the quotient would be "nan".
TEST(CompuLinearTest, StringCodedValuesMatchNoLimitsAndHaveNoQuotient)
{
    Parameter p;
    // The text 5 would lie between 0 and 9 as a number, but a string type does not meet the
    // limits, and there is no default to fall back on.
    Outcome out = Compute(DataObject(WithMethod("LINEAR", Scales(Scale("0", "9", "<V>1</V>")))), &p.parameter, "5",
                          "A_ASCIISTRING");
    EXPECT_FALSE(out.ok);
    // Without limits the scale does apply, so this failure comes from the quotient 0 / 0 and not
    // from the limit test.
    out = Compute(DataObject(WithMethod("LINEAR", Scales(Scale("", "", "<V>3</V>")))), &p.parameter, "5",
                  "A_BYTEFIELD");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.record.Err, kErrCompuLinear);
    out = Compute(DataObject(WithMethod("LINEAR", Scales(Scale("", "", "<V>3.5</V>", "<V>0.5</V>")))), &p.parameter,
                  "AB", "A_BYTEFIELD");
    EXPECT_FALSE(out.ok);  // decimal coefficients read the coded text as a number
}

}  // namespace
