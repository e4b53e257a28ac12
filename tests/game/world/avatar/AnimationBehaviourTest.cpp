/*
 * Checks the avatar's animation component on a loaded world, from two sides. The first tests call
 * its operations and read the animator's parameters, triggers and transitions back. The body tests
 * change the calorie and energy meters instead and watch the blend shapes, the Fatness parameter
 * and the burn particle follow. Parameters change at once, but transitions, body tweens and the
 * particle's stop need steps of 0.02 s, so 50 steps are one second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/SkinnedMeshRenderer.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/player/PlayerData.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/Player.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using game::AnimationBehaviour;

class AnimationBehaviourTest : public testsupport::game::AvatarWorldTest {
  protected:
    // The base fixture has to be set up before the world can load; the avatar and its animator
    // come with the world.
    void SetUp() override {
        AvatarWorldTest::SetUp();
        LoadWorld();
    }
    engine::Animator& Anim() const { return AvatarAnimator(); }
    // Serves for triggers as well as bools: a trigger reads as true from being set until it is
    // consumed or reset.
    bool Param(const std::string& name) const { return Anim().GetBool(name); }
};

// All rows act on the same avatar, and only triggers are reset between them, so bools carry over.
// Stopping the box starts from the boxing the row before left on, and switching the scooter off
// starts from a held scooter. Moving or removing a row can change what its neighbours prove. No
// step runs in between, so the state machine cannot consume a trigger before it is read.
TEST_F(AnimationBehaviourTest, EachOperationSetsItsParameters) {
    struct Row {
        const char* name;
        std::function<void(AnimationBehaviour&)> act;
        std::vector<std::pair<std::string, bool>> expected;
    } rows[] = {
        {"run", [](AnimationBehaviour& a) { a.ToggleRunAnimation(true); }, {{"Running", true}}},
        {"sprint", [](AnimationBehaviour& a) { a.ToggleSprintAnimation(true); }, {{"Sprint", true}}},
        {"box",
         [](AnimationBehaviour& a) { a.ToggleBoxAnimation(true); },
         {{"Boxing", true}, {"Running", false}}},
        {"stop boxing",
         [](AnimationBehaviour& a) { a.ToggleBoxAnimation(false); },
         {{"Boxing", false}, {"Running", true}}},
        {"hold the tree", [](AnimationBehaviour& a) { a.ToggleHoldAnimation(true); }, {{"HoldTree", true}}},
        {"snatch", [](AnimationBehaviour& a) { a.ToggleSnatchAnimation(true); }, {{"Snatch", true}}},
        {"sit-ups stop the run first",
         [](AnimationBehaviour& a) {
             // The run is switched on first, so that a false Running must come from the sit-up and
             // not from an earlier row.
             a.ToggleRunAnimation(true);
             a.ToggleSitupStartAnimation(true);
         },
         {{"Running", false}, {"SitupStart", true}}},
        {"push-ups stop the run first",
         [](AnimationBehaviour& a) {
             // As with the sit-ups, Running has to be true beforehand for the check to mean
             // anything.
             a.ToggleRunAnimation(true);
             a.TogglePushUpStartAnimation(true);
         },
         {{"Running", false}, {"PushUp", true}}},
        {"rope", [](AnimationBehaviour& a) { a.ToggleRopeJumpAnimation(true); }, {{"RopeJumpStart", true}}},
        {"climb", [](AnimationBehaviour& a) { a.ToggleClimbAnimation(true); }, {{"Climb", true}}},
        {"boat", [](AnimationBehaviour& a) { a.ToggleShipAnimation(true); }, {{"BoatDrive", true}}},
        {"shake", [](AnimationBehaviour& a) { a.PlayShakeAnimation(); }, {{"ShakeTree", true}}},
        {"lift", [](AnimationBehaviour& a) { a.TriggerSnatchAnimation(); }, {{"SnatchTrigger", true}}},
        {"sit-up", [](AnimationBehaviour& a) { a.TriggerSitupStartAnimation(); }, {{"Situp", true}}},
        {"burpee", [](AnimationBehaviour& a) { a.TriggerBurpeeStartAnimation(); }, {{"Burpee", true}}},
        {"jump", [](AnimationBehaviour& a) { a.TriggerRopeJumpStartAnimation(); }, {{"RopeJump", true}}},
        {"feed", [](AnimationBehaviour& a) { a.TriggerFeedingAnimation(); }, {{"Feeding", true}}},
        {"harvest", [](AnimationBehaviour& a) { a.TriggerHarvestingAnimation(); }, {{"Harvesting", true}}},
        {"poke", [](AnimationBehaviour& a) { a.TriggerPokingAnimation(); }, {{"Poking", true}}},
        {"shaker",
         [](AnimationBehaviour& a) { a.TriggerShakerShakingAnimation(); },
         {{"ShakingShaker", true}}},
        {"rage", [](AnimationBehaviour& a) { a.TriggerRageModeAnimation(); }, {{"RageMode", true}}},
        {"reset", [](AnimationBehaviour& a) { a.ResetAnimator(); }, {{"Reset", true}}},
        {"scooter on",
         [](AnimationBehaviour& a) { a.ToggleScooter(true); },
         {{"ScooterHold", true}, {"ScooterHoldStart", true}}},
        {"scooter off fires nothing",
         [](AnimationBehaviour& a) { a.ToggleScooter(false); },
         {{"ScooterHold", false}, {"ScooterHoldStart", false}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this the ScooterHoldStart fired by switching the scooter on would still read as
        // true in the row that expects switching it off to fire nothing.
        Animations().ResetTriggers();
        row.act(Animations());
        for (const auto& [parameter, value] : row.expected) EXPECT_EQ(Param(parameter), value) << parameter;
    }
    Animations().SetAnimationSpeed(1.3f);
    EXPECT_FLOAT_EQ(Anim().GetFloat("Speed"), 1.3f);
    Animations().ToggleRootMotion(true);
    EXPECT_TRUE(Anim().ApplyRootMotion());
}

TEST_F(AnimationBehaviourTest, ResettingClearsEveryTriggerOrJustFeedingAndHarvesting) {
    // Goes through the controller's own parameter list, so a trigger added there is covered
    // without a change here.
    auto setAll = [this] {
        for (const auto& p : Anim().Parameters())
            if (p.Type == engine::AnimatorControllerParameterType::Trigger) Anim().SetTrigger(p.NameHash);
    };
    auto setTriggers = [this] {
        std::vector<std::string> on;
        for (const auto& p : Anim().Parameters())
            if (p.Type == engine::AnimatorControllerParameterType::Trigger && Anim().GetBool(p.NameHash))
                on.push_back(p.Name);
        return on;
    };
    setAll();
    Animations().ResetFeedingAndHarvesting();
    const std::vector<std::string> left = setTriggers();
    // The controller has 12 triggers, and clearing Feeding and Harvesting leaves 10. The number
    // has to follow when a trigger is added or removed.
    EXPECT_EQ(left.size(), 10u);
    EXPECT_EQ(std::count(left.begin(), left.end(), "Feeding"), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), "Harvesting"), 0);
    Animations().ResetScooterTrigger();
    EXPECT_FALSE(Param("ScooterHoldStart"));
    Animations().ResetTriggers();
    EXPECT_TRUE(setTriggers().empty());
}

TEST_F(AnimationBehaviourTest, TheCurrentAnimationCountsOnlyOnceNoTransitionRuns) {
    EXPECT_TRUE(Animations().IsCurrentAnimation("Idle"));
    Animations().ToggleRunAnimation(true);
    Steps(2);
    // Two steps are 0.04 s, inside the blend from Idle to Run. The assertion is fatal because the
    // next two checks say nothing unless a transition is running.
    ASSERT_TRUE(Animations().IsInTransition());
    EXPECT_FALSE(Animations().IsCurrentAnimation("Idle")) << "the current state, but mid-fade";
    EXPECT_FALSE(Animations().IsCurrentAnimation("Run"));
    // Another 0.4 s is enough for the blend to end, after which Run counts as the current
    // animation.
    Steps(20);
    EXPECT_FALSE(Animations().IsInTransition());
    EXPECT_TRUE(Animations().IsCurrentAnimation("Run"));
    EXPECT_GT(Animations().GetCurrentAnimationNormalizedTime(), 0.0f);
}

// ---- the body

class BodyTest : public testsupport::game::AvatarWorldTest {
  protected:
    engine::SkinnedMeshRenderer& Body() const { return *Animations().SkinnedMesh; }
    engine::ParticleSystem& Burn() const { return *Animations().CalorieBurnParticle; }
    // The order matters: the server setting and the saved meters have to be in place before the
    // world loads. The controller's capacities are set again afterwards, so that the shares are
    // taken of 200 calories and 400 energy. With true no setting is sent, so the mode stays at its
    // default.
    void Load(bool fastFatness) {
        if (!fastFatness) ReceiveServerSettings(engine::Json{{"fastFatnessEnabled", "False"}});
        game::PlayerData& data = game::PlayerData::Instance();
        data.SetCalorieCapacity(200);
        data.SetEnergyCapacity(400);
        data.SetCalorie(50.0f);
        data.SetEnergy(100.0f);
        LoadWorld();
        world.Calories->SetCalorieCapacity(200);
        world.Calories->SetEnergyCapacity(400);
    }
};

TEST_F(BodyTest, InPlainModeTheCalorieMeterShapesTheBodyOverASecond) {
    game::PlayerData::Instance().SetCalorieStorageLevel(1);
    Load(false);
    // The meters loaded with the capacities of level 1; set them again to follow the numbers here.
    world.Calories->SetCalorie(50.0f);
    // The tween lasts a second and 60 steps are 1.2 s. The share is 50 / 200 = 0.25, which gives a
    // weight of 0.25 * 65 = 16.25, while the Fatness parameter takes the bare share.
    Steps(60);
    EXPECT_NEAR(Body().GetBlendShapeWeight(AnimationBehaviour::FatBlendShape), 0.25f * 65.0f, 1e-3f);
    EXPECT_NEAR(AvatarAnimator().GetFloat("Fatness"), 0.25f, 1e-5f);

    world.Calories->SetCalorie(100.0f);
    Steps(25);  // half-way: between the two shares
    const float midway = Body().GetBlendShapeWeight(AnimationBehaviour::FatBlendShape);
    EXPECT_GT(midway, 0.25f * 65.0f);
    EXPECT_LT(midway, 0.5f * 65.0f);
    // A second change completes the first at once, then tweens from its own previous value.
    world.Calories->SetCalorie(150.0f);
    // Read without a step in between: the weight has to jump from its midway value to 0.5 * 65 =
    // 32.5 within the call. Afterwards it moves on to 150 / 200 * 65 = 48.75.
    EXPECT_NEAR(Body().GetBlendShapeWeight(AnimationBehaviour::FatBlendShape), 0.5f * 65.0f, 1e-3f);
    Steps(55);
    EXPECT_NEAR(Body().GetBlendShapeWeight(AnimationBehaviour::FatBlendShape), 0.75f * 65.0f, 1e-3f);
    EXPECT_NEAR(AvatarAnimator().GetFloat("Fatness"), 0.75f, 1e-5f);
}

TEST_F(BodyTest, TheEnergyMeterShapesTheFitBlendShapeInEitherMode) {
    // The fatness model goes first because Load sends a setting only to switch it off, and nothing
    // here would switch it on again.
    for (bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "fatness model" : "plain");
        Load(fast);
        world.Calories->SetEnergy(100.0f);
        Steps(60);
        // Energy maps onto the full weight of 100, not 65: 100 of 400 gives 25 and 300 of 400
        // gives 75.
        EXPECT_NEAR(Body().GetBlendShapeWeight(AnimationBehaviour::FitBlendShape), 25.0f, 1e-3f);
        world.Calories->SetEnergy(300.0f);
        Steps(60);
        EXPECT_NEAR(Body().GetBlendShapeWeight(AnimationBehaviour::FitBlendShape), 75.0f, 1e-3f);
    }
}

TEST_F(BodyTest, TheBurnParticlePlaysWhileCaloriesDropAndStopsASecondAfterTheLast) {
    Load(true);
    world.Calories->SetCalorie(100.0f);
    Steps(5);
    EXPECT_FALSE(Burn().IsPlaying()) << "a gain shows nothing";
    world.Calories->SetCalorie(90.0f);
    EXPECT_TRUE(Burn().IsPlaying());
    Steps(40);
    world.Calories->SetCalorie(80.0f);  // a second drop within the second restarts the wait
    Steps(40);
    // Now 1.6 s after the first drop but only 0.8 s after the second, so a wait that was not
    // restarted would already have stopped the particle.
    EXPECT_TRUE(Burn().IsPlaying());
    world.Calories->SetCalorie(120.0f);  // gains neither start nor stop it
    // This brings the last drop to 1.1 s ago and the gain to only 0.3 s ago; had the gain
    // restarted the wait, the particle would still play.
    Steps(15);
    EXPECT_FALSE(Burn().IsPlaying());
}

}  // namespace
