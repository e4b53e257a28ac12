/*
 * Fires trigger entries at a finish spot by hand and reads the result from the popup manager's
 * wait list. The fixture ties the spot to plot 4750 and hands it a blocker object, and each test
 * then chooses which conditions to meet: the finish map setting, the open plot, the entering body.
 * An offered popup locks the spot for a while, so the tests move the clock across that limit
 * between entries. The last test puts the player on a scooter to see what the spot does with it
 * before offering.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "foundation/navigation/PopupManager.h"
#include "game/core/finish/FinishPlaceBehaviour.h"
#include "game/core/flow/GameController.h"
#include "game/core/plots/GridController.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/PlayerScooterBehaviour.h"
#include "game/world/avatar/ScooterBehaviour.h"
#include "tests/support/game/plots/PlotScene.h"

namespace {

using game::FinishPlaceBehaviour;

// A finish spot that needs plot 4750 (closed at start) on the plot test map, with a popup manager.
class FinishPlaceTest : public testsupport::game::PlotTest {
  protected:
    void SetUp() override {
        PlotTest::SetUp();
        BuildScene("4749");
        SetUpGrids();
        popups = &engine::SceneObject::Create("Popups").AddComponent<ZantraNavigation::PopupManager>();
        avatar = &engine::SceneObject::Create("Player").AddComponent<game::Player>();
        blocker = &engine::SceneObject::Create("FinishBlocker");
        place = &engine::SceneObject::Create("FinishPlace").AddComponent<FinishPlaceBehaviour>();
        place->RequiredGridId = 4750;
        place->FinishCollider = blocker;
        place->GridController = controller;
        // One frame lets the components start with the references assigned above already in place.
        RunFrames(1);
    }
    void EnableFinishMap() {
        ReceiveServerSettings({{"finishMapEnabled", "True"}});
        RunFor(0.1);
    }
    // Popups offered since the last look; the wait list is emptied so the next look counts afresh.
    int Offered() {
        const int count = static_cast<int>(popups->WaitList().Count());
        popups->EmptyQueue();
        return count;
    }

    ZantraNavigation::PopupManager* popups = nullptr;
    game::Player* avatar = nullptr;
    engine::SceneObject* blocker = nullptr;
    FinishPlaceBehaviour* place = nullptr;
};

TEST_F(FinishPlaceTest, WithTheFinishMapOffTheSpotBlocksAndNeverReacts) {
    gameController->SetIsInitialized(true);
    EXPECT_TRUE(blocker->ActiveSelf());
    controller->OpenGrid(4750);
    RunFor(1.0);
    // The plot is open and the body is the player's, so only the missing setting can hold the
    // popup back.
    place->OnTriggerEnter(PlayerCollider());
    EXPECT_EQ(Offered(), 0);
    EXPECT_FALSE(place->Locker());
}

TEST_F(FinishPlaceTest, TheSpotOffersThePopupOnceEveryThreeSecondsOnceItsPlotIsOpen) {
    EnableFinishMap();
    gameController->SetIsInitialized(true);
    // No frame runs after the flag is set, so the blocker must already be gone when the setter
    // returns.
    EXPECT_FALSE(blocker->ActiveSelf());

    // Closed plot, or another body: nothing.
    place->OnTriggerEnter(PlayerCollider());
    EXPECT_EQ(Offered(), 0);
    controller->OpenGrid(4750);
    RunFor(1.0);
    place->OnTriggerEnter(OtherCollider());
    EXPECT_EQ(Offered(), 0);

    // Two entries without a frame between them give one popup: the first takes the lock and the
    // second meets it.
    place->OnTriggerEnter(PlayerCollider());
    place->OnTriggerEnter(PlayerCollider());
    EXPECT_EQ(Offered(), 1);
    // The refused entry at 2.9 seconds must not restart the wait. If it did, the lock would last
    // until 5.9 and still be held at 3.1, where it is expected to be free.
    RunFor(2.9);
    place->OnTriggerEnter(PlayerCollider());
    EXPECT_EQ(Offered(), 0);
    RunFor(0.2);
    EXPECT_FALSE(place->Locker());
    place->OnTriggerEnter(PlayerCollider());
    EXPECT_EQ(Offered(), 1);
}

TEST_F(FinishPlaceTest, ARiddenScooterGoesBackToItsStandUntakenBeforeThePopup) {
    EnableFinishMap();
    controller->OpenGrid(4750);
    RunFor(1.0);
    auto& side = avatar->Object().AddComponent<game::PlayerScooterBehaviour>();
    avatar->PlayerScooterBehaviour = &side;
    auto& scooter = engine::SceneObject::Create("Scooter").AddComponent<game::ScooterBehaviour>();
    side.SetScooter(&scooter);
    int returned = 0;
    game::ScooterBehaviour::ScooterReset().Subscribe(engine::Delegate<>::Wrap([&returned] { ++returned; }));

    scooter.IsScooterTaken = true;  // parked: left as it is
    place->OnTriggerEnter(PlayerCollider());
    EXPECT_EQ(returned, 0);
    EXPECT_TRUE(scooter.IsScooterTaken);
    EXPECT_EQ(Offered(), 1);

    // Outlasts the lock left by the first offer, which would otherwise hold back the second popup.
    RunFor(3.1);
    scooter.IsRiding = true;
    place->OnTriggerEnter(PlayerCollider());
    EXPECT_EQ(returned, 1);
    EXPECT_FALSE(scooter.IsRiding);
    // The flag was still true from the parked half, so false here shows that the return cleared
    // it.
    EXPECT_FALSE(scooter.IsScooterTaken);
    EXPECT_EQ(Offered(), 1);
}

}  // namespace
