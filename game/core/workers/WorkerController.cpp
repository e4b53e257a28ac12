/*
 * Places up to two shuttle workers from templates and sets them moving. Initialize brings in those
 * whose saved level is above 0 and subscribes to the events; a finished storage upgrade brings in
 * a worker not yet present. Each placement goes through Place and then the matching send method,
 * which reads the reference just stored.
 */
#include "game/core/workers/WorkerController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/workers/WorkerStorageController.h"

namespace game {

void WorkerController::Initialize() {
    PlayerData& player = PlayerData::Instance();
    if (player.Worker1Level() > 0) {
        // With no transform given, Place puts the worker at its own InitialPoint. The reference
        // must be stored before SendWorker1, which works from it.
        _worker1 = engine::Ref<WorkerBehaviour>(Place(Worker1Template, nullptr));
        SendWorker1();
    }
    if (player.Worker2Level() > 0) {
        _worker2 = engine::Ref<WorkerBehaviour>(Place(Worker2Template, nullptr));
        SendWorker2();
    }
    // The flag keeps a repeated Initialize from adding second handlers, which would raise a
    // storage level twice for one upgrade.
    if (!_subscribed) {
        WorkerStorageController::WorkerStorageUpgradeDone().Subscribe(
            this, &WorkerController::OnWorkerStorageUpgradeDone);
        GridBehaviour::GridOpened().Subscribe(this, &WorkerController::OnGridOpened);
        _subscribed = true;
    }
}

void WorkerController::OnDisable() {
    Unsubscribe();
}

void WorkerController::Unsubscribe() {
    if (!_subscribed) return;
    WorkerStorageController::WorkerStorageUpgradeDone().Unsubscribe(
        this, &WorkerController::OnWorkerStorageUpgradeDone);
    GridBehaviour::GridOpened().Unsubscribe(this, &WorkerController::OnGridOpened);
    _subscribed = false;
}

WorkerBehaviour* WorkerController::Place(const engine::Template& workerTemplate, engine::Transform* at) {
    if (!workerTemplate) {
        engine::Log::Warning("[WorkerController] A shuttle worker has no template");
        return nullptr;
    }
    // The copy becomes a sibling of this object, not its child.
    engine::SceneObject& copy = workerTemplate.Instantiate(GetTransform().Parent());
    WorkerBehaviour* worker = copy.GetComponent<WorkerBehaviour>();
    if (!worker) {
        engine::Log::Warning("[WorkerController] The template " + workerTemplate.Name() +
                             " holds no shuttle worker");
        return nullptr;
    }
    // A given transform supplies the position only; the rotation is reset to identity either way.
    copy.GetTransform().SetPositionAndRotation(at ? at->Position() : worker->InitialPoint,
                                               engine::Quaternion::Identity());
    return worker;
}

void WorkerController::SendWorker1() {
    WorkerBehaviour* worker = _worker1.Get();
    // An empty reference, as after a failed Place, makes this a no-op; without both points the
    // worker stays where it was placed.
    if (worker && Worker1InitPos && Worker1TargetPos)
        worker->Move(Worker1InitPos->Position(), Worker1TargetPos->Position());
}

void WorkerController::SendWorker2() {
    WorkerBehaviour* worker = _worker2.Get();
    // Only the start point is tested here; the two way-point lists are handed on as they are, even
    // when empty.
    if (worker && Worker2InitPos)
        worker->MoveMultipleTarget(Worker2InitPos->Position(), Worker2TargetsOne, Worker2TargetsTwo);
}

void WorkerController::OnWorkerStorageUpgradeDone(UpgradeTypes type) {
    PlayerData& player = PlayerData::Instance();
    WorkerStorageController* storage = WorkerStorageController::Instance();
    if (type == UpgradeTypes::Worker1) {
        // A worker already present only has its settings applied again. The early return keeps the
        // storage level from rising, so that step belongs to the upgrade that first brings the
        // worker in.
        if (WorkerBehaviour* worker = _worker1.Get()) {
            worker->SetWorkerSettings(1);
            return;
        }
        _worker1 = engine::Ref<WorkerBehaviour>(Place(Worker1Template, Worker1InitPos.Get()));
        SendWorker1();
        player.SetSweetStorageLevel(player.SweetStorageLevel() + 1);
        // The saved value is raised first and then copied, so the storage controller shows the
        // same level as the player data.
        if (storage) storage->SweetStorageLevel = player.SweetStorageLevel();
    } else if (type == UpgradeTypes::Worker2) {
        // The same two cases as for the first worker, with the meat storage in place of the sweet
        // one.
        if (WorkerBehaviour* worker = _worker2.Get()) {
            worker->SetWorkerSettings(2);
            return;
        }
        _worker2 = engine::Ref<WorkerBehaviour>(Place(Worker2Template, Worker2InitPos.Get()));
        SendWorker2();
        player.SetMeatStorageLevel(player.MeatStorageLevel() + 1);
        if (storage) storage->MeatStorageLevel = player.MeatStorageLevel();
    }
}

// Plot openings bring no shuttle worker.
void WorkerController::OnGridOpened(bool /*opened*/, bool /*whichWorker*/) {}

}  // namespace game
