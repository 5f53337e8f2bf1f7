// The inverse computation methods (physical to internal) as tables of cases through the
// conversion facade: every category, the failure texts, rounding, limits, defaults and the
// internal constraint with the check flag on and off.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "coding/CompuInverse.h"
#include "coding/Convert.h"
#include "coding/ConvertCellObj.h"
#include "platform/CodePage.h"
#include "ConvertFixtures.h"
#include "support/FakeConstraintEngine.h"

using namespace convertfixtures;

namespace {

// Rows are filled by position, so the order of the members is part of the tables: {"", 8, 11, 10,
// text} after ok gives code, bit length, data type, radix and error. A member inserted in the
// middle would silently shift the existing rows.
struct InverseCase {
    const char* name;
    std::string dataObject;
    std::string phy;
    bool ok;
    std::string code;          // checked when ok
    // The default makes 255 the highest unsigned value and -128 to 127 the signed range in rows
    // that name no length.
    std::int32_t bitLength = 8;
    std::uint32_t dataType = 11;
    std::int32_t radix = 10;
    // Null skips the check, whereas "" demands that the record has no error text; the COMPUCODE
    // row depends on this difference.
    const char* err = nullptr; // checked when not null
    bool check = false;
};

// Carries a copy of the record, because the fixture it was converted with ends with ConvertOne.
struct Outcome {
    bool ok;
    MatchParamInfo record;
};

Outcome ConvertOne(const InverseCase& c)
{
    // A fixture per case keeps settings apart. It is declared before the facade, which gets a
    // pointer to its mediator and so must not outlive it.
    ParameterUnderTest p;
    p.engine.SetDataObject(c.dataObject);
    p.engine.bitLength = c.bitLength;
    p.engine.dataType = c.dataType;
    p.engine.radix = c.radix;
    MatchParamInfo record = RecordWith(c.phy);
    CFacadeConvertParamMeth facade(&p.mediator);
    const bool ok = facade.Convert(&p.db, record, c.check);
    return {ok, record};
}

void Expect(const std::vector<InverseCase>& cases)
{
    for (const auto& c : cases) {
        const Outcome out = ConvertOne(c);
        EXPECT_EQ(out.ok, c.ok) << c.name;
        // Code is compared after an expected success that really happened. Otherwise the mismatch
        // of ok is reported alone, without a second message that follows from it.
        if (c.ok && out.ok) {
            EXPECT_EQ(out.record.Code, c.code) << c.name;
        }
        if (c.err) {
            EXPECT_EQ(out.record.Err, c.err) << c.name;
        }
    }
}

// Coded and physical value are meant to be the same number, so rows built on it test the reading
// of the text and the range check without any arithmetic.
std::string Uint(const std::string& physical, const std::string& radix = "")
{
    return DataObject(Standard("A_UINT32"), PhysicalType(physical, radix), Compu("IDENTICAL"));
}

// The lists hold coefficients by rising power of the internal value r: {"-40", "1"} over {"2"} is
// phys = (r - 40) / 2, so physical -10 leads back to r = 20. Without a denominator there is no
// division.
std::string Linear(const std::string& codedBase, const std::vector<std::string>& numerator,
                   const std::vector<std::string>& denominator = {}, const std::string& lower = "",
                   const std::string& upper = "", const std::string& defaultInverse = "")
{
    return DataObject(Standard(codedBase), PhysicalType("A_FLOAT64"),
                      Compu("LINEAR", Scale(lower, upper, numerator, denominator), defaultInverse));
}

}  // namespace

TEST(CompuInverseTest, IdenticalSignedValuesMustFitTheirBitLength)
{
    // The range follows from the bit length n: -2^(n-1) to 2^(n-1) - 1. A single bit therefore
    // holds -1 and 0 but not 1. The lowest 64-bit value is refused although it would fit, as
    // TextToInt64 removes the minus first and cannot read the remaining digits.
    const std::string dop = DataObject(Standard("A_INT32"), PhysicalType("A_INT32"), Compu("IDENTICAL"));
    Expect({
        {"lowest", dop, "-128", true, "-128"},
        {"highest", dop, "127", true, "127"},
        {"one above", dop, "128", false, ""},
        {"one below", dop, "-129", false, ""},
        {"fraction", dop, "1.5", false, ""},
        {"sign alone", dop, "-", false, ""},
        {"one bit holds -1", dop, "-1", true, "-1", 1},
        {"one bit refuses 1", dop, "1", false, "", 1},
        {"64 bits", dop, "-9223372036854775807", true, "-9223372036854775807", 64},
        {"below what the number reader takes", dop, "-9223372036854775808", false, "", 64},
        {"failure text", dop, "x", false, "", 8, 11, 10, compuinverse::kIdenticalFailed},
    });
}

