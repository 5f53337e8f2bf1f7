// Text helpers that every subsystem shares: the runtime-name maker, the code-page conversions,
// and the one bounded way of copying texts into the fixed-size buffers, slots and records of
// the interface and the engine. They keep no state; callers own every buffer passed in.
#ifndef MCD_SYSTEM_TEXTHELPERS_H
#define MCD_SYSTEM_TEXTHELPERS_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/api/OdxLists.h"
#include "interface/MCDTypes.h"

// "#RtGen_" + the short name in the 125-byte buffer + "_" + the number in decimal. The result
// is also written back into the buffer with its NUL, cut to fit it; the returned text is whole.
std::string MakeRuntimeGeneratedName(char* shortNameBuffer, std::int32_t number);

// The text up to its first NUL from UTF-8 into the ANSI code page, and back.
std::string Utf8ToAnsi(const char* utf8);
std::string AnsiToUtf8(const char* ansi);

// Copies the text with its NUL into a buffer of capacity bytes. A longer text is cut to
// capacity - 1 bytes, never inside a two-byte character of the code page; capacity 0 or a
// null target writes nothing.
void CopyText(char* target, std::size_t capacity, const std::string& text);

// CopyText into a 125-byte name buffer or slot.
void CopyName(char* target, const std::string& text);

// Writes the names in ascending position order into consecutive name slots from the first on,
// each cut to 124 bytes. The map is taken by value and released on return.
void CopyNameSetToArray(NameSlot* slots, std::map<std::uint32_t, std::string> names);

// The text with its NUL, then the type code. A source text without a NUL inside its field is
// cut to the field less one byte.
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
