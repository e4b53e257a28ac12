/*
 * Shows the outcome and score of a level, then turns one button press into energy and a
 * completion. Collect starts the count-down of the text and the flight of the icons side by side.
 * The first arrival pays the score, the last arrival starts a delay, and Complete then raises the
 * outcome event and runs the callback. The arrivals and the completion carry the opening number
 * they were started under and do nothing once opening_ has moved on.
 */
#include "game/screens/screens/GameOverPanel.h"

#include <functional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "foundation/numbers/KiloFormatter.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/economy/CalorieController.h"
#include "game/screens/hud/MovingCoinAnimator.h"

namespace game {

namespace {

using Game::Scripts::Helpers::Extensions::KiloFormatter;

struct GameOverEvents {
    engine::Event<> nextLevelButtonClicked;
    engine::Event<> retryButtonClicked;
};

GameOverEvents& Events() {
    static engine::ProcessLocal<GameOverEvents> events;
    return *events;
}

// The score that asks the panel to draw one: [100, 200) tens.
constexpr int kDrawScore = -1;
constexpr int kDrawMin = 100;
// Exclusive: the highest draw is 199, which gives a score of 1990.
constexpr int kDrawLimit = 200;
constexpr int kDrawStep = 10;
// The count-down of the score, on unscaled time.
constexpr float kCountSeconds = 1.0f;
// Game time between the last icon's arrival and the completion.
constexpr float kCompleteDelay = 1.0f;

void SetInteractable(engine::Button* button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}

}  // namespace

engine::Event<>& GameOverPanel::NextLevelButtonClicked() {
    return Events().nextLevelButtonClicked;
}

engine::Event<>& GameOverPanel::RetryButtonClicked() {
    return Events().retryButtonClicked;
}

void GameOverPanel::SetMovingCoin(MovingCoinAnimator* animator) {
    _movingCoin = engine::Ref<MovingCoinAnimator>(animator);
}

void GameOverPanel::Open(std::shared_ptr<ZantraNavigation::PanelParams> params) {
    // Raised before the parameters are checked, so even an opening that is turned down below makes
    // the pending callbacks of the one before it stale.
    ++opening_;
    collecting_ = false;
    // Null for missing parameters or another kind. The base view is then not opened, and Collect
    // ignores presses because _params is empty.
    _params = std::dynamic_pointer_cast<GameOverPanelParams>(params);
    if (!_params) return;

    // The draw is written back into the shared parameters, so the score shown, counted down and
    // paid is the same number. A draw of 137 becomes 1370, and opening again with the same object
    // keeps 1370.
    if (_params->Score == kDrawScore)
        _params->Score = engine::Random::Range(kDrawMin, kDrawLimit) * kDrawStep;
    ShowScore(_params->Score);
    if (engine::SceneObject* victory = _victoryContainer.Get()) victory->SetActive(_params->IsSuccess);
    if (engine::SceneObject* defeat = _defeatContainer.Get()) defeat->SetActive(!_params->IsSuccess);
    SetInteractable(_regularClaimButton.Get(), true);
    SetInteractable(_regularRetryButton.Get(), true);
    ZantraNavigation::PanelView::Open(std::move(params));
}

void GameOverPanel::Close() {
    ZantraNavigation::PanelView::Close();
}

void GameOverPanel::OnRegularClaimButtonClicked() {
    Collect();
}

void GameOverPanel::OnRegularRetryButtonClicked() {
    Collect();
}

void GameOverPanel::Collect() {
    // The first press of either button collects; both stop taking presses, so a second press cannot pay
    // the score again or complete the level twice.
    if (!_params || collecting_) return;
    // Stays set after the completion; the next Open clears it.
    collecting_ = true;
    SetInteractable(_regularClaimButton.Get(), false);
    SetInteractable(_regularRetryButton.Get(), false);

    const int score = _params->Score;
    if (engine::Text* text = _scoreText.Get()) {
        // The tween and the icon callbacks can run after the panel is gone, so they hold a checked
        // reference instead of a bare this.
        engine::Ref<GameOverPanel> self(this);
        engine::Tweens::Float(static_cast<float>(score), 0.0f, kCountSeconds,
                              [self](float value) {
                                  if (self) self->ShowScore(engine::Mathf::SaturatingToInt(value));
                              })
            .SetEase(engine::Ease::OutCubic)
            .SetUpdate(engine::UpdateType::Unscaled)
            .SetTarget(*text);
    }

    // Copied by value: comparing it with opening_ later tells whether the panel has been opened
    // again meanwhile.
    const std::uint64_t opening = opening_;
    MovingCoinAnimator* coins = _movingCoin.Get();
    if (!coins) {
        engine::Log::Warning("[GameOverPanel] No flying icons are set; the score is paid at once.");
        // Same order as with icons: the score is paid first, and the completion still waits for
        // its delay.
        OnFirstCoinArrived(opening);
        OnLastCoinArrived(opening);
        return;
    }
    engine::Ref<GameOverPanel> self(this);
    coins->Move(
        [self, opening] {
            if (self) self->OnFirstCoinArrived(opening);
        },
        [self, opening] {
            if (self) self->OnLastCoinArrived(opening);
        });
}

void GameOverPanel::ShowScore(int score) {
    if (engine::Text* text = _scoreText.Get()) text->SetText(KiloFormatter::KiloFormat(score));
}

void GameOverPanel::OnFirstCoinArrived(std::uint64_t opening) {
    if (opening != opening_ || !_params) return;
    // Without a calorie controller nothing is paid, but the completion does not depend on this
    // step and still follows.
    if (CalorieController* calories = CalorieController::Instance())
        calories->AddEnergy(static_cast<float>(_params->Score));
}

void GameOverPanel::OnLastCoinArrived(std::uint64_t opening) {
    if (opening != opening_) return;
    engine::Ref<GameOverPanel> self(this);
    ZantraCoroutine::CoroutineController::DoAfterGivenTime(
        kCompleteDelay,
        [self, opening] {
            if (self) self->Complete(opening);
        },
        std::nullopt, false, false);
}

void GameOverPanel::Complete(std::uint64_t opening) {
    if (opening != opening_ || !_params) return;
    // Held here: the completion may change the panel and with it the parameters.
    const std::shared_ptr<GameOverPanelParams> params = _params;
    // The event goes out before the callback, so its subscribers have run by the time the level
    // flow takes over.
    if (params->IsSuccess)
        NextLevelButtonClicked().Raise();
    else
        RetryButtonClicked().Raise();
    if (params->OnCompleted) params->OnCompleted();
}

}  // namespace game
