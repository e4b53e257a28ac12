/*
 * Checks what happens to food from the moment it is spawned from a pool until it returns there:
 * who gets its calories, when an icon flies to the in-game panel, and when the object is recycled.
 * The tests build small templates in code, spawn from them, start a collection and run time in
 * 0.02 s steps, then compare the pool's counts, the calorie meter and the number of icons in the
 * scene. Paying and recycling are separate moments, so most checks sit just before or just after a
 * delay. An icon needs the in-game panel, which a test must open before collecting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/screens/GameScreens.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/navigation/PanelManager.h"
#include "foundation/pool/ObjectPoolExtensions.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/screens/hud/MovingCoinAnimator.h"
#include "game/world/animals/FarmFoodBehaviour.h"
#include "game/world/animals/FoodBehaviour.h"
#include "game/world/animals/SpawnPointBehaviour.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::FarmFoodBehaviour;
using game::FoodBehaviour;
using game::FoodType;
using game::MovingCoinAnimator;
using game::PlayerData;
using Pool = BexToolbox::Packages::YolObjectPool::ObjectPoolExtensions;

constexpr double kStep = 0.02;

// An icon burst of one icon, as the food templates carry.
engine::Template IconTemplate() {
    // The animator works on the objects listed in _coins, so the icon has to be both a child of
    // the root and an entry in that list.
    return engine::Template("FoodIcon", [](engine::SceneObject& root) {
        auto& animator = root.AddComponent<MovingCoinAnimator>();
        engine::SceneObject& icon =
            engine::SceneObject::CreateWith<engine::RectTransform>("Icon", &root.GetTransform());
        icon.AddComponent<engine::Image>();
        animator._coins.push_back(&icon);
    });
}

class FoodPickupTest : public testsupport::game::GameCoreTest {
  protected:
    // The base fixture has to be set up first. The panel gets its CalorieIcon here by hand, and
    // the icon template is ready before a food template copies it into its food.
    void SetUp() override {
        GameCoreTest::SetUp();
        calories = &AddCalorieController();
        // Far above what the foods here pay, so the storage limit stays out of the exact calorie
        // checks.
        calories->SetCalorieCapacity(100000);
        screens = content::BuildGameScreens();
        engine::SceneObject& calorieIcon = engine::SceneObject::CreateWith<engine::RectTransform>(
            "CalorieIcon", &screens.InGame->GetTransform());
        calorieIcon.GetTransform().SetPosition({50, 1800, 0});
        screens.InGame->CalorieIcon = &calorieIcon.AddComponent<engine::Image>();
        icon = IconTemplate();
    }

    // Opening takes effect over the following frames, hence the two frames before the check. A
    // fatal assertion works only in a function returning void, which this helper therefore has to
    // stay.
    void OpenInGamePanel() {
        screens.Panels->Open(game::GameContentTypes::InGamePanel);
        RunFrames(2, kStep);
        ASSERT_EQ(game::InGamePanel::ActivePanel(), screens.InGame);
    }

    engine::Template FoodTemplate(FoodType type, bool timed, int initialCalorie = 0) {
        // The arguments are captured by value, so the builder keeps its own copies after this
        // function returns. The icon is read through the fixture, which must outlive the template.
        return engine::Template("Food", [=, this](engine::SceneObject& root) {
            root.AddComponent<engine::Rigidbody>();
            auto& food = root.AddComponent<FoodBehaviour>();
            food.FoodType = type;
            food._isTimed = timed;
            food._initialFoodCalorie = initialCalorie;
            food._movingFoodIcon = icon;
        });
    }

    // Counts animators in the whole scene, so a test has to let earlier icons finish before it
    // counts new ones.
    static std::size_t FlyingIcons() {
        return engine::SceneObject::FindObjectsOfType<MovingCoinAnimator>().size();
    }

    game::CalorieController* calories = nullptr;
    content::GameScreens screens;
    engine::Template icon;
};

// The bought foods start from the template's 50 and the rows fit 10 more for every two storage
// levels: level 3 gives 50 + 10 = 60 and level 5 gives 50 + 20 = 70. The candy and the animal
// foods take the controller's figure instead, although their template also carries 50.
TEST_F(FoodPickupTest, CaloriesFollowTheKindAndTheStorageLevel) {
    struct Row {
        FoodType type;
        int level;
        float calories;
    };
    const std::vector<Row> rows = {
        {FoodType::Burger, 1, 50},
        {FoodType::Burger, 2, 60},
        {FoodType::Burger, 3, 60},
        {FoodType::Burger, 4, 70},
        {FoodType::Tatorade, 5, 70},
        {FoodType::GummyBear, 3, calories->GetGummyBearCalorie(3, false)},
        {FoodType::PigMeat, 1, calories->GetPigMeatCalorie()},
        {FoodType::ChickenEgg, 1, calories->GetChickenEggCalorie()},
    };
    for (const Row& row : rows) {
        // Packs kind and level into one number for the failure message: the last two digits are
        // the level, the rest is the kind.
        SCOPED_TRACE(static_cast<int>(row.type) * 100 + row.level);
        PlayerData::Instance().SetCalorieStorageLevel(row.level);
        engine::Template food = FoodTemplate(row.type, false, 50);
        EXPECT_FLOAT_EQ(Pool::Spawn<FoodBehaviour>(food)->GetFoodCalorieAmount(), row.calories);
    }
}

TEST_F(FoodPickupTest, FoodForAWorkerPaysNothingAndPuffsAwayAfterItsDelay) {
    OpenInGamePanel();
    engine::Template meat = FoodTemplate(FoodType::CowMeat, true);
    FoodBehaviour* food = Pool::Spawn<FoodBehaviour>(meat);
    food->Initialize(false, 3.0f);
    // The two runs bracket the delay: at 1.28 s the food is still out, at 1.32 s it is back in the
    // pool.
    RunFor(1.28, kStep);
    EXPECT_EQ(Pool::CountSpawned(meat), 1);
    RunFor(0.04, kStep);
    EXPECT_EQ(Pool::CountSpawned(meat), 0);
    EXPECT_EQ(Pool::CountPooled(meat), 1);
    EXPECT_FLOAT_EQ(calories->Calorie(), 0.0f);
    // A few more frames give an icon the chance to appear, so that its absence means something.
    RunFrames(3, kStep);
    EXPECT_EQ(FlyingIcons(), 0u);
}

TEST_F(FoodPickupTest, FoodForThePlayerPaysAtOnceAndFliesItsIconLater) {
    OpenInGamePanel();
    engine::Template meat = FoodTemplate(FoodType::CowMeat, true);
    FoodBehaviour* food = Pool::Spawn<FoodBehaviour>(meat);
    int eaten = 0;
    // Subscribed before Initialize, because the event and the payment are both expected within
    // that call.
    FoodBehaviour::FoodEaten().Subscribe(engine::Delegate<>::Wrap([&] { ++eaten; }));
    food->Initialize(true, 2.0f);
    EXPECT_FLOAT_EQ(calories->Calorie(), 2.0f * calories->GetCowMeatCalorie()) << "in the same frame";
    EXPECT_EQ(eaten, 1);

    RunFor(1.32, kStep);
    EXPECT_EQ(Pool::CountPooled(meat), 1) << "back in the pool once collected";
    ASSERT_EQ(FlyingIcons(), 1u) << "a fresh icon under the panel";
    MovingCoinAnimator* flying = engine::SceneObject::FindObjectOfType<MovingCoinAnimator>();
    EXPECT_EQ(flying->GetTransform().Parent(), &screens.InGame->GetTransform());
    EXPECT_EQ(flying->GetDuration(), 0.0f) << "the flight waits one fixed step";
    RunFor(0.04, kStep);
    EXPECT_EQ(flying->GetDuration(), 0.0f) << "still bursting";
    // Burst 0.05 + 0.5 s, pause 0.2 s, flight 1 s.
    RunFor(2.0, kStep);
    EXPECT_EQ(FlyingIcons(), 0u) << "the copy is destroyed when it lands";
    EXPECT_FLOAT_EQ(calories->Calorie(), 2.0f * calories->GetCowMeatCalorie()) << "paid once";
}

TEST_F(FoodPickupTest, WithoutTheInGamePanelCollectingShowsNoIconButStillRecycles) {
    engine::Template candy = FoodTemplate(FoodType::GummyBear, false);
    FoodBehaviour* food = Pool::Spawn<FoodBehaviour>(candy);
    food->AutoCollect(3.0f, 1.0f);
    // Just past the 3 s given to AutoCollect. The panel was not opened in this test, so recycling
    // must not depend on an icon being shown.
    RunFor(3.1, kStep);
    EXPECT_EQ(Pool::CountPooled(candy), 1);
    EXPECT_EQ(FlyingIcons(), 0u);
}

TEST_F(FoodPickupTest, UntimedFoodStaysUntilItsOwnerCollectsIt) {
    engine::Template candy = FoodTemplate(FoodType::GummyBear, false);
    Pool::Spawn<FoodBehaviour>(candy)->Initialize(true, 1.0f);
    // Far beyond the 1.3 s or so after which timed food collects itself; an untimed one neither
    // pays nor leaves, even when initialized for the player.
    RunFor(5.0, kStep);
    EXPECT_EQ(Pool::CountSpawned(candy), 1);
    EXPECT_FLOAT_EQ(calories->Calorie(), 0.0f);
}

TEST_F(FoodPickupTest, ADelayedCollectionDoesNotTakeTheSameObjectThrownAgain) {
    engine::Template meat = FoodTemplate(FoodType::PigMeat, true);
    FoodBehaviour* food = Pool::Spawn<FoodBehaviour>(meat);
    food->Initialize(false, 1.0f);
    RunFor(0.5, kStep);
    food->RecycleFood();
    RunFrames(1, kStep);
    FoodBehaviour* again = Pool::Spawn<FoodBehaviour>(meat);
    ASSERT_EQ(again, food) << "the pool hands out the same object";
    // The first throw's collection would fall due about 1.3 s after its start, and this run ends
    // at about 1.52 s. The second throw is not initialized, so a recycled object here could only
    // come from the old step.
    RunFor(1.0, kStep);
    EXPECT_EQ(Pool::CountSpawned(meat), 1) << "the first throw's pending step is void";
}

// Both rows use one template, and the pool may hand the second row the object of the first, so
// leftovers of position, velocity or scale would carry over.
TEST_F(FoodPickupTest, FarmProduceCallsItsOwnerFliesWhenAskedAndResetsInThePool) {
    OpenInGamePanel();
    engine::Template produce("Produce", [this](engine::SceneObject& root) {
        root.AddComponent<engine::Rigidbody>();
        auto& item = root.AddComponent<FarmFoodBehaviour>();
        item._isTimed = true;
        item._scaleAnimation = true;
        item._movingFoodIcon = icon;
    });
    struct Row {
        bool flies;
    } rows[] = {{true}, {false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flies);
        FarmFoodBehaviour* item = Pool::Spawn<FarmFoodBehaviour>(produce);
        // Position and velocity are made non-zero so that the reset can be told from values that
        // were never touched.
        item->GetTransform().SetPosition({3, 2, 1});
        item->Rigidbody->SetVelocity({0, 5, 0});
        int called = 0;
        item->Callback = [&] { ++called; };
        item->IsMoveParticleEnable = row.flies;
        item->StartCollect();
        EXPECT_EQ(item->GetTransform().LocalScale(), engine::Vector3::Zero()) << "grows from nothing";
        RunFor(1.32, kStep);
        EXPECT_EQ(called, 1);
        EXPECT_EQ(FlyingIcons() > 0, row.flies);
        EXPECT_EQ(Pool::CountSpawned(produce), 1) << "it lingers half a second";
        // Collected at about 1.3 s plus half a second of lingering is 1.8 s; the two runs together
        // reach 1.84 s. The item pointer stays usable because pooling keeps the object.
        RunFor(0.52, kStep);
        EXPECT_EQ(Pool::CountSpawned(produce), 0);
        EXPECT_EQ(item->GetTransform().Position(), engine::Vector3::Zero());
        EXPECT_EQ(item->Rigidbody->Velocity(), engine::Vector3::Zero());
        // Lets the icon of the flying row land, or the next row would count it and fail.
        RunFor(2.0, kStep);
    }
}

TEST_F(FoodPickupTest, ASpawnPointHoldsOneFoodUntilEmptied) {
    engine::SceneObject& slot = engine::SceneObject::Create("Slot");
    auto& point = slot.AddComponent<game::SpawnPointBehaviour>();
    EXPECT_FALSE(point.HasASpawn());
    engine::Template candy = FoodTemplate(FoodType::GummyBear, false);
    FoodBehaviour* food = Pool::Spawn<FoodBehaviour>(candy);
    point.Fill(food);
    EXPECT_TRUE(point.HasASpawn());
    EXPECT_EQ(point.FoodBehaviour(), food);
    point.Empty();
    EXPECT_FALSE(point.HasASpawn());
    point.Fill(food);
    engine::SceneObject::Destroy(food->Object());
    // Destruction takes effect with the frame, and the point has to notice it without a call to
    // Empty.
    RunFrames(1, kStep);
    EXPECT_FALSE(point.HasASpawn()) << "a destroyed food no longer counts";
}

}  // namespace
