#pragma once

#include <concepts>

#include "foundation/scheduling/CoroutineController.h"

namespace ZantraCoroutine {

// The scheduler's operations written with the routine first.
class EnumeratorExtensions {
  public:
    using Routine = engine::Routine;
    using Key = CoroutineController::Key;
    using OnFinished = CoroutineController::OnFinished;

    template <std::same_as<bool> Bool>
    static void StartCoroutine(Routine routine, Bool overrideIfExists, OnFinished onFinished = {}) {
        CoroutineController::StartCoroutine(std::move(routine), overrideIfExists, std::move(onFinished));
    }
    static void StartCoroutine(Routine routine, Key key = std::nullopt, bool overrideIfExists = false,
                               OnFinished onFinished = {}) {
        CoroutineController::StartCoroutine(std::move(routine), std::move(key), overrideIfExists,
                                            std::move(onFinished));
    }
    static void StopCoroutine(const Routine& routine) { CoroutineController::StopCoroutine(routine); }
    // Stops what runs under the key; the routine is not looked at.
    static void StopCoroutine(const Routine& /*routine*/, const std::string& key) {
        CoroutineController::StopCoroutine(key);
    }
};

// The delayed action written with the action first: real time, no override.
class ActionExtensions {
  public:
    static void DoAfterGivenTime(CoroutineController::Action action, float time,
                                 CoroutineController::Key key = std::nullopt) {
        CoroutineController::DoAfterGivenTime(time, std::move(action), std::move(key), false, true);
    }
};

}  // namespace ZantraCoroutine
