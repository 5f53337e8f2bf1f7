// The name index of the collections: positions from one, the lowest position of a name, names
// entered later, slots without a NUL and the copy into client slots.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/DbNameIndex.h"

namespace {

// The slots live only until this returns, so the names that the tests read afterwards must be held
// by the index or the arena. strncpy pads a shorter name with NULs and leaves a name that fills
// the slot without one.
void Fill(DbNameIndex& index, platform::BlockArena& arena, const std::vector<std::string>& names)
{
    std::vector<EngineNameSlot> slots(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        std::strncpy(slots[i], names[i].c_str(), sizeof(EngineNameSlot));
    index.Fill(slots.data(), static_cast<std::uint32_t>(slots.size()), arena);
}

}  // namespace

TEST(DbNameIndex, FindsTheLowestPositionOfAName)
{
    // A few names are scanned, many are searched: both find the same positions.
    for (std::size_t filler : {0, 40}) {
        std::vector<std::string> names = {"b", "a", "", "b", "ab", "a"};
        // Each filler name is entered twice, 20 places apart: filler0 lands on positions 7 and 27,
        // filler19 on 26 and 46. The lower one must be found, and filler20 never occurs.
        for (std::size_t i = 0; i < filler; ++i)
            names.push_back("filler" + std::to_string(i % 20));
        platform::BlockArena arena;
        DbNameIndex index;
        Fill(index, arena, names);
        ASSERT_EQ(index.Count(), names.size());
        for (std::uint32_t p = 1; p <= index.Count(); ++p)
            EXPECT_EQ(index.At(p), names[p - 1]) << p;

        // Position 0 means not found. Matching is exact, so case, a trailing space or a longer
        // text misses, while the empty name is found like the others.
        const struct {
            const char* name;
            std::uint32_t position;
        } cases[] = {{"a", 2}, {"b", 1}, {"ab", 5}, {"", 3}, {"c", 0}, {"A", 0}, {"a ", 0}, {"aa", 0}};
        for (const auto& c : cases)
            EXPECT_EQ(index.Find(c.name), c.position) << '"' << c.name << "\" with " << filler;
        if (filler > 0) {
            EXPECT_EQ(index.Find("filler0"), 7u);
            EXPECT_EQ(index.Find("filler19"), 26u);
            EXPECT_EQ(index.Find("filler2"), 9u);
            EXPECT_EQ(index.Find("filler20"), 0u);
        }
    }

    const DbNameIndex empty;
    EXPECT_EQ(empty.Count(), 0u);
    EXPECT_EQ(empty.Find("a"), 0u);
    EXPECT_EQ(empty.Find(""), 0u);
}

TEST(DbNameIndex, LaterFillingKeepsThePositionsHeld)
{
    EngineNameSlot first[2] = {"one", "two"};
    EngineNameSlot again[3] = {"uno", "dos", "three"};
    platform::BlockArena arena;
    DbNameIndex index;
    index.Fill(first, 2, arena);
    // Positions 1 and 2 are already held, so only "three" is added. "dos" was offered for position
    // 2 and therefore cannot be found.
    index.Fill(again, 3, arena, 1000);
    index.Fill(again, 1, arena);
    // A null slot array adds nothing, whatever its count says.
    index.Fill(nullptr, 5, arena);
    ASSERT_EQ(index.Count(), 3u);
    EXPECT_EQ(index.At(1), "one");
    EXPECT_EQ(index.At(2), "two");
    EXPECT_EQ(index.At(3), "three");
    EXPECT_EQ(index.Find("three"), 3u);
    EXPECT_EQ(index.Find("dos"), 0u);

    // Grown past the few that are scanned, the names held before are found by the search.
    std::vector<EngineNameSlot> more(30);
    // Element i stands for position i + 1, so n0 to n2 meet held positions and are dropped, while
    // n29 becomes position 30.
    for (std::size_t i = 0; i < more.size(); ++i)
        std::snprintf(more[i], sizeof more[i], "n%zu", i);
    index.Fill(more.data(), 30, arena);
    ASSERT_EQ(index.Count(), 30u);
    EXPECT_EQ(index.Find("two"), 2u);
    EXPECT_EQ(index.Find("n29"), 30u);
    EXPECT_EQ(index.Find("n1"), 0u);
}

TEST(DbNameIndex, SlotWithoutNulIsReadUpTo128BytesAndCopiesAreCut)
{
    EngineNameSlot slots[2];
    std::memset(slots[0], 'x', sizeof slots[0]);
    std::strcpy(slots[1], "short");
    platform::BlockArena arena;
    DbNameIndex index;
    index.Fill(slots, 2, arena);
    EXPECT_EQ(index.At(1), std::string(128, 'x'));
    EXPECT_EQ(index.Find(std::string(128, 'x')), 1u);

    struct {
        NameSlot names[2];
        char guard[8];
    } out;
    // The '#' fill makes a write past the second name slot show up in the guard, and a missing NUL
    // show up in the compared texts.
    std::memset(&out, '#', sizeof out);
    index.CopyTo(out.names);
    EXPECT_EQ(std::string(out.names[0]), std::string(124, 'x'));
    EXPECT_STREQ(out.names[1], "short");
    EXPECT_EQ(std::string(out.guard, 8), std::string(8, '#'));
    index.CopyTo(nullptr);
}
