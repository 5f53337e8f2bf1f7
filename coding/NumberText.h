// The one parser for numbers in text. Every codec that reads a decimal or floating-point text
// goes through it, so they agree on every input. Each parser takes the whole text (no white
// space, nothing after the number), reads it in the C locale whatever the process's locale,
// allocates nothing and never throws; the outcome says what happened.
#ifndef MCD_CODING_NUMBERTEXT_H
#define MCD_CODING_NUMBERTEXT_H

#include <cstdint>
#include <string_view>

enum class NumberTextResult {
    kOk,          // the value was written
    kEmpty,       // the text is empty
    kNotANumber,  // a character outside the grammar, a sign without digits, white space
    kOutOfRange,  // well formed, but the value does not fit the type (value left unchanged)
};

// Decimal integer: an optional '+' or '-', then one or more digits '0'-'9', nothing else.
// Gives the sign and the digits' value; more than 2^64 - 1 is kOutOfRange.
NumberTextResult ParseDecimalMagnitude(std::string_view text, bool& negative, std::uint64_t& magnitude);

// The decimal integer grammar above into a signed 64-bit number: -2^63 to 2^63 - 1.
NumberTextResult ParseDecimalInt64(std::string_view text, std::int64_t& value);

// The decimal integer grammar above into an unsigned 64-bit number: digits up to 2^64 - 1;
// a '-' gives the two's complement of the digits' value modulo 2^64 ("-1" gives 2^64 - 1).
NumberTextResult ParseDecimalUInt64(std::string_view text, std::uint64_t& value);

// Floating-point number: an optional '+' or '-', then either digits with an optional '.' and
// fraction (at least one digit in all: "5", "5.", ".5") and an optional exponent ('e' or 'E',
// an optional sign, one or more digits), or "inf", "infinity" or "nan" in any case. The value
// is the nearest double; a finite text beyond the double range is kOutOfRange, one below the
// smallest subnormal gives 0. So "1e3" is a double but not an integer, and " 12 " neither.
NumberTextResult ParseDecimalDouble(std::string_view text, double& value);

#endif
