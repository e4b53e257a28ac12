#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "foundation/log/ZanLog.h"
#include "foundation/scheduling/ZanCoroutine.h"

namespace ZantraCoroutine {

// The process-wide scheduler of delayed and sequenced work. Keyed routines are registered by text key, at
// most one per key, so that they can be queried, replaced or stopped from anywhere; untracked ones just run.
// Every routine runs on the persistent host (CoroutineWorker), so it outlives the object that started it.
//
// Timing: an untracked start runs the routine's first step inside the call, so its first wait begins in
// the frame of the call; a keyed start runs nothing inside the call and steps the routine first in the
// next frame's routine phase. A stop frees the key at once; the stopped routine's onFinished(true) comes
// when the wait it was in ends. A routine that runs to its end keeps its key through its last step and its
// onFinished(false).
class CoroutineController {
  public:
    using Routine = engine::Routine;
    using OnFinished = ZanCoroutine::OnFinished;
    using Action = std::function<void()>;
    using Predicate = std::function<bool()>;
    // No key (std::nullopt) is not the empty key: the empty text is a key like any other.
    using Key = std::optional<std::string>;
    using Registry = std::unordered_map<std::string, std::shared_ptr<ZanCoroutine>>;

    static const Registry& Coroutines();
    static engine::Event<ZanCoroutine&>& CoroutineStarted();
    static engine::Event<ZanCoroutine&, bool>& CoroutineFinished();
    static const ZantraLog::ZanLog& Log();

    // Under the routine's generated key.
    template <std::same_as<bool> Bool>
    static void StartCoroutine(Routine routine, Bool overrideIfExists, OnFinished onFinished = {}) {
        StartCoroutine(std::move(routine), std::nullopt, overrideIfExists, std::move(onFinished));
    }
    // Under the key, or the routine's generated key when there is none. A start under a live key is
    // dropped (nothing runs, onFinished never comes) unless overrideIfExists, which stops the live one first.
    static void StartCoroutine(Routine routine, Key key = std::nullopt, bool overrideIfExists = false,
                               OnFinished onFinished = {});
    // Used inside the scheduler: registers under a key that is expected not to be live; a live key drops
    // the start as above.
    static void StartCoroutine(const std::string& key, Routine routine, OnFinished onFinished = {});

    static void StopCoroutine(const std::string& key);
    // Under the routine's generated key; nothing for an empty routine.
    static void StopCoroutine(const Routine& routine);
    static bool IsCoroutineRunning(const std::string& key);
    static bool IsCoroutineRunning(const Routine& routine);

    // Runs the action once after `time` seconds: real time when ignoreTimeScale, scaled time otherwise.
    static void DoAfterGivenTime(float time, Action actionToInvoke, Key key = std::nullopt,
                                 bool overrideIfExists = false, bool ignoreTimeScale = true);
    // As DoAfterGivenTime with one fixed-step length, read now; not tied to the physics step itself.
    static void DoAfterFixedUpdate(Action actionToInvoke, Key key = std::nullopt,
                                   bool ignoreTimeScale = true);
    // Runs the action once, in the first frame in which the predicate returns true.
    static void DoAfterCondition(Predicate predicate, Action actionToInvoke, Key key = std::nullopt);

    // Drops every subscriber of both events and empties the registry. Running routines go on untracked.
    static void Reset();

    // The defining class's name followed by the routine's name; empty for a routine outside a class and
    // for an empty routine.
    static std::string GenerateKey(const Routine& routine);

    // The one-shot routines behind the delays and conditions.
    static Routine Wait(float time, Action actionToInvoke);
    static Routine WaitInRealtime(float time, Action actionToInvoke);
    static Routine WaitUntil(Predicate predicate, Action actionToInvoke);

  private:
    static void Register(const std::string& key, Routine routine, OnFinished onFinished);
    static void OnCoroutineFinished(ZanCoroutine& record, bool isStopped);
    static void StartUntracked(Routine routine);
};

}  // namespace ZantraCoroutine
