#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace game {

// The HUD bar of a running activity: its progress fill, count text, exit button and the description the
// activity names by its term. Activities show and hide it themselves.
class MiniGameBar : public engine::Behaviour {
  public:
    engine::Ref<engine::Image> _fillBar;
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Button> _exit;
    engine::Ref<engine::Text> _description;
    // The localisation term of the description; each activity sets its own before it shows the bar.
    std::string TermKey;

    void SetFill(float amount);
    void SetText(std::string text);
    engine::Button* Exit() const { return _exit.Get(); }

  protected:
    // The description is translated each time the bar shows; a term without a translation shows as
    // itself, so a missing entry is visible rather than blank.
    void OnEnable() override;
    // Whatever an activity did to the exit button, it is back the next time the bar shows.
    void OnDisable() override;
};

}  // namespace game
