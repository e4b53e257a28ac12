#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "game/screens/guidance/TutorialParam.h"

namespace game {

// The button that the tap-here hand points at, and what runs when the player taps it.
class TapToTutorialParam : public TutorialParam {
  public:
    engine::Ref<engine::Button> TargetButton;
    std::function<void()> OnSuccess;
};

}  // namespace game
