/*
 * Watches the chosen mini games on the same object and plays a tutorial when one of them runs
 * without player input for long enough. Awake collects the games, and OnEnable and OnDisable pair
 * the subscriptions to their state events. An event leads to BeginReminder, whose routine waits
 * out the idle time and then plays; the callback given to Play enters BeginReminder again, so the
 * cycle lasts until the game stops.
 */
#include "game/world/feedback/TutorialReminderBehaviour.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "foundation/helpers/BitmaskFlagExtensions.h"
#include "game/core/config/GameConfig.h"
#include "game/core/input/InputController.h"

namespace game {

void TutorialReminderBehaviour::Awake() {
    for (IMiniGame* game : Object().GetComponents<IMiniGame>())
        if (Game::Scripts::Extensions::BitmaskFlagExtensions::Contains(game->MiniGameType(),
                                                                       s_miniGamesToRemind))
            _targetMiniGames.emplace_back(game);
}

void TutorialReminderBehaviour::OnEnable() {
    for (const MiniGameRef& target : _targetMiniGames)
        if (IMiniGame* game = target.Get())
            game->MiniGameActiveStateChanged().Subscribe(
                this, &TutorialReminderBehaviour::OnMiniGameActiveStateChanged);
}

void TutorialReminderBehaviour::OnDisable() {
    for (const MiniGameRef& target : _targetMiniGames)
        if (IMiniGame* game = target.Get())
            game->MiniGameActiveStateChanged().Unsubscribe(
                this, &TutorialReminderBehaviour::OnMiniGameActiveStateChanged);
}

void TutorialReminderBehaviour::OnMiniGameActiveStateChanged() {
    // The event carries no argument, so the list is searched for the running game; the first
    // active one in component order wins, and a change to inactive finds none and does nothing.
    for (const MiniGameRef& target : _targetMiniGames)
        if (const IMiniGame* game = target.Get(); game && game->IsMiniGameActive()) {
            BeginReminder(target);
            return;
        }
}

void TutorialReminderBehaviour::BeginReminder(MiniGameRef target) {
    engine::Routines::Start(*this, Remind(std::move(target)));
}

engine::Routine TutorialReminderBehaviour::Remind(MiniGameRef target) {
    const double start = engine::Time::GameTime();
    while (true) {
        const IMiniGame* game = target.Get();
        if (!game || !game->IsMiniGameActive()) co_return;
        // Idle time counts from the later of the routine's start and the last input. With an
        // interval of 10, a start at 100 and input at 90, it plays at 110; input at 105 moves that
        // to 115.
        const double idleSince = std::max(start, static_cast<double>(InputController::LastInputTime()));
        if (engine::Time::GameTime() - idleSince >= GameConfig::Instance().TutorialRemindInterval.Value())
            break;
        co_await engine::NextFrame();
    }
    TutorialController* tutorials = TutorialController::Instance();
    if (!tutorials) co_return;
    // The callback may run after this component has gone, so it holds a reference to check rather
    // than a bare this.
    engine::Ref<TutorialReminderBehaviour> self(this);
    tutorials->Play(
        _tutorialType,
        [self, target] {
            if (TutorialReminderBehaviour* reminder = self.Get()) reminder->BeginReminder(target);
        },
        "", 1.0f, nullptr);
}

}  // namespace game
