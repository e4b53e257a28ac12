#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace game {

// The rage countdown of the in-game panel: the time left as text and as the share of a fill.
class RageModeUIElement : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Image> _fillImage;

    void Toggle(bool show);
    // Seconds. The fill eases to remaining / total in 0.1 s; a total of 0 or less shows an empty fill.
    void UpdateRemainingTime(int remainingDuration, int totalDuration);
    // "mm:ss" below an hour, else "hh:mm:ss" with the hours of the day (0 to 23); negative counts as 0.
    static std::string GetTimeString(int seconds);
};

}  // namespace game
