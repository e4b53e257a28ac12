/*
 * Checks what the dispatcher and the start panel rely on from every spot: its declared kind and
 * reason, its active flag and event, its attachment to the dispatcher, and the moment of its
 * set-up. Spots are added to bare objects without plots or triggers, and the tests call their
 * interface directly instead of walking the avatar to them. Ended activities are collected in one
 * list, filled by a subscription made after the world has loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/activities/minigames/BarbellBehaviour.h"
#include "game/activities/minigames/CandyTreeBehaviour.h"
#include "game/activities/minigames/GymCenterBehaviour.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/activities/minigames/RopeJumpBehaviour.h"
#include "game/activities/minigames/WallClimbBehaviour.h"
#include "game/core/flow/GameController.h"
#include "game/world/avatar/Player.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using game::MiniGameController;
using game::MiniGames;

// Counts its set-up, which the base queues until the game is initialised.
class CountingMiniGame : public game::BaseMiniGameBehaviour {
  public:
    std::string RewardedReason() const override { return "Counting"; }
    // A borrowed kind; no expectation compares it for this class.
    MiniGames MiniGameType() const override { return MiniGames::GymCenter; }
    bool HaveRageMode() const override { return false; }
    void InitializeInternal() override { ++initialized; }
    int initialized = 0;
};

// Supplies a loaded world, a factory for bare spots and the list of activities whose end was
// announced.
class MiniGameContractTest : public testsupport::game::AvatarWorldTest {
  protected:
    void SetUp() override {
        AvatarWorldTest::SetUp();
        LoadWorld();
        MiniGameController::MiniGameEnded().Subscribe(
            engine::Delegate<MiniGames>::Wrap([this](MiniGames kind) { ended.push_back(kind); }));
    }

    // Each call makes a new object with a new component, so two calls with the same type give
    // independent spots.
    template <class T>
    T& Spot() {
        return engine::SceneObject::Create("Spot").AddComponent<T>();
    }

    std::vector<MiniGames> ended;
};

TEST_F(MiniGameContractTest, TheGymSpotsAndTheTreeDeclareTheirKindReasonAndNoRage) {
    struct Row {
        game::IMiniGame* game;
        MiniGames kind;
        const char* reason;
    } rows[] = {
        {&Spot<game::BarbellBehaviour>(), MiniGames::Barbell, "Barbell"},
        {&Spot<game::GymCenterBehaviour>(), MiniGames::GymCenter, "GymCenter"},
        {&Spot<game::RopeJumpBehaviour>(), MiniGames::RopeJump, "RopeJump"},
        {&Spot<game::WallClimbBehaviour>(), MiniGames::WallClimb, "WallClimb"},
        {&Spot<game::CandyTreeBehaviour>(), MiniGames::CandyTree, "CandyTree"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reason);
        EXPECT_EQ(row.game->MiniGameType(), row.kind);
        EXPECT_EQ(row.game->RewardedReason(), row.reason);
        EXPECT_FALSE(row.game->HaveRageMode());
        EXPECT_FALSE(row.game->IsFreeRewarded());
        // A spot that was only created is not active; it takes a start to set the flag.
        EXPECT_FALSE(row.game->IsMiniGameActive());
    }
}

TEST_F(MiniGameContractTest, EveryStartAndEndWritesTheFlagAndRaisesTheEvent) {
    // The base's own start and end, without a spot's run.
    auto& spot = Spot<CountingMiniGame>();
    std::vector<bool> seen;
    // The handler reads the flag while the event is being raised, so the recorded values also
    // prove that the flag is written before the event goes out.
    spot.MiniGameActiveStateChanged().Subscribe(
        engine::Delegate<>::Wrap([&] { seen.push_back(spot.IsMiniGameActive()); }));
    spot.StartMiniGame();
    spot.StartMiniGame();  // again while active: raised again
    spot.EndMiniGame();
    spot.StartMiniGameWithReward(false);  // the base only marks the spot active
    // One entry per call: start, start again, end, start with reward. Dropping the repeated start
    // as a no-op would leave only three.
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::None) << "a start does not attach the spot";
}

TEST_F(MiniGameContractTest,
       ThePanelAttachingASpotMakesItTheCurrentActivityAndLettingItGoEndsWhateverIsCurrent) {
    auto& spot = Spot<game::BarbellBehaviour>();
    // Stands in for the start panel: true attaches the spot to the dispatcher, false lets it go.
    spot.OnMiniGameStartUIActiveStateChanged(true);
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::Barbell);
    EXPECT_EQ(Dispatcher().ActiveMinigame(), &spot);
    EXPECT_TRUE(ended.empty());

    // A walking pad stepped on meanwhile is what the let-go ends.
    Dispatcher().SetCurrentMinigame(MiniGames::WalkingPad);
    spot.OnMiniGameStartUIActiveStateChanged(false);
    // The list names the walking pad and not the barbell, although the barbell is the spot let go:
    // the end goes by the current activity.
    EXPECT_EQ(ended, std::vector<MiniGames>{MiniGames::WalkingPad});
    EXPECT_EQ(Dispatcher().CurrentMinigame(), MiniGames::None);
    EXPECT_EQ(Dispatcher().ActiveMinigame(), nullptr);
}

TEST_F(MiniGameContractTest, AnAttachedSpotReadsAsAbsentOnceDestroyed) {
    auto& spot = Spot<game::WallClimbBehaviour>();
    spot.OnMiniGameStartUIActiveStateChanged(true);
    engine::SceneObject::Destroy(spot.Object());
    // A frame passes so that the destruction has taken effect before the dispatcher is asked.
    Steps(1);
    EXPECT_EQ(Dispatcher().ActiveMinigame(), nullptr);
}

TEST_F(MiniGameContractTest, ASpotsOwnSetUpWaitsForTheGameToBeInitialised) {
    // Must come before the spot is created, or its set-up would run at once, as the last check
    // shows.
    world.Game->SetIsInitialized(false);
    auto& waiting = Spot<CountingMiniGame>();
    EXPECT_EQ(waiting.initialized, 0);
    // The player reference does not wait for the initialisation; only the spot's own set-up does.
    EXPECT_EQ(waiting.Player(), &Avatar());
    world.Game->SetIsInitialized(true);
    // No frame runs in between, so setting the flag itself releases the queued set-up, and exactly
    // once.
    EXPECT_EQ(waiting.initialized, 1);
    EXPECT_EQ(Spot<CountingMiniGame>().initialized, 1) << "at once when the game already runs";
}

}  // namespace
