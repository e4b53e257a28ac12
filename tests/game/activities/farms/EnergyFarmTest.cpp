/*
 * Runs energy farms through the cycle of Powder, Water, Shake and Collect and checks its timing,
 * pay, queue, restart and clean-up. A farmer enters the farm's area, and StartStage starts
 * whichever stage is current at that moment. Powder and Water wait for such a start, while Shake
 * and Collect follow by themselves. RunUntil advances time until the farm reaches a given stage,
 * so a test has to reach a stage before it can start it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/rendering/LiquidVolume.h"
#include "engine/rendering/SkinnedMeshRenderer.h"
#include "foundation/pool/ObjectPoolExtensions.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/activities/farms/EnergyFarmBehaviour.h"
#include "game/activities/farms/EnergyFarmerBehaviour.h"
#include "game/activities/farms/EnergyStatus.h"
#include "game/activities/farms/FarmerBehaviour.h"
#include "game/activities/farms/PlayerEnergyFarmerBehaviour.h"
#include "game/activities/farms/PowderStatus.h"
#include "game/activities/map/MapController.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/jobs/GameStatePersistencyController.h"
#include "game/core/player/PlayerData.h"
#include "tests/support/game/farms/EnergyFarmScene.h"

namespace {

using namespace game;
using testsupport::game::EnergyFarmSceneTest;
using testsupport::game::TestEnergyCharacter;
using E = EnergyWorkingType;
using Pool = BexToolbox::Packages::YolObjectPool::ObjectPoolExtensions;

// With this frame length a stage's closing frames come to 0.08 s and the lag of an automatic start
// to 0.04 s.
constexpr double kFrame = 0.02;
// A stage's last update is followed by its own frame and three more before it completes.
constexpr double kTail = 4 * kFrame;
// The real-time delay before Shake and Collect start ends in the frame after it, and the stage's routine
// takes its first step in the frame after that.
constexpr double kAutoStartLag = 2 * kFrame;

class EnergyFarmTest : public EnergyFarmSceneTest {
  protected:
    void SetUp() override {
        EnergyFarmSceneTest::SetUp();
        calories = &AddCalorieController();
    }

    // Each drink's calories, as the avatar's fatness hears them, and from whom.
    void RecordPayments() {
        // Each payment adds one entry to both lists, so paid[i] and sources[i] belong together.
        // Payments made before this call are not in them.
        calories->FattnessChanged().Subscribe(
            engine::Delegate<float, ICalorieSource*>::Wrap([this](float amount, ICalorieSource* source) {
                paid.push_back(amount);
                sources.push_back(source);
            }));
    }
    float Paid() const {
        float sum = 0.0f;
        for (float amount : paid) sum += amount;
        return sum;
    }
    // What one whole cycle is worth at the player's current storage level; its sixteen drinks
    // share this amount.
    float CycleYield() const {
        return static_cast<float>(
            calories->GetGatoradeFarmCalorie(PlayerData::Instance().CalorieStorageLevel()));
    }
    // The farmer starts the farm's current stage as the player's start panel or a worker would.
    static void StartStage(EnergyFarmBehaviour& farm, bool rewarded = false) {
        farm.CurrentStatus()->StartStatus(rewarded);
    }

    CalorieController* calories = nullptr;
    std::vector<float> paid;
    std::vector<ICalorieSource*> sources;
};

// Follows one cycle by its looks and by its clock. The powder shows from the start of Powder until
// the water is in; the liquid rises from 0.4 to 0.9 with Water and is back at 0.4 after Collect.
TEST_F(EnergyFarmTest, ACycleRunsPowderWaterShakeCollectOnItsTimeline) {
    EnergyFarmBehaviour& farm = AddEnergyFarm(304);
    InitializeGame();
    RecordStages(farm);
    auto& farmer = AddEnergyFarmer<EnergyFarmerBehaviour>();
    farm.EnterFarmArea(&farmer);
    ASSERT_EQ(EnergyFarmBehaviour::GetEnergyWorkingType(farm.CurrentStatus()), E::Powder);
    engine::SkinnedMeshRenderer& powder = *farm._powderRenderers[0];
    engine::LiquidVolume& liquid = *farm._liquidVolumes[0];
    EXPECT_FLOAT_EQ(liquid.Level(), 0.4f);

    // Powder starts at this moment and Water as soon as RunUntil returns, so no waiting for a
    // farmer enters the timeline.
    const double start = engine::Time::GameTime();
    StartStage(farm);
    EXPECT_TRUE(powder.Enabled());
    ASSERT_TRUE(RunUntil(farm, E::Water));
    EXPECT_NEAR(powder.GetBlendShapeWeight(0), 0.0f, 1.0f);
    StartStage(farm);
    ASSERT_TRUE(RunUntil(farm, E::Shake));
    EXPECT_EQ(farm.WateredFarmer(), &farmer);
    EXPECT_FALSE(powder.Enabled());
    EXPECT_FLOAT_EQ(liquid.Level(), 0.9f);
    ASSERT_TRUE(RunUntil(farm, E::Powder));
    EXPECT_FLOAT_EQ(liquid.Level(), 0.4f);

    // Announced at: Powder's 3 s, Water's 3 s, 0.2 s and Shake's 2 s, 0.2 s and Collect's 16 x 0.5 x 0.3 s,
    // each stage with its closing frames.
    struct Row {
        E stage;
        double at;
    };
    // These come to 3.08, 6.16, 8.48 and 11.20 s. Collect, for example, is 3 + 3 + 0.2 + 2 s,
    // three closings of 0.08 s and one lag of 0.04 s.
    const std::vector<Row> timeline = {{E::Water, 3.0 + kTail},
                                       {E::Shake, 6.0 + 2 * kTail},
                                       {E::Collect, 8.2 + 3 * kTail + kAutoStartLag},
                                       {E::Powder, 10.8 + 4 * kTail + 2 * kAutoStartLag}};
    ASSERT_EQ(stages.size(), timeline.size());
    for (std::size_t i = 0; i < timeline.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stages[i].first, timeline[i].stage);
        EXPECT_NEAR(stages[i].second - start, timeline[i].at, 3 * kFrame);
    }
    // Shake and Collect started by themselves; the next Powder waits for its farmer.
    RunFor(5.0);
    EXPECT_EQ(stages.size(), timeline.size());
    EXPECT_FALSE(farm.CurrentStatus()->IsRunning());
}

// Sixteen drinks leave in eight pairs, 0.3 s apart, and each pays its share when it is picked up.
// The pay still comes when the player who watered has left before the first throw.
TEST_F(EnergyFarmTest, CollectThrowsTheCycleInPairsAndPaysThePlayerWhoWateredOnPickUp) {
    EnergyFarmBehaviour& farm = AddEnergyFarm(304);
    InitializeGame();
    RecordPayments();
    auto& player = AddEnergyFarmer<PlayerEnergyFarmerBehaviour>();
    farm.EnterFarmArea(&player);
    StartStage(farm);
    ASSERT_TRUE(RunUntil(farm, E::Water));
    StartStage(farm);
    ASSERT_TRUE(RunUntil(farm, E::Collect));
    // Leaving once the water is in changes nothing of the cycle.
    farm.ExitFarmArea(&player);
    RunFrames(10 + 3, kFrame);  // 0.2 s to Collect's start, then its first step
    const int thrownAtOnce =
        Pool::CountSpawned(farm._energyDrink) + Pool::CountSpawned(farm._energyDrinkRight);
    EXPECT_EQ(thrownAtOnce, 2);
    RunFor(0.3 + kFrame);
    EXPECT_EQ(Pool::CountSpawned(farm._energyDrink) + Pool::CountSpawned(farm._energyDrinkRight), 4);
    EXPECT_TRUE(paid.empty()) << "calories come at pick-up, not at the throw";
    ASSERT_TRUE(RunUntil(farm, E::Powder));
    // Powder is announced when the throwing is over, but drinks may still be lying there; the
    // extra time lets them all be picked up before the count.
    RunFor(2.0);
    ASSERT_EQ(paid.size(), 16u);
    EXPECT_NEAR(Paid(), CycleYield(), 0.01f);
    EXPECT_EQ(sources.front(), static_cast<ICalorieSource*>(&farm));
    EXPECT_EQ(farm.SourceKind(), CalorieSourceKind::EnergyDrinkFarm);
    EXPECT_EQ(farm.ShareCount(), 16);
}

// WateredFarmer already names the worker when the first cycle's drinks are picked up, so it cannot
// tell whom they pay. The sixteen payments come out right only if each drink keeps the farmer of
// the cycle it was thrown in.
TEST_F(EnergyFarmTest, DrinksPayTheFarmerOfTheirOwnCycle) {
    // Drinks that lie until a worker has watered the next cycle still pay the player who watered theirs,
    // and the worker's own cycle pays nothing.
    EnergyFarmBehaviour& farm = AddEnergyFarm(304, 12.0f);
    InitializeGame();
    RecordPayments();
    auto& player = AddEnergyFarmer<PlayerEnergyFarmerBehaviour>();
    auto& worker = AddEnergyFarmer<EnergyFarmerBehaviour>();
    farm.EnterFarmArea(&player);
    StartStage(farm);
    ASSERT_TRUE(RunUntil(farm, E::Water));
    StartStage(farm);
    ASSERT_TRUE(RunUntil(farm, E::Powder));
    farm.ExitFarmArea(&player);
    farm.EnterFarmArea(&worker);
    StartStage(farm);
    ASSERT_TRUE(RunUntil(farm, E::Water));
    StartStage(farm);
    ASSERT_TRUE(RunUntil(farm, E::Shake));
    EXPECT_EQ(farm.WateredFarmer(), &worker);
    EXPECT_TRUE(paid.empty());
    RunFor(14.0);
    EXPECT_EQ(paid.size(), 16u);
    EXPECT_NEAR(Paid(), CycleYield(), 0.01f);
}

// The first farmer in works and later ones wait in order; a player is shown the panel only when
// the turn comes. Progress belongs to the stage and not to the farmer, so the successor goes on
// where the first one stopped.
TEST_F(EnergyFarmTest, OneFarmerWorksAndTheOthersQueueSilently) {
    EnergyFarmBehaviour& farm = AddEnergyFarm(304);
    InitializeGame();
    TestEnergyCharacter* firstBody = nullptr;
    auto& first = AddEnergyFarmer<EnergyFarmerBehaviour>(&firstBody);
    auto& gone = AddEnergyFarmer<EnergyFarmerBehaviour>();
    auto& second = AddEnergyFarmer<PlayerEnergyFarmerBehaviour>();
    int shown = 0;
    PlayerEnergyFarmerBehaviour::ShowFarmerUI().Subscribe(
        engine::Delegate<IMiniGame*>::Wrap([&shown](IMiniGame*) { ++shown; }));
    // A crop farmer is no energy farmer: the station ignores it.
    testsupport::game::TestCharacter* cropBody = nullptr;
    FarmerBehaviour& crop = AddFarmer(&cropBody);
    farm.EnterFarmArea(&crop);
    farm.EnterFarmArea(&first);
    farm.EnterFarmArea(&gone);
    farm.EnterFarmArea(&second);
    EXPECT_EQ(farm.CurrentFarmer(), static_cast<IEnergyFarmer*>(&first));
    EXPECT_EQ(shown, 0);

    StartStage(farm);
    // This farmer waits between first and second, so the queue has to pass over it when the turn
    // comes.
    engine::SceneObject::Destroy(gone.Object());
    RunFor(1.5);
    const float progress = farm.CurrentStatus()->Progress();
    EXPECT_NEAR(progress, 0.5f, 0.05f);
    farm.ExitFarmArea(&first);
    RunFor(1.0);
    // Leaving stops Powder where it stood; the queue's next living farmer takes over and is told.
    EXPECT_FALSE(farm.CurrentStatus()->IsRunning());
    EXPECT_FLOAT_EQ(farm.CurrentStatus()->Progress(), progress);
    EXPECT_EQ(farm.CurrentFarmer(), static_cast<IEnergyFarmer*>(&second));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(second.CurrentWorkingType(), E::Powder);
    StartStage(farm);
    // The limit proves that Powder went on instead of starting over: the remaining half takes 1.5
    // s and the closing frames 0.08 s, just inside 1.6 s, while a start from zero needs more than
    // 3 s.
    EXPECT_TRUE(RunUntil(farm, E::Water, 1.6));
    EXPECT_TRUE(cropBody->Calls.empty());
}

// The reward cuts the stage's duration from 3 s to 1.5 s, whichever start brings it. A further
// rewarded start leaves it at 1.5 s and does not make it 0.75 s.
TEST_F(EnergyFarmTest, ARewardedStartHalvesAStageOnceInItsLife) {
    struct Row {
        const char* name;
        std::vector<bool> starts;  // each start rewarded or not, the stage stopped between starts
        float duration;
    };
    const std::vector<Row> rows = {{"free", {false}, 3.0f},
                                   {"rewarded", {true}, 1.5f},
                                   {"rewarded, left, rewarded again", {true, true}, 1.5f},
                                   {"free, left, rewarded", {false, true}, 1.5f},
                                   {"rewarded three times", {true, true, true}, 1.5f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto shared = std::make_shared<PowderStatus>(3.0f);
        for (bool rewarded : row.starts) {
            shared->StartStatus(rewarded);
            // A start while the stage runs does nothing, rewarded or not.
            shared->StartStatus(true);
            // Without the stop the next start of the row would be ignored, as the stage would
            // still be running.
            shared->StopStatus();
        }
        EXPECT_FLOAT_EQ(shared->Duration(), row.duration);
    }

    EnergyFarmBehaviour& farm = AddEnergyFarm(304);
    InitializeGame();
    RecordStages(farm);
    auto& farmer = AddEnergyFarmer<EnergyFarmerBehaviour>();
    farm.EnterFarmArea(&farmer);
    // Leaving and coming back takes no time here, so Powder runs 0.5 s before the break and 1 s
    // after it, and Water is announced at about 1.58 s. A second halving would bring that forward.
    const double start = engine::Time::GameTime();
    StartStage(farm, true);
    RunFor(0.5);
    farm.ExitFarmArea(&farmer);
    farm.EnterFarmArea(&farmer);
    StartStage(farm, true);
    ASSERT_TRUE(RunUntil(farm, E::Water));
    EXPECT_NEAR(stages.at(0).second - start, 1.5 + kTail, 3 * kFrame);
}

// Water comes back waiting even if it was running; from the other stages the farm starts over at
// Powder. The rows build on each other: each goes on from the stage in which the restart before it
// left the farm.
TEST_F(EnergyFarmTest, OnlyAPendingWaterSurvivesARestart) {
    struct Row {
        const char* name;
        E stage;
        bool running;
        E resumed;
    };
    const std::vector<Row> rows = {{"Powder waiting", E::Powder, false, E::Powder},
                                   {"Powder running", E::Powder, true, E::Powder},
                                   {"Water waiting", E::Water, false, E::Water},
                                   {"Water running", E::Water, true, E::Water},
                                   {"Shake", E::Shake, true, E::Powder},
                                   {"Collect", E::Collect, true, E::Powder}};
    InitializeGame();
    // A pointer, because each restart hands back another farm to go on with.
    EnergyFarmBehaviour* farm = &AddEnergyFarm(304);
    RunFrames(5, kFrame);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto& farmer = AddEnergyFarmer<EnergyFarmerBehaviour>();
        farm->EnterFarmArea(&farmer);
        // The stage is tested before each start, so Powder or Water is still waiting when the loop
        // ends. Starting a running stage does nothing, so the call can be repeated every frame.
        // The longest way, from Powder to Collect, takes about 8.5 s or 425 frames, well under the
        // limit.
        for (int frames = 0; EnergyFarmBehaviour::GetEnergyWorkingType(farm->CurrentStatus()) != row.stage;
             ++frames) {
            ASSERT_LT(frames, 1000);
            StartStage(*farm);
            RunFrames(1, kFrame);
        }
        if (row.running && !farm->CurrentStatus()->IsRunning()) StartStage(*farm);
        RunFrames(3, kFrame);
        farm = &Restart(*farm);
        EXPECT_EQ(EnergyFarmBehaviour::GetEnergyWorkingType(farm->CurrentStatus()), row.resumed);
        EXPECT_FALSE(farm->CurrentStatus()->IsRunning());
        const bool water = row.resumed == E::Water;
        EXPECT_EQ(farm->_powderRenderers[0]->Enabled(), water) << "the powder is shown at a pending Water";
        EXPECT_EQ(engine::Prefs::GetString("EnergyFarmBehaviour_304"),
                  std::string(R"({"Id":"EnergyFarmBehaviour_304","StatusOrder":)") + (water ? "1}" : "0}"));
        engine::SceneObject::Destroy(farmer.Object());
        RunFrames(1, kFrame);
    }
}

// The restored stage takes effect only in the farm's setup, so a player who is already inside sees
// Powder at first and has to be told of Water afterwards.
TEST_F(EnergyFarmTest, AFarmRestoredToWaterCompletesItsCycleForTheFarmerStandingInIt) {
    engine::Prefs::SetString("EnergyFarmBehaviour_304",
                             R"({"Id":"EnergyFarmBehaviour_304","StatusOrder":1})");
    GridBehaviour& plot = AddPlot(304);
    EnergyFarmBehaviour& farm = AddEnergyFarm(plot);
    RecordStages(farm);
    auto& player = AddEnergyFarmer<PlayerEnergyFarmerBehaviour>();
    // The player stands in the station before it has set itself up.
    farm.EnterFarmArea(&player);
    EXPECT_EQ(player.CurrentWorkingType(), E::Powder);
    InitializeGame();
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(stages[0].first, E::Water);
    EXPECT_EQ(player.CurrentWorkingType(), E::Water);
    // Starts Water through the player and not through the farm; Shake and Collect need no help, so
    // the cycle runs on to the next Powder.
    player.StartMiniGame();
    ASSERT_TRUE(RunUntil(farm, E::Powder));
    EXPECT_EQ(farm.WateredFarmer(), static_cast<IEnergyFarmer*>(&player));
}

// Each row ends the same way: one warning, the farm waiting at Powder, and the unusable text
// replaced by a record of order 0.
TEST_F(EnergyFarmTest, ARecordThatDoesNotFitIsLoggedAndTheFarmStartsAtPowder) {
    struct Row {
        const char* name;
        std::string text;
        const char* warning;
    };
    const std::vector<Row> rows = {
        {"unknown stage order", R"({"Id":"EnergyFarmBehaviour_304","StatusOrder":7})",
         "unknown stage order 7"},
        {"another farm's record", R"({"Id":"EnergyFarmBehaviour_999","StatusOrder":1})", "belongs to"},
        {"unreadable text", "{not json", "cannot be read"},
        {"a stage order of the wrong type", R"({"Id":"EnergyFarmBehaviour_304","StatusOrder":"1"})",
         "cannot be read"}};
    InitializeGame();
    GridBehaviour& plot = AddPlot(304);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Two rows expect the same words, so earlier entries have to go for the count of one to
        // hold.
        engine::Log::ClearEntries();
        engine::Prefs::SetString("EnergyFarmBehaviour_304", row.text);
        EnergyFarmBehaviour& farm = AddEnergyFarm(plot);
        RunFrames(5, kFrame);
        EXPECT_EQ(EnergyFarmBehaviour::GetEnergyWorkingType(farm.CurrentStatus()), E::Powder);
        EXPECT_EQ(Warnings(row.warning), 1);
        EXPECT_EQ(engine::Prefs::GetString("EnergyFarmBehaviour_304"),
                  R"({"Id":"EnergyFarmBehaviour_304","StatusOrder":0})");
        engine::SceneObject::Destroy(farm.Object());
        RunFrames(1, kFrame);
    }
}

// The same event leaves the multiplier at 1 with the switch off and sets it to 3 with the switch
// on. The switch is set before each farm is made, and the first farm is gone before the second
// uses the plot.
TEST_F(EnergyFarmTest, TheRegionalMultiplierNeedsTheRemoteSwitch) {
    struct Row {
        bool enabled;
        float before;
        float after;
    };
    InitializeGame();
    GridBehaviour& plot = AddPlot(304);
    for (const Row& row : std::vector<Row>{{false, 1.0f, 1.0f}, {true, 1.0f, 3.0f}}) {
        SCOPED_TRACE(row.enabled);
        SetRemote({{"farmRegionCalorieMultiplierEnabled", row.enabled ? "True" : "False"}});
        EnergyFarmBehaviour& farm = AddEnergyFarm(plot);
        RunFrames(5, kFrame);
        EXPECT_FLOAT_EQ(farm.CalorieMultiplier(), row.before);
        MapController::RegionEnergyFarmUnlocked().Raise(3.0f);
        EXPECT_FLOAT_EQ(farm.CalorieMultiplier(), row.after);
        engine::SceneObject::Destroy(farm.Object());
        RunFrames(1, kFrame);
    }
}

// Covers two ends of life: a farmer destroyed inside a farm that goes on, and a farm destroyed in
// the middle of a running stage.
TEST_F(EnergyFarmTest, GoneFarmersAndFarmsLeaveNoListenerAndNoRunningStage) {
    SetRemote({{"farmRegionCalorieMultiplierEnabled", "True"}});
    EnergyFarmBehaviour& farm = AddEnergyFarm(304);
    InitializeGame();
    auto& player = AddEnergyFarmer<PlayerEnergyFarmerBehaviour>();
    farm.EnterFarmArea(&player);
    ASSERT_EQ(farm.EnergyStatusChanged().Count(), 1u);
    engine::SceneObject::Destroy(player.Object());
    RunFrames(1, kFrame);
    EXPECT_EQ(farm.EnergyStatusChanged().Count(), 0u);
    EXPECT_EQ(farm.CurrentFarmer(), nullptr);

    auto& farmer = AddEnergyFarmer<EnergyFarmerBehaviour>();
    farm.EnterFarmArea(&farmer);
    StartStage(farm);
    RunFrames(3, kFrame);
    // Copied now, because the key is still needed when the farm is gone.
    const std::string stageKey = farm.CurrentStatus()->Id();
    ASSERT_TRUE(ZantraCoroutine::CoroutineController::IsCoroutineRunning(stageKey));
    ASSERT_EQ(MapController::RegionEnergyFarmUnlocked().Count(), 1u);
    // Other objects may listen for saving too, so the farm's end is checked as one listener fewer,
    // not as none.
    const std::size_t savers = GameStatePersistencyController::SavingRequired().Count();

    engine::SceneObject::Destroy(farm.Object());
    RunFrames(1, kFrame);
    EXPECT_EQ(MapController::RegionEnergyFarmUnlocked().Count(), 0u);
    EXPECT_FALSE(ZantraCoroutine::CoroutineController::IsCoroutineRunning(stageKey));
    EXPECT_EQ(GameStatePersistencyController::SavingRequired().Count(), savers - 1);
    MapController::RegionEnergyFarmUnlocked().Raise(2.0f);
    GameStatePersistencyController::SavingRequired().Raise();
    // Longer than the 3 s of Powder, so a stage routine left running would reach its end within
    // this time.
    RunFor(4.0);
}

}  // namespace