TEST(CompuInverseTest, IdenticalUnsignedValuesFollowTheDisplayRadix)
{
    // The radix changes the rules as well as the digits. In hexadecimal the length of the text
    // matters: "0FF" fails at 8 bits though its value fits, while "0FFF" passes at 12. In binary,
    // "101" is refused at 4 bits where "1010" passes, and 33 digits are too many even for 33 bits.
    // Octal succeeds but leaves Code empty.
    Expect({
        {"decimal top", Uint("A_UINT32"), "255", true, "255"},
        {"decimal over", Uint("A_UINT32"), "256", false, ""},
        {"decimal sign", Uint("A_UINT32"), "-1", false, ""},
        {"decimal 64 bits", Uint("A_UINT32"), "18446744073709551615", true, "18446744073709551615", 64},
        {"decimal beyond 64 bits", Uint("A_UINT32"), "18446744073709551616", false, "", 64},
        {"hex FF", Uint("A_UINT32"), "FF", true, "255", 8, 11, 16},
        {"hex ff", Uint("A_UINT32"), "ff", true, "255", 8, 11, 16},
        {"hex 1FF", Uint("A_UINT32"), "1FF", false, "", 8, 11, 16},
        {"hex 0FF at 8 bits", Uint("A_UINT32"), "0FF", false, "", 8, 11, 16},
        {"hex 0FFF at 12 bits", Uint("A_UINT32"), "0FFF", true, "4095", 12, 11, 16},
        {"hex 1FFF at 12 bits", Uint("A_UINT32"), "1FFF", false, "", 12, 11, 16},
        {"hex comma", Uint("A_UINT32"), "F,F", false, "", 8, 11, 16},
        {"binary 1010", Uint("A_UINT32"), "1010", true, "10", 4, 11, 2},
        {"binary too short", Uint("A_UINT32"), "101", false, "", 4, 11, 2},
        {"binary other digit", Uint("A_UINT32"), "1210", false, "", 4, 11, 2},
        {"binary beyond 32 bits", Uint("A_UINT32"), "1" + std::string(32, '0'), false, "", 33, 11, 2},
        {"octal leaves the code", Uint("A_UINT32"), "17", true, "", 8, 11, 8},
    });
}

TEST(CompuInverseTest, BcdWidthsLimitTheDigits)
{
    // Only the encoding attribute differs from the plain unsigned object, so different limits must
    // come from it.
    const auto bcd = [](const std::string& encoding) {
        return DataObject(Standard("A_UINT32", "BASE-TYPE-ENCODING=\"" + encoding + "\""), PhysicalType("A_UINT32"),
                          Compu("IDENTICAL"));
    };
    // Packed BCD stores two digits per byte and unpacked one, so 8 bits end at 99 or at 9. The
    // limit is stricter than the binary range: 100 and 10 would both be below 255.
    Expect({
        {"packed two digits", bcd("BCD-P"), "99", true, "99", 8},
        {"packed three digits", bcd("BCD-P"), "100", false, "", 8},
        {"packed four digits in 16", bcd("BCD-P"), "9999", true, "9999", 16},
        {"unpacked one digit", bcd("BCD-UP"), "9", true, "9", 8},
        {"unpacked two digits in 8", bcd("BCD-UP"), "10", false, "", 8},
        {"unpacked two digits in 16", bcd("BCD-UP"), "99", true, "99", 16},
    });
}

TEST(CompuInverseTest, IdenticalFloatsNeedADecimalNumberWithALiteralDot)
{
    // The text itself becomes the code, without rounding or reformatting. "1x5" would slip through
    // a pattern in which the dot stands for any character, and "1e3" is refused here although
    // TextToDouble can read it.
    const std::string dop = DataObject(Standard("A_FLOAT32"), PhysicalType("A_FLOAT32"), Compu("IDENTICAL"));
    Expect({
        {"integer", dop, "2", true, "2", 32},
        {"fraction", dop, "-1.25", true, "-1.25", 32},
        {"any character is no dot", dop, "1x5", false, "", 32},
        {"trailing dot", dop, "1.", false, "", 32},
        {"exponent", dop, "1e3", false, "", 32},
    });
}

