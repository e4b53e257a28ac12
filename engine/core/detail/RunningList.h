#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Guarded.h"
#include "engine/core/SceneObject.h"

namespace engine::detail {

// The enabled behaviours in enable order, and the ones waiting for their start callback. Removal leaves a
// hole that is compacted once no pass is walking the list, so a pass never meets a freed pointer and the
// cost of a pass follows the number of running behaviours.
class RunningList {
  public:
    // Lists an enabled behaviour and queues its start callback unless it has started (or is queued).
    void Add(Behaviour& b);
    // Unlists the behaviour if listed; no callback.
    void Remove(Behaviour& b);
    std::size_t Count() const { return list_.size() - holes_; }

    // Calls f on every listed, started behaviour whose object is not waiting for destruction, as the list
    // stood when the pass began; exceptions are logged and the pass goes on.
    template <class F>
    void ForEachStarted(F&& f);
    // Weak references to every listed behaviour, in enable order.
    std::vector<Ref<Behaviour>> Snapshot() const;

    // Runs the start callbacks queued so far; starts queued meanwhile wait for the next call.
    void RunStarts();
    void Clear();

  private:
    void Compact();
    // Debug builds: every listed behaviour knows its place, and the hole count matches the list.
    void CheckInvariants() const;

    std::vector<Behaviour*> list_;  // null = removed
    std::size_t holes_ = 0;
    int passes_ = 0;  // passes walking the list; compaction waits for them
    std::vector<Ref<Behaviour>> startQueue_;
};

template <class F>
void RunningList::ForEachStarted(F&& f) {
    ++passes_;
    const std::size_t n = list_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list_[i];
        if (!b || !b->started_ || b->Object().pendingDestroy_) continue;
        Guarded([&] { f(*b); });
    }
    --passes_;
    Compact();
}

}  // namespace engine::detail
