#pragma once

#include "ads/engine/AdResults.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/SkinnedMeshRenderer.h"
#include "engine/routine/Routine.h"
#include "foundation/device/AdFormat.h"

namespace game {

class Player;
class RageModeUIElement;

// The avatar's powered-up state after a rewarded farm start: a crown, the rage colour and a rage pose
// during which the avatar cannot move, then a countdown of "rageModeDuration" seconds in which the farm
// mini-games run in their rewarded form. The countdown holds while an interstitial plays, a random coin
// is being collected or a popup is open.
class RageModeBehaviour : public engine::Behaviour {
  public:
    using AdFormat = ZantraUtils::Models::AdFormat;
    using AdUserResult = ZantraAds::AdUserResult;

    // Raised when the rage pose has ended and the countdown begins.
    static engine::Event<>& OnRageStarted();
    // Raised whenever rage mode ends, also by a reset while it was off.
    static engine::Event<>& OnRageEnded();

    // Scene data.
    engine::Ref<engine::SkinnedMeshRenderer> _bodyMesh;
    engine::Color _rageColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Ref<engine::VirtualCamera> _rageCamera;
    engine::Ref<engine::ParticleSystem> _particle;
    engine::Ref<engine::SceneObject> _crown;
    engine::Ref<RageModeUIElement> _uiElement;

    static constexpr float ColorDuration = 1.0f;

    // The countdown is on (the farmers start their rewarded form while it is).
    bool IsRageContinues() const { return _isRageContinues; }
    // From StartRage to the end of the rage pose.
    bool IsRageModeAnimationActive() const { return _isRageModeAnimationActive; }
    int RemainingDuration() const { return _remainingDuration; }

    // Nothing before the game is initialised. During the countdown it plays the pose again, and the pose's
    // end restarts the countdown at the full duration.
    void StartRage();
    // Ends rage mode at once, also a pose or countdown still running (the journey reset).
    void ResetRage();
    void EndRage();
    void ToggleUI(bool toggle);

    void Start() override;
    void OnDestroy() override;

  private:
    void SetUp();
    void OnRageModeAnimationEnded();
    engine::Routine Countdown();
    bool IsCountdownHeld() const;
    void TweenBodyColor(engine::Color color);
    void ShowRageCamera(bool show);
    void OnAdStarted(AdFormat format);
    void OnAdFinished(AdFormat format, AdUserResult result);
    void OnRandomCoinCollectStarted() { _coinCollecting = true; }
    void OnRandomCoinCollectEnded() { _coinCollecting = false; }
    void SubscribeAnimationEnd();
    void UnsubscribeAnimationEnd();
    void UnsubscribeAdFinished();

    bool _initialized = false;
    bool _isRageContinues = false;
    bool _isRageModeAnimationActive = false;
    engine::Ref<game::Player> _player;
    engine::MaterialRef _bodyMaterial;
    engine::Color _defaultColor;
    int _remainingDuration = 0;
    int _rageDuration = 60;
    engine::RoutineHandle _countdown;
    bool _advertActive = false;
    bool _coinCollecting = false;
    bool subscribed_ = false;
    bool animationEndSubscribed_ = false;
    bool adFinishedSubscribed_ = false;
};

}  // namespace game
