// The value codecs of the coding engine: conversions between bit texts ('0'/'1', most
// significant bit first), hexadecimal texts (upper case written, either case read) and a value's
// own text, and the small text tools that decoding and encoding share. Free functions without
// state: any thread may call them. A value that cannot be formed gives the empty text; only the
// operations that parse a number text throw, and only CConversionError.
#ifndef MCD_CODING_CODECS_H
#define MCD_CODING_CODECS_H

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "interface/MCDTypes.h"

// A number text that is not a number of the required kind. No codec catches it.
class CConversionError : public std::exception {
public:
    explicit CConversionError(const char* what) noexcept : m_what(what) {}
    const char* what() const noexcept override { return m_what; }

private:
    const char* m_what;  // a static text
};

// The failure texts that decoding records in Err when a codec gives nothing (code page 936).
// A floating-point value of a width other than 32 or 64 bits.
constexpr const char kErrIeee754Coding[] =
    "\xC4\xDA\xB2\xBF\xCA\xFD\xBE\xDD" "IEEE754" "\xB1\xE0\xC2\xEB\xB4\xED\xCE\xF3\xA3\xA1";
// BcdBitsToDigits with four bits a digit.
constexpr const char kErrBcdPCoding[] =
    "\xCE\xDE\xB7\xFB\xBA\xC5\xCA\xFD\xB5\xC4" "BCD-P" "\xB1\xE0\xC2\xEB\xB4\xED\xCE\xF3\xA3\xA1";
// BcdBitsToDigits with eight bits a digit.
constexpr const char kErrBcdUpCoding[] =
    "\xCE\xDE\xB7\xFB\xBA\xC5\xCA\xFD\xB5\xC4" "BCD-UP" "\xB1\xE0\xC2\xEB\xB4\xED\xCE\xF3\xA3\xA1";
// A UCS-2 text (UCS-2 values report the A_ASCIISTRING text).
constexpr const char kErrAsciiStringType[] =
    "\xC4\xDA\xB2\xBF\xCA\xFD\xBE\xDD" "A_ASCIISTRING" "\xC0\xE0\xD0\xCD\xB4\xED\xCE\xF3\xA3\xA1";
// A UTF-8 text.
constexpr const char kErrUtf8StringType[] =
    "\xC4\xDA\xB2\xBF\xCA\xFD\xBE\xDD" "UTF8STRING" "\xC0\xE0\xD0\xCD\xB4\xED\xCE\xF3\xA3\xA1";
// BitsToByteField.
constexpr const char kErrByteFieldType[] =
    "\xC4\xDA\xB2\xBF\xCA\xFD\xBE\xDD" "BYTEFIELD" "\xC0\xE0\xD0\xCD\xB4\xED\xCE\xF3\xA3\xA1";

// --- Hexadecimal and bit texts ---------------------------------------------------------------

// The four bits of a text that is exactly one hexadecimal digit (either case); "0000" for any
// other text (empty, longer, not a digit).
std::string HexDigitToBits(const std::string& text);

// Four bits for every character; a character that is not a digit gives "0000".
std::string HexToBits(const std::string& hex);

// HexToBits of the characters [start, start + count) of the text, cut as CutPiece cuts, without
// making the piece first.
std::string HexPieceToBits(std::uint64_t start, std::uint64_t count, const std::string& text);

// HexToBits, working on its own copy of the argument.
std::string HexToBitsCopy(std::string hex);

// '0'-'9' for 0-9, 'A'-'F' for 10-15, "" for larger values.
std::string NibbleToHexDigit(std::uint64_t value);

// One digit for every group of four bits from the left; a shorter last group is read as a
// number of its own ("10111" gives "B1"). '1' is a 1 bit, any other character a 0 bit.
std::string BitsToHex(const std::string& bits);

// The two texts combined digit by digit with bitwise OR (non-digits count as 0), upper case;
// "" when the lengths differ.
std::string OrHexTexts(const std::string& a, const std::string& b);

// The sum of every digit's value by its place; other characters add nothing but keep their
// place. Serves texts of up to 16 digits (longer ones wrap modulo 2^64).
std::uint64_t HexToUInt64(const std::string& hex);

// The decimal text as a 32-bit two's complement number in upper-case hexadecimal, filled with
// leading zeros to minWidth digits (never cut). A leading '-' negates; the rest must be a
// decimal integer from -2147483648 to 4294967295 (-2147483647 to 2147483647 after a leading
// '-'). Throws CConversionError otherwise.
std::string DecimalToHex(const std::string& decimal, std::uint32_t minWidth);

