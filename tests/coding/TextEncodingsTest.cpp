/*
 * Checks the conversions between code-page text and UCS-2 or UTF-8, the UCS-2 side written as bit
 * or hex digits. Small helpers build the bit texts from units or bytes, and expected code-page
 * bytes mostly come from the platform's own conversion. The rule behind most tables is that a
 * conversion keeps what precedes the first piece it cannot convert and puts no replacement
 * character in its place. Zero units and zero bytes end some conversions and pass through others,
 * so each table includes them where they matter.
 */
#include "coding/TextEncodings.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "coding/Codecs.h"
#include "platform/CodePage.h"

namespace {

// The code-page form of a UTF-8 text, as the platform converts it.
std::string Cp936(const char* utf8)
{
    // The source literals are UTF-8, so they need this step before they can be compared with
    // code-page results.
    return platform::Utf8ToAnsi(utf8);
}

// The bit text of 16-bit units.
std::string UnitBits(std::initializer_list<unsigned> units)
{
    // Goes by way of hex: 0x41 becomes 0041 and then 0000000001000001. A fault in Ucs2UnitsToHex
    // or HexToBits would therefore show up in the tests that use this helper.
    std::string hex;
    for (unsigned unit : units)
        hex += Ucs2UnitsToHex(std::u16string(1, static_cast<char16_t>(unit)));
    return HexToBits(hex);
}

std::string ByteBits(const std::string& bytes)
{
    // The width covers every byte of the string, so embedded and trailing zero bytes keep their
    // bits.
    return TextToBits(bytes, static_cast<std::uint32_t>(bytes.size() * 8));
}

TEST(TextEncodings, Ucs2BitsToTextEndsAtTheFirstZeroUnitOrUnrepresentableUnit)
{
    // Incomplete units give no character: 15 bits of 0x41 yield an empty text. A zero unit hides
    // what follows it, as 0x41, 0, 0x42 gives only A.
    const struct {
        std::string bits;
        std::string expected;
    } cases[] = {
        {UnitBits({0x41, 0x00, 0x42}), "A"},
        {std::string(24, '0'), ""},
        {UnitBits({0x41}).substr(0, 15), ""},
        {UnitBits({0x41, 0x0E01, 0x42}), "A"},
        {UnitBits({0x00, 0x41}), ""},
        {"", ""},
        {UnitBits({0x4E2D, 0x6587}), Cp936("中文")},
        {UnitBits({0x41, 0x4E2D, 0x0E01, 0x4E2D}), Cp936("A中")},
        {UnitBits({0x41, 0xD800, 0x42}), "A"},        // a lone high surrogate
        {UnitBits({0x41, 0xDC00, 0x42}), "A"},        // a lone low surrogate
        {UnitBits({0xD83D, 0xDE00}), ""},             // outside the code page
        {UnitBits({0x41, 0xFFFD}), "A"},
        {UnitBits({0x48, 0x69, 0x00, 0x00}), "Hi"},   // filled with zero units
        {UnitBits({0x7F, 0x20}), "\x7F "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ucs2BitsToText(c.bits), c.expected) << c.bits;
}

TEST(TextEncodings, Ucs2HexToTextReadsWholeUnitsOfEitherCase)
{
    // Seven digits hold one whole unit, and the rest is dropped. In 00410000ZZZZ the zero unit
    // ends the text before the Z digits matter, and zz41 still reads as A.
    const struct {
        std::string hex;
        std::string expected;
    } cases[] = {
        {"00410042", "AB"}, {"4e2d", Cp936("中")}, {"4E2D", Cp936("中")}, {"", ""}, {"0041004", "A"},
        {"00410000ZZZZ", "A"}, {"zz41", "A"}, {"004", ""}, {"0000", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ucs2HexToText(c.hex), c.expected) << c.hex;
}

// A zero unit is kept here, unlike in Ucs2HexToText: ffff0000 gives two units. A group of fewer
// than four digits is dropped.
TEST(TextEncodings, HexToUcs2UnitsCutsGroupsOfFourDigits)
{
    EXPECT_EQ(HexToUcs2Units("00414E2D"), (std::u16string{0x41, 0x4E2D}));
    EXPECT_EQ(HexToUcs2Units("ffff0000"), (std::u16string{0xFFFF, 0x0000}));
    EXPECT_EQ(HexToUcs2Units("123"), u"");
    EXPECT_EQ(HexToUcs2Units("00411"), u"A");
    EXPECT_EQ(HexToUcs2Units(""), u"");
}

TEST(TextEncodings, WideToCp936StopsBeforeTheFirstUnitTheCodePageLacks)
{
    // A zero unit passes through as a zero byte, which is why that row gives explicit lengths on
    // both sides.
    const struct {
        std::u16string units;
        std::string expected;
    } cases[] = {
        {u"AB", "AB"}, {u"", ""}, {u"\u4E2DA", Cp936("中A")}, {u"A\u0E01B", "A"}, {u"\u0E01", ""},
        {u"\u4E2D\u0E01\u4E2D", Cp936("中")}, {std::u16string(u"A\0B", 3), std::string("A\0B", 3)},
        {u"\u00C4\u4E2D", ""}, {u"\u4E2D\u00DF", Cp936("中")}, {u"\u00E9", "\xA8\xA6"}, {u"\u3002", Cp936("。")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WideToCp936(c.units), c.expected);
}

// Apart from the refused width of 20, the width neither cuts nor pads: AB gives 32 bits at widths
// 16, 32 and 64 alike.
TEST(TextEncodings, TextToUcs2BitsGivesSixteenBitsPerUnitWithoutFittingTheWidth)
{
    const struct {
        std::string text;
        std::uint32_t width;
        std::string expected;
    } cases[] = {
        {"AB", 32, "00000000010000010000000001000010"},
        {"AB", 20, ""},
        {"AB", 16, "00000000010000010000000001000010"},
        {"AB", 64, "00000000010000010000000001000010"},
        {"", 16, ""},
        {Cp936("中"), 16, UnitBits({0x4E2D})},
        {"A\xFF", 32, UnitBits({0x41})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToUcs2Bits(c.text, c.width), c.expected) << c.text << " " << c.width;
}

TEST(TextEncodings, TextToUcs2HexStopsBeforeTheFirstInvalidSequence)
{
    // D6 D0 is one two-byte character, while D6 alone at the end is incomplete and stops the
    // conversion after A. The literal is split before B because a hex escape would take B as a
    // further digit.
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"AB", "00410042"}, {Cp936("中文"), "4e2d6587"}, {"A\xFF", "0041"}, {"A\xD6", "0041"}, {"", ""},
        {"\x81", ""}, {"A\xD6\xD0" "B", "00414e2d0042"}, {std::string("A\0B", 3), "004100000042"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToUcs2Hex(c.text), c.expected) << c.text;
}

TEST(TextEncodings, Ucs2UnitsToHexWritesFourLowerCaseDigitsPerUnit)
{
    EXPECT_EQ(Ucs2UnitsToHex(u"A"), "0041");
    EXPECT_EQ(Ucs2UnitsToHex(std::u16string{0xABCD, 0x0001}), "abcd0001");
    EXPECT_EQ(Ucs2UnitsToHex(u""), "");
}

TEST(TextEncodings, Ucs2TextsRoundTrip)
{
    const char* texts[] = {"A", "Hello, world", "中文", "温度 25℃", "ÄÖÜ"};
    for (const char* utf8 : texts) {
        const std::string text = Cp936(utf8);
        // The platform puts this character where the code page has no match. The original is then
        // lost, and a round trip would prove nothing.
        if (text.find(platform::kAnsiDefaultChar) != std::string::npos)
            continue;  // not in the code page
        EXPECT_EQ(Ucs2HexToText(TextToUcs2Hex(text)), text) << utf8;
        // Width 16 serves for texts of every length, since the result is not cut to it.
        EXPECT_EQ(Ucs2BitsToText(TextToUcs2Bits(text, 16)), text) << utf8;
    }
}

TEST(TextEncodings, Utf8BitsToTextEndsAtTheFirstZeroByte)
{
    // Twelve zero bits are a byte and a half and still give an empty text; trailing zero bytes
    // after Hi act as filling.
    const struct {
        std::string bits;
        std::string expected;
    } cases[] = {
        {ByteBits(std::string("A\0B", 3)), "A"},
        {std::string(12, '0'), ""},
        {"", ""},
        {ByteBits(std::string("\0A", 2)), ""},
        {ByteBits("\xE4\xB8\xAD\xE6\x96\x87"), Cp936("中文")},
        {ByteBits(std::string("Hi\0\0\0", 5)), "Hi"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8BitsToText(c.bits), c.expected) << c.bits;
}

TEST(TextEncodings, Utf8ToCp936EndsBeforeTheFirstIllFormedOrUnrepresentableSequence)
{
    // An ill-formed sequence is dropped whole, including its valid lead bytes, and the B behind it
    // is not reached: A, E4 B8, B gives A.
    const struct {
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"hello", "hello"},
        {"", ""},
        {"\xE4\xB8\xAD\xE6\x96\x87", Cp936("中文")},
        {"A\xFF" "B", "A"},                    // no UTF-8 byte
        {"A\x80" "B", "A"},                    // a continuation byte alone
        {"A\xC0\x80" "B", "A"},                // overlong NUL
        {"A\xE0\x80\x80" "B", "A"},            // overlong form
        {"A\xED\xA0\x80" "B", "A"},            // an encoded surrogate
        {"A\xF4\x90\x80\x80", "A"},            // above U+10FFFF
        {"A\xE4\xB8", "A"},                    // cut at the end
        {"A\xE4\xB8" "B", "A"},                // cut before a character
        {"\xE4\xB8\xAD" "\xE0\xB8\x81" "B", Cp936("中")},  // U+0E01 is not in the code page
        {"A\xF0\x9F\x98\x80" "B", "A"},        // U+1F600 is not in the code page
        {"\x80", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToCp936(c.bytes), c.expected) << c.bytes;
}

TEST(TextEncodings, EmptyConversionGivesNothing)
{
    EXPECT_EQ(EmptyConversion("abc"), "");
    EXPECT_EQ(EmptyConversion(Cp936("中")), "");
    EXPECT_EQ(EmptyConversion(""), "");
}

}  // namespace
