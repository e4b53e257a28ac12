/*
 * Brings the avatar into the scene and then passes calls on to its parts. Start places it, finds
 * the movement and animation components and initialises them; movement and the mini-games begin at
 * once, while the animations and the meters wait until the game controller reports that it is
 * initialised. LoadMeters copies the saved player data into the calorie controller. The remaining
 * methods forward to a component or show and hide the hand tools, and a missing component or tool
 * is skipped.
 */
#include "game/world/avatar/Player.h"

#include <initializer_list>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/SpringEffect.h"
#include "game/activities/farms/HarvestTool.h"
#include "game/activities/farms/SeedTool.h"
#include "game/activities/farms/WaterTool.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridController.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/PlayerScooterBehaviour.h"
#include "game/world/avatar/RageModeBehaviour.h"

namespace game {

namespace {

// A saved position this close to the origin counts as none saved.
constexpr float kNoPositionSqrMagnitude = 1e-10f;

}  // namespace

bool Player::IsPlayerOnGrid() const {
    return engine::Physics::Raycast(GetTransform().Position(), engine::Vector3::Down(),
                                    engine::Physics::Infinity, PlotLayerMask);
}

void Player::SavePlayerPosition() {
    if (IsPlayerOnGrid()) PlayerData::Instance().SetPlayerLastPosition(GetTransform().Position());
}

void Player::ResetPlayerPos() {
    GetTransform().SetPosition(GridController::CalculateWorldPosition(_startGridId) +
                               GameConfig::PlayerOffset);
}

void Player::Start() {
    PlaceOnStart();
    // Both lookups must precede InitializeComponents, which uses the results; until then
    // Movement() and Animations() return null.
    _movement = Object().GetComponent<MovementBehaviour>();
    _animations = Object().GetComponent<AnimationBehaviour>();
    ActiveSpecialEffects = SpecialEffectsDictionary();
    InitializeComponents();
}

void Player::PlaceOnStart() {
    const engine::Vector3 saved = PlayerData::Instance().PlayerLastPosition();
    // Compares squared lengths, so the limit of 1e-10 means a distance of 0.00001 units from the
    // origin.
    if (saved.SqrMagnitude() >= kNoPositionSqrMagnitude) {
        // The avatar has to be moved before the test, because the ray starts at its current
        // position. If no plot lies below, the start plot replaces the saved place.
        GetTransform().SetPosition(saved);
        if (IsPlayerOnGrid()) return;
    }
    ResetPlayerPos();
}

void Player::InitializeComponents() {
    if (MovementBehaviour* movement = _movement.Get()) movement->Initialize();
    GameController* game = GameController::Instance();
    // The callbacks may run after the avatar has been destroyed, so they hold a reference and
    // check it instead of capturing this.
    engine::Ref<Player> self(this);
    if (game)
        game->DoAfterInitialized([self] {
            if (!self) return;
            if (AnimationBehaviour* animations = self->_animations.Get()) animations->Initialize();
        });
    if (MiniGameController* miniGames = MiniGames.Get()) miniGames->Initialize();
    if (game)
        game->DoAfterInitialized([self] {
            if (self) self->LoadMeters();
        });
}

void Player::LoadMeters() {
    CalorieController* calories = CalorieController::Instance();
    GameController* game = GameController::Instance();
    // With either controller absent the meters and the spring effect are left untouched.
    if (!calories || !game) return;
    PlayerData& data = PlayerData::Instance();
    const int calorieCapacity =
        game->EconomyController().GetCalorieCapacity(data.CalorieStorageLevel(), false);
    const std::int64_t energyCapacity =
        game->EconomyController().GetEnergyCapacity(data.EnergyStorageLevel());
    // Both capacities go in before the amounts, so no saved amount is set while an earlier
    // capacity is still in place.
    calories->SetEnergyCapacity(energyCapacity);
    calories->SetCalorieCapacity(calorieCapacity);
    calories->SetEnergy(data.Energy());
    calories->SetCalorie(data.Calorie());
    calories->SetFatness(data.Fatness());
    // The spring effect, when the avatar carries one, is only ever switched on.
    if (GameConfig::Instance().FarmBoingEnabled.Value())
        if (auto* spring = Object().GetComponent<engine::SpringEffect>()) spring->SetEnabled(true);
}

void Player::DeinitializeMovement() {
    if (MovementBehaviour* movement = _movement.Get()) movement->Deinitialize();
}

void Player::InitializeMovement() {
    if (MovementBehaviour* movement = _movement.Get()) movement->Initialize();
}

void Player::ToggleRunAnimation(bool on) {
    if (AnimationBehaviour* animations = _animations.Get()) animations->ToggleRunAnimation(on);
}

void Player::ToggleShipAnimation(bool on) {
    if (AnimationBehaviour* animations = _animations.Get()) animations->ToggleShipAnimation(on);
}

void Player::ResetRage() {
    // The member has the same name as its class and hides it here, hence the game:: qualifier on
    // the type.
    if (game::RageModeBehaviour* rage = RageModeBehaviour.Get()) rage->ResetRage();
}

bool Player::IsRidingScooter() const {
    const game::PlayerScooterBehaviour* scooter = PlayerScooterBehaviour.Get();
    // Without a scooter component the answer is false, and MovementBehaviour then uses the run
    // animation and the walking distance factor.
    return scooter && scooter->IsPlayerRidingScooter();
}

// Returns the tool in its own type, so each Prepare method can hand it on as the base its
// interface asks for. An unset tool gives null, which the caller receives as it is.
template <class T>
T* Player::ShowTool(const engine::Ref<T>& tool) {
    T* shown = tool.Get();
    if (shown) shown->Object().SetActive(true);
    return shown;
}

FarmTool* Player::PrepareSeedTool() {
    if (AnimationBehaviour* animations = _animations.Get()) animations->TriggerFeedingAnimation();
    return ShowTool(SeedTool);
}

BaseTool* Player::PrepareEnergyPowderTool() {
    // Powder shares the feeding animation with the seeds; only the tool shown differs.
    if (AnimationBehaviour* animations = _animations.Get()) animations->TriggerFeedingAnimation();
    return ShowTool(PowderTool);
}

FarmTool* Player::PrepareWaterTool() {
    return ShowTool(WaterTool);
}

FarmTool* Player::PrepareHarvestTool() {
    if (AnimationBehaviour* animations = _animations.Get()) animations->TriggerHarvestingAnimation();
    return ShowTool(HarvestTool);
}

void Player::BreakTool() {
    if (AnimationBehaviour* animations = _animations.Get()) {
        animations->ResetTriggers();
        animations->ResetAnimator();
    }
    // Which tool is showing is not tracked, so all four are hidden; hiding one that is already
    // hidden does no harm. The element type is spelled out because the pointers have different
    // types and only share the component base. The shaker is not among them.
    for (engine::Component* tool : std::initializer_list<engine::Component*>{
             WaterTool.Get(), SeedTool.Get(), HarvestTool.Get(), PowderTool.Get()})
        if (tool) tool->Object().SetActive(false);
}

}  // namespace game
