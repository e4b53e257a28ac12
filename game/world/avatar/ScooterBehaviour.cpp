/*
 * Spends the riding time frame by frame and brings the scooter back to its stand. SetUp passes the
 * scooter to the avatar's PlayerScooterBehaviour, which does the mounting; with IsRiding and
 * IsScooterTaken both set, Update then lowers the remaining time kept in PlayerData. Time running
 * out, a mini-game start and the rider's own reset all go through ResetScooter, which moves the
 * scooter, takes back the speed factor and raises ScooterReset. An advert started by a rewarded
 * button pauses the time until it finishes.
 */
#include "game/world/avatar/ScooterBehaviour.h"

#include <cmath>
#include <utility>

#include "ads/controller/ZanAdController.h"
#include "ads/ui/RewardedButtonBehaviour.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "game/activities/minigames/IMiniGame.h"
#include "game/core/config/GameConfig.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/screens/hud/MiniGameStartUIElement.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/PlayerScooterBehaviour.h"

namespace game {

namespace {
constexpr float kPuffScale = 2.0f;

// Chooses the argument OnMiniGameStartClicked gives to ResetScooter. For the listed games the
// avatar's animator is reset as well; for the others only the scooter trigger is.
bool ResetsTheAvatar(MiniGames kind) {
    switch (kind) {
        case MiniGames::Barbell:
        case MiniGames::GymCenter:
        case MiniGames::CandyTree:
        case MiniGames::RopeJump:
        case MiniGames::WallClimb:
            return true;
        default:
            return false;
    }
}
}  // namespace

engine::Event<float>& ScooterBehaviour::UpdateScooterTime() {
    static engine::ProcessLocal<engine::Event<float>> event;
    return *event;
}
engine::Event<>& ScooterBehaviour::ScooterTimeFinished() {
    static engine::ProcessLocal<engine::Event<>> event;
    return *event;
}
engine::Event<>& ScooterBehaviour::ScooterTakenFirstTime() {
    static engine::ProcessLocal<engine::Event<>> event;
    return *event;
}
engine::Event<>& ScooterBehaviour::ScooterReset() {
    static engine::ProcessLocal<engine::Event<>> event;
    return *event;
}

float ScooterBehaviour::RideRatio(float remaining, float maxDuration) {
    // The negated comparison also catches NaN, which a test for zero or less would let through. 30
    // seconds left of 120 give 0.25, while a remaining time that is not finite gives 0, which
    // Update takes as the end of the ride.
    if (!(maxDuration > 0.0f) || !std::isfinite(maxDuration) || !std::isfinite(remaining)) return 0.0f;
    return remaining / maxDuration;
}

void ScooterBehaviour::AddSpeedEffect(PlayerScooterBehaviour* rider, float factor) {
    Player* avatar = rider ? rider->Avatar() : nullptr;
    if (!avatar) return;
    float pending = 1.0f;
    if (avatar->ActiveSpecialEffects.TryGetValue(SpecialEffects::Speed, pending)) {
        // The entry is replaced by the product instead of gaining a second factor: a pending 1.5
        // met by 0.6666666 becomes about 1.
        avatar->ActiveSpecialEffects.Remove(SpecialEffects::Speed);
        avatar->ActiveSpecialEffects.Add(SpecialEffects::Speed, pending * factor);
    } else {
        avatar->ActiveSpecialEffects.Add(SpecialEffects::Speed, factor);
    }
}

void ScooterBehaviour::Awake() {
    // Subscribed here and not in SetUp, hence the separate flag. Once a disable has removed this
    // handler, SetUp runs again only through OnEnable.
    GameController::GameStarted().Subscribe(this, &ScooterBehaviour::OnGameStarted);
    gameStartedSubscribed_ = true;
}

void ScooterBehaviour::OnEnable() {
    SetUp();
}

void ScooterBehaviour::OnDisable() {
    Unsubscribe();
}

void ScooterBehaviour::OnDestroy() {
    Unsubscribe();
}

// Runs when enabled and again when the game starts; the handlers are added only once.
void ScooterBehaviour::SetUp() {
    // The switch is read on each call, so a scooter hidden when enabled can still appear at the
    // game start if the value has changed by then.
    if (!GameConfig::Instance().ScooterEnabled.Value()) {
        if (engine::SceneObject* model = _scooterModel.Get()) model->SetActive(false);
        return;
    }
    if (!subscribed_) {
        subscribed_ = true;
        GridController::GridOpened().Subscribe(this, &ScooterBehaviour::OnGridOpened);
        MiniGameStartUIElement::MiniGameStartClicked().Subscribe(this,
                                                                 &ScooterBehaviour::OnMiniGameStartClicked);
        ZantraAds::RewardedButtonBehaviour::AdStarted().Subscribe(this, &ScooterBehaviour::OnAdStarted);
    }
    if (engine::SceneObject* model = _scooterModel.Get()) model->SetActive(true);
    // While no rider has been found, each later SetUp searches again.
    if (!_rider)
        if (Player* avatar = engine::SceneObject::FindObjectOfType<Player>(true))
            if (PlayerScooterBehaviour* rider = avatar->PlayerScooterBehaviour.Get()) {
                rider->SetScooter(this);
                _rider = rider;
            }
}

void ScooterBehaviour::Unsubscribe() {
    if (gameStartedSubscribed_) {
        gameStartedSubscribed_ = false;
        GameController::GameStarted().Unsubscribe(this, &ScooterBehaviour::OnGameStarted);
    }
    if (subscribed_) {
        subscribed_ = false;
        GridController::GridOpened().Unsubscribe(this, &ScooterBehaviour::OnGridOpened);
        MiniGameStartUIElement::MiniGameStartClicked().Unsubscribe(this,
                                                                   &ScooterBehaviour::OnMiniGameStartClicked);
        ZantraAds::RewardedButtonBehaviour::AdStarted().Unsubscribe(this, &ScooterBehaviour::OnAdStarted);
    }
    UnsubscribeAdFinished();
}

void ScooterBehaviour::UnsubscribeAdFinished() {
    if (!adFinishedSubscribed_) return;
    adFinishedSubscribed_ = false;
    ZantraAds::ZanAdController::AdFinished().Unsubscribe(this, &ScooterBehaviour::OnAdFinished);
}

PlayerScooterBehaviour* ScooterBehaviour::Rider() const {
    return _rider.Get();
}

void ScooterBehaviour::OnGridOpened(GridBehaviour* grid) {
    if (!grid) return;
    GridController* grids = engine::SceneObject::FindObjectOfType<GridController>(true);
    if (!grids || grid->Id() != grids->ScooterLandId()) return;
    PlayerData& data = PlayerData::Instance();
    if (data.ScooterUsedFirstTime()) return;
    // Recorded before the event, so that a listener or a further opening of the plot finds the
    // first use already marked.
    data.SetScooterUsedFirstTime(true);
    ScooterTakenFirstTime().Raise();
}

void ScooterBehaviour::OnMiniGameStartClicked(IMiniGame* game, bool) {
    if (!IsScooterTaken || !IsRiding) return;
    IsRiding = false;
    // Only IsRiding has been cleared, so the remaining time is kept for another ride. A null game
    // counts as one that leaves the animator alone.
    ResetScooter(game && ResetsTheAvatar(game->MiniGameType()));
}

void ScooterBehaviour::OnAdStarted(AdFormat format) {
    if (format == AdFormat::Banner) return;
    if (!adFinishedSubscribed_) {
        adFinishedSubscribed_ = true;
        ZantraAds::ZanAdController::AdFinished().Subscribe(this, &ScooterBehaviour::OnAdFinished);
    }
    _advertActive = true;
}

void ScooterBehaviour::OnAdFinished(AdFormat format, AdUserResult) {
    if (format == AdFormat::Banner) return;
    // The start was reported by the rewarded button but the finish comes from the advert
    // controller, so the first finish that is not a banner's lets the time run again.
    UnsubscribeAdFinished();
    _advertActive = false;
}

void ScooterBehaviour::Update() {
    if (!IsScooterTaken || !IsRiding || _advertActive) return;
    const bool running = [this] {
        const PlayerScooterBehaviour* rider = Rider();
        const Player* avatar = rider ? rider->Avatar() : nullptr;
        const MovementBehaviour* movement = avatar ? avatar->Movement() : nullptr;
        return movement && movement->IsPlayerRunning;
    }();
    // Acts only on a change; otherwise the particles would be told to play or stop on every ridden
    // frame.
    if (running != _particlePlaying) ToggleSteamParticle(running);

    PlayerData& data = PlayerData::Instance();
    const float remaining = data.ScooterRemainingTime();
    // Taken from the time before this frame is deducted, so the ride ends one frame after the time
    // is used up. With 0.01 s left and frames of 0.02 s, this frame stores -0.01 and rides on; the
    // next raises a negative ratio and ends the ride.
    const float ratio = RideRatio(remaining, GameConfig::Instance().ScooterMaxDuration.Value());
    UpdateScooterTime().Raise(ratio);
    data.SetScooterRemainingTime(remaining - engine::Time::DeltaTime());
    if (ratio > 0.0f) return;
    // Both flags are cleared first, so that listeners of ScooterReset and ScooterTimeFinished see
    // a scooter that is neither ridden nor taken.
    IsRiding = false;
    IsScooterTaken = false;
    ResetScooter(true);
    ScooterTimeFinished().Raise();
    // Replaces the negative value left by the last deduction, so that the player data ends at
    // exactly zero.
    data.SetScooterRemainingTime(0.0f);
}

// Works without a rider too: the scooter still returns, and only the animation and speed steps
// fall away.
void ScooterBehaviour::ResetScooter(bool resetOnlyScooter) {
    PlayerScooterBehaviour* rider = Rider();
    AnimationBehaviour* animations = rider ? rider->_animationBehaviour.Get() : nullptr;
    if (animations) {
        animations->ResetScooterTrigger();
        if (resetOnlyScooter) animations->ResetAnimator();
    }
    // Played before the move, so that the puff appears where the scooter leaves the avatar and not
    // at the stand.
    PlayPuffParticle();
    if (engine::Transform* stand = _stand.Get()) {
        GetTransform().SetParent(stand);
        GetTransform().SetPosition(stand->Position());
        GetTransform().SetRotation(stand->Rotation());
    }
    if (animations) animations->ToggleScooter(false);
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(true);
    // The flag is read and cleared in one step, so a second return finds it false. Otherwise each
    // return would slow the avatar by another third.
    if (std::exchange(_mounted, false)) AddSpeedEffect(rider, ReturnSpeedFactor);
    ToggleSteamParticle(false);
    // Raised last, when the scooter is in place, its collider is on and its particles are stopped.
    ScooterReset().Raise();
}

void ScooterBehaviour::ToggleSteamParticle(bool toggle) {
    for (engine::ParticleSystem* particle : {_steamOutletParticle.Get(), _windParticle.Get()}) {
        if (!particle) continue;
        if (toggle)
            particle->Play();
        else
            particle->Stop();
    }
    // Stored even when both particle references are empty, so that Update's comparison settles
    // instead of toggling each frame.
    _particlePlaying = toggle;
}

void ScooterBehaviour::PlayPuffParticle() {
    if (!_puffParticle) return;
    engine::Transform* parent = GetTransform().Parent();
    // On a mounted scooter the parent is the avatar's object, so the puff is placed one level
    // higher and does not travel with the avatar.
    engine::Transform* grandparent = parent ? parent->Parent() : nullptr;
    engine::SceneObject& puff =
        _puffParticle.Instantiate(GetTransform().Position(), engine::Quaternion::Identity(), grandparent);
    puff.GetTransform().SetLocalScale(engine::Vector3{kPuffScale, kPuffScale, kPuffScale});
    if (auto* particle = puff.GetComponent<engine::ParticleSystem>()) particle->Play();
}

}  // namespace game
