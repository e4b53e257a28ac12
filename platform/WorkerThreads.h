#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

namespace platform::detail {

// The threads a stand-in runs blocking work on (a transfer, a ping). Threads whose work has ended are
// joined at the next start, so the list stays short; at the end every thread is asked to stop and joined.
class WorkerThreads {
  public:
    WorkerThreads() = default;
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;
    ~WorkerThreads() { StopAll(); }

    // Runs `work` on a thread of its own; it should give up soon once its stop token is triggered.
    void Start(std::function<void(std::stop_token)> work) {
        std::erase_if(workers_, [](const Worker& w) { return w.finished->load(); });
        auto finished = std::make_shared<std::atomic<bool>>(false);
        workers_.push_back({finished, std::jthread([work = std::move(work), finished](std::stop_token stop) {
                                work(stop);
                                finished->store(true);
                            })});
    }

    // Blocks until every started work has ended, or `limit` has passed; true when none is still running.
    bool AwaitAll(std::chrono::steady_clock::duration limit) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            if (std::all_of(workers_.begin(), workers_.end(),
                            [](const Worker& w) { return w.finished->load(); }))
                return true;
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Asks every thread to stop, then joins them all: one slow thread does not hold back the others' stop.
    void StopAll() {
        for (auto& w : workers_) w.thread.request_stop();
        workers_.clear();
    }

  private:
    struct Worker {
        std::shared_ptr<std::atomic<bool>> finished;
        std::jthread thread;
    };
    std::vector<Worker> workers_;
};

}  // namespace platform::detail
