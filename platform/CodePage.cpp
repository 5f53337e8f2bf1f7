#include "platform/CodePage.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <iconv.h>

namespace platform {

namespace {

enum class Encoding { Utf8, Utf16, Ansi };

const char* IconvName(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        return "UTF-8";
    case Encoding::Utf16:
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        return "UTF-16LE";  // the byte order of char16_t, and no byte-order mark
#else
        return "UTF-16BE";
#endif
    case Encoding::Ansi:
        break;
    }
    return kAnsiCodePage;
}

void AppendReplacement(Encoding target, std::string& out)
{
    switch (target) {
    case Encoding::Utf8:
        out += "\xEF\xBF\xBD";
        break;
    case Encoding::Utf16: {
        const char16_t unit = 0xFFFD;
        out.append(reinterpret_cast<const char*>(&unit), sizeof unit);
        break;
    }
    case Encoding::Ansi:
        out += kAnsiDefaultChar;
        break;
    }
}

bool IsSurrogate(char16_t unit, char16_t first)
{
    return unit >= first && unit <= first + 0x3FF;
}

// How many input bytes one bad character takes: a surrogate pair or one unit of UTF-16
// (a valid pair is refused when the target lacks its character), one byte otherwise.
std::size_t BadCharacterLength(Encoding source, const char* in, std::size_t inLeft)
{
    if (source != Encoding::Utf16)
        return 1;
    if (inLeft >= 2 * sizeof(char16_t)) {
        char16_t units[2];
        std::memcpy(units, in, sizeof units);
        if (IsSurrogate(units[0], 0xD800) && IsSurrogate(units[1], 0xDC00))
            return sizeof units;
    }
    return inLeft < sizeof(char16_t) ? inLeft : sizeof(char16_t);
}

// Keeps the converter modules loaded for the life of the process: without a handle open,
// glibc unloads them again, and every call would pay a dlopen and a dlclose. The pinned
// handles never convert, so calls still share no conversion state.
void PinConverterModules()
{
    static const struct Pinned {
        iconv_t handles[4];
        Pinned()
            : handles{iconv_open(IconvName(Encoding::Utf16), IconvName(Encoding::Utf8)),
                      iconv_open(IconvName(Encoding::Utf8), IconvName(Encoding::Utf16)),
                      iconv_open(IconvName(Encoding::Ansi), IconvName(Encoding::Utf16)),
                      iconv_open(IconvName(Encoding::Utf16), IconvName(Encoding::Ansi))}
        {
        }
    } pinned;
    (void)pinned;
}

// The one conversion of this file: the bytes from source to target encoding, with a
// converter opened for this call alone. Every turn of the loop consumes input or writes
// output, so it ends.
std::string Convert(Encoding source, Encoding target, const char* data, std::size_t size,
                    OnBadCharacter onBad)
{
    std::string out;
    if (size == 0)
        return out;
    PinConverterModules();
    iconv_t handle = iconv_open(IconvName(target), IconvName(source));
    if (handle == (iconv_t)-1)
        throw std::runtime_error(std::string("no text conversion from ") + IconvName(source) +
                                 " to " + IconvName(target));
    std::unique_ptr<void, int (*)(iconv_t)> closer(handle, iconv_close);

    char* in = const_cast<char*>(data);  // iconv does not write the input
    std::size_t inLeft = size;
    out.reserve(size * 2);
    while (inLeft > 0) {
        char chunk[4096];
        char* outPtr = chunk;
        std::size_t outLeft = sizeof chunk;
        const std::size_t result = iconv(handle, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        out.append(chunk, static_cast<std::size_t>(outPtr - chunk));
        if (result != static_cast<std::size_t>(-1))
            break;  // all input converted (the encodings keep no shift state to flush)
        if (error == E2BIG) {
            if (outPtr == chunk)
                break;  // cannot happen with a chunk this size; never spin
            continue;
        }
        if (onBad == OnBadCharacter::Stop)
            break;
        AppendReplacement(target, out);
        // EILSEQ: a bad character in the input; anything else (EINVAL: an incomplete
        // character at the end) ends the input.
        const std::size_t skip = error == EILSEQ ? BadCharacterLength(source, in, inLeft) : inLeft;
        in += skip;
        inLeft -= skip;
    }
    return out;
}

std::string ConvertBytes(Encoding source, Encoding target, const std::string& bytes, OnBadCharacter onBad)
{
    return Convert(source, target, bytes.data(), bytes.size(), onBad);
}

std::string UnitBytes(const std::u16string& units)
{
    return std::string(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t));
}

std::u16string BytesToUnits(const std::string& bytes)
{
    std::u16string units(bytes.size() / sizeof(char16_t), u'\0');
    std::memcpy(&units[0], bytes.data(), units.size() * sizeof(char16_t));
    return units;
}

// ASCII reads the same in UTF-8 and in the code page, so it needs no converter.
bool IsAscii(const char* text, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

// A NUL-terminated text between UTF-8 and the code page, through UTF-16.
std::string ConvertThroughUtf16(Encoding source, Encoding target, const char* text)
{
    if (text == nullptr)
        return std::string();
    const std::size_t size = std::strlen(text);
    if (IsAscii(text, size))
        return std::string(text, size);
    const std::string units = Convert(source, Encoding::Utf16, text, size, OnBadCharacter::Replace);
    return ConvertBytes(Encoding::Utf16, target, units, OnBadCharacter::Replace);
}

}  // namespace

std::string Utf8ToAnsi(const char* utf8)
{
    return ConvertThroughUtf16(Encoding::Utf8, Encoding::Ansi, utf8);
}

std::string AnsiToUtf8(const char* ansi)
{
    return ConvertThroughUtf16(Encoding::Ansi, Encoding::Utf8, ansi);
}

std::u16string Utf8ToUtf16(const std::string& utf8, OnBadCharacter onBad)
{
    return BytesToUnits(ConvertBytes(Encoding::Utf8, Encoding::Utf16, utf8, onBad));
}

std::string Utf16ToUtf8(const std::u16string& utf16, OnBadCharacter onBad)
{
    return ConvertBytes(Encoding::Utf16, Encoding::Utf8, UnitBytes(utf16), onBad);
}

std::string Utf16ToAnsi(const std::u16string& utf16, OnBadCharacter onBad)
{
    return ConvertBytes(Encoding::Utf16, Encoding::Ansi, UnitBytes(utf16), onBad);
}

std::u16string AnsiToUtf16(const std::string& ansi, OnBadCharacter onBad)
{
    return BytesToUnits(ConvertBytes(Encoding::Ansi, Encoding::Utf16, ansi, onBad));
}

}  // namespace platform
