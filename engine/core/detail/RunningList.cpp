/*
 * Keeps enabled behaviours in a list where each knows its own index, so removal needs no search.
 * Add also queues the first start, which RunStarts delivers later. Removal only blanks the slot;
 * Compact closes the gaps, in order, when no pass is running.
 */
#include "engine/core/detail/RunningList.h"

#include <cassert>
#include <utility>

namespace engine::detail {

namespace {
constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
}

void RunningList::Add(Behaviour& b) {
    assert(b.runIndex_ == kNoIndex && "a behaviour is listed once");
    b.runIndex_ = list_.size();
    list_.push_back(&b);
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        startQueue_.emplace_back(b);
    }
}

void RunningList::Remove(Behaviour& b) {
    if (b.runIndex_ != kNoIndex) {
        assert(b.runIndex_ < list_.size() && list_[b.runIndex_] == &b && "running-list index is stale");
        list_[b.runIndex_] = nullptr;
        ++holes_;
    }
    b.runIndex_ = kNoIndex;
}

std::vector<Ref<Behaviour>> RunningList::Snapshot() const {
    std::vector<Ref<Behaviour>> out;
    out.reserve(Count());
    for (Behaviour* b : list_)
        if (b) out.emplace_back(*b);
    return out;
}

void RunningList::Compact() {
    // A pass walks by index up to a fixed count, so moving entries under it would skip some or run
    // past the end.
    if (passes_ > 0 || holes_ == 0) return;
    CheckInvariants();
    std::size_t w = 0;
    for (Behaviour* b : list_) {
        if (!b) continue;
        b->runIndex_ = w;
        // The write position never overtakes the read position, so compacting in place loses
        // nothing.
        list_[w++] = b;
    }
    list_.resize(w);
    holes_ = 0;
}

void RunningList::CheckInvariants() const {
#ifndef NDEBUG
    std::size_t holes = 0;
    for (std::size_t i = 0; i < list_.size(); ++i) {
        if (!list_[i]) {
            ++holes;
            continue;
        }
        assert(list_[i]->runIndex_ == i && "running-list index is stale");
        assert(list_[i]->enabledCalled_ && "a listed behaviour is enabled");
    }
    assert(holes == holes_ && "running-list hole count is off");
#endif
}

void RunningList::RunStarts() {
    if (startQueue_.empty()) return;
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : queue) {
        Behaviour* b = ref.Get();
        if (!b) continue;
        // Cleared even when the start is skipped below: a behaviour disabled before its start is
        // queued again by Add when it is next enabled.
        b->startQueued_ = false;
        if (b->started_ || !b->enabledCalled_ || b->pendingDestroy_ || b->Object().pendingDestroy_) continue;
        b->started_ = true;
        Guarded([&] { b->Start(); });
    }
}

void RunningList::Clear() {
    for (Behaviour* b : list_)
        if (b) b->runIndex_ = kNoIndex;
    list_.clear();
    holes_ = 0;
    startQueue_.clear();
}

}  // namespace engine::detail