TEST(CompuInverseTest, ByteFieldsAreUpperCasedAndCountedInDigits)
{
    // An empty encoding leaves the attribute out altogether instead of writing it with an empty
    // value.
    const auto field = [](const std::string& encoding) {
        return DataObject(Standard("A_BYTEFIELD", encoding.empty() ? "" : "BASE-TYPE-ENCODING=\"" + encoding + "\""),
                          PhysicalType("A_BYTEFIELD"), Compu("IDENTICAL"));
    };
    // 16 bits need exactly four digits; neither three nor five pass. For BCD-UP the first digit of
    // each byte must be 0, so 01 02 passes and 12 34 does not. For BCD-P every digit must be
    // decimal, which rules out the A in "12A4".
    Expect({
        {"four digits", field(""), "0aFf", true, "0AFF", 16},
        {"three digits", field(""), "0AF", false, "", 16},
        {"five digits", field(""), "0AFF0", false, "", 16},
        {"comma is no digit", field(""), "0A,F", false, "", 16},
        {"unpacked digits", field("BCD-UP"), "0102", true, "0102", 16},
        {"unpacked refuses 1234", field("BCD-UP"), "1234", false, "", 16},
        {"packed digits", field("BCD-P"), "1234", true, "1234", 16},
        {"packed refuses hex", field("BCD-P"), "12A4", false, "", 16},
    });
}

TEST(CompuInverseTest, VariableLengthTextsAndByteFieldsSettleTheirLength)
{
    // The limits are in bytes, with -1 for none, but the expected length is in bits.
    struct LengthCase {
        const char* name;
        std::string codedBase, physicalBase, phy;
        std::int32_t minBytes, maxBytes;
        bool ok;
        std::int32_t bits;
    };
    // Two Chinese characters and a letter, in code page 936.
    const std::string chinese = platform::Utf16ToAnsi(u"\u4E2D\u6587") + "A";
    // The coded type decides how characters are counted. The three characters of the first row
    // take five bytes in the code page, yet 3 * 16 = 48 bits in UCS-2; "abc" as ASCII takes 3 * 8
    // = 24. Byte fields count two digits per byte, so "A1B2C3" is 3 bytes and "A1B2C3D4E5" is 5,
    // above the limit of 4. An empty field passes because its minimum is 0.
    const std::vector<LengthCase> cases = {
        {"ucs-2 three characters", "A_UNICODE2STRING", "A_UNICODE2STRING", chinese, -1, -1, true, 48},
        {"ascii three letters", "A_ASCIISTRING", "A_UNICODE2STRING", "abc", 1, 8, true, 24},
        {"ascii below the minimum", "A_ASCIISTRING", "A_UNICODE2STRING", "ab", 3, 8, false, 0},
        {"ascii above the maximum", "A_ASCIISTRING", "A_UNICODE2STRING", "abcdefghi", 1, 8, false, 0},
        {"byte field within", "A_BYTEFIELD", "A_BYTEFIELD", "A1B2C3", 1, 4, true, 24},
        {"byte field above", "A_BYTEFIELD", "A_BYTEFIELD", "A1B2C3D4E5", 1, 4, false, 0},
        {"empty byte field", "A_BYTEFIELD", "A_BYTEFIELD", "", 0, 4, true, 0},
    };
    for (const auto& c : cases) {
        ParameterUnderTest p;
        p.engine.SetDataObject(DataObject(CodedType("MIN-MAX-LENGTH-TYPE", c.codedBase, "TERMINATION=\"ZERO\""),
                                          PhysicalType(c.physicalBase), Compu("IDENTICAL")));
        // No fixed length is given, so the conversion has to derive it from the text and leave it
        // in matchLen, which is checked below.
        p.engine.bitLength = -1;
        p.engine.minLength = c.minBytes;
        p.engine.maxLength = c.maxBytes;
        MatchParamInfo record = RecordWith(c.phy);
        EXPECT_EQ(CFacadeConvertParamMeth(&p.mediator).Convert(&p.db, record, false), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(record.matchLen, c.bits) << c.name;
        }
    }
}

