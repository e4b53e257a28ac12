#pragma once

#include <cstddef>
#include <list>
#include <utility>

namespace ZantraNavigation {

// A double-ended wait list. Its front is the stack end (Push, Pop, PeekStack) and its back the queue end
// (Enqueue, Dequeue, PeekQueue); enumeration runs front to back. Taking from an empty list gives T{}
// (null for the pointer types the managers keep in it).
template <class T>
class StackQueue {
  public:
    StackQueue() = default;
    template <class Range>
    explicit StackQueue(const Range& items) : items_(std::begin(items), std::end(items)) {}

    // Whether an item equal to the argument (T's own equality) is in the list.
    bool CheckIfExists(const T& item) const {
        for (const T& i : items_)
            if (i == item) return true;
        return false;
    }

    void Push(T item) { items_.push_front(std::move(item)); }
    void Enqueue(T item) { items_.push_back(std::move(item)); }

    T Pop() {
        if (items_.empty()) return T{};
        T item = std::move(items_.front());
        items_.pop_front();
        return item;
    }
    // From the back, the end Enqueue adds to.
    T Dequeue() {
        if (items_.empty()) return T{};
        T item = std::move(items_.back());
        items_.pop_back();
        return item;
    }
    T PeekStack() const { return items_.empty() ? T{} : items_.front(); }
    T PeekQueue() const { return items_.empty() ? T{} : items_.back(); }

    std::size_t Count() const { return items_.size(); }
    void Clear() { items_.clear(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    std::list<T> items_;
};

}  // namespace ZantraNavigation
