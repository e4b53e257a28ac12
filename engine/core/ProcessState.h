#pragma once

#include <functional>

namespace engine {

// Process-wide state (static classes, caches, registries) registers a reset here once, so that a test
// can bring the whole process back to its starting state without starting a new process.
class ProcessState {
  public:
    using ResetFn = std::function<void()>;

    // Registers a reset; returns true so that it can initialise a function-local static:
    //   static const bool registered = ProcessState::RegisterReset([] { ... });
    static bool RegisterReset(ResetFn reset);

    // Runs every registered reset, newest first (state built on other state is undone first).
    static void ResetAll();
};

}  // namespace engine
