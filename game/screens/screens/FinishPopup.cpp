/*
 * Answers the press of its button by closing the popup and having the scene's finish controller
 * move the player to the ship; when no controller is found, the press still closes the popup and a
 * warning is logged.
 */
#include "game/screens/screens/FinishPopup.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/core/finish/FinishController.h"

namespace game {

void FinishPopup::Open(std::shared_ptr<ZantraNavigation::PopupParams> params) {
    ZantraNavigation::PopupView::Open(std::move(params));
    SetIsSuccess(false);
}

void FinishPopup::Close() {
    ZantraNavigation::PopupView::Close();
}

void FinishPopup::OnContinueToJourneyButtonClicked() {
    Close();
    auto* finish = engine::SceneObject::FindObjectOfType<FinishController>(true);
    if (!finish) {
        engine::Log::Warning("[FinishPopup] The scene has no journey end to start.");
        return;
    }
    finish->MovePlayerToShip();
}

}  // namespace game