TEST(CompuInverseTest, LinearRoundsToTheNearestInternalValueAndChecksTheRoundedValue)
{
    // The nearest value is taken before the range check: 255.4 becomes 255 and fits, 255.5 becomes
    // 256 and does not. Rounding also absorbs binary error, since 0.3 / 0.1 is slightly below 3 in
    // doubles and truncation would give 2. 600 leads to 300, too large for 8 bits, so the default
    // 7 steps in where there is one. A constant function cannot be solved, hence its inverse value
    // 9.
    Expect({
        {"twice 5", Linear("A_UINT32", {"0", "2"}), "10", true, "5"},
        {"5.5 rounds up", Linear("A_UINT32", {"0", "2"}), "11", true, "6"},
        {"0.3 with factor 0.1", Linear("A_UINT32", {"0", "0.1"}), "0.3", true, "3"},
        {"halves away from zero", Linear("A_INT32", {"0", "2"}), "-3", true, "-2"},
        {"rounded into range", Linear("A_UINT32", {"0", "1"}), "255.4", true, "255"},
        {"rounded out of range", Linear("A_UINT32", {"0", "1"}), "255.5", false, ""},
        {"out of range", Linear("A_UINT32", {"0", "2"}), "600", false, "", 8, 11, 10, compuinverse::kLinearFailed},
        {"out of range takes the default", Linear("A_UINT32", {"0", "2"}, {}, "", "", "7"), "600", true, "7"},
        {"offset and divisor", Linear("A_INT32", {"-40", "1"}, {"2"}), "-10", true, "20"},
        {"float keeps 17 digits", Linear("A_FLOAT64", {"0", "3"}), "1", true, "0.33333333333333331", 64},
        {"third degree gives no value", Linear("A_UINT32", {"0", "1", "0", "1"}), "1", false, ""},
        {"zero third degree is fine", Linear("A_UINT32", {"0", "1", "0", "0"}), "9", true, "9"},
        {"within scale limits", Linear("A_UINT32", {"0", "1"}, {}, "0", "100"), "100", true, "100"},
        {"beyond scale limits", Linear("A_UINT32", {"0", "1"}, {}, "0", "100"), "101", false, ""},
        {"not a number", Linear("A_UINT32", {"0", "1"}), "abc", false, ""},
        {"hex display", DataObject(Standard("A_UINT32"), PhysicalType("A_UINT32", "HEX"),
                                   Compu("LINEAR", Scale("", "", {"0", "1"}))), "1F", true, "31"},
        {"no scale", DataObject(Standard("A_UINT32"), PhysicalType("A_UINT32"), Compu("LINEAR")), "1", false, ""},
        {"no internal-to-phys",
         DataObject(Standard("A_UINT32"), PhysicalType("A_UINT32"), Compu("LINEAR", "", "", false)), "1", false, ""},
        {"constant function uses the inverse value",
         DataObject(Standard("A_UINT32"), PhysicalType("A_UINT32"),
                    Compu("LINEAR", Scale("", "", {"5"}, {}, "<COMPU-INVERSE-VALUE><V>9</V></COMPU-INVERSE-VALUE>"))),
         "5", true, "9"},
    });
}

TEST(CompuInverseTest, ScaleLinearTakesTheFirstScaleThatGivesAValue)
{
    // Limits apply to the internal value, so each scale is solved first and then checked. For 110
    // the first scale gives 110, above 9, and the second gives (110 + 90) / 10 = 20, which fits.
    // For 1500 the three results are 1500, 159 and 500, all outside their limits.
    const std::string scales = Scale("0", "9", {"0", "1"}) + Scale("10", "100", {"-90", "10"}) +
                               Scale("101", "200", {"1000", "1"});
    const std::string dop = DataObject(Standard("A_UINT32"), PhysicalType("A_FLOAT64"), Compu("SCALE-LINEAR", scales));
    Expect({
        {"first scale", dop, "5", true, "5"},
        {"second scale", dop, "110", true, "20"},
        {"third scale", dop, "1150", true, "150"},
        {"none", dop, "1500", false, "", 8, 11, 10, compuinverse::kScaleLinearFailed},
    });
    // Physical 110 gives 110 in the first scale and 110 - 100 = 10 in the second. Physical 10
    // gives 10 in the first, which the open limit excludes, and -90 in the second, so it fails.
    const std::string open = DataObject(Standard("A_UINT32"), PhysicalType("A_FLOAT64"),
                                        Compu("SCALE-LINEAR", Scale("0", "10", {"0", "1"}, {}, "", "", "OPEN") +
                                                                  Scale("10", "20", {"100", "1"})));
    // 10 lies outside the first scale's open upper limit and is the second scale's start.
    Expect({{"open limit", open, "110", true, "10"}, {"open limit excluded", open, "10", false, ""}});
}

