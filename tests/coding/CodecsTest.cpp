/*
 * Pins down the conversions between bit texts, hex, BCD, byte fields, characters and number texts
 * by tables of inputs and expected results. Each test stands alone: it loops over its table and
 * streams the input into the message, so a failure names its row. Bit patterns that are awkward to
 * write by hand come from Bits, FloatBits and DoubleBits, which serve as input in some tests and
 * as expected value in others. Where an independent result exists, it is the yardstick: snprintf
 * for floating-point texts, CutPiece followed by HexToBits for the combined cut.
 */
#include "coding/Codecs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/CodePage.h"

namespace {

// As a count it makes start + count wrap: 1 + kMax64 is 0 in 64 bits. The cutting tests use it to
// show that the range check survives this.
const std::uint64_t kMax64 = std::numeric_limits<std::uint64_t>::max();

// The width lowest bits of value as a bit text, most significant first.
std::string Bits(std::uint64_t value, unsigned width)
{
    // Starting from zeros lets width exceed 64: the loop stops at bit 63 because a longer shift
    // would be undefined, and the places before it stay '0'. Bits(5, 4) sets index 3 for bit 0 and
    // index 1 for bit 2, giving "0101".
    std::string bits(width, '0');
    for (unsigned i = 0; i < width && i < 64; ++i)
        if ((value >> i) & 1u)
            bits[width - 1 - i] = '1';
    return bits;
}

// Copies the bytes with memcpy, because reading a float through an integer pointer breaks the
// aliasing rules. The sign of zero survives: -0.0f gives a '1' followed by 31 zeros.
std::string FloatBits(float value)
{
    std::uint32_t pattern;
    std::memcpy(&pattern, &value, sizeof pattern);
    return Bits(pattern, 32);
}

// The 64-bit counterpart of FloatBits. 1.5 has the pattern 0x3FF8000000000000, so its text starts
// "0011111111111000".
std::string DoubleBits(double value)
{
    std::uint64_t pattern;
    std::memcpy(&pattern, &value, sizeof pattern);
    return Bits(pattern, 64);
}

// Holds strings rather than pointers, so a row may be computed, such as std::string(64, '1') or
// Bits(...) + Bits(...), without pointing into a temporary that is already gone.
struct TextCase {
    std::string input;
    std::string expected;
};

TEST(Codecs, FailureTextsAreTheCodePageFormsOfTheirUtf8Texts)
{
    // Compared in both directions, so a stored text has to survive the way back to UTF-8 as well.
    // The right-hand column relies on the compiler keeping narrow literals in UTF-8.
    const struct {
        const char* stored;
        const char* utf8;
    } texts[] = {
        {kErrIeee754Coding, "内部数据IEEE754编码错误！"},
        {kErrBcdPCoding, "无符号数的BCD-P编码错误！"},
        {kErrBcdUpCoding, "无符号数的BCD-UP编码错误！"},
        {kErrAsciiStringType, "内部数据A_ASCIISTRING类型错误！"},
        {kErrUtf8StringType, "内部数据UTF8STRING类型错误！"},
        {kErrByteFieldType, "内部数据BYTEFIELD类型错误！"},
    };
    for (const auto& text : texts) {
        EXPECT_EQ(platform::Utf8ToAnsi(text.utf8), text.stored) << text.utf8;
        EXPECT_EQ(platform::AnsiToUtf8(text.stored), text.utf8);
    }
}

TEST(Codecs, HexDigitToBitsGivesFourBitsForExactlyOneDigitOfEitherCase)
{
    // Anything but one hex digit gives "0000", the same as the digit 0, so a caller cannot
    // recognise bad input by the result. "\xFF" is negative where char is signed, which matters if
    // the character is used as an index.
    const TextCase cases[] = {
        {"0", "0000"}, {"1", "0001"}, {"9", "1001"}, {"a", "1010"}, {"A", "1010"}, {"f", "1111"},
        {"F", "1111"}, {"G", "0000"}, {"", "0000"}, {"12", "0000"}, {" ", "0000"}, {"\xFF", "0000"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(HexDigitToBits(c.input), c.expected) << c.input;
}

TEST(Codecs, HexToBitsGivesFourBitsPerCharacterAndZerosForNonDigits)
{
    // The result is four times as long as the input, whatever the characters are: in "-1" the sign
    // takes a group of its own, "0000", before "0001". Skipping non-digits instead would shift the
    // bits that follow.
    const TextCase cases[] = {
        {"", ""}, {"1g", "00010000"}, {"Ff", "11111111"}, {"0A5", "000010100101"},
        {"-1", "00000001"}, {"0123456789abcdef", "0000000100100011010001010110011110001001101010111100110111101111"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(HexToBits(c.input), c.expected) << c.input;
        // Both forms run on the same rows, so a change to one that is not made to the other shows
        // up here.
        EXPECT_EQ(HexToBitsCopy(c.input), c.expected) << c.input;
    }
}

TEST(Codecs, HexPieceToBitsCutsAsCutPieceDoes)
{
    const std::string pdu = "62F190aB";
    // The text has 8 characters, so start 8 is just its end and 9 lies beyond. {6, 10} asks for
    // more than is left and is clipped to "aB".
    const struct {
        std::uint64_t start, count;
    } cuts[] = {{0, 0}, {0, 2}, {2, 4}, {6, 2}, {6, 10}, {7, 1}, {8, 1}, {9, 0}, {1, kMax64}, {kMax64, 4}, {kMax64, kMax64}};
    for (const auto& cut : cuts)
        EXPECT_EQ(HexPieceToBits(cut.start, cut.count, pdu), HexToBits(CutPiece(cut.start, cut.count, pdu)))
            << cut.start << " " << cut.count;
    // The loop proves agreement with CutPiece and HexToBits, not correctness. This fixed result
    // anchors it: 'a' is 1010 and 'B' is 1011.
    EXPECT_EQ(HexPieceToBits(6, 10, pdu), "10101011");
}

TEST(Codecs, NibbleToHexDigitGivesOneUpperCaseDigitOrNothing)
{
    // Values above 15 give an empty text instead of their low four bits. With masking, kMax64
    // would come out as "F".
    const struct {
        std::uint64_t value;
        const char* expected;
    } cases[] = {{0, "0"}, {9, "9"}, {10, "A"}, {15, "F"}, {16, ""}, {kMax64, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(NibbleToHexDigit(c.value), c.expected) << c.value;
}

TEST(Codecs, BitsToHexReadsAShortLastGroupAsANumberOfItsOwn)
{
    // Groups are counted from the left, so a bit text whose length is no multiple of four does not
    // give the hex form of its whole value: "10111" splits into 1011 and 1, giving "B1", although
    // the number is 0x17. Characters other than '1' count as zero, so "1x1y" reads as 1010.
    const TextCase cases[] = {
        {"", ""}, {"1", "1"}, {"11111", "F1"}, {"10111", "B1"}, {"101", "5"}, {"00000001", "01"},
        {"1x1y", "A"}, {"1111000010101100", "F0AC"}, {"000000001", "001"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(BitsToHex(c.input), c.expected) << c.input;
}

TEST(Codecs, OrHexTextsCombinesTextsOfEqualLengthOnly)
{
    // Different lengths give "", and so do two empty texts, so an empty result does not prove a
    // mismatch. Non-digits count as zero ("zz" with "01" gives "01"), and the result is upper case
    // even for lower-case input.
    const struct {
        const char* a;
        const char* b;
        const char* expected;
    } cases[] = {
        {"0F", "F0", "FF"}, {"0f", "10", "1F"}, {"0F", "F", ""}, {"", "", ""}, {"", "0", ""},
        {"zz", "01", "01"}, {"a5", "5a", "FF"}, {"8000", "0001", "8001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrHexTexts(c.a, c.b), c.expected) << c.a << " | " << c.b;
}

TEST(Codecs, HexToUInt64ReadsDigitsByPlaceUpToSixtyFourBits)
{
    // A character that is no digit counts as zero but keeps its place: "1Z" is 1 * 16 + 0 = 16,
    // while "Z1" is 1.
    const struct {
        const char* hex;
        std::uint64_t expected;
    } cases[] = {
        {"", 0}, {"ff", 255}, {"1Z", 16}, {"Z1", 1}, {"FFFFFFFFFFFFFFFF", kMax64},
        {"8000000000000000", 0x8000000000000000ull}, {"0000000000000001", 1}, {"DeadBeef", 0xDEADBEEFull},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexToUInt64(c.hex), c.expected) << c.hex;
}

TEST(Codecs, DecimalToHexWritesThirtyTwoBitTwosComplementToAMinimumWidth)
{
    // The width pads but does not cut: -1 at width 2 still gives all eight digits. In "--5" one
    // minus is taken off and the remaining -5 is negated, which gives 5.
    const struct {
        const char* decimal;
        std::uint32_t width;
        const char* expected;
    } cases[] = {
        {"10", 1, "A"}, {"255", 4, "00FF"}, {"-1", 2, "FFFFFFFF"}, {"0", 0, "0"}, {"0", 3, "000"},
        {"12345678", 2, "BC614E"}, {"2147483647", 0, "7FFFFFFF"}, {"-2147483647", 0, "80000001"},
        {"+16", 0, "10"}, {"--5", 0, "5"}, {"-0", 2, "00"},
        // Unsigned 32-bit values above the signed range (a displayed hexadecimal A_UINT32).
        {"2147483648", 0, "80000000"}, {"4294967295", 8, "FFFFFFFF"}, {"+4294967295", 0, "FFFFFFFF"},
        {"3000000000", 10, "00B2D05E00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecimalToHex(c.decimal, c.width), c.expected) << c.decimal;
}

TEST(Codecs, DecimalToHexRefusesTextsThatAreNoThirtyTwoBitNumber)
{
    // After a minus the digits may go up to 2147483647, so "-2147483648" is refused although
    // 32-bit two's complement could hold it. The same digits without the sign pass in the test
    // above.
    const char* texts[] = {"abc", "", "-", "-2147483648", "-4294967295", "4294967296", "-2147483649",
                           " 12", "12 ", "1e3", "1.5", "0x10", "99999999999999999999", "+", "1-"};
    for (const char* text : texts)
        EXPECT_THROW(DecimalToHex(text, 4), CConversionError) << text;
}

TEST(Codecs, BitsToUnsignedDecimalReadsTheLastSixtyFourBits)
{
    // Longer texts lose their leading bits: a '1' before 64 zeros gives 0. "11", 62 zeros and "1"
    // make 65 characters; without the first, 2^63 + 1 = 9223372036854775809 remains.
    const TextCase cases[] = {
        {"", "0"}, {"0", "0"}, {"1", "1"}, {"11111111", "255"}, {std::string(64, '1'), "18446744073709551615"},
        {"1" + std::string(63, '0'), "9223372036854775808"}, {"1" + std::string(64, '0'), "0"},
        {"11" + std::string(62, '0') + "1", "9223372036854775809"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(BitsToUnsignedDecimal(c.input), c.expected) << c.input;
}

TEST(Codecs, BitsToSignedDecimalReadsTwosComplementOfItsWidth)
{
    // The first character is the sign bit at whatever width the text has: "1000" is 8 - 16 = -8,
    // and a lone "1" is -1. The last row has 63 bits, so the sign must also be extended when just
    // one bit is missing to the full 64.
    const TextCase cases[] = {
        {"", "0"}, {"1", "-1"}, {"0", "0"}, {"0111", "7"}, {"1000", "-8"}, {"10000000", "-128"},
        {"01111111", "127"}, {Bits(0x80000000u, 32), "-2147483648"}, {Bits(0x7FFFFFFFu, 32), "2147483647"},
        {std::string(64, '1'), "-1"}, {"1" + std::string(63, '0'), "-9223372036854775808"},
        {"0" + std::string(63, '1'), "9223372036854775807"}, {"1" + std::string(62, '0'), "-4611686018427387904"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(BitsToSignedDecimal(c.input), c.expected) << c.input;
}

TEST(Codecs, BitsToFloatTextReadsIeee754SingleAndDoublePatterns)
{
    // The length of the text picks the format: 32 bits are written with 9 significant digits, 64
    // bits with 17, and other lengths give "". Infinities and NaNs are given as raw patterns,
    // since the sign and payload of a computed NaN are not dependable.
    const TextCase cases[] = {
        {"00111111110000000000000000000000", "1.5"},
        {DoubleBits(1.5), "1.5"},
        {FloatBits(0.1f), "0.100000001"},
        {DoubleBits(0.1), "0.10000000000000001"},
        {FloatBits(-0.0f), "-0"},
        {FloatBits(16777216.0f), "16777216"},
        {FloatBits(1e10f), "1e+10"},
        {DoubleBits(std::numeric_limits<double>::max()), "1.7976931348623157e+308"},
        {DoubleBits(std::numeric_limits<double>::denorm_min()), "4.9406564584124654e-324"},
        {FloatBits(std::numeric_limits<float>::denorm_min()), "1.40129846e-45"},
        {Bits(0x7F800000u, 32), "inf"},
        {Bits(0xFF800000u, 32), "-inf"},
        {Bits(0x7FC00000u, 32), "nan"},
        {Bits(0xFFC00000u, 32), "-nan"},
        {Bits(0x7F800001u, 32), "nan"},
        {Bits(0x7FF0000000000000ull, 64), "inf"},
        {Bits(0xFFF0000000000000ull, 64), "-inf"},
        {Bits(0x7FF8000000000001ull, 64), "nan"},
        {Bits(0xFFF8000000000000ull, 64), "-nan"},
        {"", ""}, {std::string(16, '0'), ""}, {std::string(31, '0'), ""}, {std::string(33, '0'), ""},
        {std::string(63, '0'), ""}, {std::string(65, '0'), ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(BitsToFloatText(c.input), c.expected) << c.input;
}

TEST(Codecs, BitsToFloatTextWritesFiniteValuesAsPrintfDoes)
{
    // Narrowing to float adds cases of its own: -1e-300 becomes -0 and 0.5e-320 becomes 0, while
    // as a double the latter is a subnormal number.
    const double values[] = {0.0, 1.0, -2.5, 3.14159265358979, 1e-7, 123456789.0, 6.02214076e23, -1e-300, 0.5e-320};
    for (double value : values) {
        char single[64];
        char dbl[64];
        // Going through float first rounds the value; widening back to double is exact, so printf
        // shows precisely the number that the 32 bits hold.
        std::snprintf(single, sizeof single, "%.*g", 9, static_cast<double>(static_cast<float>(value)));
        std::snprintf(dbl, sizeof dbl, "%.*g", 17, value);
        EXPECT_EQ(BitsToFloatText(FloatBits(static_cast<float>(value))), single) << value;
        EXPECT_EQ(BitsToFloatText(DoubleBits(value)), dbl) << value;
    }
}

TEST(Codecs, UIntTextToBitsGivesTheLowestBitsOfTheValue)
{
    // Excess high bits are dropped without an error: 9 is 1001 and gives "001" at width 3, and 256
    // at width 8 gives zeros. Negative numbers appear in two's complement, so -2 at width 8 is
    // "11111110".
    const struct {
        const char* decimal;
        std::uint32_t width;
        std::string expected;
    } cases[] = {
        {"5", 3, "101"}, {"9", 3, "001"}, {"-1", 4, "1111"}, {"+5", 4, "0101"}, {"0", 1, "0"},
        {"1", 64, std::string(63, '0') + "1"}, {"18446744073709551615", 64, std::string(64, '1')},
        {"9223372036854775808", 64, "1" + std::string(63, '0')}, {"-1", 64, std::string(64, '1')},
        {"-2", 8, "11111110"}, {"256", 8, "00000000"}, {"000255", 8, "11111111"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UIntTextToBits(c.decimal, c.width), c.expected) << c.decimal << " " << c.width;
}

TEST(Codecs, UIntTextToBitsRefusesTextsThatAreNoUnsignedNumber)
{
    // 18446744073709551616 is 2^64, one more than the reader takes. The limit holds for the digits
    // after a minus too, so the negative form is refused instead of wrapping to 0.
    const char* texts[] = {"", "18446744073709551616", "-18446744073709551616", "abc", "1.0", " 1", "1 ", "-", "+", "1e3", "+-1"};
    for (const char* text : texts)
        EXPECT_THROW(UIntTextToBits(text, 8), CConversionError) << text;
}

TEST(Codecs, BcdBitsToDigitsGivesOneDigitPerGroupOrNothing)
{
    // With 8 bits per digit the upper four must be zero: 00000011 is 3, but 10000001 gives an
    // empty result. So do a group above 9, a text shorter than one group, and zero bits per digit.
    const struct {
        const char* bits;
        std::uint32_t perDigit;
        const char* expected;
    } cases[] = {
        {"0000000100100011", 4, "0123"}, {"0000000100000011", 8, "13"}, {"10011000", 4, "98"},
        {"1001", 4, "9"}, {"1010", 4, ""}, {"100", 4, ""}, {"", 4, ""}, {"", 8, ""},
        {"00001010", 8, ""}, {"10000001", 8, ""}, {"00000000", 8, "0"}, {"1111", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BcdBitsToDigits(c.bits, c.perDigit), c.expected) << c.bits << " " << c.perDigit;
}

TEST(Codecs, BcdDigitsExceedWidthComparesDigitCountAndValue)
{
    // The width counts in whole groups of four bits: 11 bits hold two digits, so "12" fits and
    // "123" does not. A plus sign takes no room, whereas "-1" is reported as too wide. The long
    // rows show that 19 and 20 digits are still compared correctly.
    const struct {
        const char* digits;
        std::uint32_t width;
        bool expected;
    } cases[] = {
        {"123", 8, true}, {"99", 8, false}, {"12", 8, false}, {"12", 11, false}, {"123", 11, true},
        {"0", 0, true}, {"+1", 8, false}, {"-1", 8, true},
        {"9999999999999999999", 76, false}, {"10000000000000000000", 80, false},
        {"18446744073709551615", 80, false}, {"9999999999999999999", 72, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BcdDigitsExceedWidth(c.digits, c.width), c.expected) << c.digits << " " << c.width;
}

TEST(Codecs, BcdDigitsExceedWidthRefusesTextsThatAreNoNumber)
{
    const char* texts[] = {"", "1a", "1.", " 1", "-"};
    for (const char* text : texts) {
        // The check and the encoder must refuse the same texts, so both run on each one.
        EXPECT_THROW(BcdDigitsExceedWidth(text, 16), CConversionError) << text;
        EXPECT_THROW(BcdDigitsToBits(text, 16, 4), CConversionError) << text;
    }
}

TEST(Codecs, BcdDigitsToBitsRightAlignsDigitsThatFit)
{
    // Digits are filled up with zeros on the left: "12" in 16 bits is 00000000 0001 0010. An empty
    // result means that the digits do not fit ("123" in 8 bits), that the width is no multiple of
    // the digit size (6 with 4), or that the digit size is neither 4 nor 8. The two long rows go
    // beyond 64 bits, so the result cannot be built in one integer.
    const struct {
        const char* digits;
        std::uint32_t width;
        std::uint32_t perDigit;
        std::string expected;
    } cases[] = {
        {"12", 16, 4, "0000000000010010"}, {"7", 16, 8, "0000000000000111"}, {"99", 8, 4, "10011001"},
        {"123", 8, 4, ""}, {"123", 16, 8, ""}, {"5", 6, 4, ""}, {"5", 12, 8, ""}, {"12", 16, 3, ""},
        {"+1", 8, 4, "00000001"}, {"09", 16, 8, "0000000000001001"}, {"0", 4, 4, "0000"},
        {"9999999999999999999", 76, 4, [] { std::string s; for (int i = 0; i < 19; ++i) s += "1001"; return s; }()},
        {"1", 152, 8, std::string(148, '0') + "0001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BcdDigitsToBits(c.digits, c.width, c.perDigit), c.expected)
            << c.digits << " " << c.width << " " << c.perDigit;
}

TEST(Codecs, BitsToTextKeepsPrintableAndHighBytesOnly)
{
    // The bytes 0x20 to 0x7E and 0x80 upward stay; control characters and 0x7F disappear, which
    // makes the text shorter than the data. High bytes must stay because 0xD6 0xD0 is a two-byte
    // character of the code page. Seven bits form no byte and give "".
    const TextCase cases[] = {
        {"0100000100001010", "A"}, {"0100000", ""}, {"", ""},
        {Bits(0x20, 8) + Bits(0x7E, 8) + Bits(0x7F, 8) + Bits(0x1F, 8) + Bits(0x00, 8), " ~"},
        {Bits(0x80, 8) + Bits(0xD6D0, 16) + Bits(0xFF, 8), "\x80\xD6\xD0\xFF"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(BitsToText(c.input), c.expected) << c.input;
}

TEST(Codecs, TextToBitsGivesEightBitsPerCharacterWhenTheTextFits)
{
    // The width is an upper limit and nothing is padded: "AB" in 32 bits still gives 16. The bytes
    // 0xFF and 0x80 must be read as unsigned, or sign extension would disturb their bits.
    const struct {
        const char* text;
        std::uint32_t width;
        const char* expected;
    } cases[] = {
        {"AB", 32, "0100000101000010"}, {"AB", 16, "0100000101000010"}, {"ABC", 16, ""}, {"", 8, ""},
        {"A", 7, ""}, {"A", 0, ""}, {"\xFF\x80", 16, "1111111110000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToBits(c.text, c.width), c.expected) << c.text << " " << c.width;
}

TEST(Codecs, BitsToByteFieldReadsWholeGroupsByEncoding)
{
    // Incomplete groups at the end are dropped, so the ninth bit of "000100101" is ignored. BCD-UP
    // works on groups of eight and writes two digits for each, 00001001 giving "09"; the others
    // work on four. Encoding names compare exactly: "bcd-p" is not taken as packed BCD, so 1100
    // passes as "C" where "BCD-P" gives nothing.
    const struct {
        const char* bits;
        const char* encoding;
        const char* expected;
    } cases[] = {
        {"000100101", "NONE", "12"}, {"11111010", "", "FA"}, {"111", "NONE", ""}, {"", "NONE", ""},
        {"0000100100000001", "BCD-UP", "0901"}, {"00000111", "BCD-UP", "07"}, {"0000011", "BCD-UP", ""},
        {"00001010", "BCD-UP", ""}, {"1000000100000001", "BCD-UP", ""},
        {"1100", "BCD-P", ""}, {"00010010", "BCD-P", "12"}, {"000100101", "BCD-P", "12"},
        {"1100", "bcd-p", "C"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BitsToByteField(c.bits, ByteFieldEncodingOf(c.encoding)), c.expected) << c.bits << " " << c.encoding;
}

TEST(Codecs, TextToInt64RemovesOneMinusAndReadsTheRestAsSigned64Bit)
{
    // An empty text reads as 0 here, unlike in UIntTextToBits, which throws. "--5" loses one
    // minus, and the remaining -5 is negated to 5.
    const struct {
        const char* text;
        std::int64_t expected;
    } cases[] = {
        {"", 0}, {"0", 0}, {"-12", -12}, {"+7", 7}, {"--5", 5}, {"007", 7},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775807", -std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToInt64(c.text), c.expected) << c.text;
}

TEST(Codecs, TextToInt64RefusesTextsThatAreNoSigned64BitNumber)
{
    // The lowest 64-bit value cannot be read: without its minus, 9223372036854775808 is above the
    // signed maximum. With two minus signs the rest is readable, but negating it would overflow.
    const char* texts[] = {"-", "1.5", " 12", "12 ", "1e3", "abc", "0x10", "+", "-+", "9223372036854775808",
                           "-9223372036854775808", "--9223372036854775808", "inf"};
    for (const char* text : texts)
        EXPECT_THROW(TextToInt64(text), CConversionError) << text;
}

TEST(Codecs, TextToDoubleReadsOneDecimalOrSpecialNumber)
{
    // A number too small for a double becomes 0 ("1e-400"), whereas one too large is refused in
    // the next test. Infinity is accepted as a word in either case.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"", 0.0}, {"1.5", 1.5}, {"-1.5", -1.5}, {"1e3", 1000.0}, {"1E-2", 0.01}, {".5", 0.5}, {"5.", 5.0},
        {"+2", 2.0}, {"--1", 1.0}, {"1e-400", 0.0}, {"inf", HUGE_VAL}, {"-inf", -HUGE_VAL}, {"INF", HUGE_VAL},
        {"Infinity", HUGE_VAL}, {"1.7976931348623157e308", std::numeric_limits<double>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToDouble(c.text), c.expected) << c.text;
    // NaN equals nothing, itself included, and -0 equals 0, so these cases cannot go into the
    // table and are checked by isnan and signbit.
    EXPECT_TRUE(std::isnan(TextToDouble("nan")));
    EXPECT_FALSE(std::signbit(TextToDouble("nan")));
    EXPECT_TRUE(std::isnan(TextToDouble("-nan")));
    EXPECT_TRUE(std::signbit(TextToDouble("-nan")));
    EXPECT_TRUE(std::signbit(TextToDouble("-0")));
}

TEST(Codecs, TextToDoubleRefusesTextsThatAreNoNumber)
{
    // Several of these would pass strtod, which skips leading blanks and reads "0x10" and
    // "nan(1)"; replacing the reader by a bare strtod would break this test.
    const char* texts[] = {"-", "1e", "1e+", "1E-", "1-", "1+", "e5", ".", " 12", "12 ", "1,5", "0x10",
                           "1e400", "-1e400", "nan(1)", "abc", "1.2.3", "in", "+-1"};
    for (const char* text : texts)
        EXPECT_THROW(TextToDouble(text), CConversionError) << text;
}

TEST(Codecs, ValueTextToInt64ReadsTheRecordWithinItsField)
{
    ValueText value{};
    std::strcpy(value.text, "-42");
    EXPECT_EQ(ValueTextToInt64(value), -42);
    // The characters "42" still stand behind the new terminator, so the 0 shows that reading ends
    // at the first NUL.
    value.text[0] = '\0';
    EXPECT_EQ(ValueTextToInt64(value), 0);
    std::memset(value.text, '1', sizeof value.text);  // no NUL: read no further than the field
    EXPECT_THROW(ValueTextToInt64(value), CConversionError);
}

TEST(Codecs, FormatDecimalPlacesWritesFixedNotationAndTurnsMinusZeroIntoZero)
{
    // A result of exactly "-0" loses its sign, while "-0.00" and "-0.0" keep theirs. Ties go to
    // the even digit: 0.5 gives "0" and 1.5 gives "2". Negative decimals act as none, so 2.7 gives
    // "3"; printf would fall back to six places there.
    const struct {
        double value;
        std::int32_t decimals;
        const char* expected;
    } cases[] = {
        {2.5, 3, "2.500"}, {-0.4, 0, "0"}, {-0.004, 2, "-0.00"}, {-0.0, 0, "0"}, {-0.0, 1, "-0.0"},
        {0.5, 0, "0"}, {1.5, 0, "2"}, {-1.5, 0, "-2"}, {123.456, 1, "123.5"}, {1e20, 0, "100000000000000000000"},
        {2.7, -1, "3"}, {HUGE_VAL, 2, "inf"}, {-HUGE_VAL, 0, "-inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDecimalPlaces(c.value, c.decimals), c.expected) << c.value << " " << c.decimals;
    EXPECT_EQ(FormatDecimalPlaces(std::numeric_limits<double>::quiet_NaN(), 2), "nan");
}

TEST(Codecs, FormatDecimalPlacesAgreesWithPrintf)
{
    const double values[] = {0.0, 1.0 / 3, -2.675, 1e-10, 9.995, 123456.789, -1e15, 1.7976931348623157e308};
    for (double value : values) {
        for (int decimals : {0, 1, 2, 6, 17, 40}) {
            // The largest double has 309 digits before the point; 400 leaves room for them, the
            // sign, the point and the terminator, and the decimals are added on top.
            std::vector<char> expected(400 + decimals);
            std::snprintf(expected.data(), expected.size(), "%.*f", decimals, value);
            std::string text = expected.data();
            // The one deliberate departure from printf, limited to this exact text.
            if (text == "-0")
                text = "0";
            EXPECT_EQ(FormatDecimalPlaces(value, decimals), text) << value << " " << decimals;
        }
    }
}

TEST(Codecs, TextToolsReverseJoinAndCut)
{
    EXPECT_EQ(ReverseText("abc"), "cba");
    EXPECT_EQ(ReverseText(""), "");
    // Prefix and suffix appear as soon as the list has an element, even an empty one; an empty
    // list gives "" without them.
    EXPECT_EQ(JoinStrings({"a", "b"}, "_", "N:", ";"), "N:a_b;");
    EXPECT_EQ(JoinStrings({}, "_", "N:", ";"), "");
    EXPECT_EQ(JoinStrings({"x"}, "_", "Numerator:", ";"), "Numerator:x;");
    EXPECT_EQ(JoinStrings({"", ""}, "_", "", ""), "_");

    // 0x100000000 would turn into 0 if the start were narrowed to 32 bits, and "ab" would come
    // back instead of an empty text.
    const struct {
        std::uint64_t start, count;
        const char* text;
        const char* expected;
    } cuts[] = {
        {2, 4, "0102", "02"}, {4, 2, "0102", ""}, {0, 0, "ab", ""}, {0, 2, "ab", "ab"}, {1, 1, "abc", "b"},
        {kMax64, 1, "ab", ""}, {1, kMax64, "abc", "bc"}, {0, 5, "", ""}, {0x100000000ull, 2, "abc", ""},
    };
    for (const auto& c : cuts)
        EXPECT_EQ(CutPiece(c.start, c.count, c.text), c.expected) << c.start << " " << c.count << " " << c.text;
    // The piece is far longer than a typical fixed buffer, so a limit on its length would show.
    const std::string longText(20000, 'A');
    EXPECT_EQ(CutPiece(100, 15000, longText).size(), 15000u);
}

}  // namespace
