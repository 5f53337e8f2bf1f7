/*
 * Turns texts of hexadecimal digits, of '0'/'1' characters and of decimal numbers into one
 * another, for decoding and for encoding. Hexadecimal input goes through one digit table and one
 * nibble table, and bit groups are gathered into a 64-bit number before they are written as a
 * digit, a decimal or a float. Number texts are parsed by NumberText.h, whose result codes become
 * a CConversionError here. The only shared state is constant tables, so the functions can be
 * called in any order. Unfit widths or lengths mostly give the empty text, while unparsable
 * numbers throw.
 */
#include "coding/Codecs.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "coding/NumberText.h"

namespace {

// Indexed without a range check, so an index must be 0 to 15: callers mask it, test it, or take it
// from at most four bits.
const char kUpperDigits[] = "0123456789ABCDEF";

// The four bit characters of every nibble, most significant first.
const char kNibbleBits[16][5] = {"0000", "0001", "0010", "0011", "0100", "0101", "0110", "0111",
                                 "1000", "1001", "1010", "1011", "1100", "1101", "1110", "1111"};

// The value of a hexadecimal digit of either case, -1 for any other character.
struct HexValueTable {
    // One entry for each unsigned char value, so a lookup needs no bounds test. The element type
    // is signed char because plain char may be unsigned and could not hold -1.
    signed char value[256];
    // Runs at compile time, so the table is ready before any dynamic initializer of another source
    // file could use it. The value() initializer is there because a constexpr constructor before
    // C++20 must initialize every member.
    constexpr HexValueTable() : value()
    {
        // The -1 fill has to come first, since the loops after it overwrite the entries of the 22
        // digit characters.
        for (int i = 0; i < 256; ++i)
            value[i] = -1;
        for (int i = 0; i < 10; ++i)
            value['0' + i] = static_cast<signed char>(i);
        for (int i = 0; i < 6; ++i) {
            value['A' + i] = static_cast<signed char>(10 + i);
            value['a' + i] = static_cast<signed char>(10 + i);
        }
    }
};
constexpr HexValueTable kHexValues;

// The cast matters where char is signed: a character such as 0xC4 would otherwise be a negative
// index in front of the table.
int HexValue(char c)
{
    return kHexValues.value[static_cast<unsigned char>(c)];
}

// A non-digit counts as 0.
unsigned HexValueOrZero(char c)
{
    const int value = HexValue(c);
    return value < 0 ? 0u : static_cast<unsigned>(value);
}

// Appends to what bits already holds. The string grows once and the nibbles are copied into place,
// four characters each, without the NUL of the table entry. With a count of 0, out points at the
// string's terminator and nothing is written.
void AppendHexBits(const char* hex, std::size_t count, std::string& bits)
{
    const std::size_t start = bits.size();
    bits.resize(start + 4 * count);
    char* out = &bits[start];
    for (std::size_t i = 0; i < count; ++i, out += 4)
        std::memcpy(out, kNibbleBits[HexValueOrZero(hex[i])], 4);
}

// The count bit characters at bits read as a number: '1' is a 1 bit, anything else a 0 bit.
// Wider groups keep their last 64 bits.
std::uint64_t BitsValue(const char* bits, std::size_t count)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = (value << 1) | (bits[i] == '1' ? 1u : 0u);
    return value;
}

std::uint64_t BitsValue(const std::string& bits)
{
    return BitsValue(bits.data(), bits.size());
}

// The value of one BCD group: 0 to 9, or 10 for any larger group, whatever its width.
unsigned BcdGroupValue(const char* bits, std::size_t count)
{
    // Bits above the lowest four are tested one by one, so a group wider than 64 bits cannot lose
    // a high 1 by wrapping. "00000111" gives 7; "00010011" gives 10 at its fourth character,
    // although its low nibble is 3.
    const std::size_t high = count > 4 ? count - 4 : 0;
    for (std::size_t i = 0; i < high; ++i)
        if (bits[i] == '1')
            return 10;
    const std::uint64_t low = BitsValue(bits + high, count - high);
    return low > 9 ? 10u : static_cast<unsigned>(low);
}

