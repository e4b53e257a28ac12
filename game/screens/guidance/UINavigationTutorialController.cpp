/*
 * Turns a hint id into a HUD button and hands it to the shared gesture controller as a TapTo
 * tutorial. Play checks its preconditions first, then packs the caller's callback into the
 * tutorial parameter. A success therefore comes back through that parameter, first to the caller
 * and then to the static event.
 */
#include "game/screens/guidance/UINavigationTutorialController.h"

#include <memory>
#include <utility>

#include "engine/core/ProcessState.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PanelManager.h"
#include "game/screens/guidance/TapToTutorialParam.h"
#include "game/screens/guidance/TutorialController.h"
#include "game/screens/hud/InGamePanel.h"

namespace game {

engine::Event<std::string, UITutorialType>& UINavigationTutorialController::UITutorialCompleted() {
    static engine::ProcessLocal<engine::Event<std::string, UITutorialType>> event;
    return *event;
}

engine::Button* UINavigationTutorialController::GetButtonByUITutorialId(UITutorialType uiTutorialId) const {
    // An id missing from the table and an entry with an empty reference both come back as null.
    engine::Ref<engine::Button> button;
    return _uiTransformByIds.TryGetValue(uiTutorialId, button) ? button.Get() : nullptr;
}

void UINavigationTutorialController::Play(const std::string& key, UITutorialType uiTutorialId,
                                          OnComplete onComplete) {
    ZantraNavigation::PanelManager* panels = ZantraNavigation::Nav::Panel();
    // The cast also yields null for a null view, so having no active panel ends here too.
    if (!panels || !dynamic_cast<InGamePanel*>(panels->ActivePanelView())) return;
    engine::Button* button = GetButtonByUITutorialId(uiTutorialId);
    if (!button) return;
    TutorialController* tutorials = TutorialController::Instance();
    if (!tutorials) return;
    auto param = std::make_shared<TapToTutorialParam>();
    param->TargetButton = button;
    // The controller may be gone when the callback runs; the caller's completion still runs then
    // and the event is skipped.
    engine::Ref<UINavigationTutorialController> self(this);
    param->OnSuccess = [self, key, uiTutorialId, onComplete = std::move(onComplete)] {
        if (onComplete) onComplete(key, uiTutorialId);
        if (UINavigationTutorialController* controller = self.Get())
            controller->CompleteTutorial(key, uiTutorialId);
    };
    tutorials->Play(TutorialType::TapTo, nullptr, "", 1.0f, std::move(param));
}

void UINavigationTutorialController::StopActiveTutorial() {
    // This reaches whichever gesture the shared controller is playing, even one started elsewhere.
    if (TutorialController* tutorials = TutorialController::Instance()) tutorials->StopActiveTutorial();
}

void UINavigationTutorialController::CompleteTutorial(const std::string& key, UITutorialType id) {
    UITutorialCompleted().Raise(key, id);
}

}  // namespace game
