/*
 * Checks how a change in calories becomes a fatness between 0 and 65 and how that value reaches
 * the avatar's body. A test sets the capacity and a starting fatness on the calorie controller and
 * then requests a change there. The result shows in two places: the stored value changes at once,
 * while the blend shape follows over later steps. The source handed over with a request decides
 * how its size is worked out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/rendering/SkinnedMeshRenderer.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/economy/ICalorieSource.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/FatnessBehaviour.h"
#include "game/world/avatar/Player.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using game::CalorieSourceKind;

// A calorie source of each kind, sharing the capacity by the count it is given.
struct TestSource : game::ICalorieSource {
    CalorieSourceKind kind = CalorieSourceKind::Other;
    int share = 0;
    CalorieSourceKind SourceKind() const override { return kind; }
    int ShareCount() const override { return share; }
};

class FatnessTest : public testsupport::game::AvatarWorldTest {
  protected:
    void SetUp() override {
        AvatarWorldTest::SetUp();
        LoadWorld();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests need no null check
        // of their own.
        ASSERT_NE(Animations().Fatness(), nullptr) << "the fatness model is on by default";
    }
    float Stored() const { return world.Calories->Fatness(); }
    float BodyFat() const { return Animations().SkinnedMesh->GetBlendShapeWeight(0); }
};

TEST_F(FatnessTest, EachKindOfSourceSizesItsStep) {
    // A step is a part of 65. A tree with 4 candies left gives 65 / 4 = 16.25; its 12 calories are
    // ignored, as they would give 12 / 220 * 65 = 3.5. A tree, crop farmer or drink farm with a
    // count of 0, and the kind Other, go by calories: 22 / 220 * 65 = 6.5. The sum is then held to
    // 0..65, so 60 + 8.125 ends at 65.
    struct Row {
        const char* name;
        bool hasSource;
        CalorieSourceKind kind;
        int share;
        float amount;
        int capacity;
        float start;
        float expected;
    } rows[] = {
        {"a tree still holding 4 candies", true, CalorieSourceKind::CandyTree, 4, 12.0f, 220, 0.0f, 16.25f},
        {"the last candy of a tree", true, CalorieSourceKind::CandyTree, 0, 22.0f, 220, 0.0f, 6.5f},
        {"a farm animal's food, whatever its calories", true, CalorieSourceKind::FarmAnimal, 0, 500.0f, 220,
         0.0f, 8.125f},
        {"a crop collection of collect size 2", true, CalorieSourceKind::PlayerCropFarmer, 2, 99.0f, 220,
         0.0f, 65.0f / 64.0f},
        {"an energy-drink farm of 16 items", true, CalorieSourceKind::EnergyDrinkFarm, 16, 99.0f, 220, 0.0f,
         65.0f / 32.0f},
        {"another source", true, CalorieSourceKind::Other, 7, 22.0f, 220, 0.0f, 6.5f},
        {"a burn of a quarter of the meter", false, CalorieSourceKind::Other, 0, -55.0f, 220, 30.0f, 13.75f},
        {"the trainer emptying the meter", false, CalorieSourceKind::Other, 0, -220.0f, 220, 40.0f, 0.0f},
        {"never above the maximum", true, CalorieSourceKind::FarmAnimal, 0, 1.0f, 220, 60.0f, 65.0f},
        {"never below zero", false, CalorieSourceKind::Other, 0, -100.0f, 220, 5.0f, 0.0f},
        // Server values that would divide by zero keep the body finite.
        {"a crop farmer of collect size 0", true, CalorieSourceKind::PlayerCropFarmer, 0, 22.0f, 220, 0.0f,
         6.5f},
        {"an energy-drink farm of no items", true, CalorieSourceKind::EnergyDrinkFarm, 0, 22.0f, 220, 0.0f,
         6.5f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        world.Calories->SetCalorieCapacity(row.capacity);
        world.Calories->SetFatness(row.start);
        TestSource source;
        source.kind = row.kind;
        source.share = row.share;
        // Without a source the signed amount over the capacity sizes the change: -55 / 220 * 65 =
        // -16.25, which takes 30 down to 13.75.
        world.Calories->ChangeFatness(row.amount, row.hasSource ? &source : nullptr);
        EXPECT_NEAR(Stored(), row.expected, 1e-4f) << "stored at once";
        // Sixty steps let the tween finish. The animator gets the value as a fraction of 65, so
        // 16.25 arrives there as 0.25.
        Steps(60);
        EXPECT_NEAR(BodyFat(), row.expected, 1e-3f);
        EXPECT_NEAR(AvatarAnimator().GetFloat("Fatness"), row.expected / 65.0f, 1e-5f);
    }
}

TEST_F(FatnessTest, RequestsThatHaveNoSizeLeaveTheFatnessAsItIs) {
    world.Calories->SetCalorieCapacity(220);
    world.Calories->SetFatness(10.0f);
    Steps(60);
    // Adding to NaN gives NaN, so one such request would spoil the stored value for good; it has
    // to be dropped whole.
    world.Calories->ChangeFatness(std::numeric_limits<float>::quiet_NaN(), nullptr);
    Steps(60);
    EXPECT_EQ(Stored(), 10.0f);
    EXPECT_FALSE(std::isnan(BodyFat()));
    TestSource tree;
    tree.kind = CalorieSourceKind::CandyTree;
    tree.share = 3;
    // Without a capacity every share is zero and the step keeps finite.
    for (const auto& kind : {CalorieSourceKind::CandyTree, CalorieSourceKind::PlayerCropFarmer,
                             CalorieSourceKind::FarmAnimal, CalorieSourceKind::EnergyDrinkFarm}) {
        tree.kind = kind;
        EXPECT_TRUE(std::isfinite(game::FatnessBehaviour::Step(5.0f, &tree, 0)));
    }
}

TEST_F(FatnessTest, ARequestDuringTheTweenFirstCompletesIt) {
    world.Calories->SetCalorieCapacity(220);
    world.Calories->SetFatness(0.0f);
    TestSource animal;
    animal.kind = CalorieSourceKind::FarmAnimal;
    world.Calories->ChangeFatness(1.0f, &animal);
    Steps(10);
    EXPECT_LT(BodyFat(), 8.125f);
    // The body is still on its way to 65 / 8 = 8.125 when this request comes. It is put on 8.125
    // first and then starts towards 16.25; without that jump, quick meals would leave it further
    // and further behind the stored value.
    world.Calories->ChangeFatness(1.0f, &animal);
    EXPECT_NEAR(BodyFat(), 8.125f, 1e-4f) << "the body never lags more than one step";
    EXPECT_NEAR(Stored(), 16.25f, 1e-4f);
    Steps(60);
    EXPECT_NEAR(BodyFat(), 16.25f, 1e-3f);
}

TEST_F(FatnessTest, BurningCaloriesSlimsTheAvatarByTheShareBurnt) {
    world.Calories->SetCalorieCapacity(400);
    world.Calories->SetCalorie(400.0f);
    world.Calories->SetFatness(40.0f);
    // The burn reaches the fatness through the calorie controller, with no ChangeFatness call
    // here: 100 / 400 * 65 = 16.25, so 40 drops to 23.75.
    world.Calories->BurnCalorie(100.0f);  // a quarter of the meter
    EXPECT_NEAR(Stored(), 40.0f - 16.25f, 1e-4f);
}

}  // namespace
