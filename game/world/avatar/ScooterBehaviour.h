#pragma once

#include <utility>

#include "ads/engine/AdResults.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/ParticleSystem.h"
#include "foundation/device/AdFormat.h"

namespace game {

class GridBehaviour;
class IMiniGame;
class PlayerScooterBehaviour;

// The scooter on its stand. Once taken it is ridden for "scooterMaxDuration" seconds of riding: the time
// runs only while the avatar is on it and no rewarded button's advert plays, and it survives restarts in
// the player data. Running out, or the finish, puts it back untaken; dismounting or starting a mini-game
// puts it back still taken.
class ScooterBehaviour : public engine::Behaviour {
  public:
    using AdFormat = ZantraUtils::Models::AdFormat;
    using AdUserResult = ZantraAds::AdUserResult;

    // Remaining time over the full ride time, every ridden frame before the frame's time is taken off.
    static engine::Event<float>& UpdateScooterTime();
    static engine::Event<>& ScooterTimeFinished();
    // The scooter's plot opened before the first ride was given.
    static engine::Event<>& ScooterTakenFirstTime();
    // The scooter stands on its stand again.
    static engine::Event<>& ScooterReset();

    // The multipliers of the walking speed at a mount and at a return; their product is 1 within one unit
    // in the last place.
    static constexpr float MountSpeedFactor = 1.5f;
    static constexpr float ReturnSpeedFactor = 0.6666666f;

    // Scene data.
    engine::Ref<engine::Transform> _stand;
    engine::Ref<engine::SceneObject> _scooterModel;
    engine::Template _puffParticle;
    engine::Ref<engine::ParticleSystem> _steamOutletParticle;
    engine::Ref<engine::ParticleSystem> _windParticle;
    engine::Ref<engine::Collider> _collider;

    bool IsRiding = false;
    bool IsScooterTaken = false;
    bool IsAdvertActive() const { return _advertActive; }
    bool IsParticlePlaying() const { return _particlePlaying; }
    // The scooter sits on the avatar: the walking speed carries the mount's multiplier. Set by a mount,
    // cleared by a return; only a change of it changes the speed, so a second mount or a return from the
    // stand leaves the speed alone.
    bool IsMounted() const { return _mounted; }
    // Returns whether the scooter was on its stand.
    bool SetMounted() { return !std::exchange(_mounted, true); }

    // Back on the stand; resetOnlyScooter also fires the avatar's "Reset" trigger. The callers settle
    // IsRiding and IsScooterTaken.
    void ResetScooter(bool resetOnlyScooter);
    void ToggleSteamParticle(bool toggle);
    void PlayPuffParticle();

    // The remaining time over the full ride time; 0 when the full ride time is not positive, so that such
    // a setting ends the ride at once instead of never.
    static float RideRatio(float remaining, float maxDuration);
    // Puts a walking-speed multiplier on the avatar's pending effects. A multiplier already pending takes
    // this one into it, so a mount and a return in one physics step cancel out.
    static void AddSpeedEffect(PlayerScooterBehaviour* rider, float factor);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void SetUp();
    void Unsubscribe();
    void UnsubscribeAdFinished();
    void OnGameStarted() { SetUp(); }
    void OnGridOpened(GridBehaviour* grid);
    void OnMiniGameStartClicked(IMiniGame* game, bool rewarded);
    void OnAdStarted(AdFormat format);
    void OnAdFinished(AdFormat format, AdUserResult result);
    PlayerScooterBehaviour* Rider() const;

    engine::Ref<PlayerScooterBehaviour> _rider;
    bool _advertActive = false;
    bool _particlePlaying = false;
    bool _mounted = false;
    bool gameStartedSubscribed_ = false;
    bool subscribed_ = false;
    bool adFinishedSubscribed_ = false;
};

}  // namespace game