std::string UnsignedToDecimal(std::uint64_t value)
{
    // The longest unsigned 64-bit value has 20 digits, so to_chars cannot run out of room and its
    // error code needs no test. It writes no NUL, hence the length comes from result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string SignedToDecimal(std::int64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// "%.*g" as printf writes it, in the C locale whatever the process's locale.
std::string FormatGeneral(double value, int precision)
{
    // With the precisions 9 and 17 used here, the longest text has sign, 17 digits, point and
    // exponent, about 24 characters, well within the buffer.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    return std::string(buffer, result.ptr);
}

// Spelled by hand because the text of a NaN from the library depends on the implementation.
std::string SpecialFloatText(bool negative, bool isNan)
{
    std::string text = negative ? "-" : "";
    text += isNan ? "nan" : "inf";
    return text;
}

// Call it only with a result other than kOk, because the default branch throws for that too. The
// messages must stay string literals: CConversionError keeps the pointer and not a copy.
[[noreturn]] void ThrowConversionError(NumberTextResult result)
{
    switch (result) {
    case NumberTextResult::kEmpty:
        throw CConversionError("empty number text");
    case NumberTextResult::kOutOfRange:
        throw CConversionError("number text out of range");
    default:
        throw CConversionError("not a number text");
    }
}

// Removes one '-' at most; a second one stays in the rest for the parser to judge. The returned
// view points into text, so it must not outlive that string.
std::string_view WithoutLeadingMinus(const std::string& text, bool& negate)
{
    std::string_view rest(text);
    negate = !rest.empty() && rest[0] == '-';
    if (negate)
        rest.remove_prefix(1);
    return rest;
}

// The text after one leading '-' (remembered in negate) as a signed 64-bit decimal integer.
std::int64_t SignedRestOrThrow(const std::string& text, bool& negate)
{
    // The value is returned without the sign applied, so that each caller can check its own range
    // before it negates.
    const std::string_view rest = WithoutLeadingMinus(text, negate);
    std::int64_t value = 0;
    const NumberTextResult result = ParseDecimalInt64(rest, value);
    if (result != NumberTextResult::kOk)
        ThrowConversionError(result);
    return value;
}

}  // namespace

std::string HexDigitToBits(const std::string& text)
{
    if (text.size() != 1 || HexValue(text[0]) < 0)
        return kNibbleBits[0];
    return kNibbleBits[HexValue(text[0])];
}

std::string HexToBits(const std::string& hex)
{
    std::string bits;
    AppendHexBits(hex.data(), hex.size(), bits);
    return bits;
}

// The start test also keeps the subtraction below from wrapping. Comparing count with what is
// left, rather than adding it to start, lets a huge count mean "to the end": start 2 and count 10
// on "620005" convert "0005" to 16 bits.
std::string HexPieceToBits(std::uint64_t start, std::uint64_t count, const std::string& text)
{
    std::string bits;
    if (start >= text.size())
        return bits;
    const std::uint64_t available = text.size() - start;
    AppendHexBits(text.data() + start, static_cast<std::size_t>(count < available ? count : available), bits);
    return bits;
}

std::string HexToBitsCopy(std::string hex)
{
    return HexToBits(hex);
}

std::string NibbleToHexDigit(std::uint64_t value)
{
    if (value > 15)
        return std::string();
    return std::string(1, kUpperDigits[value]);
}

std::string BitsToHex(const std::string& bits)
{
    // Rounding up gives the incomplete last group a digit: 5 bits make (5 + 3) / 4 = 2 groups, the
    // second starting at 4 with a count of 1. Each begin thus lies inside the text and the
    // subtraction in the loop cannot wrap.
    std::string hex((bits.size() + 3) / 4, '0');
    for (std::size_t group = 0; group < hex.size(); ++group) {
        const std::size_t begin = group * 4;
        const std::size_t count = bits.size() - begin < 4 ? bits.size() - begin : 4;
        hex[group] = kUpperDigits[BitsValue(bits.data() + begin, count)];
    }
    return hex;
}

std::string OrHexTexts(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return std::string();
    std::string result(a.size(), '0');
    // Two values of 0 to 15 combined with OR stay within 0 to 15, so the digit index holds: "62"
    // and "0A" give "6A".
    for (std::size_t i = 0; i < a.size(); ++i)
        result[i] = kUpperDigits[HexValueOrZero(a[i]) | HexValueOrZero(b[i])];
    return result;
}

