/*
 * Converts PDU text between bit or hexadecimal digits, 16-bit code units and code page 936 bytes.
 * Decoding runs from digits through units to the code page, encoding goes the other way, and the
 * UCS-2 bit forms delegate to the hexadecimal ones. Pure ASCII text skips the platform converter
 * in both directions, so it converts even on a machine that has none. A runtime_error from the
 * converter ends here as the empty text.
 */
#include "coding/TextEncodings.h"

#include <stdexcept>
#include <type_traits>

#include "coding/Codecs.h"
#include "platform/CodePage.h"

namespace {

const char kLowerDigits[] = "0123456789abcdef";

template <typename Text>
bool IsAscii(const Text& text)
{
    // The unsigned casts keep a byte such as 0xB0 from comparing as a negative value, and so as
    // ASCII, where char is signed.
    for (auto c : text)
        if (static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<decltype(c)>>(c)) >= 0x80)
            return false;
    return true;
}

// The units before the first zero unit.
std::u16string UpToZeroUnit(std::u16string units)
{
    const std::size_t zero = units.find(u'\0');
    if (zero != std::u16string::npos)
        units.resize(zero);
    return units;
}

}  // namespace

std::string Ucs2BitsToText(const std::string& bits)
{
    if (bits.size() % 16 != 0)
        return std::string();
    return Ucs2HexToText(BitsToHex(bits));
}

std::string Ucs2HexToText(const std::string& hex)
{
    if (hex.empty())
        return std::string();
    // The cut comes before the conversion, so units after a terminator cannot influence the
    // result: "004100000042" gives "A".
    return WideToCp936(UpToZeroUnit(HexToUcs2Units(hex)));
}

std::u16string HexToUcs2Units(const std::string& hex)
{
    // Integer division drops an incomplete last group: ten digits give two units, and the last two
    // digits are never read.
    std::u16string units(hex.size() / 4, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(HexToUInt64(hex.substr(4 * i, 4)));  // a short text: no allocation
    return units;
}

std::string WideToCp936(const std::u16string& units)
{
    if (IsAscii(units))  // ASCII reads the same in the code page
        return std::string(units.begin(), units.end());
    try {
        return platform::Utf16ToAnsi(units, platform::OnBadCharacter::Stop);
    } catch (const std::runtime_error&) {  // no converter on this machine
        return std::string();
    }
}

std::string TextToUcs2Bits(const std::string& text, std::uint32_t width)
{
    // Only divisibility is tested: width 24 gives "", while "AB" with width 16 still gives 32
    // bits.
    if (width % 16 != 0)
        return std::string();
    return HexToBits(TextToUcs2Hex(text));
}

std::string TextToUcs2Hex(const std::string& text)
{
    if (IsAscii(text))
        return Ucs2UnitsToHex(std::u16string(text.begin(), text.end()));
    try {
        return Ucs2UnitsToHex(platform::AnsiToUtf16(text, platform::OnBadCharacter::Stop));
    } catch (const std::runtime_error&) {
        return std::string();
    }
}

std::string Ucs2UnitsToHex(const std::u16string& units)
{
    std::string hex(units.size() * 4, '0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        const unsigned unit = units[i];
        // The highest four bits come first, so unit 0x4E2D is written as "4e2d".
        hex[4 * i] = kLowerDigits[(unit >> 12) & 0xF];
        hex[4 * i + 1] = kLowerDigits[(unit >> 8) & 0xF];
        hex[4 * i + 2] = kLowerDigits[(unit >> 4) & 0xF];
        hex[4 * i + 3] = kLowerDigits[unit & 0xF];
    }
    return hex;
}

std::string Utf8BitsToText(const std::string& bits)
{
    if (bits.size() % 8 != 0)
        return std::string();
    std::string bytes;
    bytes.reserve(bits.size() / 8);
    for (std::size_t i = 0; i < bits.size(); i += 8) {
        unsigned byte = 0;
        // The first bit of each group is the most significant, and a character other than '1'
        // counts as 0: "01000001" gives 0x41.
        for (std::size_t b = 0; b < 8; ++b)
            byte = (byte << 1) | (bits[i + b] == '1' ? 1u : 0u);
        if (byte == 0)
            break;
        bytes += static_cast<char>(byte);
    }
    return Utf8ToCp936(bytes);
}

std::string Utf8ToCp936(const std::string& bytes)
{
    if (IsAscii(bytes))
        return bytes;
    try {
        // An ill-formed sequence is replaced, not refused, in this step; the strict second step
        // then ends the text at the replacement.
        return WideToCp936(platform::Utf8ToUtf16(bytes, platform::OnBadCharacter::Replace));
    } catch (const std::runtime_error&) {
        return std::string();
    }
}

std::string EmptyConversion(const std::string&)
{
    return std::string();
}
