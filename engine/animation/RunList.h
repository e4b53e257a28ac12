#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// The components a service steps every frame, in the order they joined. Each keeps its slot in the list;
// leaving leaves a hole that the end of the next pass closes, so a component that leaves (or another that
// joins) during a pass never invalidates the walk. Joiners are first stepped by the next pass.
template <class T>
class RunList {
  public:
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

    void Add(T& item, std::size_t& slot) {
        if (slot != kNoSlot) return;
        slot = items_.size();
        items_.push_back(&item);
    }
    void Remove(T& item, std::size_t& slot) {
        if (slot < items_.size() && items_[slot] == &item) {
            items_[slot] = nullptr;
            holes_ = true;
        }
        slot = kNoSlot;
    }
    // `slotOf(item)` gives the item's slot member, so the compaction can move it.
    template <class Step, class SlotOf>
    void Run(Step&& step, SlotOf&& slotOf) {
        std::size_t n = items_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (T* item = items_[i]) step(*item);
        if (!holes_) return;
        std::size_t kept = 0;
        for (T* item : items_)
            if (item) {
                slotOf(*item) = kept;
                items_[kept++] = item;
            }
        items_.resize(kept);
        holes_ = false;
    }
    // Forgets every item (a process-state reset); their slots are cleared so that they can join again.
    template <class SlotOf>
    void Clear(SlotOf&& slotOf) {
        for (T* item : items_)
            if (item) slotOf(*item) = kNoSlot;
        items_.clear();
        holes_ = false;
    }
    std::size_t Size() const { return items_.size(); }

  private:
    std::vector<T*> items_;
    bool holes_ = false;
};

}  // namespace engine
