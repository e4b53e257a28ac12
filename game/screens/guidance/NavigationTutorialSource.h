#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace game {

// The kinds of spot where energy or calories can be earned. FoodCapacitySource is declared for the scene
// and not chosen by the guide arrow.
enum class TutorialSourceType {
    EnergySource = 0,
    FoodSource = 1,
    FoodCreationSource = 2,
    EnergyCapacitySource = 3,
    FoodCapacitySource = 4,
};

// A spot under a land plot that the guide arrow may lead to once the guided start is over.
class NavigationTutorialSource : public engine::Behaviour {
  public:
    game::TutorialSourceType TutorialSourceType = game::TutorialSourceType::EnergySource;
    // A food source with nothing to take; the candy trees and pens keep it.
    bool IsEmpty = false;

    engine::Vector3 GetSourcePosition() const;
};

}  // namespace game