// --- Numbers from and to bit texts -----------------------------------------------------------

// The bit text as an unsigned number in decimal (modulo 2^64 beyond 64 bits); "0" for "".
std::string BitsToUnsignedDecimal(const std::string& bits);

// The bit text of 1 to 64 bits as a two's complement number in decimal ("1000" gives "-8").
// Wider texts read their last 64 bits; "" gives "0".
std::string BitsToSignedDecimal(const std::string& bits);

// The bit text of exactly 32 or 64 bits as an IEEE 754 single or double, written as "%.*g" with
// precision 9 or 17 ("nan", "-nan", "inf", "-inf" for the special values); "" for any other width.
std::string BitsToFloatText(const std::string& bits);

// The unsigned decimal text (a '+' accepted, a '-' giving the two's complement modulo 2^64) as
// exactly width bits (1 to 64; higher bits of the value dropped). Throws CConversionError when
// the text is not such a number or exceeds 2^64 - 1.
std::string UIntTextToBits(const std::string& decimal, std::uint32_t width);

// --- Binary-coded decimals -------------------------------------------------------------------

// One digit for every group of bitsPerDigit (4 or 8) bits, leading zeros kept; "" when the
// length is not a multiple of bitsPerDigit or any group exceeds 9.
std::string BcdBitsToDigits(const std::string& bits, std::uint32_t bitsPerDigit);

// True when the digits do not fit width / 4 decimal digits: more characters, or a value of at
// least 10^(width / 4). Throws CConversionError when the text is not an unsigned 64-bit number.
bool BcdDigitsExceedWidth(const std::string& digits, std::uint32_t width);

// The digits right-aligned in width bits, bitsPerDigit (4 or 8) a digit; "" when width is not a
// multiple of bitsPerDigit or the digits do not fit. Throws as BcdDigitsExceedWidth.
std::string BcdDigitsToBits(const std::string& digits, std::uint32_t width, std::uint32_t bitsPerDigit);

// --- Character texts and byte fields ---------------------------------------------------------

// One character for every byte of the bit text, the control bytes 0x00-0x1F and 0x7F dropped;
// "" when the length is not a multiple of 8.
std::string BitsToText(const std::string& bits);

// Eight bits for every character; "" when width is not a multiple of 8 or the text has more than
// width / 8 characters. A shorter text is not filled up.
std::string TextToBits(const std::string& text, std::uint32_t width);

enum class ByteFieldEncoding { kNone, kBcdP, kBcdUp };

// The encoding of a BASE-TYPE-ENCODING text: "BCD-P", "BCD-UP", anything else kNone.
ByteFieldEncoding ByteFieldEncodingOf(const std::string& baseTypeEncoding);

// Whole groups of bits (8 for BCD-UP, else 4; a last incomplete group ignored): a hexadecimal
// digit each (kNone), a digit each (kBcdP) or '0' and a digit each (kBcdUp); "" when no group is
// whole or a BCD group exceeds 9.
std::string BitsToByteField(const std::string& bits, ByteFieldEncoding encoding);

// --- Number texts ----------------------------------------------------------------------------

// "" gives 0. A leading '-' is removed and negates the rest, which must be a signed 64-bit
// decimal integer. Throws CConversionError otherwise ("-", "1.5", " 12").
std::int64_t TextToInt64(const std::string& text);

// "" gives 0.0. A leading '-' is removed and negates the rest, which must be one floating-point
// number (see ParseDecimalDouble). Throws CConversionError otherwise.
double TextToDouble(const std::string& text);

// TextToInt64 of the record's text, read up to its NUL within the field.
std::int64_t ValueTextToInt64(const ValueText& value);

// The value in fixed notation with decimals digits after the point ("%.<n>f", C locale); a
// result of exactly "-0" becomes "0". A negative count formats with 0 decimals.
std::string FormatDecimalPlaces(double value, std::int32_t decimals);

// --- Text tools ------------------------------------------------------------------------------

// The characters in reverse order.
std::string ReverseText(const std::string& text);

// prefix + the items joined by separator + suffix; "" for no items.
std::string JoinStrings(const std::vector<std::string>& items, const std::string& separator,
                        const std::string& prefix, const std::string& suffix);

// count characters from index start, stopping early at the end; "" when start is at or past it.
std::string CutPiece(std::uint64_t start, std::uint64_t count, const std::string& text);

#endif
