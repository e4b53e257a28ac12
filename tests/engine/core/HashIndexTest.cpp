#include "engine/core/detail/HashIndex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

using engine::detail::HashIndex;

// Random puts and erases against an ordinary map. The hashes come from a small set whose low bits mostly
// agree, so probe runs grow long, wrap around the end of the table and get cut by erasures in the middle.
TEST(HashIndexTest, MatchesAnOrdinaryMapThroughCollidingRunsAndErasures) {
    std::mt19937 rng(5);
    std::vector<std::uint32_t> hashes;
    for (std::size_t k = 0; k < 200; ++k) {
        if (k % 3 == 0)
            hashes.push_back(rng());
        else  // home at the start of the table, or at its very end so that the run wraps
            hashes.push_back(static_cast<std::uint32_t>((k << 20) | (k % 3 == 1 ? 0xF : 0xFFFFF)));
    }
    HashIndex index;
    std::map<std::uint32_t, std::uint32_t> model;
    for (int step = 0; step < 20000; ++step) {
        const std::uint32_t h = hashes[rng() % hashes.size()];
        const bool grow = (step / 2000) % 2 == 0;
        if (rng() % 10 < (grow ? 7u : 3u)) {
            const auto place = static_cast<std::uint32_t>(rng() % 1000);
            auto it = model.find(h);
            const std::uint32_t before = it == model.end() ? HashIndex::kNone : it->second;
            ASSERT_EQ(index.Put(h, place), before) << step;
            model[h] = place;
        } else {
            index.Erase(h);
            model.erase(h);
        }
        ASSERT_EQ(index.Size(), model.size()) << step;
        if (step % 97 == 0)
            for (std::uint32_t q : hashes) {
                auto it = model.find(q);
                ASSERT_EQ(index.Find(q), it == model.end() ? HashIndex::kNone : it->second) << step;
            }
    }
    index.Reset(0);
    EXPECT_EQ(index.Find(hashes[0]), HashIndex::kNone);
    EXPECT_EQ(index.Put(hashes[0], 3), HashIndex::kNone);
    EXPECT_EQ(index.Find(hashes[0]), 3u);
}

}  // namespace