std::uint64_t HexToUInt64(const std::string& hex)
{
    // "1G2" runs through 1, 16 and 258: the G shifts the value by a place but adds 0.
    std::uint64_t value = 0;
    for (char c : hex)
        value = (value << 4) | HexValueOrZero(c);
    return value;
}

std::string DecimalToHex(const std::string& decimal, std::uint32_t minWidth)
{
    bool negate = false;
    std::int64_t value = SignedRestOrThrow(decimal, negate);
    // Signed 32-bit values, and unsigned 32-bit values where no '-' negates them.
    const std::int64_t upper = negate ? std::numeric_limits<std::int32_t>::max()
                                      : static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max());
    // The range is checked on the value before its sign is applied: "4294967295" passes and
    // becomes "FFFFFFFF", whereas "-4294967295" throws.
    if (value < std::numeric_limits<std::int32_t>::min() || value > upper)
        ThrowConversionError(NumberTextResult::kOutOfRange);
    if (negate)
        value = -value;
    // Going through the unsigned type keeps the low 32 bits, which is the two's complement form:
    // -1 becomes FFFFFFFF.
    std::uint32_t word = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value));
    char digits[8];
    std::size_t count = 0;
    // Digits come out lowest first and at most eight fit a 32-bit word. The test at the end lets 0
    // still produce one digit.
    do {
        digits[count++] = kUpperDigits[word & 0xF];
        word >>= 4;
    } while (word != 0);
    // The comparison guards the unsigned subtraction against wrapping when the number is wider
    // than minWidth. "10" with minWidth 4 has the one digit A, so three zeros precede it: "000A".
    std::string hex(minWidth > count ? minWidth - count : 0, '0');
    for (std::size_t i = count; i > 0; --i)
        hex += digits[i - 1];
    return hex;
}

std::string BitsToUnsignedDecimal(const std::string& bits)
{
    return UnsignedToDecimal(BitsValue(bits));
}

std::string BitsToSignedDecimal(const std::string& bits)
{
    std::uint64_t value = BitsValue(bits);
    const std::size_t width = bits.size();
    // A shift by 64 is undefined, and from 64 bits on the sign bit is already in place, so only
    // narrower texts are extended. "1000" is 8; setting all bits from bit 4 upward makes it -8.
    if (width > 0 && width < 64 && bits[0] == '1')
        value |= ~std::uint64_t(0) << width;  // sign extension: value - 2^width
    return SignedToDecimal(static_cast<std::int64_t>(value));
}

std::string BitsToFloatText(const std::string& bits)
{
    if (bits.size() == 32) {
        const std::uint32_t pattern = static_cast<std::uint32_t>(BitsValue(bits));
        // Copying the bytes reinterprets the pattern without breaking the aliasing rules. Nine
        // significant digits identify every single, as 17 do every double: the pattern 3DCCCCCD is
        // written "0.100000001".
        float value;
        std::memcpy(&value, &pattern, sizeof value);
        if (std::isnan(value) || std::isinf(value))
            return SpecialFloatText(std::signbit(value), std::isnan(value));
        return FormatGeneral(static_cast<double>(value), 9);
    }
    if (bits.size() == 64) {
        const std::uint64_t pattern = BitsValue(bits);
        double value;
        std::memcpy(&value, &pattern, sizeof value);
        if (std::isnan(value) || std::isinf(value))
            return SpecialFloatText(std::signbit(value), std::isnan(value));
        return FormatGeneral(value, 17);
    }
    return std::string();
}

std::string UIntTextToBits(const std::string& decimal, std::uint32_t width)
{
    std::uint64_t value = 0;
    const NumberTextResult result = ParseDecimalUInt64(decimal, value);
    if (result != NumberTextResult::kOk)
        ThrowConversionError(result);
    std::string bits(width, '0');
    // Bit i of the value lands i places from the right: "5" with width 8 sets bits 0 and 2 and
    // gives "00000101". The limit of 64 avoids an undefined shift; places beyond it stay '0'.
    for (std::uint32_t i = 0; i < width && i < 64; ++i)
        if ((value >> i) & 1u)
            bits[width - 1 - i] = '1';
    return bits;
}

