/*
 * Tests how a farmer follows a group of farms and how its harvests turn into units paid out over
 * time. A farm reports entries, exits and completed steps to the farmer, which treats linked farms
 * as one stay and one shared step. A harvested seed point makes the farmer roll a number of units
 * and collect them one after another, so these tests have to run game time before they count.
 * RecordingFarmer notes both streams, while TestCharacter stands in for the body that holds the
 * tools.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/pool/ObjectPoolExtensions.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/farms/FarmerBehaviour.h"
#include "game/activities/farms/SeedPoint.h"
#include "game/world/animals/FarmFoodBehaviour.h"
#include "tests/support/game/farms/FarmScene.h"

namespace {

using namespace game;
using BexToolbox::Packages::YolObjectPool::ObjectPoolExtensions;
using testsupport::game::FarmSceneTest;
using testsupport::game::TestCharacter;
using S = SeedStatus;
using W = FarmWorkingType;

// Counts what the farmer is told of its group and what its harvests pay.
class RecordingFarmer : public FarmerBehaviour {
  public:
    // Group notices in the order they arrive; a completion carries the number of the next step, so
    // "completed 1" means on to Water.
    std::vector<std::string> Heard;
    // Game time of each collected unit, so its size is the number of units and its differences are
    // the waits between them.
    std::vector<double> PaidAt;

  protected:
    // The base runs first, so the farmer still does its own work on entry; only the note is added.
    void OnSyncFarmEntered() override {
        FarmerBehaviour::OnSyncFarmEntered();
        Heard.push_back("entered");
    }
    void OnSyncFarmExit() override {
        FarmerBehaviour::OnSyncFarmExit();
        Heard.push_back("exit");
    }
    // Unlike the entry and exit notices, this one replaces the base behaviour and only records.
    void OnSyncFarmCompleted(W next) override {
        Heard.push_back("completed " + std::to_string(static_cast<int>(next)));
    }
    // The amount is dropped, as these tests are about when and how often a unit is paid.
    void CollectCallback(float) override { PaidAt.push_back(engine::Time::GameTime()); }
};

class FarmerTest : public FarmSceneTest {
  protected:
    // The object stays inactive while it is put together, so _farmerComponent is already set when
    // the farmer wakes up. Activating first would wake a farmer without a body.
    RecordingFarmer& AddRecordingFarmer(TestCharacter** character = nullptr) {
        engine::SceneObject& object = engine::SceneObject::Create("Farmer");
        object.SetActive(false);
        auto& body = object.AddComponent<TestCharacter>();
        auto& farmer = object.AddComponent<RecordingFarmer>();
        farmer._farmerComponent = &body;
        object.SetActive(true);
        if (character) *character = &body;
        return farmer;
    }

    // Makes produce that picks itself up after a while. Without _isTimed the units would not
    // return to the pool by themselves, and the harvest test waits for exactly that.
    static engine::Template Produce() {
        return engine::Template("Produce", [](engine::SceneObject& root) {
            root.AddComponent<engine::Rigidbody>();
            root.AddComponent<FarmFoodBehaviour>()._isTimed = true;
        });
    }
};

TEST_F(FarmerTest, OverlappingAreasOfAGroupAreOneStay) {
    FarmBehaviour& a = AddFarm(304, 2);
    FarmBehaviour& b = AddFarm(305, 2);
    FarmBehaviour& c = AddFarm(306, 2);
    // The links are set in both directions, because the farmer may enter the group through
    // whichever farm it meets first.
    a.SynchronizedFarms = {&b, &c};
    b.SynchronizedFarms = {&a, &c};
    c.SynchronizedFarms = {&a, &b};
    InitializeGame();
    // With b at Water and the other two at Sow, the shared step is Sow.
    b.ForceReady(W::Water);
    RecordingFarmer& farmer = AddRecordingFarmer();
    a.EnterFarmArea(&farmer);
    b.EnterFarmArea(&farmer);
    // The farmer is still inside b, so leaving a is not heard as an exit. Only leaving the last
    // occupied area ends the stay and empties the list of farms.
    a.ExitFarmArea(&farmer);
    EXPECT_EQ(farmer.Heard, std::vector<std::string>{"entered"});
    EXPECT_EQ(farmer.FarmBehaviours().size(), 3u);
    EXPECT_EQ(farmer.SyncWorkingType(), W::Sow);
    b.ExitFarmArea(&farmer);
    EXPECT_EQ(farmer.Heard, (std::vector<std::string>{"entered", "exit"}));
    EXPECT_TRUE(farmer.FarmBehaviours().empty());
}

TEST_F(FarmerTest, GroupCompletesOnceEveryReadyFarmIsThrough) {
    FarmBehaviour& a = AddFarm(304, 2);
    FarmBehaviour& b = AddFarm(305, 2);
    FarmBehaviour& idle = AddFarm(306, 2);
    a.SynchronizedFarms = {&b, &idle};
    InitializeGame();
    // Marked after initialisation, as that is what makes farms ready. A farm that is not ready
    // does not hold the group back, so the completion is due once a and b are through.
    idle.FarmReady = false;
    RecordingFarmer& farmer = AddRecordingFarmer();
    a.EnterFarmArea(&farmer);
    a.OnWorkCompleted();
    EXPECT_EQ(farmer.Heard, std::vector<std::string>{"entered"});
    // The farmer entered through a only, yet the completion of b reaches it, because entering
    // joined it to the linked farms too.
    b.OnWorkCompleted();
    EXPECT_EQ(farmer.Heard, (std::vector<std::string>{"entered", "completed 1"}));
    EXPECT_EQ(farmer.SyncWorkingType(), W::Water);
}

TEST_F(FarmerTest, HarvestsOfTheFarmerYieldProduceOneUnitEveryFifthOfASecond) {
    FarmBehaviour& farm = AddFarm(304, 9);
    InitializeGame();
    const engine::Template produce = Produce();
    // Each point gets the same template, so spawned units can be counted through one pool.
    for (const auto& point : farm.SeedPoints()) point->ProduceTemplate = produce;
    RecordingFarmer& farmer = AddRecordingFarmer();
    farm.EnterFarmArea(&farmer);
    SetBed(farm, std::vector<S>(9, S::Plant));
    farm.ForceReady(W::Harvest);
    // The farm completes the rest on the farmer's behalf, so every point yields.
    for (int p = 0; p < 8; ++p) farm.SeedPoints()[p]->Harvest(&farmer, false, true);
    // A point yields at most three units at 0, 0.2 and 0.4 seconds, so one second covers them. It
    // is also short enough for the timed pick-up not to have taken any back yet.
    Run(1.0);
    const int units = static_cast<int>(farmer.PaidAt.size());
    // Nine points with one to three units each give 9 to 27, although only eight were harvested by
    // hand.
    EXPECT_GE(units, 9);
    EXPECT_LE(units, 27);
    const std::vector<engine::SceneObject*> spawned = ObjectPoolExtensions::GetSpawned(produce);
    // One spawned object per paid unit.
    EXPECT_EQ(static_cast<int>(spawned.size()), units);
    for (engine::SceneObject* item : spawned)
        EXPECT_FALSE(item->GetComponent<FarmFoodBehaviour>()->IsMoveParticleEnable);
    // The timed pick-up takes them back.
    Run(2.5);
    EXPECT_EQ(ObjectPoolExtensions::CountSpawned(produce), 0);
    EXPECT_GE(farmer.CollectSize(), 1);
    EXPECT_LE(farmer.CollectSize(), 3);
    EXPECT_EQ(farm.CurrentWorkingType(), W::Sow);
}

// The roll lies within one of the remote value but never below 1: 2 gives 1 to 3, while 0 and -5
// give just 1. At the largest int the upper end stays put, since adding one would overflow, and
// the range is the top two values.
TEST_F(FarmerTest, CollectCountsAroundTheRemoteValue) {
    struct Row {
        int remote;
        int least;
        int most;
    };
    for (const Row& row : std::vector<Row>{
             {2, 1, 3}, {0, 1, 1}, {-5, 1, 1}, {1, 1, 2}, {2147483647, 2147483646, 2147483647}}) {
        SCOPED_TRACE(row.remote);
        SetRemote({{"farmWorkerCollectCount", std::to_string(row.remote)}});
        // The starting values lie at the far ends, so the first roll replaces both.
        int least = 2147483647;
        int most = 0;
        // Both ends of the range must really turn up, hence many rolls and not a few.
        for (int i = 0; i < 200; ++i) {
            const int n = FarmerBehaviour::RollCollectSize();
            least = std::min(least, n);
            most = std::max(most, n);
        }
        EXPECT_EQ(least, row.least);
        EXPECT_EQ(most, row.most);
    }
}

TEST_F(FarmerTest, ThreeUnitsTakeTwoFifthsOfASecond) {
    // A remote value of 3 rolls two to four units, so the loop below repeats until a harvest pays
    // exactly three.
    SetRemote({{"farmWorkerCollectCount", "3"}});
    FarmBehaviour& farm = AddFarm(304, 9);
    InitializeGame();
    RecordingFarmer& farmer = AddRecordingFarmer();
    farm.EnterFarmArea(&farmer);
    for (int tries = 0; tries < 50 && farmer.PaidAt.size() != 3; ++tries) {
        farmer.PaidAt.clear();
        SeedPoint& point = *farm.SeedPoints()[0];
        // Grows the point again, as the previous try has emptied it.
        point.ForceReady(nullptr, S::Plant, true, false);
        point.Harvest(&farmer, true, false);
        // Four units end after 0.6 seconds, so one second finishes a try before the next begins.
        // The short frames keep the measured times close to the planned ones.
        RunFor(1.0, 0.005);
    }
    // Stops here if no try gave three units, before the list is indexed.
    ASSERT_EQ(farmer.PaidAt.size(), 3u);
    // Each wait ends in the first frame at or after its time.
    EXPECT_NEAR(farmer.PaidAt[2] - farmer.PaidAt[0], 0.4, 0.011);
}

// Units go to whoever harvested, not to everyone in the area: only the second farmer is paid. A
// partner farm that is completed along with the group moves on without yielding.
TEST_F(FarmerTest, OthersHarvestsAndSilentPartnerCompletionsYieldNothing) {
    FarmBehaviour& farm = AddFarm(304, 2);
    FarmBehaviour& partner = AddFarm(305, 4);
    Partner(farm, partner);
    InitializeGame();
    RecordingFarmer& farmer = AddRecordingFarmer();
    RecordingFarmer& other = AddRecordingFarmer();
    farm.EnterFarmArea(&farmer);
    farm.EnterFarmArea(&other);
    SetBed(farm, {S::Plant, S::Plant});
    SetBed(partner, {S::Empty, S::Empty, S::Empty, S::Plant});
    farm.ForceReady(W::Harvest);
    // Two changes take the partner from Sow to Harvest, the step of the farm it is linked to.
    partner.ChangeFarmWorkingType();
    partner.ChangeFarmWorkingType();
    Run(1.3);
    farm.SeedPoints()[0]->Harvest(&other, false, true);
    Run(1.0);
    EXPECT_TRUE(farmer.PaidAt.empty());
    EXPECT_FALSE(other.PaidAt.empty());
    EXPECT_EQ(partner.CurrentWorkingType(), W::Sow);
    const std::size_t paid = other.PaidAt.size();
    // Both points of the farm yield (the second forced on the harvester's behalf); the partner's none.
    EXPECT_LE(paid, 6u);
    EXPECT_GE(paid, 2u);
}

TEST_F(FarmerTest, LeavingTheGroupPutsTheToolAway) {
    FarmBehaviour& farm = AddFarm(304, 2);
    InitializeGame();
    TestCharacter* body = nullptr;
    RecordingFarmer& farmer = AddRecordingFarmer(&body);
    farm.EnterFarmArea(&farmer);
    farm.ExitFarmArea(&farmer);
    // A stay without a tool ends without a call to the body, so a break is only asked for when
    // there is something to put away.
    EXPECT_TRUE(body->Calls.empty());
    farm.EnterFarmArea(&farmer);
    auto& tool = engine::SceneObject::Create("Tool").AddComponent<testsupport::game::TestTool>();
    body->Seed = &tool;
    EXPECT_EQ(farmer.PrepareSeedTool(), &tool);
    farm.ExitFarmArea(&farmer);
    // The farm talks to the farmer and not to the body, so the body's list holds tool calls only.
    // After the exit the farmer has also dropped its own reference to the tool.
    EXPECT_EQ(body->Calls, (std::vector<std::string>{"seed", "break"}));
    EXPECT_EQ(farmer.CurrentTool(), nullptr);
}

// A transform is a component but no crop farmer. Waking up with it is reported in the log and does
// not stop the program, so the test searches the log entries for the message.
TEST_F(FarmerTest, CharacterWithoutCropToolsIsRefused) {
    engine::SceneObject& object = engine::SceneObject::Create("Farmer");
    object.SetActive(false);
    auto& farmer = object.AddComponent<FarmerBehaviour>();
    farmer._farmerComponent = &object.GetTransform();
    object.SetActive(true);
    bool logged = false;
    for (const engine::LogEntry& entry : engine::Log::Entries())
        logged |= entry.Message.find("IFarmer component needed!") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
