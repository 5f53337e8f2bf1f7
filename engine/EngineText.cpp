#include "engine/EngineText.h"

#include <cstring>

namespace engine {

namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::size_t CutLength(const std::string& text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text.size();
    // The byte at the cut belongs to the dropped part; if it continues a sequence, drop the
    // whole sequence (a UTF-8 sequence has at most three continuation bytes).
    std::size_t length = maxBytes;
    for (int backed = 0; backed < 3 && length > 0 && IsContinuationByte(text[length]); ++backed)
        --length;
    if (IsContinuationByte(text[length]))
        return maxBytes;  // not UTF-8: cut at the limit
    return length;
}

void CopyCut(const std::string& text, char* buffer, std::size_t maxBytes)
{
    if (!buffer)
        return;
    const std::size_t length = CutLength(text, maxBytes);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

std::string CollapseWhitespace(std::string_view text)
{
    // Texts that need no change are the rule: no whitespace at either end, and none inside
    // but single spaces.
    bool clean = text.empty() || (!IsSpace(text.front()) && !IsSpace(text.back()));
    for (std::size_t i = 1; clean && i < text.size(); ++i)
        // Every whitespace character lies at or below the space.
        clean = static_cast<unsigned char>(text[i]) > ' ' || !IsSpace(text[i]) ||
                (text[i] == ' ' && !IsSpace(text[i - 1]));
    if (clean)
        return std::string(text);
    std::string result;
    result.reserve(text.size());
    bool pendingSpace = false;
    for (char c : text) {
        if (IsSpace(c)) {
            pendingSpace = !result.empty();
            continue;
        }
        if (pendingSpace)
            result += ' ';
        pendingSpace = false;
        result += c;
    }
    return result;
}

}  // namespace engine
