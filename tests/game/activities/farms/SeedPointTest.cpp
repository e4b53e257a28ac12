/*
 * Drives a seed point through its cycle from Empty to Seed to Plant and back to Empty, by forced
 * states, by direct calls and through the seed, water and harvest tools. The fixture counts status
 * events and records the farmer of each harvest event, so a test can tell an announced change from
 * a silent one. Run moves time forward, which separates what happens at once from what waits for
 * an animation. The last test leaves the cycle and checks how two tools look while in use and when
 * rewarded.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/PolyIk.h"
#include "engine/rendering/Renderer.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/farms/FarmerBehaviour.h"
#include "game/activities/farms/HarvestTool.h"
#include "game/activities/farms/SeedPoint.h"
#include "game/activities/farms/SeedTool.h"
#include "game/activities/farms/WaterTool.h"
#include "tests/support/game/farms/FarmScene.h"

namespace {

using namespace game;
using testsupport::game::FarmSceneTest;

class SeedPointTest : public FarmSceneTest {
  protected:
    void SetUp() override {
        FarmSceneTest::SetUp();
        SeedPoint::SeedStatusChanged().Subscribe(
            engine::Delegate<SeedPoint*>::Wrap([this](SeedPoint*) { ++announced; }));
        // A null farmer is recorded as well, so the length of the list is the number of harvests
        // told.
        SeedPoint::HarvestDone().Subscribe(engine::Delegate<FarmerBehaviour*, SeedPoint*>::Wrap(
            [this](FarmerBehaviour* farmer, SeedPoint*) { harvests.push_back(farmer); }));
    }

    // Builds the farm on the first call and returns the same point afterwards, so the point's
    // state carries over between calls in one test. A test that needs two farms before
    // InitializeGame builds them itself.
    SeedPoint& Point() {
        if (!farm) {
            farm = &AddFarm(304, 1);
            InitializeGame();
        }
        return *farm->SeedPoints()[0];
    }

    FarmBehaviour* farm = nullptr;
    int announced = 0;
    std::vector<FarmerBehaviour*> harvests;
};

TEST_F(SeedPointTest, ForcedReadinessMappings) {
    using S = SeedStatus;
    using W = FarmWorkingType;
    // The step names the work the point is made ready for: Harvest needs a Plant, Water needs a
    // Seed and Sow needs an Empty point. The exception is a Seed asked to be ready for Sow, which
    // stays a Seed.
    struct StepRow {
        S from;
        W step;
        S to;
    };
    for (const StepRow& row : std::vector<StepRow>{{S::Empty, W::Harvest, S::Plant},
                                                   {S::Seed, W::Harvest, S::Plant},
                                                   {S::Empty, W::Water, S::Seed},
                                                   {S::Plant, W::Water, S::Seed},
                                                   {S::Plant, W::Sow, S::Empty},
                                                   {S::Seed, W::Sow, S::Seed},
                                                   {S::Empty, W::Sow, S::Empty}}) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(row.from) << " for step " << static_cast<int>(row.step));
        SeedPoint& point = Point();
        // The rows share one point, and forcing Empty does not move a Seed. Without this reset the
        // last row would start from the Seed left by the row before it and end as Seed instead of
        // Empty.
        point.ResetSeed();
        point.ForceReady(nullptr, row.from, true, false);
        point.ForceReady(row.step, true, false);
        EXPECT_EQ(point.SeedStatus(), row.to);
    }
    // Here the target status is given directly instead of a step. A Plant can be forced back to
    // Empty, but a Seed keeps its status.
    struct StatusRow {
        S from;
        S target;
        S to;
    };
    for (const StatusRow& row : std::vector<StatusRow>{{S::Empty, S::Plant, S::Plant},
                                                       {S::Empty, S::Seed, S::Seed},
                                                       {S::Plant, S::Empty, S::Empty},
                                                       {S::Seed, S::Empty, S::Seed}}) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(row.from) << " to " << static_cast<int>(row.target));
        SeedPoint& point = Point();
        point.ResetSeed();
        point.ForceReady(nullptr, row.from, true, false);
        point.ForceReady(nullptr, row.target, true, false);
        EXPECT_EQ(point.SeedStatus(), row.to);
    }
    // None of the forced changes above raised a status event, including those that did change the
    // status.
    EXPECT_EQ(announced, 0);
}

// Follows one full cycle with animation. Sowing and planting change the status or the shown object
// at once but announce only after growing, while a harvest announces at once and hides the plant
// later.
TEST_F(SeedPointTest, AnimatedChangesAnnounceWhenGrownAndHarvestAtOnce) {
    SeedPoint& point = Point();
    point.PrepareSeed(nullptr, false, true);
    EXPECT_EQ(point.SeedStatus(), SeedStatus::Seed);
    EXPECT_TRUE(point.SeedObject->ActiveSelf());
    // The waits below rest on these bounds: 0.6 s is shorter than the shortest growth, and 0.6 +
    // 0.7 = 1.3 s is longer than the longest.
    EXPECT_GE(point.SeedDuration, 0.7f);
    EXPECT_LE(point.SeedDuration, 1.2f);
    Run(0.6);
    EXPECT_EQ(announced, 0);
    Run(0.7);
    EXPECT_EQ(announced, 1);

    point.PreparePlant(nullptr, false, true);
    // The seed gives way to the plant when growth starts, not when it ends.
    EXPECT_FALSE(point.SeedObject->ActiveSelf());
    EXPECT_TRUE(point.PlantObject->ActiveSelf());
    Run(1.3);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(point.PlantObject->GetTransform().LocalScale(), point._plantTargetScale);

    point.Harvest(nullptr, false, true);
    // No time has passed since the call, so the event cannot depend on the plant's disappearance,
    // which is seen 0.4 s later.
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(harvests, std::vector<FarmerBehaviour*>{nullptr});
    EXPECT_TRUE(point.PlantObject->ActiveSelf());
    Run(0.4);
    EXPECT_FALSE(point.PlantObject->ActiveSelf());
}

TEST_F(SeedPointTest, InstantAndDisabledChangesAreSilentButHarvestsAreAlwaysTold) {
    SeedPoint& point = Point();
    point.PrepareSeed(nullptr, true, true);
    // The full scale is there without any Run, so an instant change skips the growth.
    EXPECT_EQ(point.SeedObject->GetTransform().LocalScale(), point._seedTargetScale);
    // A disabled point treats an animated request like an instant one: the plant below has its
    // full scale at once although the call asks for growth.
    point.SetEnabled(false);
    point.PreparePlant(nullptr, false, true);
    EXPECT_EQ(point.PlantObject->GetTransform().LocalScale(), point._plantTargetScale);
    point.Harvest(nullptr, false, true);
    Run(0.1);
    EXPECT_EQ(announced, 0);
    EXPECT_FALSE(point.PlantObject->ActiveSelf());
    // The harvest event is raised even though no status event was, so a listener that counts
    // harvests can rely on it in either mode.
    EXPECT_EQ(harvests, std::vector<FarmerBehaviour*>{nullptr});
}

TEST_F(SeedPointTest, ChangesThatLeadNowhereOrComeFromOutsideTheGroupAreRefused) {
    SeedPoint& point = Point();
    // This farmer is never registered with the farm, which is what makes the point refuse the
    // sowing.
    FarmerBehaviour& outsider = AddFarmer();
    point.PrepareSeed(&outsider, true, false);
    EXPECT_EQ(point.SeedStatus(), SeedStatus::Empty);
    // The refusal concerns the status alone: the outsider is still recorded as the current farmer.
    EXPECT_EQ(point.CurrentFarmer(), &outsider);

    // Each animated call here meets a status it cannot advance: sowing a Seed, growing a Plant,
    // harvesting an Empty point. The forced changes between them only set up the next case.
    point.Harvest(nullptr, true, false);
    point.ForceReady(nullptr, SeedStatus::Seed, true, false);
    point.PrepareSeed(nullptr, false, true);
    point.ForceReady(nullptr, SeedStatus::Plant, true, false);
    point.PreparePlant(nullptr, false, true);
    point.ResetSeed();
    point.Harvest(nullptr, false, true);
    // Longer than the longest growth of 1.2 s, so an animation started by mistake would have
    // announced itself by now.
    Run(1.3);
    EXPECT_EQ(announced, 0);
    EXPECT_TRUE(harvests.empty());
    EXPECT_EQ(point.CurrentFarmer(), nullptr);
}

TEST_F(SeedPointTest, FarmerOfTheGroupOrOfAPartnerMayWorkThePoint) {
    FarmBehaviour& own = AddFarm(304, 1);
    FarmBehaviour& partner = AddFarm(305, 1);
    Partner(own, partner);
    InitializeGame();
    FarmerBehaviour& farmer = AddFarmer();
    // Registered with the partner alone, so the right to work the other farm's point can come only
    // from the link between the two farms.
    farmer.RegisterFarmEvents(partner);
    EXPECT_TRUE(own.SeedPoints()[0]->CanDo(farmer));
    own.SeedPoints()[0]->PrepareSeed(&farmer, true, false);
    EXPECT_EQ(own.SeedPoints()[0]->SeedStatus(), SeedStatus::Seed);
}

TEST_F(SeedPointTest, ToolsWorkOnlyTheirStepsPoints) {
    SeedPoint& point = Point();
    FarmerBehaviour& farmer = AddFarmer();
    // Without this registration the point would refuse the farmer's sowing, as it does for an
    // outsider.
    farmer.RegisterFarmEvents(*farm);
    auto& seed = engine::SceneObject::Create("SeedTool").AddComponent<SeedTool>();
    auto& water = engine::SceneObject::Create("WaterTool").AddComponent<WaterTool>();
    auto& harvest = engine::SceneObject::Create("HarvestTool").AddComponent<HarvestTool>();
    for (FarmTool* tool : std::vector<FarmTool*>{&seed, &water, &harvest}) tool->_farmer = &farmer;

    // Each tool moves the point out of one status: seed from Empty, water from Seed, harvest from
    // Plant. Every stage is also touched by a tool of another step, which must leave it unchanged.
    water.EnterSeedPoint(point);
    harvest.EnterSeedPoint(point);
    EXPECT_EQ(point.SeedStatus(), SeedStatus::Empty);
    seed.EnterSeedPoint(point);
    harvest.EnterSeedPoint(point);
    EXPECT_EQ(point.SeedStatus(), SeedStatus::Seed);
    water.EnterSeedPoint(point);
    seed.EnterSeedPoint(point);
    EXPECT_EQ(point.SeedStatus(), SeedStatus::Plant);
    harvest.EnterSeedPoint(point);
    EXPECT_EQ(point.SeedStatus(), SeedStatus::Empty);
    EXPECT_EQ(harvests, std::vector<FarmerBehaviour*>{&farmer});
    EXPECT_EQ(point.CurrentFarmer(), &farmer);
}

TEST_F(SeedPointTest, RewardedLooksOfTheTools) {
    engine::SceneObject& holder = engine::SceneObject::Create("Holder");
    auto& ik = holder.AddComponent<engine::PolyIk>();
    ik.SetEnabled(false);
    engine::SceneObject& can = engine::SceneObject::Create("WaterTool");
    // Kept inactive until its fields are set, because activation is what switches the hand's reach
    // on and needs _ik by then.
    can.SetActive(false);
    auto& water = can.AddComponent<WaterTool>();
    water._ik = &ik;
    water._particle = &engine::SceneObject::Create("Jet", &can.GetTransform()).GetTransform();
    can.SetActive(true);
    EXPECT_TRUE(ik.Enabled());
    EXPECT_TRUE(ik.rightHandIk);
    water.SetRewarded(true);
    EXPECT_EQ(water._particle->LocalScale(), engine::Vector3(20, 20, 20));
    // Putting the can away must undo both switches, or the arm would keep reaching for a hidden
    // tool.
    can.SetActive(false);
    EXPECT_FALSE(ik.Enabled());
    EXPECT_FALSE(ik.rightHandIk);

    engine::SceneObject& scythe = engine::SceneObject::Create("HarvestTool");
    auto& harvest = scythe.AddComponent<HarvestTool>();
    harvest._toolTransform = &scythe.GetTransform();
    auto& blade =
        engine::SceneObject::Create("Blade", &scythe.GetTransform()).AddComponent<engine::MeshRenderer>();
    // Gives the blade a known grey, so the return from the rewarded red can be checked.
    blade.SetSharedMaterial(engine::Material::Create("Blade", engine::Color(0.5f, 0.5f, 0.5f)));
    harvest._blade = &blade;
    harvest._rewardedColor = engine::Color(1, 0, 0);
    harvest._normalCollider = &scythe.AddComponent<engine::SphereCollider>();
    harvest._bigCollider = &scythe.AddComponent<engine::SphereCollider>();
    harvest.SetRewarded(true);
    EXPECT_EQ(scythe.GetTransform().LocalScale(), engine::Vector3(60, 60, 60));
    EXPECT_EQ(blade.GetMaterial()->GetColor(), engine::Color(1, 0, 0));
    // The two colliders are exchanged, so exactly one of them is enabled in either state.
    EXPECT_TRUE(harvest._bigCollider->Enabled());
    EXPECT_FALSE(harvest._normalCollider->Enabled());
    harvest.SetRewarded(false);
    EXPECT_EQ(scythe.GetTransform().LocalScale(), engine::Vector3(30, 30, 30));
    EXPECT_EQ(blade.GetMaterial()->GetColor(), engine::Color(0.5f, 0.5f, 0.5f));
    EXPECT_FALSE(harvest._bigCollider->Enabled());
    EXPECT_TRUE(harvest._normalCollider->Enabled());
}

}  // namespace
