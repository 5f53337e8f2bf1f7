// Log lines of the system: each built from a fixed pattern with printf-style directives, written
// with WriteLogD(text, 1) and flushed on "DefaultLog" at once. Logging never throws.
//
// Patterns of plain %s, %d, %X and %% over integers and texts are filled here, giving the text
// Boost.Format gives for them; any other pattern or argument goes through Boost.Format itself.
#ifndef MCD_SYSTEM_LOG_H
#define MCD_SYSTEM_LOG_H

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <type_traits>

#include <boost/format.hpp>

// Writes one finished line.
void WriteLogLine(const char* text) noexcept;
inline void WriteLogLine(const std::string& text) noexcept { WriteLogLine(text.c_str()); }

namespace logline {

// One argument as a line shows it: a text, or an integer with its sign and width (%X writes
// the bits of the integer's own width, as a stream does).
struct Piece {
    enum Kind { kOther, kText, kSigned, kUnsigned } kind = kOther;
    const char* text = nullptr;
    std::size_t length = 0;
    unsigned long long bits = 0;
    unsigned bytes = 0;
};

template <class T>
constexpr bool IsNumber = std::is_integral<T>::value && !std::is_same<T, bool>::value && !std::is_same<T, char>::value &&
                          !std::is_same<T, signed char>::value && !std::is_same<T, unsigned char>::value &&
                          !std::is_same<T, wchar_t>::value && !std::is_same<T, char16_t>::value &&
                          !std::is_same<T, char32_t>::value;

inline Piece Text(const char* text, std::size_t length)
{
    Piece piece;
    piece.kind = Piece::kText;
    piece.text = text;
    piece.length = length;
    return piece;
}

template <class T>
Piece PieceOf(const T& value)
{
    Piece piece;
    if constexpr (IsNumber<T>) {
        piece.kind = std::is_signed<T>::value ? Piece::kSigned : Piece::kUnsigned;
        piece.bits = static_cast<unsigned long long>(value);
        piece.bytes = sizeof(T);
    } else if constexpr (std::is_array<T>::value && std::is_same<std::remove_extent_t<T>, char>::value) {
        piece = Text(value, strnlen(value, std::extent<T>::value));  // a stream stops at the NUL
    } else if constexpr (std::is_same<T, const char*>::value || std::is_same<T, char*>::value) {
        if (value)
            piece = Text(value, std::strlen(value));
    } else if constexpr (std::is_same<T, std::string>::value) {
        piece = Text(value.data(), value.size());
    }
    return piece;
}

// Fills the pattern into line and answers true, or answers false when the pattern or an argument
// is not one this fills.
bool Fill(const char* pattern, const Piece* pieces, std::size_t count, std::string& line) noexcept;

}  // namespace logline

// Fills the pattern's directives (%s, %d, %X) with the arguments and writes the line.
template <class... Args>
void WriteLog(const char* pattern, const Args&... args) noexcept
{
    try {
        const logline::Piece pieces[sizeof...(Args) + 1] = {logline::PieceOf(args)...};
        std::string filled;
        if (logline::Fill(pattern, pieces, sizeof...(Args), filled)) {
            WriteLogLine(filled.c_str());
            return;
        }
        boost::format line(pattern);
        (void)std::initializer_list<int>{((line % args), 0)...};
        WriteLogLine(line.str());
    } catch (...) {
    }
}

// A fixed line, written unchanged; a null line writes nothing.
inline void WriteLog(const char* line) noexcept
{
    if (line)
        WriteLogLine(line);
}

#endif
