// Conversions between the text forms of a PDU value (UCS-2 code units, UTF-8 bytes) and the
// system's single- and double-byte text (code page 936). Every conversion with the code page
// goes through the platform layer for that call alone; no state, no locale change, so any
// thread may call them at any time. Failure is the empty result; nothing here throws.
#ifndef MCD_CODING_TEXTENCODINGS_H
#define MCD_CODING_TEXTENCODINGS_H

#include <cstdint>
#include <string>

// Bit text of whole 16-bit units into a code-page-936 text; "" when the length is not a
// multiple of 16. The text ends before the first zero unit.
std::string Ucs2BitsToText(const std::string& bits);

// UCS-2 hexadecimal text (four digits a unit, either case) into a code-page-936 text, ending
// before the first zero unit and before the first unit that the code page lacks.
std::string Ucs2HexToText(const std::string& hex);

// Every whole group of four digits, from the left, as one code unit; a last group of fewer than
// four digits is ignored, a character that is not a digit counts as 0.
std::u16string HexToUcs2Units(const std::string& hex);

// The units into code page 936, stopping before the first unit that it cannot represent.
std::string WideToCp936(const std::u16string& units);

// A code-page-936 text as the bit text of its UCS-2 units (16 bits a unit); "" when width is not
// a multiple of 16. The result is not fitted to width: the encoder checks its length.
std::string TextToUcs2Bits(const std::string& text, std::uint32_t width);

// A code-page-936 text as UCS-2 hexadecimal text, lower-case digits; the conversion stops before
// the first byte sequence that is not valid in the code page.
std::string TextToUcs2Hex(const std::string& text);

// Four lower-case hexadecimal digits a unit, filled with leading zeros.
std::string Ucs2UnitsToHex(const std::u16string& units);

// Bit text of whole bytes (UTF-8) into a code-page-936 text; "" when the length is not a
// multiple of 8. The bytes end before the first zero byte.
std::string Utf8BitsToText(const std::string& bits);

// UTF-8 bytes into code page 936; the result ends before the first ill-formed sequence and
// before the first character that the code page lacks.
std::string Utf8ToCp936(const std::string& bytes);

// Always "": A_UTF8STRING values are not encoded.
std::string EmptyConversion(const std::string& text);

#endif
