/*
 * Stores one place per hash in a flat table, where a probe starts at the hash's low bits and walks
 * on to the first empty bucket. Staying at most half full guarantees such a bucket, so the
 * searches end. Keys with equal hashes are not told apart.
 */
#include "engine/core/detail/HashIndex.h"

#include <utility>

namespace engine::detail {

std::uint32_t HashIndex::Find(std::uint32_t hash) const {
    // Also covers a table without buckets, where Mask() would wrap around.
    if (size_ == 0) return kNone;
    for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
        const Bucket& b = buckets_[i];
        if (b.place == kNone) return kNone;
        if (b.hash == hash) return b.place;
    }
}

std::uint32_t HashIndex::Put(std::uint32_t hash, std::uint32_t place) {
    if ((size_ + 1) * 2 > buckets_.size()) Grow();
    for (std::size_t i = hash & Mask();; i = (i + 1) & Mask()) {
        Bucket& b = buckets_[i];
        if (b.place == kNone) {
            b = {hash, place};
            ++size_;
            return kNone;
        }
        if (b.hash == hash) return std::exchange(b.place, place);
    }
}

void HashIndex::Erase(std::uint32_t hash) {
    if (size_ == 0) return;
    std::size_t i = hash & Mask();
    for (;; i = (i + 1) & Mask()) {
        if (buckets_[i].place == kNone) return;
        if (buckets_[i].hash == hash) break;
    }
    // Backward shift: pull later entries of the probe run into the gap, so no run is broken.
    for (std::size_t j = (i + 1) & Mask(); buckets_[j].place != kNone; j = (j + 1) & Mask()) {
        // With 16 buckets, a gap at 14 and an entry at 1, homes 15, 0 and 1 stay; home 14 moves,
        // or its probe would stop at the gap.
        const std::size_t home = buckets_[j].hash & Mask();
        // The entry at j may move to i when its home is not cyclically within (i, j].
        const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (stays) continue;
        buckets_[i] = buckets_[j];
        i = j;
    }
    buckets_[i].place = kNone;
    --size_;
}

void HashIndex::Reset(std::size_t count) {
    size_ = 0;
    if (count == 0) {
        buckets_ = {};
        return;
    }
    std::size_t capacity = 16;
    while (capacity < count * 2) capacity *= 2;
    buckets_.assign(capacity, Bucket{});
}

void HashIndex::Grow() {
    std::vector<Bucket> old = std::move(buckets_);
    buckets_.assign(old.empty() ? 16 : old.size() * 2, Bucket{});
    size_ = 0;
    // Homes depend on the mask, so each entry is placed afresh.
    for (const Bucket& b : old)
        if (b.place != kNone) Put(b.hash, b.place);
}

}  // namespace engine::detail