std::string BcdBitsToDigits(const std::string& bits, std::uint32_t bitsPerDigit)
{
    // The zero test has to stand first, as it protects the modulo.
    if (bitsPerDigit == 0 || bits.size() % bitsPerDigit != 0)
        return std::string();
    std::string digits(bits.size() / bitsPerDigit, '0');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const unsigned value = BcdGroupValue(bits.data() + i * bitsPerDigit, bitsPerDigit);
        if (value > 9)
            return std::string();
        digits[i] = static_cast<char>('0' + value);
    }
    return digits;
}

bool BcdDigitsExceedWidth(const std::string& digits, std::uint32_t width)
{
    // Length is judged before the text is parsed, so leading zeros count ("0012" exceeds width 8)
    // and an overlong text gives true even if it is no number.
    const std::uint32_t maxDigits = width / 4;
    if (digits.size() > maxDigits)
        return true;
    std::uint64_t value = 0;
    const NumberTextResult result = ParseDecimalUInt64(digits, value);
    if (result != NumberTextResult::kOk)
        ThrowConversionError(result);
    // Placed after the parse so that a bad text throws at any width, and before the loop because
    // 10^20 would overflow limit.
    if (maxDigits >= 20)
        return false;  // 10^20 exceeds every 64-bit value
    std::uint64_t limit = 1;
    for (std::uint32_t i = 0; i < maxDigits; ++i)
        limit *= 10;
    // Catches short texts with a large value: "-5" has the two characters that width 8 allows, but
    // parses to 2^64 - 5, above the limit of 100.
    return value >= limit;
}

std::string BcdDigitsToBits(const std::string& digits, std::uint32_t width, std::uint32_t bitsPerDigit)
{
    if ((bitsPerDigit != 4 && bitsPerDigit != 8) || width % bitsPerDigit != 0)
        return std::string();
    // The check counts four bits a digit, so half the width is passed for eight-bit digits: width
    // 16 becomes 8, which allows two digits.
    if (BcdDigitsExceedWidth(digits, bitsPerDigit == 4 ? width : width / 2))
        return std::string();
    // The check above ensures that there are no more digits than positions, so the padding count
    // cannot wrap. "12" in 16 bits at four bits a digit gets two zero groups, then "0001" and
    // "0010".
    const std::size_t positions = width / bitsPerDigit;
    std::string bits((positions - digits.size()) * bitsPerDigit, '0');
    bits.reserve(width);
    for (char c : digits) {
        if (bitsPerDigit == 8)
            bits += kNibbleBits[0];
        bits += kNibbleBits[HexValueOrZero(c)];  // a '+' becomes a 0 digit
    }
    return bits;
}

std::string BitsToText(const std::string& bits)
{
    std::string text;
    if (bits.size() % 8 != 0)
        return text;
    text.reserve(bits.size() / 8);
    // Bytes from 0x80 upward are kept, so multi-byte characters pass through. Dropped control
    // bytes can leave the result shorter than the number of bytes.
    for (std::size_t i = 0; i < bits.size(); i += 8) {
        const unsigned byte = static_cast<unsigned>(BitsValue(bits.data() + i, 8));
        if (byte >= 0x20 && byte != 0x7F)
            text += static_cast<char>(byte);
    }
    return text;
}

std::string TextToBits(const std::string& text, std::uint32_t width)
{
    std::string bits;
    if (width % 8 != 0 || text.size() > width / 8)
        return bits;
    bits.resize(text.size() * 8);
    char* out = &bits[0];
    for (char c : text) {
        // Without the unsigned char step, a negative char would give a nibble index far outside
        // the table. 'A' is 0x41 and is written as "0100" and "0001".
        const unsigned byte = static_cast<unsigned char>(c);
        std::memcpy(out, kNibbleBits[byte >> 4], 4);
        std::memcpy(out + 4, kNibbleBits[byte & 0xF], 4);
        out += 8;
    }
    return bits;
}

ByteFieldEncoding ByteFieldEncodingOf(const std::string& baseTypeEncoding)
{
    if (baseTypeEncoding == "BCD-P")
        return ByteFieldEncoding::kBcdP;
    if (baseTypeEncoding == "BCD-UP")
        return ByteFieldEncoding::kBcdUp;
    return ByteFieldEncoding::kNone;
}

