// Text handling shared by every engine element: copying a text into a caller's fixed buffer
// (cut at a byte limit, never inside a UTF-8 sequence) and collapsing whitespace.
// Texts pass through unchanged: ODX names are ASCII in practice.
#ifndef MCD_ENGINE_ENGINETEXT_H
#define MCD_ENGINE_ENGINETEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Bytes before the NUL that an element writes for a short name, long name or description.
constexpr std::size_t kElementTextBytes = 124;
// Bytes before the NUL that a list writes into one name slot.
constexpr std::size_t kListNameBytes = 128;
// Longest texts of a value record and of a long value record.
constexpr std::size_t kValueTextBytes = 259;
constexpr std::size_t kLongValueTextBytes = 9999;

// The length of the longest prefix of `text` of at most `maxBytes` bytes that does not end
// inside a UTF-8 sequence.
std::size_t CutLength(const std::string& text, std::size_t maxBytes);

// Writes that prefix and a NUL into `buffer`; a null buffer is left alone.
void CopyCut(const std::string& text, char* buffer, std::size_t maxBytes);

// Whitespace as the engine's texts and numbers know it: space, tab, line ends, form feed and vertical tab.
bool IsSpace(char c);

// Runs of whitespace become one space; leading and trailing whitespace is dropped.
std::string CollapseWhitespace(std::string_view text);

}  // namespace engine

#endif
