#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/finish/IFinishWorld.h"
#include "game/core/workers/RegionalWorkerController.h"

namespace testsupport::game {

// One log of calls, shared by the journey-end fakes, so a test can read the order across all of them.
using CallLog = std::shared_ptr<std::vector<std::string>>;

// The avatar: records its orders; ResetPlayerPos puts it at StartPosition.
class RecordingFinishAvatar : public ::game::IFinishAvatar {
  public:
    CallLog Log = std::make_shared<std::vector<std::string>>();
    engine::Vector3 StartPosition{0.0f, 1.46f, 0.0f};

    void DeinitializeMovement() override { Log->push_back("MovementOff"); }
    void InitializeMovement() override { Log->push_back("MovementOn"); }
    void ToggleRunAnimation(bool on) override { Log->push_back(on ? "RunOn" : "RunOff"); }
    void ToggleShipAnimation(bool on) override { Log->push_back(on ? "ShipPoseOn" : "ShipPoseOff"); }
    void ResetPlayerPos() override {
        Log->push_back("ResetPlayerPos");
        GetTransform().SetPosition(StartPosition);
    }
    void ResetRage() override { Log->push_back("ResetRage"); }
};

// A straight path along +z from the origin.
class StraightShipPath : public ::game::IShipPath {
  public:
    float Length = 30.0f;

    float PathLength() const override { return Length; }
    engine::Vector3 EvaluatePositionAtUnit(float distance) const override {
        return engine::Vector3{0.0f, 0.0f, distance < Length ? distance : Length};
    }
    engine::Quaternion EvaluateOrientationAtUnit(float) const override {
        return engine::Quaternion::Identity();
    }
};

// The cover: holds the callbacks so a test decides when the screen is covered, unless Immediate.
class RecordingScreenFade : public ::game::IScreenFade {
  public:
    CallLog Log = std::make_shared<std::vector<std::string>>();
    bool Immediate = true;
    std::function<void()> PendingCovered;

    void BeginTransition(std::function<void()> covered) override {
        Log->push_back("BeginTransition");
        if (Immediate)
            covered();
        else
            PendingCovered = std::move(covered);
    }
    void EndTransition(std::function<void()> done) override {
        Log->push_back("EndTransition");
        if (done) done();
    }
};

// Plot colours, in-game panel, wake, camera and the regions. The regions listed in Regions are
// reset as the game controller's walk does; InGamePanelShown answers the panel question.
class RecordingFinishWorld : public ::game::IFinishWorld {
  public:
    CallLog Log = std::make_shared<std::vector<std::string>>();
    bool InGamePanelShown = true;
    std::vector<engine::Ref<::game::RegionalWorkerController>> Regions;
    // Called on every logged call, to sample the model at that point.
    std::function<void(const std::string&)> OnCall;

    void ChangeGridColor() override { Record("ChangeGridColor"); }
    void ResetGridColor() override { Record("ResetGridColor"); }
    bool IsInGamePanelShown() const override { return InGamePanelShown; }
    void ResetInGamePanel() override { Record("ResetInGamePanel"); }
    void ToggleShipParticle(bool on) override { Record(on ? "WakeOn" : "WakeOff"); }
    void SetPlayerFollowCamValues(bool toggle) override { Record(toggle ? "FollowCamOn" : "FollowCamOff"); }
    void ToggleSpaceCam(bool on) override { Record(on ? "SpaceCamOn" : "SpaceCamOff"); }
    void ResetRegionalWorkerControllers() override {
        Record("ResetRegionalWorkers");
        for (const auto& region : Regions)
            if (::game::RegionalWorkerController* r = region.Get()) r->ResetWorkersAndBarn();
    }

  private:
    void Record(const std::string& call) {
        Log->push_back(call);
        if (OnCall) OnCall(call);
    }
};

}  // namespace testsupport::game
