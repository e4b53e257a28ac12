/*
 * Creates the scheduler's host on first use and keeps its list of running keys in step with the
 * controller's started and finished events. The list and the key index change together in the two
 * handlers.
 */
#include "foundation/scheduling/CoroutineWorker.h"

#include <iterator>

#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "foundation/scheduling/CoroutineController.h"
#include "foundation/scheduling/ZanCoroutine.h"

namespace ZantraCoroutine {

namespace {
engine::Ref<CoroutineWorker>& Cached() {
    static engine::ProcessLocal<engine::Ref<CoroutineWorker>> cached;
    return *cached;
}
}  // namespace

CoroutineWorker& CoroutineWorker::Instance() {
    if (CoroutineWorker* live = Cached().Get()) return *live;
    engine::SceneObject& object = engine::SceneObject::Create("_CoroutineWorker");
    CoroutineWorker& worker = object.AddComponent<CoroutineWorker>();
    engine::SceneObject::DontDestroyOnLoad(object);
    Cached() = engine::Ref<CoroutineWorker>(worker);
    return worker;
}

void CoroutineWorker::Awake() {
    CoroutineController::CoroutineStarted().Subscribe(this, &CoroutineWorker::OnCoroutineStarted);
    CoroutineController::CoroutineFinished().Subscribe(this, &CoroutineWorker::OnCoroutineFinished);
}

void CoroutineWorker::OnCoroutineStarted(ZanCoroutine& record) {
    activeCoroutines_.push_back(record.Key());
    // Iterators of a std::list stay valid while other elements are added or erased, so they can be
    // stored.
    positions_[record.Key()].push_back(std::prev(activeCoroutines_.end()));
}

void CoroutineWorker::OnCoroutineFinished(ZanCoroutine& record, bool /*isStopped*/) {
    auto it = positions_.find(record.Key());
    if (it == positions_.end()) return;
    // With keys a, b, a the first finish of a erases the front entry and leaves b, a. An unknown
    // key has already returned.
    activeCoroutines_.erase(it->second.front());
    it->second.pop_front();
    if (it->second.empty()) positions_.erase(it);
}

}  // namespace ZantraCoroutine
