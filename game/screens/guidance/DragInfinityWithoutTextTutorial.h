#pragma once

#include "game/screens/guidance/DragInfinityTutorial.h"

namespace game {

// The loop without its instruction: whatever text it is given, the view keeps the one it shows.
class DragInfinityWithoutTextTutorial : public DragInfinityTutorial {
  public:
    void Animate(std::function<void()> onComplete, const std::string& /*text*/,
                 float speedMultiplier) override {
        DragInfinityTutorial::Animate(std::move(onComplete), "", speedMultiplier);
    }
};

}  // namespace game
