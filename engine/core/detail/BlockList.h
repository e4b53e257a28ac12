#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine::detail {

// A sequence stored in blocks of a fixed size: it grows without moving its elements and without the
// large single allocations that the allocator maps afresh from the system each time (long event lists).
template <class T, std::size_t BlockSize = 128>
class BlockList {
  public:
    BlockList() = default;
    BlockList(const BlockList& other) {
        for (std::size_t i = 0; i < other.size_; ++i) push_back(other[i]);
    }
    BlockList& operator=(const BlockList&) = delete;

    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return blocks_[i / BlockSize][i % BlockSize]; }
    const T& operator[](std::size_t i) const { return blocks_[i / BlockSize][i % BlockSize]; }

    void push_back(T value) {
        if (size_ == blocks_.size() * BlockSize) blocks_.push_back(std::make_unique<T[]>(BlockSize));
        (*this)[size_++] = std::move(value);
    }
    // Drops the elements from `count` on (put back to T{}) and frees the blocks no longer used.
    void truncate(std::size_t count) {
        for (std::size_t i = count; i < size_; ++i) (*this)[i] = T{};
        size_ = count < size_ ? count : size_;
        blocks_.resize((size_ + BlockSize - 1) / BlockSize);
    }
    void clear() {
        blocks_.clear();
        size_ = 0;
    }

  private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};

}  // namespace engine::detail
