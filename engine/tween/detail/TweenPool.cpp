/*
 * Owns the tween records and plays them from the engine's frame phases. New records wait in
 * pending_; RunPass merges them into the list of their clock, plays that list and then recycles
 * its dead. Retire only marks a record and changes its generation, so handles stop matching at
 * once while the record stays in place. That split lets callbacks make and kill tweens while a
 * list is being walked.
 */
#include "engine/tween/detail/TweenPool.h"

#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/tween/detail/Playback.h"

namespace engine::detail {
namespace {

std::uint64_t NextGeneration() {
    // Never reset: a handle kept across a process-state reset must not match a new tween.
    static std::uint64_t counter = 0;
    // The first value is 1, which leaves 0 for recycled records; Find refuses it.
    return ++counter;
}

// The enum value is the index, so it has to stay within 0 to 2, the range of lists_ and dirty_.
std::size_t ListIndex(UpdateType t) {
    return static_cast<std::size_t>(t);
}

// Hooks are code and persist across resets; they are registered once, before any frame can run them.
[[maybe_unused]] const bool kHooksRegistered = [] {
    Engine::AddPhaseHook(FramePhase::FixedStep,
                         [] { TweenPool::Instance().RunPass(UpdateType::Fixed, Time::FixedDeltaTime()); });
    Engine::AddPhaseHook(FramePhase::Tweens, [] {
        TweenPool& pool = TweenPool::Instance();
        pool.RunPass(UpdateType::Scaled, Time::DeltaTime());
        pool.RunPass(UpdateType::Unscaled, Time::UnscaledDeltaTime());
    });
    return true;
}();

}  // namespace

TweenPool& TweenPool::Instance() {
    static ProcessLocal<TweenPool> pool;
    return *pool;
}

TweenCore& TweenPool::New() {
    TweenCore* c;
    if (!freeList_.empty()) {
        c = records_[freeList_.back()].get();
        freeList_.pop_back();
    } else {
        records_.push_back(std::make_unique<TweenCore>());
        c = records_.back().get();
        c->index = static_cast<std::uint32_t>(records_.size() - 1);
    }
    c->generation = NextGeneration();
    c->serial = c->generation;
    c->state = TweenState::Pending;
    pending_.push_back(c);
    return *c;
}

TweenCore* TweenPool::Find(std::uint32_t index, std::uint64_t generation) {
    if (generation == 0 || index >= records_.size()) return nullptr;
    TweenCore* c = records_[index].get();
    if (c->generation != generation) return nullptr;
    if (c->state == TweenState::Pending || c->state == TweenState::Running || c->state == TweenState::Nested)
        return c;
    return nullptr;
}

// Only a top-level record marks its list dirty: children sit in no list and are recycled through
// their parent. One that is still pending is recycled by MergePending instead.
void TweenPool::Retire(TweenCore& c) {
    c.state = TweenState::Dead;
    c.generation = NextGeneration();
    for (TweenItem& it : c.items)
        if (it.tween && it.tween->state != TweenState::Dead) Retire(*it.tween);
    if (!c.parent) dirty_[ListIndex(c.update)] = true;
}

void TweenPool::Recycle(TweenCore& c) {
    for (TweenItem& it : c.items)
        if (it.tween) Recycle(*it.tween);
    std::uint32_t index = c.index;
    std::vector<TweenItem> items = std::move(c.items);
    items.clear();
    c = TweenCore();
    c.index = index;
    c.items = std::move(items);  // keeps its storage for the next sequence
    freeList_.push_back(index);
}

void TweenPool::MergePending() {
    if (pending_.empty()) return;
    // Walks a swapped-out vector, since recycling destroys stored callbacks, and what they
    // captured could make new tweens as it goes.
    std::vector<TweenCore*> pending;
    pending.swap(pending_);
    for (TweenCore* c : pending) {
        if (c->parent) continue;  // taken over by a sequence
        // A child recycled with its dead sequence earlier in this walk has no parent and is Free
        // by now, so neither branch takes it.
        if (c->state == TweenState::Pending) {
            c->state = TweenState::Running;
            lists_[ListIndex(c->update)].push_back(c);
        } else if (c->state == TweenState::Dead) {
            Recycle(*c);
        }
    }
    // Keep the storage for the next frame's new tweens.
    pending.clear();
    if (pending_.empty()) pending_.swap(pending);
}

void TweenPool::Compact(UpdateType type) {
    std::size_t li = ListIndex(type);
    if (!dirty_[li]) return;
    auto& list = lists_[li];
    std::size_t w = 0;
    for (std::size_t r = 0; r < list.size(); ++r) {
        TweenCore* c = list[r];
        if (c->state == TweenState::Dead)
            Recycle(*c);
        else
            list[w++] = c;
    }
    list.resize(w);
    dirty_[li] = false;
}

void TweenPool::RunPass(UpdateType type, double dt) {
    MergePending();
    auto& list = lists_[ListIndex(type)];
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenCore& c = *list[i];
        if (c.state != TweenState::Running || c.paused) continue;
        // Checked before the plugin may write; such a tween ends without its kill callback. Paused
        // tweens are skipped above, so theirs waits until they resume.
        if (!TargetsAlive(c)) {
            Die(c, false);
            continue;
        }
        Advance(c, dt);
    }
    Compact(type);
}

}  // namespace engine::detail
