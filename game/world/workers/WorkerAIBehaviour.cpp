#include "game/world/workers/WorkerAIBehaviour.h"

#include <algorithm>
#include <cmath>

#include "game/core/config/GameConfig.h"
#include "game/core/finish/FinishController.h"

namespace game {

float WorkerAIBehaviour::SpeedAtLevel(int level) {
    GameConfig& config = GameConfig::Instance();
    const float initial = config.WorkerInitialSpeed.Value();
    if (!std::isfinite(initial)) return 2.0f;
    const float speed = initial + config.WorkerUpgradeIncreaseAmount.Value() * static_cast<float>(level);
    if (!std::isfinite(speed) || speed < initial) return initial;
    return std::min(speed, MaxWorkerSpeed);
}

void WorkerAIBehaviour::UpgradeWorker(int level) {
    _workerSpeed = SpeedAtLevel(level);
    if (engine::NavMeshAgent* agent = navMeshAgent.Get()) agent->SetSpeed(_workerSpeed);
}

// The worker stays subscribed while disabled (a hidden worker is still reset); one subscription however
// often it is enabled, removed when the reset comes or the worker goes.
void WorkerAIBehaviour::OnEnable() {
    ListenForReset(true);
}

void WorkerAIBehaviour::OnDestroy() {
    ListenForReset(false);
}

void WorkerAIBehaviour::OnReset() {
    ListenForReset(false);
    ResetWorker();
}

void WorkerAIBehaviour::ListenForReset(bool listen) {
    if (listen == resetListening_) return;
    if (listen)
        FinishController::Reset().Subscribe(this, &WorkerAIBehaviour::OnReset);
    else
        FinishController::Reset().Unsubscribe(this, &WorkerAIBehaviour::OnReset);
    resetListening_ = listen;
}

}  // namespace game