TEST(CompuInverseTest, RationalFunctionsSolveQuadraticNumeratorsAndLinearDenominators)
{
    // The coded type is signed, because a negative root would otherwise fail the range check and
    // hide which root was chosen.
    const auto rat = [](const std::string& category, const std::string& scales) {
        return DataObject(Standard("A_INT32", "", "<BIT-LENGTH>16</BIT-LENGTH>"), PhysicalType("A_FLOAT64"),
                          Compu(category, scales));
    };
    // phys = r^2: both roots inside, the first (positive) is preferred.
    const std::string square = rat("RAT-FUNC", Scale("-100", "100", {"0", "0", "1"}));
    // phys = r^2 with the positive root outside: the second root is taken.
    const std::string negativeOnly = rat("RAT-FUNC", Scale("-100", "0", {"0", "0", "1"}));
    // phys = r^2 with both roots outside.
    const std::string neither = rat("RAT-FUNC", Scale("10", "20", {"0", "0", "1"}));
    // phys = (r + 1) / (r - 1) ... here (2r) / (1 + r): solved linearly.
    const std::string quotient = rat("SCALE-RAT-FUNC", Scale("", "", {"0", "2"}, {"1", "1"}));
    // 49 has the roots 7 and -7, tried in this order against the limits of the scale. For the
    // quotient, 1 = 2r / (1 + r) gives r = 1, but 2 = 2r / (1 + r) leads to 2 = 0: the terms in r
    // cancel and the conversion fails.
    Expect({
        {"first root", square, "49", true, "7", 16},
        {"second root", negativeOnly, "49", true, "-7", 16},
        {"both outside", neither, "49", false, "", 16, 11, 10, compuinverse::kRatFuncFailed},
        {"double root", square, "0", true, "0", 16},
        {"linear denominator", quotient, "1", true, "1", 16},
        {"scale failure text", quotient, "2", false, "", 16, 11, 10, compuinverse::kScaleRatFuncFailed},
    });
}

TEST(CompuInverseTest, SolverGivesTheCandidatesOfEachDegree)
{
    // The count says how r1 and r2 are to be read: 2 for a quadratic equation, 1 for a linear one
    // with its solution in r1, and 0 when no term in r remains.
    struct SolveCase {
        std::vector<std::string> numerator, denominator;
        double x;
        int count;
        double r1, r2;
    };
    // A count of 2 does not mean two real roots. In the third row r^2 + 5 = 1 gives r^2 = -4, and
    // r1 = 0 and r2 = 2 are the real and imaginary parts, not solutions. In the linear row (7 - 3)
    // / 2 = 2. In the last one multiplying out leaves 2r - 2r, so r vanishes.
    const std::vector<SolveCase> cases = {
        {{"0", "0", "1"}, {"1"}, 4, 2, 2, -2},
        {{"1", "0", "1"}, {"1"}, 1, 2, 0, 0},      // D = 0
        {{"5", "0", "1"}, {"1"}, 1, 2, 0, 2},      // D < 0: real part and imaginary part
        {{"3", "2"}, {"1"}, 7, 1, 2, 0},
        {{"4"}, {"1"}, 4, 0, 0, 0},
        {{"0", "2"}, {"0", "1"}, 2, 0, 0, 0},      // 2r / r = 2 for every r
    };
    for (const auto& c : cases) {
        RationalCoefficients rational{c.numerator, c.denominator};
        double r1 = 0, r2 = 0;
        // Stops the test on a wrong count, since the values checked next have no agreed meaning
        // then.
        ASSERT_EQ(rational.SolveForInternal(c.x, r1, r2), c.count) << c.x;
        if (c.count >= 1) {
            EXPECT_DOUBLE_EQ(r1, c.r1) << c.x;
        }
        if (c.count == 2) {
            EXPECT_DOUBLE_EQ(r2, c.r2) << c.x;
        }
    }
    // Coefficients of zero at the end do not raise the degree: up to r^2 above and r below the
    // line are supported. The extra parentheses keep the commas inside the braces from being read
    // as separators of macro arguments.
    EXPECT_TRUE((RationalCoefficients{{"1", "2", "3", "0"}, {"1", "1", "0"}}.HasSupportedDegrees()));
    EXPECT_FALSE((RationalCoefficients{{"1", "2", "3", "4"}, {"1"}}.HasSupportedDegrees()));
    EXPECT_FALSE((RationalCoefficients{{"1"}, {"1", "1", "1"}}.HasSupportedDegrees()));
}

