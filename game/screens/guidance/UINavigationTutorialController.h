#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "foundation/collections/SerializableDictionary.h"
#include "foundation/helpers/SingletonBehaviour.h"

namespace game {

// The HUD buttons that a tap-here hint can point at.
enum class UITutorialType {
    MinigameButton = 0,
    Worker1Upgrade = 1,
    Worker2Upgrade = 2,
    Worker3Upgrade = 3,
    CalorieCapacityUpgrade = 4,
    EnergyCapacityUpgrade = 5,
    MinigameRewardedButton = 6,
};

// The scene's table of HUD buttons by hint id.
class UITransformByIds
    : public ZantraUtils::SerializableDictionary::SerializableDictionary<UITutorialType,
                                                                         engine::Ref<engine::Button>> {};

// Points the gesture tutorials' tap-here hand at a HUD button while the in-game panel shows. Callers tell
// their own hints apart by the key they pass.
class UINavigationTutorialController
    : public ZantraUtils::SingletonBehaviour<UINavigationTutorialController> {
  public:
    using OnComplete = std::function<void(const std::string&, UITutorialType)>;

    UITransformByIds _uiTransformByIds;

    // Raised after the caller's completion when the pointed button is pressed.
    static engine::Event<std::string, UITutorialType>& UITutorialCompleted();

    engine::Button* GetButtonByUITutorialId(UITutorialType uiTutorialId) const;
    // Nothing is played (and onComplete never runs) off the in-game panel, for an id without a button, or
    // while another gesture tutorial runs.
    void Play(const std::string& key, UITutorialType uiTutorialId, OnComplete onComplete);
    void StopActiveTutorial();
    void CompleteTutorial(const std::string& key, UITutorialType id);

  protected:
    void OnAwake() override {}
};

}  // namespace game
