#pragma once

#include "foundation/navigation/PanelView.h"

namespace game {

// The panel that ends a level ("GameOverPanel"), opened with GameOverPanelParams.
class GameOverPanel : public ZantraNavigation::PanelView {};

}  // namespace game