TEST(CompuInverseTest, TextTablesFindTheInternalValueByLabel)
{
    // A scale yields a value when it has an inverse value or its limits leave a single integer:
    // between open 4 and 6 that is 5, from closed 7 to open 8 it is 7. The closed range 2 to 3
    // leaves two, so the search goes on to the next scale with the same label and finds 21. For
    // "both closed" no such second scale follows, so it fails.
    const std::string scales = TextScale("0", "0", "off") + TextScale("1", "1", "on", "1") +
                               TextScale("2", "3", "skipped") + TextScale("2", "3", "skipped", "21") +
                               TextScale("4", "6", "middle", "", "OPEN", "OPEN") +
                               TextScale("7", "8", "lower", "", "CLOSED", "OPEN") +
                               TextScale("8", "9", "upper", "", "OPEN", "CLOSED") +
                               TextScale("10", "11", "both closed");
    const std::string dop = DataObject(Standard("A_UINT32"), PhysicalType("A_UNICODE2STRING"), Compu("TEXTTABLE", scales));
    // The same scales with a default inverse value, which is used when no label matches, so "dim"
    // gives 99 here and an error without it.
    const std::string withDefault =
        DataObject(Standard("A_UINT32"), PhysicalType("A_UNICODE2STRING"), Compu("TEXTTABLE", scales, "99"));
    Expect({
        {"single value limits", dop, "off", true, "0"},
        {"inverse value", dop, "on", true, "1"},
        {"a scale without a single value is skipped", dop, "skipped", true, "21"},
        {"both open", dop, "middle", true, "5"},
        {"closed and open", dop, "lower", true, "7"},
        {"open and closed", dop, "upper", true, "9"},
        {"two allowed values", dop, "both closed", false, ""},
        {"unknown label", dop, "dim", false, "", 8, 11, 10, compuinverse::kTextTableFailed},
        {"labels are exact", dop, "ON", false, ""},
        {"default value", withDefault, "dim", true, "99"},
    });
}

TEST(CompuInverseTest, TextTableLabelsAreReadFromUtf8IntoTheCodePage)
{
    const std::string label = "\xE5\xBC\x80";  // UTF-8 of the character for "open"
    const std::string dop = DataObject(Standard("A_UINT32"), PhysicalType("A_UNICODE2STRING"),
                                       Compu("TEXTTABLE", TextScale("3", "3", label)));
    // The label of the data object is converted, the physical text is not. A caller must therefore
    // pass code page text; the raw UTF-8 bytes do not match.
    Expect({{"converted label", dop, platform::Utf8ToAnsi(label.c_str()), true, "3"},
            {"unconverted label", dop, label, false, ""}});
}

