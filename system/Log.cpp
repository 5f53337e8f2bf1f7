/*
 * Writes log lines and fills the simple patterns without Boost.Format. Fill copies plain text,
 * replaces each directive with the next piece and answers false as soon as it meets something it
 * does not handle. The caller then discards the partly filled line and formats it the other way.
 */
#include "system/Log.h"

#include <charconv>

#include "logging/Tolvar.h"

void WriteLogLine(const char* text) noexcept
{
    WriteLogD(text, 1);
    FlushLog("DefaultLog");
}

namespace logline {

namespace {

// Appends the integer: decimal for %d and %s, upper-case hexadecimal of its own width for %X.
void AppendNumber(std::string& line, const Piece& piece, bool hex)
{
    char digits[24];
    std::to_chars_result end{};
    if (hex) {
        // Cuts a sign-extended value back to its own width: an int of -1 has 64 set bits here but
        // prints as FFFFFFFF. The full-width case is separate because shifting by 64 is undefined.
        const unsigned long long mask = piece.bytes >= sizeof(unsigned long long) ? ~0ull : (1ull << (8 * piece.bytes)) - 1;
        end = std::to_chars(digits, digits + sizeof digits, piece.bits & mask, 16);
        for (char* at = digits; at != end.ptr; ++at)
            if (*at >= 'a')
                *at = static_cast<char>(*at - 'a' + 'A');
    } else if (piece.kind == Piece::kSigned) {
        end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(piece.bits));
    } else {
        end = std::to_chars(digits, digits + sizeof digits, piece.bits);
    }
    line.append(digits, end.ptr);
}

}  // namespace

bool Fill(const char* pattern, const Piece* pieces, std::size_t count, std::string& line) noexcept
{
    if (!pattern)
        return false;
    for (std::size_t i = 0; i < count; ++i)
        if (pieces[i].kind == Piece::kOther)
            return false;
    try {
        line.clear();
        line.reserve(256);
        std::size_t used = 0;
        for (const char* at = pattern; *at; ++at) {
            const char* plain = std::strchr(at, '%');
            if (!plain) {
                line.append(at);
                break;
            }
            line.append(at, plain);
            at = plain + 1;
            const char directive = *at;
            if (directive == '%') {
                line += '%';
                continue;
            }
            // A width such as "%5d", a lone % at the end and a directive without an argument all
            // stop here.
            if ((directive != 's' && directive != 'd' && directive != 'X') || used == count)
                return false;
            const Piece& piece = pieces[used++];
            if (piece.kind == Piece::kText)
                line.append(piece.text, piece.length);
            else
                AppendNumber(line, piece, directive == 'X');
        }
        // Arguments left over also count as not filled.
        return used == count;
    } catch (...) {
        return false;
    }
}

}  // namespace logline
