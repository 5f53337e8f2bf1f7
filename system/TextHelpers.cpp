/*
 * Cuts, copies and converts texts for fixed-size fields without splitting a character where the
 * encoding allows it. CutLength picks the number of bytes to keep, and CopyText copies that many
 * and adds the NUL. The functions for records and slots read their source through FieldText, which
 * never looks past the field, before they copy or store the text.
 */
#include "system/TextHelpers.h"

#include <algorithm>
#include <cstring>

#include "platform/CodePage.h"

namespace {

bool IsLeadByte(unsigned char byte)
{
    return byte >= 0x81 && byte <= 0xFE;
}

bool IsTrailByte(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The cut before the character that the byte at the limit belongs to (a UTF-8 sequence has at
// most three continuation bytes).
std::size_t Utf8CutLength(const char* text, std::size_t limit)
{
    // The byte at the limit is read, so the text must be longer than the limit, as CutLength
    // ensures. With limit 4 and the bytes 61 62 63 E4 B8 AD, the byte at 4 is a continuation; one
    // step back finds E4, and 3 bytes are kept.
    std::size_t length = limit;
    for (int backed = 0; backed < 3 && length > 0 && IsContinuationByte(static_cast<unsigned char>(text[length]));
         ++backed)
        --length;
    // Still on a continuation byte after backing up: the text is not well formed here, so the
    // plain limit applies.
    if (IsContinuationByte(static_cast<unsigned char>(text[length])))
        return limit;
    return length;
}

// The cut that does not leave the lead byte of a two-byte character of the code page last.
std::size_t AnsiCutLength(const char* text, std::size_t limit)
{
    // A trail byte can equal an ASCII letter, so character borders are found only by walking from
    // the start. With limit 4 and the bytes 61 62 63 D6 D0, the pair at 3 would end at 5, so 3
    // bytes are kept.
    std::size_t kept = 0;
    while (kept < limit) {
        const bool pair = IsLeadByte(static_cast<unsigned char>(text[kept])) &&
                          IsTrailByte(static_cast<unsigned char>(text[kept + 1]));
        const std::size_t step = pair ? 2 : 1;
        if (kept + step > limit)
            break;
        kept += step;
    }
    return kept;
}

// The text of a fixed-size field: up to its NUL, or when it has none, cut to size - 1 bytes
// as CopyText cuts.
std::string FieldText(const char* field, std::size_t size)
{
    // The length equals size only when the field has no NUL; a shorter text passes the cut
    // unchanged.
    const std::size_t length = strnlen(field, size);
    return std::string(field, CutLength(field, length, size - 1, TextEncoding::kUtf8));
}

}  // namespace

std::size_t CutLength(const char* text, std::size_t length, std::size_t limit, TextEncoding encoding)
{
    if (length <= limit)
        return length;
    return encoding == TextEncoding::kUtf8 ? Utf8CutLength(text, limit) : AnsiCutLength(text, limit);
}

std::string MakeRuntimeGeneratedName(char* shortNameBuffer, std::int32_t number)
{
    // The short name is copied out first because CopyName overwrites the same buffer. "Link" with
    // 7 gives "#RtGen_Link_7"; a null buffer gives "#RtGen__7" and is not written.
    const std::string shortName =
        shortNameBuffer == nullptr ? std::string() : FieldText(shortNameBuffer, sizeof(NameSlot));
    const std::string name = "#RtGen_" + shortName + "_" + std::to_string(number);
    CopyName(shortNameBuffer, name);
    return name;
}

std::string Utf8ToAnsi(const char* utf8)
{
    return platform::Utf8ToAnsi(utf8);
}

std::string AnsiToUtf8(const char* ansi)
{
    return platform::AnsiToUtf8(ansi);
}

void CopyText(char* target, std::size_t capacity, std::string_view text, TextEncoding encoding)
{
    if (target == nullptr || capacity == 0)
        return;
    const std::size_t length = CutLength(text.data(), text.size(), capacity - 1, encoding);
    // memmove allows the text to overlap the target.
    std::memmove(target, text.data(), length);
    target[length] = '\0';
}

void CopyName(char* target, std::string_view text, TextEncoding encoding)
{
    CopyText(target, sizeof(NameSlot), text, encoding);
}

void CopyNameSetToArray(NameSlot* slots, const std::map<std::uint32_t, std::string>& names,
                        TextEncoding encoding)
{
    if (slots == nullptr)
        return;
    // Slots are filled without gaps whatever the keys: keys 2 and 5 go to slots 0 and 1. The
    // caller provides at least as many slots as there are names.
    std::size_t slot = 0;
    for (const auto& entry : names)
        CopyName(slots[slot++], entry.second, encoding);
}

void ClearValueText(ValueText& record)
{
    record.text[0] = '\0';
    record.type = kNoValueType;
}

void CopyValueText(const ValueText& source, ValueText& target)
{
    CopyText(target.text, sizeof target.text, FieldText(source.text, sizeof source.text));
    target.type = source.type;
}

void CopyLongValueText(const LongValueText& source, LongValueText& target)
{
    CopyText(target.text, sizeof target.text, FieldText(source.text, sizeof source.text));
    target.type = source.type;
}

void CopyValueTextArray(const ValueTextArray& source, KeyList& target)
{
    const bool present = source.entries != nullptr && target.slots != nullptr;
    const std::int32_t count = present ? std::max<std::int32_t>(source.count, 0) : 0;
    // The count is written even when an array is null, so the target then reads as empty.
    // Otherwise its slots must have room for this many entries.
    target.count = count;
    for (std::int32_t i = 0; i < count; ++i) {
        const ValueText& record = source.entries[i];
        CopyText(target.slots[i], sizeof(KeySlot), FieldText(record.text, sizeof record.text));
    }
}

void FillIndexedNameMap(const EngineNameSlot* slots, std::uint32_t count,
                        std::map<std::uint32_t, std::string>& names)
{
    if (slots == nullptr)
        return;
    // Positions count from 1 while slots count from 0, so slot 0 becomes position 1.
    for (std::uint32_t i = 0; i < count; ++i)
        names.emplace(i + 1, FieldText(slots[i], sizeof(EngineNameSlot)));
}
