/*
 * Checks number texts against a strict grammar and converts them. The two 64-bit integer parsers
 * share one routine that yields sign and magnitude, then apply their own range rule. The
 * floating-point parser handles the infinity and NaN words itself, checks all else against its own
 * grammar and only then lets strtod_l convert. Outputs are written only when the result is kOk, so
 * a caller's value survives a failure.
 */
#include "coding/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <locale.h>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the text is folded to lower case, so the word must be passed in lower case.
bool EqualsIgnoringCase(std::string_view text, const char* word)
{
    const std::size_t size = std::strlen(word);
    if (text.size() != size)
        return false;
    for (std::size_t i = 0; i < size; ++i)
        if (LowerAscii(text[i]) != word[i])
            return false;
    return true;
}

// The C locale, made once; strtod_l reads with it whatever the process's locale is.
locale_t CLocale()
{
    // A function-local static is initialised once even with concurrent first calls; the locale is
    // kept for the life of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

// True when the text (no sign) is digits with an optional point and fraction, at least one digit
// in all, and an optional exponent with an optional sign and at least one digit.
bool IsDecimalFloatBody(std::string_view body)
{
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < body.size() && IsDigit(body[i])) {
        ++i;
        ++digits;
    }
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && IsDigit(body[i])) {
            ++i;
            ++digits;
        }
    }
    // Turns away "." and ".e5", which have a point but no digit in the mantissa.
    if (digits == 0)
        return false;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < body.size() && IsDigit(body[i])) {
            ++i;
            ++exponentDigits;
        }
        // An exponent mark needs digits after it: "1e" and "1e+" are no numbers.
        if (exponentDigits == 0)
            return false;
    }
    return i == body.size();
}

}  // namespace

NumberTextResult ParseDecimalMagnitude(std::string_view text, bool& negative, std::uint64_t& magnitude)
{
    if (text.empty())
        return NumberTextResult::kEmpty;
    std::size_t i = 0;
    const bool minus = text[0] == '-';
    if (text[0] == '+' || text[0] == '-')
        ++i;
    if (i == text.size())
        return NumberTextResult::kNotANumber;
    std::uint64_t value = 0;
    bool overflow = false;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return NumberTextResult::kNotANumber;
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        // Tests value * 10 + digit against the maximum without computing it, as the product could
        // wrap. The maximum is 18446744073709551615: with value 1844674407370955161, digit 5 gives
        // the limit 1844674407370955161 and passes, while digit 6 lowers the limit to
        // 1844674407370955160 and sets the flag.
        if (value > (kMax - digit) / 10)
            overflow = true;  // keep reading: a later non-digit still makes it no number
        else
            value = value * 10 + digit;
    }
    if (overflow)
        return NumberTextResult::kOutOfRange;
    negative = minus;
    magnitude = value;
    return NumberTextResult::kOk;
}

NumberTextResult ParseDecimalInt64(std::string_view text, std::int64_t& value)
{
    bool negative = false;
    std::uint64_t magnitude = 0;
    const NumberTextResult result = ParseDecimalMagnitude(text, negative, magnitude);
    if (result != NumberTextResult::kOk)
        return result;
    constexpr std::uint64_t kMaxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // The negative side reaches one further: magnitude 9223372036854775808 is accepted with a
    // minus and out of range without one.
    if (magnitude > kMaxPositive + (negative ? 1 : 0))
        return NumberTextResult::kOutOfRange;
    // Two's complement negation in unsigned arithmetic; -2^63 converts exactly.
    value = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
    return NumberTextResult::kOk;
}

NumberTextResult ParseDecimalUInt64(std::string_view text, std::uint64_t& value)
{
    bool negative = false;
    std::uint64_t magnitude = 0;
    const NumberTextResult result = ParseDecimalMagnitude(text, negative, magnitude);
    if (result != NumberTextResult::kOk)
        return result;
    // No range check is needed, because any magnitude that parsed already fits; "-0" stays 0.
    value = negative ? 0 - magnitude : magnitude;
    return NumberTextResult::kOk;
}

NumberTextResult ParseDecimalDouble(std::string_view text, double& value)
{
    if (text.empty())
        return NumberTextResult::kEmpty;
    std::string_view body = text;
    const bool minus = body[0] == '-';
    if (body[0] == '+' || body[0] == '-')
        body.remove_prefix(1);
    if (EqualsIgnoringCase(body, "inf") || EqualsIgnoringCase(body, "infinity")) {
        value = minus ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return NumberTextResult::kOk;
    }
    if (EqualsIgnoringCase(body, "nan")) {
        value = minus ? -std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::quiet_NaN();
        return NumberTextResult::kOk;
    }
    // This check must come before strtod_l, which on its own would also accept leading white
    // space, hexadecimal such as "0x10", and a valid prefix of a longer text.
    if (!IsDecimalFloatBody(body))
        return NumberTextResult::kNotANumber;

    // The grammar is checked; strtod_l reads the value in the C locale from a NUL-terminated copy.
    char small[64];
    std::string large;
    const char* terminated = small;
    // The strict comparison keeps one byte for the terminator: 63 characters still fit the buffer,
    // 64 go to the string. A string_view need not end in NUL, hence the copy.
    if (text.size() < sizeof small) {
        std::memcpy(small, text.data(), text.size());
        small[text.size()] = '\0';
    } else {
        large.assign(text.data(), text.size());
        terminated = large.c_str();
    }
    // strtod_l sets errno on a range error but does not clear it on success.
    errno = 0;
    char* end = nullptr;
    const double parsed = strtod_l(terminated, &end, CLocale());
    // ERANGE can also report underflow, so the infinity test separates the two: "1e999" is out of
    // range, "1e-999" passes and gives 0.
    if (errno == ERANGE && std::isinf(parsed))
        return NumberTextResult::kOutOfRange;
    value = parsed;  // an underflow gives the nearest subnormal or zero
    return NumberTextResult::kOk;
}
