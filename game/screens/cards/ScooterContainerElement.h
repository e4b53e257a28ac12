#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/core/economy/MiniGames.h"

namespace ZantraAds {
class RewardedButtonBehaviour;
}  // namespace ZantraAds

namespace game {

class GridController;
class MiniGameController;
class Player;
class PlayerScooterBehaviour;

// The scooter's group on the in-game panel: a take button (free the first time, later for a rewarded
// advert), ride and ride-off buttons and the ride time left. What shows is worked out every frame from
// the current state.
class ScooterContainerElement : public engine::Behaviour {
  public:
    static engine::Event<>& RideButtonClicked();
    static engine::Event<>& RideOffButtonClicked();
    static engine::Event<>& ScooterTaken();

    // What the visibility depends on.
    struct State {
        bool PlayerOnFinish = false;
        bool ScooterLandOpened = true;
        bool RemoteScooterEnabled = true;
        bool RageAnimationActive = false;
        bool HasController = true;
        bool HasScooter = true;
        bool ScooterTaken = false;
        bool Riding = false;
        MiniGames CurrentMinigame = MiniGames::None;
        // An active activity is attached and reports itself running.
        bool ActivityRunning = false;
    };
    struct Visibility {
        bool Take = false;
        bool Ride = false;
        bool RideOff = false;
        bool RemainingTime = false;
        bool operator==(const Visibility&) const = default;
    };
    static Visibility Decide(const State& state);

    // Scene data.
    engine::Ref<ZantraAds::RewardedButtonBehaviour> _scooterRewardedButton;
    engine::Ref<engine::SceneObject> _remainingContainer;
    engine::Ref<engine::SceneObject> _rideButton;
    engine::Ref<engine::SceneObject> _rideOffButton;
    engine::SpriteRef _rewardedScooterSprite;
    engine::SpriteRef _freeScooterSprite;
    engine::Ref<engine::Image> _rewardedButtonImage;
    engine::Ref<engine::Image> _fillImage;

    // Scene-bound handlers.
    void OnRewardedButtonClick();
    void OnRideButtonClicked();
    void OnRideOffButtonClicked();

    void TakeScooter();
    void UpdateRewardedButtonSprite();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void OnUpdateScooterTime(float ratio);
    void OnScooterTimeFinished();
    void OnScooterTakenFirstTime();
    void OnAdResulted(bool watched);
    void UnsubscribeAdResulted();
    State CurrentState() const;
    static void SetActive(const engine::Ref<engine::SceneObject>& object, bool active);
    engine::SceneObject* TakeButtonObject() const;

    engine::Ref<MiniGameController> _controller;
    engine::Ref<PlayerScooterBehaviour> _playerScooterBehaviour;
    mutable engine::Ref<GridController> grids_;
    mutable engine::Ref<Player> avatar_;
    bool subscribed_ = false;
    bool adResultSubscribed_ = false;
};

}  // namespace game