TEST(CompuInverseTest, TabIntpLooksTheConvertedValueUpAmongTheConstants)
{
    // Equal limits tie one internal value to each constant.
    const auto constant = [](const std::string& lower, const std::string& v) {
        return "<COMPU-SCALE><LOWER-LIMIT>" + lower + "</LOWER-LIMIT><UPPER-LIMIT>" + lower +
               "</UPPER-LIMIT><COMPU-CONST><V>" + v + "</V></COMPU-CONST></COMPU-SCALE>";
    };
    const std::string scales = constant("5", "12") + constant("6", "255");
    const std::string dop = DataObject(Standard("A_UINT32"), PhysicalType("A_UINT32"), Compu("TAB-INTP", scales));
    // The physical text is turned into a number by the display radix before the comparison, while
    // the constants remain decimal: "FF" in radix 16 is 255 and finds the constant "255" at
    // internal value 6. A comparison of the texts would miss it.
    Expect({
        {"decimal", dop, "12", true, "5"},
        {"hex display", dop, "FF", true, "6", 8, 11, 16},
        {"not a constant", dop, "13", false, "", 8, 11, 10, compuinverse::kTabIntpFailed},
        {"not a number", dop, "x", false, ""},
        {"default", DataObject(Standard("A_UINT32"), PhysicalType("A_UINT32"), Compu("TAB-INTP", scales, "1")), "13",
         true, "1"},
    });
}

TEST(CompuInverseTest, OtherCategoriesPassOrFail)
{
    // Leaves out the scales, so the outcome depends on how the category name itself is handled.
    const auto with = [](const std::string& category) {
        return DataObject(Standard("A_UINT32"), PhysicalType("A_UINT32"), Compu(category));
    };
    // An unknown category and a missing method both count as success with Code left empty, so a
    // caller cannot take success as proof that a code was written. The "" at the end of the first
    // row demands an empty error text. A string type skips the number checks and takes the text as
    // it is.
    Expect({
        {"compucode fails without a text", with("COMPUCODE"), "1", false, "", 8, 11, 10, ""},
        {"unknown category keeps the code", with("FUNNY"), "1", true, ""},
        {"no method", DataObject(Standard("A_UINT32"), PhysicalType("A_UINT32"), ""), "1", true, ""},
        {"identical without a physical type", DataObject(Standard("A_UINT32"), "", Compu("IDENTICAL")), "1", false, ""},
        {"identical of another physical type takes the text", DataObject(Standard("A_ASCIISTRING"),
                                                                         PhysicalType("A_ASCIISTRING"), Compu("IDENTICAL")),
         "any text", true, "any text", 64},
    });
}

TEST(CompuInverseTest, InternalConstraintRefusesValuesOfInvalidScalesOnlyWhenChecking)
{
    namespace ce = testsupport::constraintengine;
    // The fakes refer to one another by address and are used by all cases below, so they are
    // declared ahead of the loop and outlive every conversion.
    ce::FakeInterval validRange, invalidRange, whole;
    validRange.lower = ce::MakeValueText(5, "0");
    validRange.upper = ce::MakeValueText(5, "9");
    invalidRange.lower = ce::MakeValueText(5, "10");
    invalidRange.upper = ce::MakeValueText(5, "20");
    ce::FakeIndexedList scales;
    auto* valid = scales.Add<ce::FakeScaleConstraint>("valid");
    valid->interval = &validRange;
    auto* invalid = scales.Add<ce::FakeScaleConstraint>("invalid");
    invalid->interval = &invalidRange;
    // Any value other than kOdxValid will do; the other scale keeps the validity it was created
    // with.
    invalid->validity = kOdxValid + 1;
    invalid->validityText = "not available";
    ce::FakeConstraint constraint;
    constraint.interval = &whole;
    constraint.scaleList = &scales;

    struct ConstraintCase {
        std::string phy;
        bool check, ok;
    };
    // 15 lies in the invalid range from 10 to 20 and is refused, but passes when the flag is off.
    // 30 and 200 lie in no scale at all and are accepted, so a value needs no valid scale, it must
    // just not hit an invalid one. All values fit into 8 bits, which keeps the range check out of
    // play.
    const std::vector<ConstraintCase> cases = {
        {"5", true, true}, {"15", true, false}, {"15", false, true}, {"30", true, true}, {"200", true, true},
    };
    for (const auto& c : cases) {
        ParameterUnderTest p;
        p.engine.SetDataObject(Uint("A_UINT32"));
        p.engine.internalConstraint = &constraint;
        MatchParamInfo record = RecordWith(c.phy);
        EXPECT_EQ(CFacadeConvertParamMeth(&p.mediator).Convert(&p.db, record, c.check), c.ok) << c.phy;
        // The category's text replaces the validity text.
        if (!c.ok) {
            EXPECT_EQ(record.Err, compuinverse::kIdenticalFailed);
        }
    }
}

