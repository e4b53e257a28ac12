/*
 * Checks how a region hires, levels up and resets its workers. Levels live in Prefs under a key
 * made of the region id and the kind's index, a hired worker gets the first open plot from its
 * target list, and it starts from the region's barn. The tests steer this through the set of open
 * plots, which the region reads by a lookup callback, and observe it on recording workers that
 * count their move orders. Hiring stores the level even if no plot is open, and a later
 * initialisation then sends the worker out.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "tests/support/game/GameCoreFixture.h"
#include "tests/support/game/workers/RecordingWorkers.h"

namespace {

using game::PlayerData;
using game::RegionalWorkerController;
using game::WorkerCollectTypes;
using Tamvira::FloatingPoint::ScientificFloat;
using testsupport::game::RecordingWorkerAI;

// Region 2 with three kinds; each worker may work on plots 101 then 102. The barn's AI start is (30, 5, 40).
class RegionalWorkerTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        AddGameController();
        region = &engine::SceneObject::Create("Region2").AddComponent<RegionalWorkerController>();
        region->SetRegionId(2);
        // The order matters: a kind's position in this list becomes part of its Prefs key, so Pig
        // is 0, Cow 1 and Burger 2.
        region->SetWorkerTypes(
            {WorkerCollectTypes::Pig, WorkerCollectTypes::Cow, WorkerCollectTypes::Burger});
        for (WorkerCollectTypes type : region->GetWorkerCollectTypes()) {
            engine::SceneObject& object = engine::SceneObject::Create("Worker");
            object.GetTransform().SetPosition({1.0f, 0.5f, 2.0f});
            RecordingWorkerAI& worker = object.AddComponent<RecordingWorkerAI>();
            worker.TargetGridIds = {101, 102};
            // An inactive object is a worker that has not been sent out.
            object.SetActive(false);
            region->Workers().Add(type, engine::Ref<game::WorkerAIBehaviour>(&worker));
            workers[static_cast<int>(type)] = &worker;
        }
        barn = &testsupport::game::AddBarn(2, {30.0f, 5.0f, 40.0f});
        // Reads the fixture's set at each call, so a test can open or close plots after the
        // set-up.
        region->SetGridOpenLookup([this](int id) { return open.count(id) > 0; });
    }
    RecordingWorkerAI& Worker(WorkerCollectTypes type) { return *workers[static_cast<int>(type)]; }
    static double Coins() { return static_cast<double>(*PlayerData::Instance().CoinAmount()); }

    RegionalWorkerController* region = nullptr;
    game::BarnBuildingBehaviour* barn = nullptr;
    RecordingWorkerAI* workers[11] = {};
    std::set<int> open;
};

TEST_F(RegionalWorkerTest, LevelsAreStoredUnderTheRegionAndTheKindsIndex) {
    region->SaveReWorkerLevels(WorkerCollectTypes::Burger, 4);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(engine::Prefs::GetInt("Region_2:2", -1), 4);
    EXPECT_EQ(region->GetWorkerLevel(WorkerCollectTypes::Burger), 4);
    EXPECT_EQ(region->GetWorkerLevel(WorkerCollectTypes::Cow), 0);
    // Asking for the level of an unsaved kind answers 0 and must not create its key.
    EXPECT_FALSE(engine::Prefs::HasKey("Region_2:1"));
    // A kind the region does not list has no key of its own.
    region->SaveReWorkerLevels(WorkerCollectTypes::Goat, 3);
    // An unlisted kind has index -1. Without a check, all such kinds would share this one key.
    EXPECT_FALSE(engine::Prefs::HasKey("Region_2:-1"));
    EXPECT_EQ(region->GetWorkerLevel(WorkerCollectTypes::Goat), 0);
}

TEST_F(RegionalWorkerTest, HiringWithAnOpenTargetSendsTheWorkerFromTheBarnOneFixedStepLater) {
    // 101 stays closed, so the worker has to pass over its first target and take the second.
    open = {102};
    PlayerData::Instance().SetCoinAmount(std::make_shared<ScientificFloat>(7.0f, 0));
    region->UpgradeWorker(WorkerCollectTypes::Cow);

    RecordingWorkerAI& cow = Worker(WorkerCollectTypes::Cow);
    // The coins stay at 7: UpgradeWorker itself takes no payment, so charging is up to its caller.
    EXPECT_EQ(Coins(), 7.0);
    EXPECT_EQ(engine::Prefs::GetInt("Region_2:1"), 1);
    EXPECT_TRUE(cow.Object().ActiveSelf());
    EXPECT_EQ(cow.TargetGridId, 102);
    const engine::Vector3 p = cow.Object().GetTransform().Position();
    EXPECT_FLOAT_EQ(p.x, 30.0f);
    // Takes x and z from the barn's start but keeps the worker's own height of 0.5 instead of the
    // barn's 5.
    EXPECT_FLOAT_EQ(p.y, 0.5f);
    EXPECT_FLOAT_EQ(p.z, 40.0f);
    // The worker is placed and active at once, while the move order follows after a short wait.
    // Whoever calls this cannot expect it to be walking on return.
    EXPECT_EQ(cow.MoveCalls, 0);
    RunFor(0.1);
    EXPECT_EQ(cow.MoveCalls, 1);
    EXPECT_FALSE(Worker(WorkerCollectTypes::Pig).Object().ActiveSelf());
}

TEST_F(RegionalWorkerTest, HiringWithoutAnOpenTargetWaitsForTheNextLevelOrStart) {
    region->UpgradeWorkerWithAd(WorkerCollectTypes::Pig);
    RecordingWorkerAI& pig = Worker(WorkerCollectTypes::Pig);
    // The hire is recorded even though the worker cannot go anywhere yet; a target id of 0 means
    // none is assigned.
    EXPECT_EQ(region->GetWorkerLevel(WorkerCollectTypes::Pig), 1);
    EXPECT_FALSE(pig.Object().ActiveSelf());
    EXPECT_EQ(pig.TargetGridId, 0);

    open = {101};
    region->InitializeWorkers();
    EXPECT_TRUE(pig.Object().ActiveSelf());
    EXPECT_EQ(pig.TargetGridId, 101);
    // Kinds never hired stay home.
    EXPECT_FALSE(Worker(WorkerCollectTypes::Cow).Object().ActiveSelf());
    RunFor(0.1);
    EXPECT_EQ(pig.MoveCalls, 1);
}

TEST_F(RegionalWorkerTest, AnActiveWorkerIsNotSentBackAndAKeptTargetStaysEvenWhenClosed) {
    open = {101};
    region->UpgradeWorkerWithAd(WorkerCollectTypes::Burger);
    RunFor(0.1);
    RecordingWorkerAI& burger = Worker(WorkerCollectTypes::Burger);
    // Moves the worker away from the barn, so a second placement would show as x = 30.
    burger.Object().GetTransform().SetPosition({7.0f, 0.5f, 8.0f});

    region->UpgradeWorkerWithAd(WorkerCollectTypes::Burger);
    RunFor(0.1);
    EXPECT_EQ(region->GetWorkerLevel(WorkerCollectTypes::Burger), 2);
    EXPECT_FLOAT_EQ(burger.WorkerSpeed(), game::WorkerAIBehaviour::SpeedAtLevel(2));
    EXPECT_FLOAT_EQ(burger.Object().GetTransform().Position().x, 7.0f);
    // Still the one order from the hire: an upgrade changes the level and speed of an active
    // worker without interrupting its walk.
    EXPECT_EQ(burger.MoveCalls, 1);

    RecordingWorkerAI& cow = Worker(WorkerCollectTypes::Cow);
    // 555 is neither open nor among the worker's targets, yet an assigned id is returned
    // unchecked. The search starts when the id is 0, and -1 reports that no target is open.
    cow.TargetGridId = 555;
    EXPECT_EQ(region->FindTargetForWorker(cow), 555);
    cow.TargetGridId = 0;
    open.clear();
    EXPECT_EQ(region->FindTargetForWorker(cow), -1);
    EXPECT_FALSE(region->IsWorkerSuitableForOpen(WorkerCollectTypes::Cow));
}

TEST_F(RegionalWorkerTest, OpeningRulesAtLevelZeroAndOutsideAnUpgrade) {
    open = {101};
    // Level 0 only stores itself.
    region->OpenOrUpgradeWorker(WorkerCollectTypes::Pig, 0, true, false);
    EXPECT_FALSE(Worker(WorkerCollectTypes::Pig).Object().ActiveSelf());
    // Neither initialising nor upgrading: only level 1 opens.
    region->OpenOrUpgradeWorker(WorkerCollectTypes::Pig, 3, false, false);
    EXPECT_FALSE(Worker(WorkerCollectTypes::Pig).Object().ActiveSelf());
    // The level is stored although the worker stays home, so a later initialisation can still
    // bring it out.
    EXPECT_EQ(region->GetWorkerLevel(WorkerCollectTypes::Pig), 3);
    // Opens the last kind of the region's list, Burger, and stores level 1 for it.
    region->OpenWorkerOne();
    EXPECT_TRUE(Worker(WorkerCollectTypes::Burger).Object().ActiveSelf());
    EXPECT_EQ(region->GetWorkerLevel(WorkerCollectTypes::Burger), 1);
}

TEST_F(RegionalWorkerTest, ResetClearsEveryLevelAndWorkerThenTheBarn) {
    open = {101};
    region->UpgradeWorkerWithAd(WorkerCollectTypes::Pig);
    region->UpgradeWorkerWithAd(WorkerCollectTypes::Cow);
    // The reward goes to the barn's stock for that kind, which gives the reset something to clear
    // besides the levels.
    region->CollectReward(WorkerCollectTypes::Cow, 6);
    EXPECT_EQ(barn->GetBarnCollectAmount(WorkerCollectTypes::Cow), 6);
    barn->SaveBarnLevel(3);

    region->ResetWorkersAndBarn();
    for (WorkerCollectTypes type : region->GetWorkerCollectTypes()) {
        EXPECT_EQ(region->GetWorkerLevel(type), 0);
        EXPECT_FALSE(Worker(type).Object().ActiveSelf());
    }
    // The reset writes 0 instead of deleting the key; a deleted key would give the default of -1
    // here.
    EXPECT_EQ(engine::Prefs::GetInt("Region_2:0", -1), 0);
    EXPECT_EQ(barn->GetBarnCollectAmount(WorkerCollectTypes::Cow), 0);
    // A barn starts at level 1, so that is where the reset puts it, while workers go back to 0.
    EXPECT_EQ(barn->GetBarnLevel(), 1);
}

}  // namespace
