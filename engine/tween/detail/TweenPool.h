#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/detail/TweenCore.h"

namespace engine::detail {

// The process's tween records. Records are pooled and never move, so a handle finds its record by index
// and proves it by generation. Running tweens sit in one list per clock; new ones wait in the pending list
// until the next pass of any clock, so a tween never plays in the frame step that made it.
class TweenPool {
  public:
    static TweenPool& Instance();

    // A fresh pending record.
    TweenCore& New();
    // The live record (pending, running or inside a sequence) a handle names, or null.
    TweenCore* Find(std::uint32_t index, std::uint64_t generation);
    // Marks a record and the tweens inside it dead; each is recycled at the end of its clock's next pass.
    void Retire(TweenCore& c);
    // Plays one clock's running tweens by dt.
    void RunPass(UpdateType type, double dt);

    // The live top-level records matching `match`, in creation order.
    template <class F>
    std::vector<TweenCore*> RootsWhere(F&& match) {
        std::vector<TweenCore*> out;
        auto consider = [&](TweenCore* c) {
            if (!c->parent && (c->state == TweenState::Pending || c->state == TweenState::Running) &&
                match(*c))
                out.push_back(c);
        };
        for (auto& list : lists_)
            for (TweenCore* c : list) consider(c);
        for (TweenCore* c : pending_) consider(c);
        std::sort(out.begin(), out.end(), [](TweenCore* a, TweenCore* b) { return a->serial < b->serial; });
        return out;
    }

  private:
    void Recycle(TweenCore& c);
    void MergePending();
    void Compact(UpdateType type);

    std::vector<std::unique_ptr<TweenCore>> records_;
    std::vector<std::uint32_t> freeList_;
    std::vector<TweenCore*> pending_;
    std::array<std::vector<TweenCore*>, 3> lists_;
    std::array<bool, 3> dirty_{};
};

}  // namespace engine::detail
