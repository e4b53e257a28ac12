#pragma once

#include <concepts>
#include <functional>
#include <utility>

namespace engine {

// Process-wide state (static classes, caches, registries) registers a reset here once, so that a test
// can bring the whole process back to its starting state without starting a new process.
class ProcessState {
  public:
    using ResetFn = std::function<void()>;

    // Registers a reset; returns true so that it can initialise a function-local static. Most state wants
    // ProcessLocal below instead, which registers for itself.
    static bool RegisterReset(ResetFn reset);

    // Runs every registered reset, newest first (state built on other state is undone first).
    static void ResetAll();
};

// A process-wide value with its reset, kept as a function-local static so that it is built, and its reset
// registered, on first use:
//   State& Shared() {
//       static ProcessLocal<State> state;
//       return *state;
//   }
// The value is built before its reset is registered, so state that the value's making builds on (another
// ProcessLocal it uses) is registered first and reset after it.
template <class T>
class ProcessLocal {
  public:
    // Starts as T{} and is put back to T{} at every reset.
    ProcessLocal() : value_{} {
        Register([](T& value) { value = T{}; });
    }

    // Starts as make() and is put back to make() at every reset.
    template <class Make>
    requires std::invocable<Make&> && std::convertible_to<std::invoke_result_t<Make&>, T>
    explicit ProcessLocal(Make make) : value_(make()) {
        Register([make = std::move(make)](T& value) mutable { value = make(); });
    }

    // Starts as T{}; `reset` puts it back (for state that must unhook itself or keep its identity).
    template <class Reset>
    requires std::invocable<Reset&, T&>
    explicit ProcessLocal(Reset reset) : value_{} { Register(std::move(reset)); }

    // Starts as make(); `reset` puts it back.
    template <class Make, class Reset>
    requires std::invocable<Make&> && std::invocable<Reset&, T&> ProcessLocal(Make make, Reset reset)
        : value_(make()) {
        Register(std::move(reset));
    }

    // The registered reset refers to this object.
    ProcessLocal(const ProcessLocal&) = delete;
    ProcessLocal& operator=(const ProcessLocal&) = delete;

    T& operator*() { return value_; }
    T* operator->() { return &value_; }

  private:
    template <class Reset>
    void Register(Reset reset) {
        ProcessState::RegisterReset([this, reset = std::move(reset)]() mutable { reset(value_); });
    }

    T value_;
};

}  // namespace engine
