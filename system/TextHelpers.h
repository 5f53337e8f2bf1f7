// Text helpers that every subsystem shares: the runtime-name maker, the code-page conversions,
// and the one bounded way of copying texts into the fixed-size buffers, slots and records of
// the interface and the engine. They keep no state; callers own every buffer passed in.
#ifndef MCD_SYSTEM_TEXTHELPERS_H
#define MCD_SYSTEM_TEXTHELPERS_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/api/OdxLists.h"
#include "interface/MCDTypes.h"

// "#RtGen_" + the short name in the 125-byte buffer + "_" + the number in decimal. The result
// is also written back into the buffer with its NUL, cut to fit it; the returned text is whole.
std::string MakeRuntimeGeneratedName(char* shortNameBuffer, std::int32_t number);

// The text up to its first NUL from UTF-8 into the ANSI code page, and back.
std::string Utf8ToAnsi(const char* utf8);
std::string AnsiToUtf8(const char* ansi);

// The encoding of a text that is cut: texts of the engine (names, values) are UTF-8; texts of
// the project store and of the client's project names are in the ANSI code page.
enum class TextEncoding { kUtf8, kAnsi };

// The one cut of a text: how many of its first `length` bytes to keep so that at most `limit`
// remain and the cut falls between two characters of the encoding. UTF-8 text that is not
// well formed at the cut is cut at the limit, as the engine cuts it.
std::size_t CutLength(const char* text, std::size_t length, std::size_t limit, TextEncoding encoding);

// Copies the text with its NUL into a buffer of capacity bytes. A longer text is cut to
// capacity - 1 bytes by CutLength; capacity 0 or a null target writes nothing.
void CopyText(char* target, std::size_t capacity, std::string_view text,
              TextEncoding encoding = TextEncoding::kUtf8);

// CopyText into a 125-byte name buffer or slot.
void CopyName(char* target, std::string_view text, TextEncoding encoding = TextEncoding::kUtf8);

// Writes the names in ascending position order into consecutive name slots from the first on,
// each cut to 124 bytes.
void CopyNameSetToArray(NameSlot* slots, const std::map<std::uint32_t, std::string>& names,
                        TextEncoding encoding = TextEncoding::kUtf8);

// The type code of a record that holds no value.
constexpr std::int32_t kNoValueType = 255;

// Empties the record's text and gives it the type code of no value.
void ClearValueText(ValueText& record);

// The text with its NUL, then the type code. A source text without a NUL inside its field is
// cut to the field less one byte (texts of records are UTF-8).
void CopyValueText(const ValueText& source, ValueText& target);
void CopyLongValueText(const LongValueText& source, LongValueText& target);

// The target's count becomes the source's (0 when negative or when either array is null), and
// the text of record i goes into key slot i, cut to 255 bytes; type codes are not copied.
void CopyValueTextArray(const ValueTextArray& source, KeyList& target);

// Enters positions 1 to count with the texts of the engine slots, keeping an entry that the
// map already holds for a position. A slot without a NUL is read up to 128 bytes.
void FillIndexedNameMap(const EngineNameSlot* slots, std::uint32_t count,
                        std::map<std::uint32_t, std::string>& names);

#endif
