#include "game/screens/guidance/TutorialController.h"

namespace game {

void TutorialController::Play(TutorialType, std::function<void()>, const std::string&, float,
                              std::shared_ptr<TutorialParam>) {}

void TutorialController::StopActiveTutorial() {}

}  // namespace game
