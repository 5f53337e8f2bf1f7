// Conversions between UTF-8, UTF-16 and the process's ANSI code page (code page 936). Each call
// opens a converter of its own, so no locale is touched and threads share no state. Failures
// of the input never throw: a bad character is replaced or ends the result, as the caller asks.
#ifndef MCD_PLATFORM_CODEPAGE_H
#define MCD_PLATFORM_CODEPAGE_H

#include <string>

namespace platform {

// The ANSI code page of this platform (simplified Chinese), by its converter name.
constexpr const char kAnsiCodePage[] = "CP936";

// The character that the ANSI code page writes for one that it lacks.
constexpr char kAnsiDefaultChar = '?';

// What a conversion does at a character that the target encoding lacks, or at input bytes
// that form no valid character.
enum class OnBadCharacter {
    Replace,  // writes the target's replacement, kAnsiDefaultChar or U+FFFD, and goes on
    Stop,     // ends the result before the bad character
};

// The text up to its first NUL, through UTF-16 into the ANSI code page. Invalid UTF-8 and
// characters that the code page lacks become kAnsiDefaultChar. A null text gives "".
std::string Utf8ToAnsi(const char* utf8);

// The text up to its first NUL, through UTF-16 into UTF-8. Bytes that form no character of
// the code page become U+FFFD. A null text gives "".
std::string AnsiToUtf8(const char* ansi);

// The whole text, embedded NULs included. Invalid input becomes U+FFFD in UTF-8 and UTF-16
// results and kAnsiDefaultChar in ANSI results, as does a character that the ANSI code page
// lacks; with OnBadCharacter::Stop the result ends before the first of them instead.
std::u16string Utf8ToUtf16(const std::string& utf8, OnBadCharacter onBad = OnBadCharacter::Replace);
std::string Utf16ToUtf8(const std::u16string& utf16, OnBadCharacter onBad = OnBadCharacter::Replace);
std::string Utf16ToAnsi(const std::u16string& utf16, OnBadCharacter onBad = OnBadCharacter::Replace);
std::u16string AnsiToUtf16(const std::string& ansi, OnBadCharacter onBad = OnBadCharacter::Replace);

}  // namespace platform

#endif
