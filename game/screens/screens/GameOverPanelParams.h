#pragma once

#include <functional>
#include <utility>

#include "foundation/navigation/PanelParams.h"
#include "game/core/assets/GameContentTypes.h"

namespace game {

// The opening of the level-end panel: the outcome, the reward and what runs once it is collected.
class GameOverPanelParams : public ZantraNavigation::PanelParams {
  public:
    GameOverPanelParams(bool isSuccess, int score, std::function<void()> onCompleted)
        : ZantraNavigation::PanelParams(GameContentTypes::GameOverPanel),
          IsSuccess(isSuccess),
          Score(score),
          OnCompleted(std::move(onCompleted)) {}

    bool IsSuccess = false;
    // -1 asks the panel to draw one.
    int Score = 0;
    std::function<void()> OnCompleted;
};

}  // namespace game
