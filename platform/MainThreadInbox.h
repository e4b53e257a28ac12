#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Guarded.h"

namespace platform::detail {

// Results handed from worker threads to the main thread, which delivers them in the order they arrived in
// the Completions phase of each frame. An inbox is made on the main thread on first use and never
// destroyed, so a thread that finishes while the process state is being reset still has somewhere to put
// its result.
template <class Result>
class MainThreadInbox {
  public:
    using Deliver = std::function<void(Result&)>;

    // Main thread only. `deliver` runs there for each result; one that throws is logged and costs the
    // others nothing.
    static MainThreadInbox& Create(Deliver deliver) { return *new MainThreadInbox(std::move(deliver)); }

    // Any thread.
    void Post(Result result) {
        std::lock_guard lock(mutex_);
        results_.push_back(std::move(result));
    }

    // Takes out the waiting results that pass `which`, undelivered, keeping the others' order; the caller
    // releases them outside the lock.
    template <class Which>
    std::vector<Result> Withdraw(Which which) {
        std::vector<Result> taken;
        std::lock_guard lock(mutex_);
        auto kept = std::stable_partition(results_.begin(), results_.end(),
                                          [&which](const Result& r) { return !which(r); });
        std::move(kept, results_.end(), std::back_inserter(taken));
        results_.erase(kept, results_.end());
        return taken;
    }

  private:
    explicit MainThreadInbox(Deliver deliver) : deliver_(std::move(deliver)) {
        engine::Engine::AddPhaseHook(engine::FramePhase::Completions, [this] { DeliverAll(); });
    }

    void DeliverAll() {
        std::vector<Result> results;
        {
            std::lock_guard lock(mutex_);
            results.swap(results_);
        }
        for (auto& r : results) engine::Guarded([this, &r] { deliver_(r); });
    }

    Deliver deliver_;
    std::mutex mutex_;
    std::vector<Result> results_;
};

}  // namespace platform::detail
