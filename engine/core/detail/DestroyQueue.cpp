/*
 * Holds destroy requests, immediate or delayed, and posted work until a caller takes them out in
 * batches.
 */
#include "engine/core/detail/DestroyQueue.h"

#include <algorithm>
#include <iterator>

namespace engine::detail {

std::vector<DestroyQueue::Request> DestroyQueue::TakeDue(double now) {
    std::vector<Request> due;
    if (delayed_.empty()) return due;
    // Requests still waiting move to the front, and due ones, including any at exactly `now`, keep
    // their order at the tail.
    auto it = std::stable_partition(delayed_.begin(), delayed_.end(),
                                    [&](const Delayed& d) { return d.when > now; });
    due.reserve(static_cast<std::size_t>(std::distance(it, delayed_.end())));
    for (auto d = it; d != delayed_.end(); ++d) due.push_back(std::move(d->request));
    delayed_.erase(it, delayed_.end());
    return due;
}

std::vector<DestroyQueue::Request> DestroyQueue::TakeBatch() {
    auto batch = std::move(queue_);
    // Requests made while the batch is handled wait for the next one.
    queue_.clear();
    return batch;
}

void DestroyQueue::Post(std::function<void()> work) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(work));
}

std::vector<std::function<void()>> DestroyQueue::TakePosted() {
    std::vector<std::function<void()>> out;
    std::lock_guard lock(postMutex_);
    // Swapping under the lock lets the caller run the work without holding it.
    out.swap(posted_);
    return out;
}

// Posted work is kept.
void DestroyQueue::Clear() {
    queue_.clear();
    delayed_.clear();
}

}  // namespace engine::detail
