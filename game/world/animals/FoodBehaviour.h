#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/animals/FoodData.h"
#include "game/world/animals/FoodType.h"

namespace game {

class Player;
class SpecialEffectsController;

// A food pickup, a pooled copy of its template: it knows its calories and, eaten for the player, pays them
// into the calorie meter at once; a moment later it puffs, flies an icon to the HUD's calorie counter and
// goes back to the pool. Thrown for a worker it pays nothing and only puffs away.
class FoodBehaviour : public engine::Behaviour {
  public:
    // Seconds a thrown food waits before it collects itself.
    static constexpr float TimedCollectDelay = 1.3f;

    // Raised each time a food is eaten for the player.
    static engine::Event<>& FoodEaten();

    // Scene data.
    game::FoodType FoodType = game::FoodType::Apple;
    // Calories of the kinds without a formula of their own, and their step per two storage levels.
    int _initialFoodCalorie = 0;
    int _increaseAmount = 10;
    bool _isTimed = false;
    bool _vibrateOnFall = false;
    engine::Template _puffParticle;
    engine::Vector3 _puffParticleScale = engine::Vector3::One();
    // A MovingCoinAnimator template: the icon flown to the calorie counter.
    engine::Template _movingFoodIcon;
    FoodData Data;

    // Found when the food wakes; the candy tree switches it between kinematic and free.
    engine::Ref<engine::Rigidbody> Rigidbody;

    void Initialize(bool isPlayer, float calorieMultiplier);
    // Eats at once; after `time` seconds of real time, the puff and the flight home.
    void AutoCollect(float time, float calorieMultiplier);
    // After `time` seconds of real time, the puff and back to the pool; no calories.
    void CollectFoodForBot(float time);
    void EatFood(float calorieMultiplier);
    float GetFoodCalorieAmount() const;
    // The icon's flight to the calorie counter (while the in-game panel shows) and back to the pool.
    void Collect();
    void RecycleFood();

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    void Puff();
    void AfterRealTime(float time, void (FoodBehaviour::*step)());
    void PuffAndCollect();
    void PuffAndRecycle();

    engine::Ref<game::Player> _player;
    engine::Ref<SpecialEffectsController> _specialEffects;
    // Bumped whenever the food goes back to the pool, so that a delayed step of an earlier throw does not
    // act on the same object handed out again.
    std::uint64_t throwGeneration_ = 0;
};

}  // namespace game
