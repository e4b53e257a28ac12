#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/routine/Routine.h"

namespace ZantraAds {

// The outcome of an asynchronous service request that an SDK callback completes later: a value, or the
// exception the request failed with. Everything happens on the main thread, so continuations run inside
// the completing callback and a routine waits for it with Wait().
template <class T>
class Task {
  public:
    bool IsCompleted() const { return state_->done; }
    bool IsFaulted() const { return state_->done && static_cast<bool>(state_->error); }

    // The value; throws the failure of a faulted task, and std::logic_error while it is not complete.
    const T& Result() const {
        if (!state_->done) throw std::logic_error("The task has not completed yet.");
        if (state_->error) std::rethrow_exception(state_->error);
        return *state_->value;
    }
    std::exception_ptr Exception() const { return state_->error; }

    // Runs the continuation at once when the task is complete, else when it completes.
    void ContinueWith(std::function<void(const Task&)> continuation) const {
        if (!continuation) return;
        if (state_->done) {
            continuation(*this);
            return;
        }
        state_->continuations.push_back(std::move(continuation));
    }

    // A routine's wait that ends in the first frame in which the task is complete. Make it a named local
    // before the co_await, as with every wait that carries a predicate.
    engine::Wait Wait() const {
        return engine::WaitUntil([state = state_] { return state->done; });
    }

  private:
    template <class>
    friend class TaskCompletionSource;

    struct State {
        bool done = false;
        std::optional<T> value;
        std::exception_ptr error;
        std::vector<std::function<void(const Task&)>> continuations;
    };

    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

// The completing side of a Task. The first completion counts; later ones are ignored.
template <class T>
class TaskCompletionSource {
  public:
    TaskCompletionSource() : state_(std::make_shared<typename Task<T>::State>()) {}

    Task<T> GetTask() const { return Task<T>(state_); }

    bool TrySetResult(T value) {
        if (state_->done) return false;
        state_->value = std::move(value);
        Finish();
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        if (state_->done || !error) return false;
        state_->error = std::move(error);
        Finish();
        return true;
    }

  private:
    void Finish() {
        state_->done = true;
        const Task<T> task(state_);
        auto continuations = std::exchange(state_->continuations, {});
        for (auto& continuation : continuations) continuation(task);
    }

    std::shared_ptr<typename Task<T>::State> state_;
};

}  // namespace ZantraAds
