/*
 * Runs routines under text keys and announces when they start and end. StartCoroutine settles the
 * key and Register creates the record, starts it, stores it and raises the started event. A record
 * leaves by one of two paths, StopCoroutine or OnCoroutineFinished, and both erase it before
 * raising the finished event, so a subscriber may reuse the key. The DoAfter functions wrap an
 * action in a one-shot routine and send it down the keyed path, or start it untracked when no key
 * is given.
 */
#include "foundation/scheduling/CoroutineController.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "foundation/scheduling/CoroutineWorker.h"

namespace ZantraCoroutine {

namespace {
struct SchedulerState {
    std::unique_ptr<CoroutineController::Registry> registry =
        std::make_unique<CoroutineController::Registry>();
    engine::Event<ZanCoroutine&> started;
    engine::Event<ZanCoroutine&, bool> finished;
    ZantraLog::ZanLog log{"CoroutineController", ZantraLog::DebugLevels::Warning};
};

SchedulerState& State() {
    static engine::ProcessLocal<SchedulerState> state;
    return *state;
}

CoroutineController::Registry& Live() {
    return *State().registry;
}
}  // namespace

const CoroutineController::Registry& CoroutineController::Coroutines() {
    return Live();
}
engine::Event<ZanCoroutine&>& CoroutineController::CoroutineStarted() {
    return State().started;
}
engine::Event<ZanCoroutine&, bool>& CoroutineController::CoroutineFinished() {
    return State().finished;
}
const ZantraLog::ZanLog& CoroutineController::Log() {
    return State().log;
}

void CoroutineController::StartCoroutine(Routine routine, Key key, bool overrideIfExists,
                                         OnFinished onFinished) {
    // The key is generated while the routine is still held here, before it is moved into Register.
    // Routines that generate the same key compete for one slot.
    std::string k = key ? std::move(*key) : GenerateKey(routine);
    if (Live().contains(k)) {
        if (!overrideIfExists) return;
        // Erases the entry at once, so Register finds the key free.
        StopCoroutine(k);
    }
    Register(k, std::move(routine), std::move(onFinished));
}

void CoroutineController::StartCoroutine(const std::string& key, Routine routine, OnFinished onFinished) {
    // The registry holds one routine per key; replacing a live one would leave it running unreachable.
    if (Live().contains(key)) return;
    Register(key, std::move(routine), std::move(onFinished));
}

void CoroutineController::Register(const std::string& key, Routine routine, OnFinished onFinished) {
    auto record = std::make_shared<ZanCoroutine>(key, std::move(routine), std::move(onFinished));
    // Subscribed before Start, so that no finish can be missed.
    record->Finished.Subscribe(&CoroutineController::OnCoroutineFinished);
    record->Start();
    Live()[key] = record;
    // Raised last, so subscribers already find the routine under its key.
    CoroutineStarted().Raise(*record);
}

void CoroutineController::OnCoroutineFinished(ZanCoroutine& record, bool isStopped) {
    record.Finished.Unsubscribe(&CoroutineController::OnCoroutineFinished);
    // StopCoroutine has already erased the record and raised the event with true; going on would
    // report the same end twice.
    if (isStopped) return;
    auto& registry = Live();
    auto it = registry.find(record.Key());
    // Only the record's own registration goes: after a Reset the key may belong to a newer routine.
    if (it == registry.end() || it->second.get() != &record) return;
    // Holds the record through the event, as the registry's pointer may be the last one and the
    // reference would then dangle.
    auto keep = it->second;
    registry.erase(it);
    CoroutineFinished().Raise(record, false);
}

void CoroutineController::StopCoroutine(const std::string& key) {
    auto& registry = Live();
    auto it = registry.find(key);
    if (it == registry.end()) return;
    auto record = it->second;
    record->Stop();
    registry.erase(it);
    CoroutineFinished().Raise(*record, true);
}

// Matches by generated name, not identity: a fresh routine from the same function will do, but one
// started under a different explicit key is not found.
void CoroutineController::StopCoroutine(const Routine& routine) {
    if (!routine) return;
    StopCoroutine(GenerateKey(routine));
}

bool CoroutineController::IsCoroutineRunning(const std::string& key) {
    auto& registry = Live();
    auto it = registry.find(key);
    return it != registry.end() && it->second->Running();
}

bool CoroutineController::IsCoroutineRunning(const Routine& routine) {
    return IsCoroutineRunning(GenerateKey(routine));
}

// No record is made, so the routine raises neither event and cannot be queried or stopped by key.
void CoroutineController::StartUntracked(Routine routine) {
    engine::Routines::Start(CoroutineWorker::Instance(), std::move(routine));
}

void CoroutineController::DoAfterGivenTime(float time, Action actionToInvoke, Key key, bool overrideIfExists,
                                           bool ignoreTimeScale) {
    Routine routine = ignoreTimeScale ? WaitInRealtime(time, std::move(actionToInvoke))
                                      : Wait(time, std::move(actionToInvoke));
    if (key)
        StartCoroutine(std::move(routine), std::move(key), overrideIfExists);
    else
        StartUntracked(std::move(routine));
}

void CoroutineController::DoAfterFixedUpdate(Action actionToInvoke, Key key, bool ignoreTimeScale) {
    const float step = engine::Time::FixedDeltaTime();
    Routine routine = ignoreTimeScale ? WaitInRealtime(step, std::move(actionToInvoke))
                                      : Wait(step, std::move(actionToInvoke));
    if (key)
        StartCoroutine(*key, std::move(routine));
    else
        StartUntracked(std::move(routine));
}

void CoroutineController::DoAfterCondition(Predicate predicate, Action actionToInvoke, Key key) {
    Routine routine = WaitUntil(std::move(predicate), std::move(actionToInvoke));
    if (key)
        StartCoroutine(*key, std::move(routine));
    else
        StartUntracked(std::move(routine));
}

void CoroutineController::Reset() {
    auto& s = State();
    s.started.Clear();
    s.finished.Clear();
    // Replaces the registry object itself, so a reference taken from Coroutines() earlier must not
    // be used afterwards. Routines still running find no entry when they end and raise no finished
    // event.
    s.registry = std::make_unique<CoroutineController::Registry>();
}

std::string CoroutineController::GenerateKey(const Routine& routine) {
    if (!routine || routine.ClassName().empty()) return {};
    // Class "Door" and routine "Open" give "DoorOpen". Arguments play no part, so two calls of one
    // routine with different arguments share a key.
    return routine.ClassName() + routine.Name();
}

// Parameters are taken by value so that they live in the coroutine's frame across the wait. An
// empty action is allowed and leaves just the wait.
engine::Routine CoroutineController::Wait(float time, Action actionToInvoke) {
    co_await engine::WaitForSeconds(time);
    if (actionToInvoke) actionToInvoke();
}

engine::Routine CoroutineController::WaitInRealtime(float time, Action actionToInvoke) {
    co_await engine::WaitForSecondsRealtime(time);
    if (actionToInvoke) actionToInvoke();
}

engine::Routine CoroutineController::WaitUntil(Predicate predicate, Action actionToInvoke) {
    co_await engine::WaitUntil(std::move(predicate));
    if (actionToInvoke) actionToInvoke();
}

}  // namespace ZantraCoroutine
