// The name index of a database collection: the names by position (1..N) in one text. A name is
// found by a scan of the few names of a small index, or by a binary search over the positions in
// the order of their names in a larger one. Read once from engine name slots into one place of
// the owner's arena, which outlives the index.
#ifndef MCD_DATABASE_DBNAMEINDEX_H
#define MCD_DATABASE_DBNAMEINDEX_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/api/OdxLists.h"
#include "interface/MCDTypes.h"
#include "platform/BlockArena.h"
#include "system/TextHelpers.h"

class DbNameIndex {
public:
    DbNameIndex() = default;
    DbNameIndex(const DbNameIndex&) = delete;
    DbNameIndex& operator=(const DbNameIndex&) = delete;

    // Enters positions Count() + 1 to count with the texts of the engine slots; the positions
    // already held are kept. A slot without a NUL is read up to 128 bytes. The data takes a place
    // in `arena`, in a new block with `moreBytes` after it when the newest block has no room; the
    // data of an earlier filling stays there unused.
    void Fill(const EngineNameSlot* slots, std::uint32_t count, platform::BlockArena& arena,
              std::size_t moreBytes = 0);

    std::uint32_t Count() const { return m_count; }

    // The name at a position from 1 to Count().
    std::string_view At(std::uint32_t position) const
    {
        const std::uint32_t* end = m_data;
        const std::uint32_t begin = position > 1 ? end[position - 2] : 0;
        return std::string_view(Text() + begin, end[position - 1] - begin - 1);
    }

    // The lowest position that holds the name; 0 when none does.
    std::uint32_t Find(std::string_view name) const;

    // The names in position order into consecutive name slots from the first on, each cut to
    // 124 bytes; nothing for null slots.
    void CopyTo(NameSlot* slots, TextEncoding encoding = TextEncoding::kUtf8) const;

private:
    // Up to this many names are scanned in place of a search.
    static constexpr std::uint32_t kScanned = 16;

    // More than kScanned names: the positions ordered by name, equal names by position.
    const std::uint32_t* ByName() const { return m_count > kScanned ? m_data + m_count : nullptr; }
    const char* Text() const { return reinterpret_cast<const char*>(m_data + TextOffset(m_count)); }
    // Where the names start in the data of an index of `count` names, in words.
    static std::size_t TextOffset(std::uint32_t count) { return count > kScanned ? 2 * std::size_t(count) : count; }

    std::uint32_t m_count = 0;
    // In the arena: where the name at position p + 1 ends, past its NUL, for every position;
    // then the positions by name, where there are more than kScanned names; then the names,
    // each followed by its NUL.
    std::uint32_t* m_data = nullptr;
};

#endif