std::string BitsToByteField(const std::string& bits, ByteFieldEncoding encoding)
{
    // The '0' written before each BCD-UP digit makes two characters per byte, as in a hexadecimal
    // text: "00000111" gives "07". The four bits "0111" give "7" as BCD-P, and "1010" is "A"
    // without an encoding but refused as BCD-P.
    const std::size_t groupBits = encoding == ByteFieldEncoding::kBcdUp ? 8 : 4;
    const std::size_t groups = bits.size() / groupBits;
    std::string field;
    field.reserve(encoding == ByteFieldEncoding::kBcdUp ? 2 * groups : groups);
    for (std::size_t i = 0; i < groups; ++i) {
        const char* group = bits.data() + i * groupBits;
        if (encoding == ByteFieldEncoding::kNone) {
            field += kUpperDigits[BitsValue(group, groupBits)];
            continue;
        }
        const unsigned value = BcdGroupValue(group, groupBits);
        if (value > 9)
            return std::string();
        if (encoding == ByteFieldEncoding::kBcdUp)
            field += '0';
        field += static_cast<char>('0' + value);
    }
    return field;
}

std::int64_t TextToInt64(const std::string& text)
{
    // Only a wholly empty text counts as 0; a lone "-" leaves an empty rest, which throws.
    if (text.empty())
        return 0;
    bool negate = false;
    std::int64_t value = SignedRestOrThrow(text, negate);
    if (negate) {
        if (value == std::numeric_limits<std::int64_t>::min())
            ThrowConversionError(NumberTextResult::kOutOfRange);  // its negation is 2^63
        value = -value;
    }
    return value;
}

double TextToDouble(const std::string& text)
{
    if (text.empty())
        return 0.0;
    bool negate = false;
    const std::string_view rest = WithoutLeadingMinus(text, negate);
    double value = 0.0;
    const NumberTextResult result = ParseDecimalDouble(rest, value);
    if (result != NumberTextResult::kOk)
        ThrowConversionError(result);
    // "-0" gives negative zero here, whose sign FormatDecimalPlaces removes when it writes no
    // decimals.
    return negate ? -value : value;
}

std::int64_t ValueTextToInt64(const ValueText& value)
{
    // The bounded length keeps the read inside the field when the text fills it without a NUL.
    return TextToInt64(std::string(value.text, strnlen(value.text, sizeof value.text)));
}

std::string FormatDecimalPlaces(double value, std::int32_t decimals)
{
    // By printf's rules a negative precision counts as omitted and would give six decimals, hence
    // the clamp.
    const int precision = decimals < 0 ? 0 : decimals;
    // The widest fixed form: sign, 309 integer digits, point, the decimals.
    const std::size_t widest = static_cast<std::size_t>(precision) + 320;
    char small[400];
    // The stack buffer serves up to 80 decimals, since 80 + 320 = 400; beyond that the string
    // supplies the room. Either way the buffer holds the widest form, so the result of to_chars is
    // used without an error test.
    std::string large(widest > sizeof small ? widest : 0, '\0');
    char* buffer = widest > sizeof small ? &large[0] : small;
    const auto result = std::to_chars(buffer, buffer + widest, value, std::chars_format::fixed, precision);
    const std::size_t size = static_cast<std::size_t>(result.ptr - buffer);
    // -0.4 with 0 decimals rounds to "-0" and becomes "0". -0.004 with 2 decimals stays "-0.00",
    // as only the two-character form is replaced.
    if (size == 2 && buffer[0] == '-' && buffer[1] == '0')
        return "0";
    return std::string(buffer, size);
}

std::string ReverseText(const std::string& text)
{
    return std::string(text.rbegin(), text.rend());
}

std::string JoinStrings(const std::vector<std::string>& items, const std::string& separator,
                        const std::string& prefix, const std::string& suffix)
{
    // Without this test an empty list would give the prefix and suffix alone, such as "[]".
    if (items.empty())
        return std::string();
    std::string text = prefix;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += separator;
        text += items[i];
    }
    text += suffix;
    return text;
}

std::string CutPiece(std::uint64_t start, std::uint64_t count, const std::string& text)
{
    // substr throws for a start beyond the end, which this test prevents; it shortens an overlong
    // count itself, so start 4 and count 10 on "620005" give "05".
    if (start >= text.size())
        return std::string();
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
}
