/*
 * Checks how opening bridges unlocks map regions and raises the calorie multipliers of the kinds
 * found in earlier regions. A plot raises GridOpened, the map controller unlocks the region whose
 * bridge it is, and farms, pens and trees take on their new values. The fixture builds three
 * regions by hand, and each test chooses which bridges are open at launch and which open later.
 * The journey's reset, the remote switch and the destruction of listeners are covered as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/screens/GameScreens.h"
#include "engine/core/SceneObject.h"
#include "foundation/navigation/PanelManager.h"
#include "game/activities/farms/EnergyFarmBehaviour.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/map/MapController.h"
#include "game/activities/map/MapRegion.h"
#include "game/activities/minigames/CandyTreeBehaviour.h"
#include "game/activities/pens/AnimalFarmBehaviour.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/finish/FinishController.h"
#include "game/core/flow/GameController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "tests/support/game/farms/FarmScene.h"

namespace {

using game::CandyTreeType;
using game::FarmType;
using game::MapController;

// Three regions with their bridges on plots 4749, 4760 and 4771. Region 1 holds a burger farm, a pizza
// farm, a pig pen and a gummy-bear tree; region 2 a second burger farm, a donut farm and a cow pen; region 3
// nothing.
class MapControllerTest : public testsupport::game::FarmSceneTest {
  protected:
    void SetUp() override {
        FarmSceneTest::SetUp();
        screens = content::BuildGameScreens();
        engine::SceneObject& gridObject = engine::SceneObject::Create("GridController");
        gridObject.SetActive(false);
        grids = &gridObject.AddComponent<game::GridController>();
    }

    // Kept apart from SetUp because the open bridges and the remote switch must be decided before
    // InitializeGame. With multiplierOn false no setting is sent, and the default then grants
    // nothing.
    void Build(const std::vector<int>& openBridges, bool multiplierOn = true) {
        if (multiplierOn) SetRemote(engine::Json{{"farmRegionCalorieMultiplierEnabled", "True"}});
        for (int i = 0; i < 3; ++i) {
            const int bridge = kBridges[i];
            // A plot in the list is already open at launch, so its region is unlocked during
            // initialization and not by a GridOpened event from the test.
            bool open = false;
            for (int id : openBridges) open = open || id == bridge;
            bridges[i] = &AddPlot(bridge, open);
            grids->Grids.Add(bridge, bridges[i]);
        }
        burger1 = &AddFarm(4850, 2, FarmType::Burger);
        pizza = &AddFarm(4851, 2, FarmType::Pizza);
        burger2 = &AddFarm(4860, 2, FarmType::Burger);
        donut = &AddFarm(4861, 2, FarmType::Donut);
        energy = &AddPlot(4852).Object().AddComponent<game::EnergyFarmBehaviour>();
        pig = &Pen(game::AnimalType::Pig);
        cow = &Pen(game::AnimalType::Cow);
        engine::SceneObject& treeObject = engine::SceneObject::Create("Tree");
        tree = &treeObject.AddComponent<game::CandyTreeBehaviour>();

        engine::SceneObject& mapObject = engine::SceneObject::Create("Map");
        // Activated once MapRegions is filled, so the controller never starts with an incomplete
        // list.
        mapObject.SetActive(false);
        map = &mapObject.AddComponent<MapController>();
        // Listed out of order: the regions are taken by number.
        for (int id : {3, 1, 2}) {
            engine::SceneObject& object = engine::SceneObject::Create("Region" + std::to_string(id));
            object.SetActive(false);
            auto& region = object.AddComponent<game::MapRegion>();
            // Region numbers start at 1 and the arrays at 0: region 2 takes kBridges[1], which is
            // plot 4760.
            region._mapRegionData.RegionID = id;
            region._mapRegionData.BridgeGridID = kBridges[id - 1];
            if (id == 1) {
                // The kind is stored beside each farm, and multipliers spread by kind: unlocking
                // region 2 also raises its own burger farm, because region 1 has one.
                region._farms = {{burger1, FarmType::Burger}, {pizza, FarmType::Pizza}};
                region._animalFarms = {{pig, game::AnimalType::Pig}};
                region._trees = {{tree, CandyTreeType::GummyBear}};
                region._energyFarms = {engine::Ref<game::EnergyFarmBehaviour>(energy)};
            } else if (id == 2) {
                region._farms = {{burger2, FarmType::Burger}, {donut, FarmType::Donut}};
                region._animalFarms = {{cow, game::AnimalType::Cow}};
            }
            object.SetActive(true);
            map->MapRegions.emplace_back(&region);
            // Stored by number, so the tests can index regions without regard to the order in
            // which they were listed.
            regions[id - 1] = &region;
        }
        mapObject.SetActive(true);
        screens.Panels->Open(game::GameContentTypes::InGamePanel);
        InitializeGame();
        Run(0.1);
    }

    static game::AnimalFarmBehaviour& Pen(game::AnimalType type) {
        auto& pen = engine::SceneObject::Create("Pen").AddComponent<game::AnimalFarmBehaviour>();
        pen._animalType = type;
        return pen;
    }

    void OpenBridge(int region) {
        // The plot is opened before the event goes out, so a listener that looks at the plot finds
        // it open.
        bridges[region - 1]->SetIsOpen(true);
        game::GridController::GridOpened().Raise(bridges[region - 1]);
    }

    // Burger (region 1), burger (region 2), pizza, donut, pig, cow, tree.
    std::vector<float> Multipliers() const {
        // The energy farm is not in the list; the launch test reads it on its own. Exact
        // comparison works because the expected values are small whole numbers.
        return {burger1->CalorieMultiplier(), burger2->CalorieMultiplier(), pizza->CalorieMultiplier(),
                donut->CalorieMultiplier(),   pig->CalorieMultiplier(),     cow->CalorieMultiplier(),
                tree->CalorieMultiplier()};
    }

    static constexpr int kBridges[3] = {4749, 4760, 4771};
    content::GameScreens screens;
    game::GridController* grids = nullptr;
    game::GridBehaviour* bridges[3] = {};
    game::MapRegion* regions[3] = {};
    game::FarmBehaviour* burger1 = nullptr;
    game::FarmBehaviour* burger2 = nullptr;
    game::FarmBehaviour* pizza = nullptr;
    game::FarmBehaviour* donut = nullptr;
    game::AnimalFarmBehaviour* pig = nullptr;
    game::AnimalFarmBehaviour* cow = nullptr;
    game::CandyTreeBehaviour* tree = nullptr;
    game::EnergyFarmBehaviour* energy = nullptr;
    MapController* map = nullptr;
};

// One step is worth 2, but the first one replaces the starting 1 instead of adding to it. Burger
// farms therefore go 1, 2, 4 over the two unlocks, and the donut farm goes 1, 1, 2 because region
// 2 counts as earlier only once region 3 opens.
TEST_F(MapControllerTest, EachUnlockRaisesTheKindsBelowItByOneStep) {
    std::vector<std::pair<int, float>> farmEvents;
    auto record = engine::Delegate<FarmType, float>::Wrap([&farmEvents](FarmType type, float value) {
        farmEvents.emplace_back(static_cast<int>(type), value);
    });
    // Subscribed before Build, so an event raised for region 1 during launch would be caught too.
    MapController::RegionFarmUnlocked().Subscribe(record);
    Build({4749});
    EXPECT_TRUE(map->IsInitialized());
    EXPECT_TRUE(regions[0]->IsUnlocked());
    EXPECT_TRUE(farmEvents.empty()) << "the first region has nothing before it";

    struct Row {
        int region;
        std::vector<float> multipliers;
    } rows[] = {
        {2, {2, 2, 2, 1, 2, 1, 2}},  // region 1's kinds; the donut farm and cow pen stand in region 2 itself
        {3,
         {4, 4, 4, 2, 4, 2, 4}},  // one more step on top of region 1's burger farm, which the second shares
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.region);
        OpenBridge(row.region);
        EXPECT_TRUE(regions[row.region - 1]->IsUnlocked());
        EXPECT_EQ(Multipliers(), row.multipliers);
    }
    // One event per farm kind, not per farm: burger (0) appears once for region 3 although two
    // regions hold it. The pen and the tree also rise but are not reported through this event.
    const std::vector<std::pair<int, float>> expected{{0, 2.0f}, {2, 2.0f}, {0, 4.0f}, {2, 4.0f}, {3, 2.0f}};
    EXPECT_EQ(farmEvents, expected);

    // A plot that is no region's bridge changes nothing.
    game::GridBehaviour& other = AddPlot(4900);
    game::GridController::GridOpened().Raise(&other);
    EXPECT_EQ(Multipliers(), (std::vector<float>{4, 4, 4, 2, 4, 2, 4}));
    // The delegate writes to a local vector, so it must leave the shared event before the test
    // returns.
    MapController::RegionFarmUnlocked().Unsubscribe(record);
}

TEST_F(MapControllerTest, ALaunchWithOpenBridgesRebuildsTheMultipliersInOrder) {
    Build({4749, 4760, 4771});
    // The same values as when the bridges are opened one by one, so a restart does not change what
    // a player has earned.
    EXPECT_EQ(Multipliers(), (std::vector<float>{4, 4, 4, 2, 4, 2, 4}));
    EXPECT_FLOAT_EQ(energy->CalorieMultiplier(), 4.0f) << "the energy-drink farm of region 1";
    // The energy farm follows the farms here: the value returns to 1 and the activated flag is
    // cleared.
    game::FinishController::Reset().Raise();
    EXPECT_FLOAT_EQ(energy->CalorieMultiplier(), 1.0f);
    EXPECT_FALSE(energy->CalorieMultiplierActivated);
}

TEST_F(MapControllerTest, WithTheMultiplierOffUnlocksGrantNothing) {
    int raised = 0;
    auto count = engine::Delegate<FarmType, float>::Wrap([&raised](FarmType, float) { ++raised; });
    MapController::RegionFarmUnlocked().Subscribe(count);
    // Two bridges are open at launch and the third opens afterwards, so both ways of unlocking are
    // tried with the multiplier off.
    Build({4749, 4760}, false);
    OpenBridge(3);
    EXPECT_TRUE(regions[2]->IsUnlocked());
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(Multipliers(), (std::vector<float>{1, 1, 1, 1, 1, 1, 1}));
    MapController::RegionFarmUnlocked().Unsubscribe(count);
}

TEST_F(MapControllerTest, TheJourneyResetTakesFarmsBackToOneAndTreesKeepTheirs) {
    Build({4749, 4760, 4771});
    game::FinishController::Reset().Raise();
    // The last entry is the tree: it keeps the 4 it gained from two unlocks, while the six farms
    // and pens fall back to 1.
    EXPECT_EQ(Multipliers(), (std::vector<float>{1, 1, 1, 1, 1, 1, 4}));
    EXPECT_FALSE(burger1->CalorieMultiplierActivated);
    EXPECT_TRUE(tree->CalorieMultiplierActivated);
    // The next journey's first unlock starts the farms again from one step, while the tree adds on.
    OpenBridge(2);
    // Burger, pizza and pig go from 1 to 2, and the tree from 4 to 4 + 2 = 6. Donut and cow stay
    // at 1 because they stand in the region being unlocked.
    EXPECT_EQ(Multipliers(), (std::vector<float>{2, 2, 2, 1, 2, 1, 6}));
}

TEST_F(MapControllerTest, ADestroyedControllerAndTreeListenNoLonger) {
    Build({4749});
    // Other objects listen to these events as well, so the counts are compared with a starting
    // value and not with zero.
    const std::size_t grids = game::GridController::GridOpened().Count();
    const std::size_t resets = game::FinishController::Reset().Count();
    const std::size_t trees = MapController::RegionTreeUnlocked().Count();
    engine::SceneObject::Destroy(map->Object());
    engine::SceneObject::Destroy(tree->Object());
    // Gives the destruction time to take effect before the listeners are counted.
    Run(0.04);
    EXPECT_EQ(game::GridController::GridOpened().Count(), grids - 1);
    // Controller and tree together give up two listeners to the reset.
    EXPECT_EQ(game::FinishController::Reset().Count(), resets - 2);
    EXPECT_EQ(MapController::RegionTreeUnlocked().Count(), trees - 1);
    // Raising both events again also shows that neither reaches a destroyed object.
    OpenBridge(2);
    game::FinishController::Reset().Raise();
    EXPECT_FALSE(regions[1]->IsUnlocked()) << "no controller unlocks it any more";
}

}  // namespace
