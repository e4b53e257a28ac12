#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "game/core/assets/Nationality.h"

namespace game {

// One button of the language choice: a click while it is enabled announces the element through the
// class-wide Clicked event.
class LanguageSelectionButtonElement : public engine::Behaviour {
  public:
    static engine::Event<LanguageSelectionButtonElement*>& Clicked();

    // Scene data: the language index the player statistic stores, and its country.
    int LanguageIndex() const { return _languageIndex; }
    void SetLanguageIndex(int index) { _languageIndex = index; }
    game::Nationality Nationality() const { return _nationality; }
    void SetNationality(game::Nationality nationality) { _nationality = nationality; }
    // The button on the same object, taken when the element wakes.
    engine::Button* AttachedButton() const { return _attachedButton.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnButtonClicked();

    engine::Ref<engine::Button> _attachedButton;
    int _languageIndex = 0;
    game::Nationality _nationality = game::Nationality::Brazil;
};

}  // namespace game
