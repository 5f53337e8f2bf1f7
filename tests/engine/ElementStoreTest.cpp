// The project's element store: objects of every size in its own blocks, aligned, apart, each
// ended once when the store goes, and nothing kept for an object whose making failed.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/ElementStore.h"

namespace {

// Fills its bytes on making and checks them on ending, so that overlapping objects show.
template <std::size_t Bytes>
struct Filled {
    Filled(int* ended, unsigned char mark) : ended(ended), mark(mark)
    {
        for (unsigned char& byte : bytes)
            byte = mark;
    }
    ~Filled()
    {
        for (unsigned char byte : bytes)
            EXPECT_EQ(mark, byte);
        ++*ended;
    }
    int* ended;
    unsigned char mark;
    unsigned char bytes[Bytes];
};

struct alignas(alignof(std::max_align_t)) Throwing {
    explicit Throwing(bool fail)
    {
        if (fail)
            throw std::runtime_error("not made");
    }
};

bool Aligned(const void* place) { return reinterpret_cast<std::uintptr_t>(place) % alignof(std::max_align_t) == 0; }

TEST(ElementStore, ObjectsOfEverySizeAreAlignedApartAndEndedOnceWithTheStore)
{
    int ended = 0;
    int made = 0;
    {
        engine::ElementStore store;
        std::vector<std::pair<const char*, std::size_t>> places;
        for (int round = 0; round < 3000; ++round) {
            const unsigned char mark = static_cast<unsigned char>(round);
            // Small ones, ones near a block's size, and one larger than any block.
            places.emplace_back(reinterpret_cast<const char*>(store.Make<Filled<1>>(&ended, mark)), 1);
            places.emplace_back(reinterpret_cast<const char*>(store.Make<Filled<40>>(&ended, mark)), 40);
            made += 2;
            if (round % 500 == 0) {
                places.emplace_back(reinterpret_cast<const char*>(store.Make<Filled<70000>>(&ended, mark)), 70000);
                places.emplace_back(reinterpret_cast<const char*>(store.Make<Filled<1000>>(&ended, mark)), 1000);
                made += 2;
            }
            // Owned by the caller: ended when dropped, its place stays the store's.
            engine::ElementStore::Ptr<Filled<24>> own = store.New<Filled<24>>(&ended, mark);
            ASSERT_TRUE(Aligned(own.get()));
            own.reset();
            ++made;
        }
        std::set<std::pair<const char*, std::size_t>> sorted(places.begin(), places.end());
        const char* end = nullptr;
        for (const auto& place : sorted) {
            ASSERT_TRUE(Aligned(place.first));
            ASSERT_LE(end, place.first) << "objects overlap";
            end = place.first + place.second;
        }
        EXPECT_EQ(3000, ended);
    }
    EXPECT_EQ(made, ended);
}

TEST(ElementStore, AFailedMakingKeepsNothingAndItsPlaceIsUsedAgain)
{
    engine::ElementStore store;
    Throwing* before = store.Make<Throwing>(false);
    EXPECT_THROW(store.Make<Throwing>(true), std::runtime_error);
    EXPECT_THROW(store.New<Throwing>(true), std::runtime_error);
    Throwing* after = store.Make<Throwing>(false);
    EXPECT_EQ(reinterpret_cast<char*>(before) + sizeof(Throwing), reinterpret_cast<char*>(after));
}

}  // namespace
