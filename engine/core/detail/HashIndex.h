#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::detail {

// A map from a well-spread 32-bit hash to a place (an index into the owner's list), kept flat: open
// addressing with linear probing, so a look-up mostly reads one cache line. Used by long event lists to find
// the latest handler of a hash.
class HashIndex {
  public:
    static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);

    // The place of the hash, or kNone.
    std::uint32_t Find(std::uint32_t hash) const;
    // Sets the place of the hash; returns the place it had, or kNone when it had none.
    std::uint32_t Put(std::uint32_t hash, std::uint32_t place);
    void Erase(std::uint32_t hash);
    // Empties the map and makes room for `count` hashes (none: frees its memory).
    void Reset(std::size_t count);
    std::size_t Size() const { return size_; }

  private:
    struct Bucket {
        std::uint32_t hash = 0;
        std::uint32_t place = kNone;  // kNone = empty
    };
    std::size_t Mask() const { return buckets_.size() - 1; }
    void Grow();

    std::vector<Bucket> buckets_;  // a power of two long, at most half full
    std::size_t size_ = 0;
};

}  // namespace engine::detail
