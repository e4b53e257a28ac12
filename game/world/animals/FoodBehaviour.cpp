/*
 * Takes a food pickup from its throw back to the pool. Initialize chooses between two timed paths:
 * for the player, AutoCollect pays first and leaves the visible part for later, while
 * CollectFoodForBot schedules only the puff and the recycling. Both wait through AfterRealTime,
 * which ties the pending step to the current throwGeneration_. RecycleFood changes that number,
 * which cancels whatever was still waiting. A food that is not timed ignores Initialize and waits
 * for a direct call to one of the other methods.
 */
#include "game/world/animals/FoodBehaviour.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "foundation/device/ZanVibrationController.h"
#include "foundation/pool/ObjectPoolExtensions.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/screens/hud/MovingCoinAnimator.h"
#include "game/world/animals/FoodPickupEffects.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/SpecialEffectsController.h"

namespace game {

namespace {

using Pool = BexToolbox::Packages::YolObjectPool::ObjectPoolExtensions;
using ZantraCoroutine::CoroutineController;

}  // namespace

engine::Event<>& FoodBehaviour::FoodEaten() {
    // A function-local static is built on the first call, so subscribers do not depend on the
    // order in which files initialise their globals.
    static engine::ProcessLocal<engine::Event<>> event;
    return *event;
}

void FoodBehaviour::Awake() {
    Rigidbody = Object().GetComponent<engine::Rigidbody>();
    _player = engine::SceneObject::FindObjectOfType<game::Player>();
    _specialEffects = engine::SceneObject::FindObjectOfType<SpecialEffectsController>();
}

void FoodBehaviour::Initialize(bool isPlayer, float calorieMultiplier) {
    if (!_isTimed) return;
    if (isPlayer)
        AutoCollect(TimedCollectDelay, calorieMultiplier);
    else
        CollectFoodForBot(TimedCollectDelay);
}

void FoodBehaviour::AutoCollect(float time, float calorieMultiplier) {
    // Paid before the wait, so a food recycled early has already given its calories.
    EatFood(calorieMultiplier);
    AfterRealTime(time, &FoodBehaviour::PuffAndCollect);
}

void FoodBehaviour::CollectFoodForBot(float time) {
    AfterRealTime(time, &FoodBehaviour::PuffAndRecycle);
}

// Runs a member function later, but only if the food still exists and is still in the same throw.
// For example, a step scheduled at generation 4 finds 5 after a recycle and does nothing, while a
// step scheduled by the next throw captured 5 and runs.
void FoodBehaviour::AfterRealTime(float time, void (FoodBehaviour::*step)()) {
    engine::Ref<FoodBehaviour> self(this);
    const std::uint64_t generation = throwGeneration_;
    CoroutineController::DoAfterGivenTime(time, [self, generation, step] {
        FoodBehaviour* food = self.Get();
        if (!food || food->throwGeneration_ != generation) return;
        (food->*step)();
    });
}

void FoodBehaviour::PuffAndCollect() {
    // The puff reads the food's parent and position, so it has to come before the food is handed
    // back.
    Puff();
    Collect();
}

void FoodBehaviour::PuffAndRecycle() {
    Puff();
    RecycleFood();
}

void FoodBehaviour::EatFood(float calorieMultiplier) {
    // Without a controller nothing is paid, yet the event below is still raised.
    if (CalorieController* calories = CalorieController::Instance())
        calories->GainCalorie(GetFoodCalorieAmount() * calorieMultiplier);
    FoodEaten().Raise();
}

float FoodBehaviour::GetFoodCalorieAmount() const {
    CalorieController* calories = CalorieController::Instance();
    if (!calories) return 0.0f;
    const int level = PlayerData::Instance().CalorieStorageLevel();
    // Five kinds are priced by storage level, the meats and the egg by calls that take no level,
    // and the last five share the formula below. With no default case, a compiler can warn when a
    // new kind is not listed.
    switch (FoodType) {
        case game::FoodType::CupCake:
            return calories->GetCupCakeCalorie(level, false);
        case game::FoodType::GummyBear:
            return calories->GetGummyBearCalorie(level, false);
        case game::FoodType::JellyBean:
            return calories->GetJellyBeanCalorie(level, false);
        case game::FoodType::Orao:
            return calories->GetOraoCalorie(level, false);
        case game::FoodType::ProteinBar:
            return calories->GetProteinBarCalorie(level, false);
        case game::FoodType::CowMeat:
            return calories->GetCowMeatCalorie();
        case game::FoodType::PigMeat:
            return calories->GetPigMeatCalorie();
        case game::FoodType::BullMeat:
            return calories->GetBullMeatCalorie();
        case game::FoodType::SheepMeat:
            return calories->GetSheepMeatCalorie();
        case game::FoodType::GoatMeat:
            return calories->GetGoatMeatCalorie();
        case game::FoodType::ChickenEgg:
            return calories->GetChickenEggCalorie();
        case game::FoodType::Apple:
        case game::FoodType::Burger:
        case game::FoodType::Donut:
        case game::FoodType::Pizza:
        case game::FoodType::Tatorade:
            break;
    }
    // The integer division makes the price rise on every second level: with an initial 20 and a
    // step of 10, levels 4 and 5 both give 40, and level 1 still gives 20.
    return static_cast<float>(_initialFoodCalorie + _increaseAmount * (level / 2));
}

void FoodBehaviour::Puff() {
    PlayFoodPuff(_puffParticle, GetTransform().Parent(), GetTransform().Position(), _puffParticleScale);
}

void FoodBehaviour::Collect() {
    const InGamePanel* panel = InGamePanel::ActivePanel();
    // With no active panel or no icon template the flight is skipped, but the food is still
    // recycled.
    if (panel && _movingFoodIcon) {
        engine::SceneObject& copy = _movingFoodIcon.Instantiate(&panel->GetTransform());
        if (auto* icon = copy.GetComponent<MovingCoinAnimator>())
            FlyFoodIcon(*icon, *panel, GetTransform().Position());
    }
    RecycleFood();
}

void FoodBehaviour::OnCollisionEnter(const engine::Collision& collision) {
    if (!_vibrateOnFall || !collision.Other) return;
    // Only a hit on the "Grid" layer vibrates; bumping into other foods or props on other layers
    // stays silent.
    if (collision.GameObject().Layer() == engine::Layers::NameToLayer("Grid"))
        ZantraVibration::ZanVibrationController::Vibrate(ZantraVibration::Models::VibrationIntensity::Soft);
}

void FoodBehaviour::RecycleFood() {
    // Changed before the hand-over, so any step scheduled once the pool has the object already
    // belongs to the new generation.
    ++throwGeneration_;
    Pool::Recycle(Object());
}

}  // namespace game