TEST(CompuInverseTest, HexFitFollowsTheWidthRules)
{
    struct FitCase {
        std::string text;
        std::int32_t bits;
        bool fits;
    };
    // The rule is not purely one of value. "0FF" is refused at 8 bits for its extra digit, yet
    // "0FFF" at 12 and "007" at 3 pass, as their surplus digits are zero. "08" needs a fourth bit
    // and fails at 3. Empty texts, characters that are no digits and a width of 0 fit nothing.
    const std::vector<FitCase> cases = {
        {"F", 8, true},    {"FF", 8, true},   {"0FF", 8, false}, {"FFF", 12, true},  {"0FFF", 12, true},
        {"1FFF", 12, false}, {"7", 3, true},  {"07", 3, true},   {"08", 3, false},   {"007", 3, true},
        {"107", 3, false}, {"", 8, false},    {"F,", 8, false},  {"ff", 8, true},    {"G", 8, false},
        {"FFFFFFFFFFFFFFFF", 64, true},       {"1FFFFFFFFFFFFFFFF", 64, false},      {"1", 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexTextFitsBits(c.text, c.bits), c.fits) << c.text << " in " << c.bits;
}

TEST(CompuInverseTest, SingleValuesOfLimits)
{
    struct LimitCase {
        std::string scale;
        bool has;
        std::string value;
    };
    // Equal limits give their text even when it is empty. Otherwise the limits must be integers
    // that leave one value: two open limits must differ by 2, as 4 and 6 do for 5, and one open
    // and one closed by 1. From closed 4 to open 6 both 4 and 5 remain, so there is no result. "a"
    // and "b" differ and are no numbers.
    const std::vector<LimitCase> cases = {
        {TextScale("4", "4", "x"), true, "4"},
        {TextScale("", "", "x"), true, ""},
        {TextScale("4", "6", "x", "", "OPEN", "OPEN"), true, "5"},
        {TextScale("4", "6", "x", "", "CLOSED", "OPEN"), false, ""},
        {TextScale("4", "5", "x", "", "OPEN", "CLOSED"), true, "5"},
        {TextScale("4", "5", "x", "", "CLOSED", "OPEN"), true, "4"},
        {TextScale("4", "5", "x", "", "OPEN", "OPEN"), false, ""},
        {TextScale("4", "9", "x", "", "OPEN", "OPEN"), false, ""},
        {TextScale("a", "b", "x"), false, ""},
        {TextScale("-2", "0", "x", "", "OPEN", "OPEN"), true, "-1"},
    };
    for (const auto& c : cases) {
        // Owns the element passed on below, so it has to live until the call has returned.
        TiXmlDocument document;
        document.Parse(c.scale.c_str());
        // Filled beforehand so that the row with empty limits proves something: there the function
        // must write "", and a variable that was empty from the start could not show it.
        std::string value = "unchanged";
        EXPECT_EQ(InternalValueFromLimits(document.RootElement(), value), c.has) << c.scale;
        if (c.has) {
            EXPECT_EQ(value, c.value) << c.scale;
        }
    }
}

TEST(CompuInverseTest, FailureTextsAreTheCodePageFormsOfTheirMessages)
{
    const std::vector<std::pair<const char*, const char*>> texts = {
        {compuinverse::kIdenticalFailed, "数据由物理值->内部值解析错误;"},
        {compuinverse::kLinearFailed, "线性数据由物理值->内部值解析错误;"},
        {compuinverse::kScaleLinearFailed, "分段线性数据由物理值->内部值解析错误;"},
        {compuinverse::kTextTableFailed, "TEXT-TABLE数据由物理值->内部值解析错误;"},
        {compuinverse::kTabIntpFailed, "离散型数据由物理值->内部值解析错误;"},
        {compuinverse::kRatFuncFailed, "有理数据由物理值->内部值解析错误;"},
        {compuinverse::kScaleRatFuncFailed, "线性有理数据由物理值->内部值解析错误;"},
        {convert::kLengthKeyMissingText, "获取数据的位长度错误(可能引用数据的物理值没设定);"},
    };
    // Wrapping the stored text makes this a comparison of contents, not of addresses.
    for (const auto& t : texts)
        EXPECT_EQ(std::string(t.first), platform::Utf8ToAnsi(t.second)) << t.second;
}
