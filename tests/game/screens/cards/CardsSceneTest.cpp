/*
 * Walks the avatar through a loaded region world and checks that the energy, barn and map screens
 * react as they do in play. Placing the avatar on a plot opens or closes a card some frames later,
 * so the test steps the world until the expected state appears. Clicks on the real buttons then
 * change PlayerData, the saved preferences and the world's workers. The stops form one continuous
 * story, each relying on the state left by the one before.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Selectable.h"
#include "foundation/device/InternetConnectionController.h"
#include "game/activities/map/MapElement.h"
#include "game/activities/map/RegionMapContainer.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/cards/CapacityContainer.h"
#include "game/screens/cards/UpgradeContainer.h"
#include "game/screens/cards/UpgradeContainerElement.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/world/workers/FarmerAIBehaviour.h"
#include "tests/support/game/world/RegionWorld.h"

namespace {

using game::PlayerData;
using game::UpgradeState;

// The cards and the map as the world's screens bind them, reached by walking.
class CardsSceneTest : public testsupport::game::RegionWorldTest {
  protected:
    void SetUp() override {
        RegionWorldTest::SetUp();
        // Online before the world loads; the advert state expected later for the burger worker
        // needs a connection as well as missing coins.
        ZantraUtils::InternetConnectionController::SetHasConnection(true);
        LoadRegionWorld();
    }
    // Tests the condition before each step and once more after the last, so success on the final
    // step still counts. The condition runs many times and must not change anything.
    bool StepUntil(const std::function<bool()>& done, int limit = 200) {
        for (int i = 0; i < limit && !done(); ++i) Steps(1);
        return done();
    }
    // False when there is no button below the object or when the button refuses the click, so one
    // assertion covers both.
    static bool ClickButtonUnder(engine::SceneObject& parent) {
        auto* button = parent.GetComponentInChildren<engine::Button>();
        return button && button->Click();
    }
    static double Coins() { return static_cast<double>(*PlayerData::Instance().CoinAmount()); }
};

TEST_F(CardsSceneTest, TheAvatarUpgradesItsCaloriesHiresAWorkerAndLooksAtTheMap) {
    game::InGamePanel& panel = *world.Screens.InGame;
    const int capacityBefore = world.Calories->CalorieCapacity();

    // At the energy centre its card opens; the first calorie upgrade is free.
    PlaceAvatarOn(4849);
    game::CapacityContainer* capacity = panel._energyCapacityContainer.Get();
    ASSERT_TRUE(StepUntil([capacity] { return capacity->Object().ActiveSelf(); }));
    ASSERT_TRUE(capacity->_calorieCapacityPositiveContainer->ActiveSelf());
    ASSERT_TRUE(ClickButtonUnder(*capacity->_calorieCapacityPositiveContainer));
    EXPECT_EQ(PlayerData::Instance().CalorieStorageLevel(), 2);
    EXPECT_GT(world.Calories->CalorieCapacity(), capacityBefore);
    EXPECT_EQ(Coins(), 0.0);

    // At the barn the region's card opens; its burger worker's field is open, so it hires for nothing.
    PlaceAvatarOn(4749, {-3.0f, 0.0f, 4.0f});
    game::UpgradeContainer* card = panel._upgradeContainer.Get();
    ASSERT_TRUE(StepUntil([card] { return card->Object().ActiveSelf(); }));
    // Walking to the barn must also have closed the energy card.
    EXPECT_FALSE(capacity->Object().ActiveSelf());
    game::UpgradeContainerElement& burger = *card->_upgradeContainers[0];
    EXPECT_EQ(burger.ElementData().CurrentUpgradeState, UpgradeState::Hire);
    // The second worker's field is still closed, which shows that the free hire depends on the
    // field and not just on the level.
    EXPECT_EQ(card->_upgradeContainers[1]->ElementData().CurrentUpgradeState, UpgradeState::FieldNeed);
    ASSERT_TRUE(burger._button->Click());
    // The hire must reach the saved preferences, where this key holds the first worker's level.
    EXPECT_EQ(engine::Prefs::GetInt("Region_1:0"), 1);
    EXPECT_EQ(burger.ElementData().Level, 1);
    EXPECT_EQ(burger.ElementData().CurrentUpgradeState, UpgradeState::Ad) << "no coins for level 2";
    // The hired worker appears in the world some steps after the click, so the test waits for it.
    EXPECT_TRUE(StepUntil([this] { return regions.Workers[0]->Object().ActiveSelf(); }));
    EXPECT_EQ(Coins(), 0.0);

    // Back on the start plot the card closes; the map button shows both regions, the avatar in the first.
    PlaceAvatarOn(4749);
    ASSERT_TRUE(StepUntil([card] { return !card->Object().ActiveSelf(); }));
    game::MapElement& map = *panel.MapElement();
    ASSERT_TRUE(map._mapButton->Click());
    ASSERT_EQ(map.Containers.size(), 2u);
    EXPECT_TRUE(map.Containers[0]->IsUnlocked());
    EXPECT_FALSE(map.Containers[1]->IsUnlocked());
    // Checks the whole parent chain, so the marker counts only if the map around it is open too.
    EXPECT_TRUE(map.Containers[0]->_playerTarget->Object().ActiveInHierarchy());
    EXPECT_EQ(engine::Prefs::GetInt(game::MapElement::MapClickedKey), 1);
}

}  // namespace
