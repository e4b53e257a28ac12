#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "game/activities/farms/EnergyWorkingType.h"

namespace game {

// One timed stage of one energy-drink cycle. Its progress runs from 0 to 1 over its duration on the
// scheduler, under a key of its own, frame by frame in game time; three frames after reaching 1 it
// completes. A stopped stage keeps its progress and continues from it when started again.
class EnergyStatus : public std::enable_shared_from_this<EnergyStatus> {
  public:
    explicit EnergyStatus(float duration);
    EnergyStatus(const EnergyStatus&) = delete;
    EnergyStatus& operator=(const EnergyStatus&) = delete;
    virtual ~EnergyStatus();

    virtual EnergyWorkingType Kind() const = 0;

    float Duration() const { return _duration; }
    float Progress() const { return _status; }
    const std::string& Id() const { return id; }
    bool IsRunning() const;
    // A rewarded start has shortened this stage already.
    bool IsHalved() const { return halved_; }

    engine::Event<>& StatusStarted() { return statusStarted_; }
    engine::Event<>& StatusCompleted() { return statusCompleted_; }
    engine::Event<float>& StatusUpdate() { return statusUpdate_; }

    // Nothing while the stage runs. A rewarded start halves the duration, once in the stage's life: a
    // stage left and started rewarded again keeps the shortened duration it already has.
    void StartStatus(bool isRewarded);
    void StopStatus();
    void ManuallyCompleteNow();
    void OnStatusCompleted();

  private:
    static engine::Routine Run(std::weak_ptr<EnergyStatus> self);

    float _status = 0.0f;
    float _duration = 0.0f;
    std::string id;
    bool halved_ = false;
    engine::Event<> statusStarted_;
    engine::Event<> statusCompleted_;
    engine::Event<float> statusUpdate_;
};

}  // namespace game
