#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "foundation/numbers/ScientificFloat.h"

namespace game {

class CalorieController;
class Player;

// Places floating badges around itself when energy or coins are earned: "+" and the whole energy gained (2
// or more), or "+" and the coins gained as display text. Inside the gym centre, the barbell and the wall
// climb the badges are five times smaller, spawn five times closer and rise less.
class ReceivedResourceIndicator : public engine::Behaviour {
  public:
    static constexpr float SpreadRadius = 0.65f;
    static constexpr float MiniGameScale = 0.2f;

    // Scene data: ResourceIndicator templates.
    engine::Template _coinIndicator;
    engine::Template _energyIndicator;
    float _spawnOffset = 1.5f;

    void Start() override;
    void OnDestroy() override;

  private:
    using ScientificFloatPtr = Tamvira::FloatingPoint::ScientificFloatPtr;

    bool InMiniGame() const;
    float Offset() const;
    void OnEnergyChanged(float previous);
    void OnCoinAmountChanged(ScientificFloatPtr previous);
    void ShowBadge(const engine::Template& badge, engine::Vector3 side, const std::string& text);

    engine::Ref<game::Player> _player;
    engine::Ref<CalorieController> _calories;
    float spawnOffset_ = 0.0f;
    bool coinSubscribed_ = false;
};

}  // namespace game
