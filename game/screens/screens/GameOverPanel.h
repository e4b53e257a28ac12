#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/navigation/PanelView.h"
#include "game/screens/screens/GameOverPanelParams.h"

namespace game {

class MovingCoinAnimator;

// The panel that ends a level ("GameOverPanel"): a victory or a defeat frame with the score, which one
// press of either button counts down into energy before handing back to the level flow through the
// opening's completion callback. An opening pays and completes at most once, whichever buttons are
// pressed and however often.
class GameOverPanel : public ZantraNavigation::PanelView {
  public:
    using ZantraNavigation::PanelView::Open;

    // Raised at the end of the collection, by the outcome (not by the button pressed).
    static engine::Event<>& NextLevelButtonClicked();
    static engine::Event<>& RetryButtonClicked();

    // Scene references.
    void SetVictoryContainer(engine::SceneObject* frame) {
        _victoryContainer = engine::Ref<engine::SceneObject>(frame);
    }
    void SetDefeatContainer(engine::SceneObject* frame) {
        _defeatContainer = engine::Ref<engine::SceneObject>(frame);
    }
    void SetScoreText(engine::Text* text) { _scoreText = engine::Ref<engine::Text>(text); }
    // Its icons fly from the panel to the energy counter.
    void SetMovingCoin(MovingCoinAnimator* animator);
    engine::Button* RegularClaimButton() const { return _regularClaimButton.Get(); }
    void SetRegularClaimButton(engine::Button* button) {
        _regularClaimButton = engine::Ref<engine::Button>(button);
    }
    engine::Button* RegularRetryButton() const { return _regularRetryButton.Get(); }
    void SetRegularRetryButton(engine::Button* button) {
        _regularRetryButton = engine::Ref<engine::Button>(button);
    }

    // The parameters of the current opening; none after an opening with parameters of another kind.
    const std::shared_ptr<GameOverPanelParams>& CurrentParams() const { return _params; }

    // A score of -1 becomes a draw of 1000 to 1990 in steps of 10.
    void Open(std::shared_ptr<ZantraNavigation::PanelParams> params) override;
    void Close() override;

    void OnRegularClaimButtonClicked();
    void OnRegularRetryButtonClicked();

  private:
    void Collect();
    void ShowScore(int score);
    void OnFirstCoinArrived(std::uint64_t opening);
    void OnLastCoinArrived(std::uint64_t opening);
    void Complete(std::uint64_t opening);

    engine::Ref<engine::SceneObject> _victoryContainer;
    engine::Ref<engine::SceneObject> _defeatContainer;
    engine::Ref<engine::Text> _scoreText;
    engine::Ref<MovingCoinAnimator> _movingCoin;
    engine::Ref<engine::Button> _regularClaimButton;
    engine::Ref<engine::Button> _regularRetryButton;
    std::shared_ptr<GameOverPanelParams> _params;

    // Counts the openings, so that the callbacks of an earlier opening's collection do nothing.
    std::uint64_t opening_ = 0;
    bool collecting_ = false;
};

}  // namespace game
