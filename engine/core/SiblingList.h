#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace engine {

class SceneObject;
namespace detail {
class SceneRegistry;
}

// The children of a scene object, or the roots of a scene, in sibling order; owns them. Reads like a
// vector of owning pointers (range-for, size, operator[]).
//
// Taking an object out costs O(1) amortised: it leaves a hole that a compaction closes once holes
// outnumber the objects. While there are holes, sibling indices are counted through a prefix-sum tree
// built on first need, so an index query or operator[] costs O(log n). Iteration is by place, so it stays
// valid when objects are added or taken out meanwhile.
class SiblingList {
  public:
    class Iterator {
      public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = std::unique_ptr<SceneObject>;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        Iterator() = default;
        reference operator*() const { return list_->slots_[at_]; }
        pointer operator->() const { return &list_->slots_[at_]; }
        Iterator& operator++() {
            at_ = list_->NextLive(at_ + 1);
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        Iterator& operator--() {
            at_ = list_->PreviousLive(std::min(at_, list_->slots_.size()));
            return *this;
        }
        Iterator operator--(int) {
            Iterator old = *this;
            --*this;
            return old;
        }
        // Every iterator past the last object is the end, however the list has changed; objects added
        // during an iteration are reached by it.
        bool operator==(const Iterator& o) const { return AtEnd() == o.AtEnd() && (AtEnd() || at_ == o.at_); }

      private:
        friend class SiblingList;
        Iterator(const SiblingList* list, std::size_t at) : list_(list), at_(at) {}
        bool AtEnd() const { return at_ >= list_->slots_.size(); }
        const SiblingList* list_ = nullptr;
        std::size_t at_ = 0;
    };

    SiblingList() = default;
    SiblingList(const SiblingList&) = delete;
    SiblingList& operator=(const SiblingList&) = delete;
    ~SiblingList();

    using iterator = Iterator;
    using const_iterator = Iterator;
    using reverse_iterator = std::reverse_iterator<Iterator>;

    Iterator begin() const { return Iterator(this, NextLive(lead_)); }
    Iterator end() const { return Iterator(this, kNoSlot); }
    reverse_iterator rbegin() const { return reverse_iterator(end()); }
    reverse_iterator rend() const { return reverse_iterator(begin()); }
    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }
    // The object at a sibling index below size().
    const std::unique_ptr<SceneObject>& operator[](std::size_t index) const { return slots_[SlotOf(index)]; }
    const std::unique_ptr<SceneObject>& front() const { return slots_[NextLive(lead_)]; }

  private:
    friend class SceneObject;
    friend class Transform;
    friend class Scene;
    friend class EngineCore;
    friend class detail::SceneRegistry;

    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

    // Adds the object as the last sibling.
    void PushBack(std::unique_ptr<SceneObject> object);
    // Adds the object at a sibling index (clamped to the end): O(n) unless it is the end.
    void Insert(std::size_t index, std::unique_ptr<SceneObject> object);
    // Takes the object out, keeping the order of the rest; null when it is not in this list.
    std::unique_ptr<SceneObject> Take(SceneObject& object);
    // The object's sibling index; 0 when it is not in this list.
    std::size_t IndexOf(const SceneObject& object) const;
    // Frees the objects, first to last; the list reads empty while they go.
    void Clear();
    // Frees the last object.
    void PopBack();

    std::size_t NextLive(std::size_t slot) const {
        while (slot < slots_.size() && !slots_[slot]) ++slot;
        return slot;
    }
    // The last live slot before `slot` (the slot of the first object when there is none before it).
    std::size_t PreviousLive(std::size_t slot) const {
        std::size_t at = slot;
        while (at > lead_ && !slots_[at - 1]) --at;
        return at > lead_ ? at - 1 : NextLive(lead_);
    }
    std::size_t SlotOf(std::size_t index) const;
    void Compact();
    void DropTrailingHoles();
    void BuildCounts() const;
    void AddCount(std::size_t slot, int delta) const;
    std::size_t CountBefore(std::size_t slot) const;

    std::vector<std::unique_ptr<SceneObject>> slots_;  // null = hole
    std::size_t live_ = 0;
    std::size_t lead_ = 0;  // no object sits before this slot
    // A prefix-sum (Fenwick) tree of live slots, 1-based; kept up to date once built, while holes remain.
    mutable std::vector<std::uint32_t> counts_;
    mutable bool counted_ = false;
};

}  // namespace engine
