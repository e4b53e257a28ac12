#include "game/activities/farms/EnergyStatus.h"

#include "engine/core/Guid.h"
#include "engine/core/Time.h"
#include "foundation/scheduling/CoroutineController.h"

namespace game {

namespace {

using ZantraCoroutine::CoroutineController;

constexpr int kFramesAfterFull = 3;

}  // namespace

EnergyStatus::EnergyStatus(float duration) : _duration(duration), id(engine::Guid::NewGuid().ToString()) {}

EnergyStatus::~EnergyStatus() {
    // The scheduler outlives the stage: its routine must not step a stage that is gone.
    if (CoroutineController::IsCoroutineRunning(id)) CoroutineController::StopCoroutine(id);
}

bool EnergyStatus::IsRunning() const {
    return CoroutineController::IsCoroutineRunning(id);
}

void EnergyStatus::StartStatus(bool isRewarded) {
    if (IsRunning()) return;
    if (isRewarded && !halved_) {
        _duration *= 0.5f;
        halved_ = true;
    }
    const std::shared_ptr<EnergyStatus> keep = shared_from_this();
    CoroutineController::StartCoroutine(Run(weak_from_this()), id);
    statusStarted_.Raise();
}

void EnergyStatus::StopStatus() {
    if (IsRunning()) CoroutineController::StopCoroutine(id);
}

void EnergyStatus::ManuallyCompleteNow() {
    // A listener may let go of the stage while it is being raised.
    const std::shared_ptr<EnergyStatus> keep = shared_from_this();
    StopStatus();
    _status = 1.0f;
    statusStarted_.Raise();
    statusUpdate_.Raise(1.0f);
    OnStatusCompleted();
}

void EnergyStatus::OnStatusCompleted() {
    const std::shared_ptr<EnergyStatus> keep = shared_from_this();
    StopStatus();
    _status = 1.0f;
    statusCompleted_.Raise();
}

engine::Routine EnergyStatus::Run(std::weak_ptr<EnergyStatus> self) {
    while (true) {
        std::shared_ptr<EnergyStatus> stage = self.lock();
        if (!stage) co_return;
        if (stage->_status >= 1.0f) break;
        // A stage without a positive duration is done in its first frame rather than dividing by it.
        stage->_status =
            stage->_duration > 0.0f ? stage->_status + engine::Time::DeltaTime() / stage->_duration : 1.0f;
        stage->statusUpdate_.Raise(stage->_status);
        stage.reset();
        co_await engine::NextFrame();
    }
    for (int i = 0; i < kFramesAfterFull; ++i) co_await engine::NextFrame();
    if (std::shared_ptr<EnergyStatus> stage = self.lock()) stage->OnStatusCompleted();
}

}  // namespace game
