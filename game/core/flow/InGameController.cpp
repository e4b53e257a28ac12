/*
 * Carries a level from its template to the level-end panel. Initialize creates the level object
 * and hands it a continuation that changes the panel, calls StartGame and then the caller's
 * callback. StartGame hooks the static Completed event, whose handler leads through EndGame to a
 * delayed routine; the panel parameters built there carry the callback that raises GameEnded. Call
 * Dispose before another Initialize, which replaces _currentLevel without destroying the old
 * object.
 */
#include "game/core/flow/InGameController.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PanelManager.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/guidance/TutorialController.h"
#include "game/screens/screens/GameOverPanelParams.h"
#include "game/world/feedback/LevelBehaviour.h"

namespace game {

namespace {

struct InGameEvents {
    engine::Event<> gameStarted;
    engine::Event<bool> gameEnded;
};

// The function-local static is constructed on the first call, so subscribing doesn't depend on the
// initialisation order of statics in other source files.
InGameEvents& Events() {
    static engine::ProcessLocal<InGameEvents> events;
    return *events;
}

constexpr const char* kLevelPath = "Levels/Level_";
// Seconds of game time between the level's end and the level-end panel.
constexpr float kEndDelay = 1.0f;
// The level's score is drawn from [100, 200).
constexpr int kMinScore = 100;
constexpr int kScoreLimit = 200;

}  // namespace

engine::Event<>& InGameController::GameStarted() {
    return Events().gameStarted;
}
engine::Event<bool>& InGameController::GameEnded() {
    return Events().gameEnded;
}

engine::Template InGameController::GetLevelToLoad(int playerLevel) const {
    if (_levelList.empty()) {
        engine::Log::Error("The level list is empty; no level object is loaded.");
        return {};
    }
    const long long count = static_cast<long long>(_levelList.size());
    // With three names, level 4 gives 3 % 3 = 0, the first name; level 0 gives -1, which the next
    // line turns into 2, the last. The wider type keeps the subtraction from overflowing at the
    // lowest int.
    long long index = (static_cast<long long>(playerLevel) - 1) % count;
    if (index < 0) index += count;
    return engine::Templates::Get(kLevelPath + _levelList[static_cast<std::size_t>(index)]);
}

void InGameController::Initialize(std::function<void()> callback) {
    const engine::Template level = GetLevelToLoad(PlayerData::Instance().PlayerLevel());
    LevelBehaviour* behaviour = nullptr;
    if (level) {
        behaviour = level.Instantiate().GetComponent<LevelBehaviour>();
        if (!behaviour)
            engine::Log::Error("The level template " + level.Name() + " holds no LevelBehaviour.");
    }
    _currentLevel = engine::Ref<LevelBehaviour>(behaviour);

    // The continuation holds a Ref instead of a bare pointer: if the controller is gone when it
    // runs, the panel change, the start and the callback are all skipped.
    engine::Ref<InGameController> self(this);
    auto onInitialized = [self, callback = std::move(callback)] {
        InGameController* controller = self.Get();
        if (!controller) return;
        if (auto* panels = ZantraNavigation::Nav::Panel()) panels->ChangePanel(GameContentTypes::InGamePanel);
        controller->StartGame();
        if (callback) callback();
    };
    // Without a level object the game still starts, on the scene as it stands.
    if (behaviour)
        behaviour->Initialize(std::move(onInitialized));
    else
        onInitialized();
}

void InGameController::StartGame() {
    // Once per level object, however often the game is started on it.
    LevelBehaviour::Completed().Unsubscribe(this, &InGameController::OnLevelCompleted);
    LevelBehaviour::Completed().Subscribe(this, &InGameController::OnLevelCompleted);
    GameStarted().Raise();
}

void InGameController::OnLevelCompleted(bool isSuccess) {
    EndGame(isSuccess);
    // EndGame only schedules the panel, so the tutorial stops without waiting for the delay.
    if (TutorialController* tutorials = TutorialController::Instance()) tutorials->StopActiveTutorial();
}

void InGameController::EndGame(bool success) {
    LevelBehaviour::Completed().Unsubscribe(this, &InGameController::OnLevelCompleted);
    ZantraCoroutine::CoroutineController::StartCoroutine(
        EndGameRoutine(engine::Ref<InGameController>(this), success),
        /*overrideIfExists=*/false);
}

engine::Routine InGameController::EndGameRoutine(engine::Ref<InGameController> self, bool success) {
    co_await engine::WaitForSeconds(kEndDelay);
    // The controller may have been destroyed during the wait; then no panel is requested and
    // GameEnded isn't raised from here.
    if (!self) co_return;
    engine::Log::Info("GameoverPanel");
    const int score = engine::Random::Range(kMinScore, kScoreLimit);
    // The callback captures only the result: GameEnded is static, so raising it doesn't need this
    // controller to be alive.
    auto params =
        std::make_shared<GameOverPanelParams>(success, score, [success] { GameEnded().Raise(success); });
    if (auto* panels = ZantraNavigation::Nav::Panel()) panels->ChangePanel(std::move(params));
}

void InGameController::Dispose() {
    // Null when no level was loaded or it is already gone, so a repeated call does nothing.
    LevelBehaviour* level = _currentLevel.Get();
    if (!level) return;
    // Runs before the destruction, while the level's scene object still exists.
    level->Dispose();
    engine::SceneObject::Destroy(level->Object());
    _currentLevel.Reset();
}

void InGameController::OnDestroy() {
    // Completed is static and outlives this controller, so a handler left on it would refer to a
    // destroyed object.
    LevelBehaviour::Completed().Unsubscribe(this, &InGameController::OnLevelCompleted);
}

}  // namespace game
