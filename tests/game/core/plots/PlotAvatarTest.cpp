/*
 * Places the avatar in a loaded world of plots and checks what plots do to it and around it. One
 * test follows a rewarded plot from its trigger through a recorded advert request to the advert
 * result, watching how movement is switched off and on. The other opens a plot and follows its
 * land icon from the throw to the reported landing point. SetUp prepares the saved advert counts
 * before the world is loaded and adds the recording advert controller last.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/device/InternetConnectionController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/core/plots/GridTriggerBehaviour.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "tests/support/game/plots/RecordingAdController.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using engine::Vector3;
using ZantraAds::ZanAdController;
using Format = ZantraUtils::Models::AdFormat;

// The plots with the avatar on them: 4751 is bought with two adverts.
class PlotAvatarTest : public testsupport::game::AvatarWorldTest {
  protected:
    void SetUp() override {
        AvatarWorldTest::SetUp();
        ZantraUtils::InternetConnectionController::SetHasConnection(true);
        ::game::PlayerData::Instance().SetGridsRewardedOpenRemainings("4751:2");
        ::game::PlayerData::Instance().SetGridsRewardedOpenInitials("4751:2");
        std::vector<content::PlotRow> plots = DefaultPlots();
        // Replaces the third default row, so that the plot asks for two adverts and agrees with
        // both saved texts above.
        plots[2] = {.Id = 4751, .Rewarded = true, .RequiredRewardedAmount = 2};
        LoadWorld(plots);
        ads = &engine::SceneObject::Create("Ads").AddComponent<testsupport::game::RecordingAdController>();
    }

    ::game::GridBehaviour& Grid(int id) const { return *world.Grids->Grids.Find(id); }
    engine::Collider& AvatarCollider() const { return *Avatar().Object().GetComponent<engine::Collider>(); }

    testsupport::game::RecordingAdController* ads = nullptr;
};

TEST_F(PlotAvatarTest, WalkingIntoARewardedPlotEndsTheDragAndItsAdvertResultSwitchesMovementOn) {
    int switchedOn = 0;
    ::game::MovementBehaviour::Initialized().Subscribe(engine::Delegate<>::Wrap([&] { ++switchedOn; }));
    PlaceAvatarOn(4750);
    StartDrag({0.0f, 10.0f});
    Steps(1);
    ASSERT_TRUE(Movement().IsPlayerRunning);

    // Calls the trigger handler directly instead of walking the avatar across the border, which
    // keeps the test independent of distance and speed.
    Grid(4751).Triggers->GetComponent<::game::GridTriggerBehaviour>()->OnTriggerEnter(AvatarCollider());
    EXPECT_EQ(ads->RewardedReasons.size(), 1u);
    EXPECT_FALSE(Movement().IsPlayerRunning) << "off and on again";
    EXPECT_TRUE(Movement().MovementEnabled());
    // Running has ended although movement is enabled: the plot switched movement off, which ends
    // the drag, and on again. The one Initialized event is the trace of the second half.
    EXPECT_EQ(switchedOn, 1);

    // An activity switched movement off meanwhile; the end of the plot's attempt switches it on.
    Movement().Deinitialize();
    // NoFill means that no advert was available. A failed attempt must hand movement back too, or
    // the player would stay stuck after it.
    ZanAdController::AdRequestResult().Raise(Format::RewardedVideo, ZantraAds::AdNetworkResult::NoFill);
    EXPECT_TRUE(Movement().MovementEnabled());
    EXPECT_EQ(switchedOn, 2);
}

TEST_F(PlotAvatarTest, AnOpenedPlotTossesItsLandIconAndReportsWhereItLanded) {
    std::vector<Vector3> landed;
    ::game::GridBehaviour::GridOpenedAnimation().Subscribe(
        engine::Delegate<Vector3>::Wrap([&](Vector3 at) { landed.push_back(at); }));
    world.Grids->OpenGrid(4751);
    // The icon starts 5 units above the plot's centre; the landing point is later compared with
    // this spot.
    const Vector3 madeAt = ::game::GridController::CalculateWorldPosition(4751) + Vector3{0.0f, 5.0f, 0.0f};
    engine::SceneObject* icon = nullptr;
    // The icon is not reachable through the plot, so it is searched for among the rigid bodies by
    // a part of its name.
    for (auto* body : engine::SceneObject::FindObjectsOfType<engine::Rigidbody>())
        if (body->Object().Name().find("LandIcon") != std::string::npos) icon = &body->Object();
    ASSERT_NE(icon, nullptr);
    Steps(1);
    const Vector3 v = icon->GetComponent<engine::Rigidbody>()->Velocity();
    // A unit vector times 3 plus 2 up, less one step of gravity.
    const Vector3 thrown = v - Vector3{0.0f, 2.0f, 0.0f};
    // The direction is not fixed, so the length is checked instead; the tolerance leaves room for
    // the gravity step.
    EXPECT_NEAR(thrown.Magnitude(), 3.0f, 0.3f);
    // The landing is reported once within this time. A distance above 1 shows that the event
    // carries where the icon came down, not where it was made.
    RunFor(3.1);
    ASSERT_EQ(landed.size(), 1u);
    EXPECT_GT(Vector3::Distance(landed[0], madeAt), 1.0f);
}

}  // namespace
