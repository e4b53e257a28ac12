/*
 * Forwards opening and closing to the base panel view and marks each opening as not successful.
 */
#include "game/screens/screens/LoadingPanel.h"

#include <utility>

namespace game {

void LoadingPanel::Open(std::shared_ptr<ZantraNavigation::PanelParams> params) {
    ZantraNavigation::PanelView::Open(std::move(params));
    SetIsSuccess(false);
}

void LoadingPanel::Close() {
    ZantraNavigation::PanelView::Close();
}

}  // namespace game
