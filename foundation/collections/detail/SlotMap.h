/*
 * Keeps key-value pairs in a vector of slots, with a hash index from key to slot number, so lookup
 * is by hash while enumeration follows the slots. Removal empties a slot and puts its number on a
 * free list, which the next insertion draws from. Changes to the entries raise a version count; an
 * iterator remembers the count it started with and throws when it differs. The key and value views
 * wrap that iterator, so they share its order and its check.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace ZantraUtils::detail {

[[noreturn]] inline void ThrowKeyNotFound() {
    throw std::out_of_range("The given key was not present in the dictionary.");
}
[[noreturn]] inline void ThrowDuplicateKey() {
    throw std::invalid_argument("An item with the same key has already been added.");
}
[[noreturn]] inline void ThrowNullKey() {
    throw std::invalid_argument("Value cannot be null. (Parameter 'key')");
}
[[noreturn]] inline void ThrowModified() {
    throw std::logic_error("Collection was modified; enumeration operation may not execute.");
}

// Covers raw pointers and types with an element_type and a get(), such as std::shared_ptr; a key
// of another type, an empty string included, is never null.
template <class K>
bool IsNullKey(const K& key) {
    if constexpr (std::is_pointer_v<K>) {
        return key == nullptr;
    } else if constexpr (requires {
                             typename K::element_type;
                             key.get();
                         }) {
        return key.get() == nullptr;
    } else {
        return false;
    }
}

// A hash map that enumerates its entries in slot order: insertion order while nothing was removed, and a
// freed slot taken again by the next addition, most recently freed first. Enumeration fails with
// std::logic_error once the map has changed under it.
template <class K, class V>
class SlotMap {
  public:
    using value_type = std::pair<K, V>;

    // Counts the index, since slots_ also holds freed slots.
    std::size_t Count() const { return index_.size(); }

    bool Contains(const K& key) const {
        if (IsNullKey(key)) ThrowNullKey();
        return index_.find(key) != index_.end();
    }

    // The pointer leads into slots_, so an insertion that grows the vector, or Clear, leaves it
    // dangling.
    V* Find(const K& key) {
        if (IsNullKey(key)) ThrowNullKey();
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &slots_[it->second].Pair.second;
    }
    const V* Find(const K& key) const { return const_cast<SlotMap*>(this)->Find(key); }

    V& At(const K& key) {
        V* v = Find(key);
        if (!v) ThrowKeyNotFound();
        return *v;
    }

    // Adds, or replaces the value of a present key in its slot.
    void Set(const K& key, V value) {
        if (V* v = Find(key)) {
            *v = std::move(value);
            // A replaced value counts as a change too, so it ends a running enumeration although
            // no slot moved.
            ++version_;
            return;
        }
        Insert(key, std::move(value));
    }

    void Add(const K& key, V value) {
        if (Find(key)) ThrowDuplicateKey();
        Insert(key, std::move(value));
    }

    bool Remove(const K& key) {
        if (IsNullKey(key)) ThrowNullKey();
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        // Read before the erase, which invalidates the iterator.
        std::size_t slot = it->second;
        index_.erase(it);
        slots_[slot].Used = false;
        // Releases what the key and value held, such as a shared object, instead of keeping it
        // until the slot is reused.
        slots_[slot].Pair = value_type{};
        // With a, b, c in slots 0 to 2, removing a and then b leaves 0, 1 here; adding d and e
        // then fills slot 1 and slot 0, and enumeration gives e, d, c.
        free_.push_back(slot);
        ++version_;
        return true;
    }

    void Clear() {
        slots_.clear();
        index_.clear();
        // Old slot numbers would point past the emptied vector.
        free_.clear();
        ++version_;
    }

    // Leaves version_ alone: iterators hold a position, not an address, so they survive a
    // reallocation.
    void Reserve(std::size_t n) {
        slots_.reserve(n);
        index_.reserve(n);
    }

    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::pair<K, V>;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        Iterator() = default;
        Iterator(const SlotMap* map, std::size_t pos) : map_(map), pos_(pos), version_(map->version_) {
            Skip();
        }

        reference operator*() const {
            Check();
            return map_->slots_[pos_].Pair;
        }
        pointer operator->() const { return &**this; }
        Iterator& operator++() {
            Check();
            ++pos_;
            Skip();
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        // Compares positions alone, so both sides must come from the same map.
        bool operator==(const Iterator& o) const { return pos_ == o.pos_; }

      private:
        void Check() const {
            if (map_->version_ != version_) ThrowModified();
        }
        // Stops at slots_.size() when no used slot is left, which is the position of end(), so
        // freed slots at the tail need no special case.
        void Skip() {
            while (pos_ < map_->slots_.size() && !map_->slots_[pos_].Used) ++pos_;
        }
        const SlotMap* map_ = nullptr;
        std::size_t pos_ = 0;
        std::uint64_t version_ = 0;
    };

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, slots_.size()); }

  private:
    struct Slot {
        value_type Pair;
        bool Used = false;
    };

    // The caller must have found the key absent, as Set and Add do: emplace keeps an existing
    // entry, so a second slot would be filled that the index never reaches.
    void Insert(const K& key, V value) {
        std::size_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
            slots_[slot].Pair = value_type(key, std::move(value));
            slots_[slot].Used = true;
        } else {
            slot = slots_.size();
            slots_.push_back(Slot{value_type(key, std::move(value)), true});
        }
        index_.emplace(key, slot);
        ++version_;
    }

    std::vector<Slot> slots_;
    std::unordered_map<K, std::size_t> index_;
    // Between calls slots_.size() equals index_.size() plus free_.size(): a slot is either indexed
    // or free.
    std::vector<std::size_t> free_;
    std::uint64_t version_ = 0;
};

// Live views of a map's keys and values.
// A live view of a map's keys (Which = 0) or values (Which = 1), in the map's order.
template <class K, class V, int Which>
class EntryCollection {
  public:
    using Element = std::conditional_t<Which == 0, K, V>;

    explicit EntryCollection(const SlotMap<K, V>& map) : map_(&map) {}
    std::size_t Count() const { return map_->Count(); }
    bool Contains(const K& key) const requires(Which == 0) { return map_->Contains(key); }

    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Element;
        using difference_type = std::ptrdiff_t;
        using pointer = const Element*;
        using reference = const Element&;
        Iterator() = default;
        explicit Iterator(typename SlotMap<K, V>::Iterator it) : it_(it) {}
        reference operator*() const {
            // Access through it_ runs the map iterator's check, so a view also throws once the map
            // has changed.
            if constexpr (Which == 0)
                return it_->first;
            else
                return it_->second;
        }
        Iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator==(const Iterator& o) const { return it_ == o.it_; }

      private:
        typename SlotMap<K, V>::Iterator it_;
    };
    Iterator begin() const { return Iterator(map_->begin()); }
    Iterator end() const { return Iterator(map_->end()); }

  private:
    // Not owned: the map must outlive the view and its iterators.
    const SlotMap<K, V>* map_;
};

template <class K, class V>
using KeyCollection = EntryCollection<K, V, 0>;
template <class K, class V>
using ValueCollection = EntryCollection<K, V, 1>;

}  // namespace ZantraUtils::detail
