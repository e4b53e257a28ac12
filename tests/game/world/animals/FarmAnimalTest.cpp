/*
 * Steps pens of farm animals through being hit, eating, wandering, switching off and being
 * replaced, and compares their state at set times. A pen is built by the fixture, from a stored
 * record if a test saves one first, and its animals share their troughs' food and movement points.
 * Hunger counts upwards: a meal raises it from 0 to 1, at 1 the animal can be harvested, and a
 * harvest sets it back to 0. One step is 0.02 s, so step counts stand for exact moments within a
 * flash, a push or a meal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/rendering/Renderer.h"
#include "game/activities/pens/AnimalFarmBehaviour.h"
#include "game/world/animals/AnimalBehaviour.h"
#include "game/world/animals/FeedingTrough.h"
#include "game/world/animals/FoodBehaviour.h"
#include "tests/support/game/activities/PenFixture.h"

namespace {

using engine::Vector3;
using game::AnimalBehaviour;
using game::AnimalFarmWorkingType;

class FarmAnimalTest : public testsupport::game::PenTest {
  protected:
    // Has to run before the pen is built, because the building reads the record. Both arguments
    // are JSON arrays: with [1,1] and [1,0] the two troughs are full, the first animal is fed and
    // the second hungry.
    void StoreRecord(const std::string& ratios, const std::string& hunger) {
        engine::Prefs::SetString("AnimalFarmBehaviour305",
                                 R"({"Id":"AnimalFarmBehaviour305","FeedingTroughFillRatios":)" + ratios +
                                     R"(,"AnimalHungerValues":)" + hunger + "}");
    }
};

// One hit and its outcome: the job and the hunger going in, then the expected flash, hunger, push
// and number of harvests.
struct HitCase {
    AnimalFarmWorkingType job;
    float hunger;
    bool flashed;
    float hungerAfter;
    bool pushed;
    int meats;
};

TEST_F(FarmAnimalTest, HitDependsOnTheFarmersJobAndTheAnimalsHunger) {
    // The job decides whether the animal flashes at all, and hunger decides the rest: 0.6 flashes
    // but keeps its value, while 1 gives meat, pushes the animal and drops to 0.
    const HitCase cases[] = {
        {AnimalFarmWorkingType::None, 1.0f, false, 1.0f, false, 0},
        {AnimalFarmWorkingType::Feeding, 1.0f, false, 1.0f, false, 0},
        {AnimalFarmWorkingType::Feeding, 0.0f, false, 0.0f, false, 0},
        {AnimalFarmWorkingType::Harvest, 0.0f, true, 0.0f, false, 0},
        {AnimalFarmWorkingType::Harvest, 0.6f, true, 0.6f, false, 0},
        {AnimalFarmWorkingType::Harvest, 1.0f, true, 0.0f, true, 1},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.job)) + " / " + std::to_string(c.hunger));
        BuildPen(1);
        AnimalBehaviour& animal = Animal(0);
        animal.Initialize(pen, &Trough(0), -1, c.hunger);
        Steps(60);
        int harvested = 0;
        animal.Harvested().Subscribe(
            engine::Delegate<AnimalBehaviour*>::Wrap([&](AnimalBehaviour*) { ++harvested; }));
        testsupport::game::TestAnimalFarmer& farmer =
            AddFarmer(c.job, true, animal.GetTransform().Position() - Vector3{1, 0, 0});
        animal.OnHit(farmer.Stick());
        EXPECT_EQ(animal._renderer->SharedMaterial() == animal._hitMat, c.flashed);
        EXPECT_FLOAT_EQ(animal.Hunger(), c.hungerAfter);
        EXPECT_EQ(animal.IsForced(), c.pushed);
        // The collider is off for as long as the animal is pushed and is expected back on once the
        // push is over.
        EXPECT_EQ(animal._collider->Enabled(), !c.pushed);
        Steps(9);  // 0.18 s: the meat is down, the harvest not yet told
        EXPECT_EQ(harvested, 0);
        // Eleven steps make 0.22 s, so the harvest is told between 0.18 s and 0.22 s after the
        // hit.
        Steps(2);
        EXPECT_EQ(harvested, c.meats > 0 ? 1 : 0);
        Steps(30);  // the flash is over after 0.75 s
        EXPECT_TRUE(animal._collider->Enabled());
        EXPECT_EQ(animal._renderer->SharedMaterial(), animal._originalMat);
        Steps(10);
        if (c.pushed) {
            // A harvested animal ends up smaller; by now 51 steps, or 1.02 s, have passed since
            // the hit.
            EXPECT_NEAR(animal.GetTransform().LocalScale().x, 0.7f, 1e-4f);
        }
        // Pen and farmer go before the next case builds its own, and one step runs in between.
        engine::SceneObject::Destroy(plot->Object());
        engine::SceneObject::Destroy(farmer.Object());
        Steps(1);
    }
}

TEST_F(FarmAnimalTest, PushRisesThenFallsAwayFromTheHitter) {
    BuildPen(1);
    AnimalBehaviour& animal = Animal(0);
    animal.Initialize(pen, &Trough(0), -1, 1.0f);
    Steps(55);
    testsupport::game::TestAnimalFarmer& farmer =
        AddFarmer(AnimalFarmWorkingType::Harvest, false, animal.GetTransform().Position() - Vector3{1, 0, 0});
    // Taken just before the hit, because the animal may have walked during the steps above.
    const Vector3 start = animal.GetTransform().Position();
    animal.OnHit(farmer.Stick());
    // Per frame of dt: forward by 1 x dt x m, up or down by 0.5 x dt x m while m loses dt and the timer runs
    // from 0.5 s, upward while the timer is above 0.25 s.
    float m = 2.0f, timer = 0.5f, x = 0.0f, peak = 0.0f, y = 0.0f;
    // With dt at 0.02 the first frame adds 0.04 forward and 0.02 up, and m falls to 1.98. Over the
    // push this gives about 0.88 forward and a peak near 0.24. The fall is slower than the rise,
    // so the animal ends about 0.05 above its start.
    const float dt = static_cast<float>(kStep);
    while (timer > 0.0f) {
        x += dt * m;
        y += (timer > 0.25f ? 0.5f : -0.5f) * dt * m;
        peak = std::max(peak, y);
        m -= dt;
        timer -= dt;
    }
    float seenPeak = 0.0f;
    // 26 steps are 0.52 s, just past the 0.5 s push, so the last position is the final one.
    for (int i = 0; i < 26; ++i) {
        Steps(1);
        seenPeak = std::max(seenPeak, animal.GetTransform().Position().y - start.y);
    }
    const Vector3 moved = animal.GetTransform().Position() - start;
    EXPECT_NEAR(moved.x, x, 0.03f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
    EXPECT_NEAR(moved.y, y, 0.03f);
    EXPECT_NEAR(seenPeak, peak, 0.03f);
    EXPECT_FALSE(animal.IsForced());
}

TEST_F(FarmAnimalTest, RestoredFedAnimalEatsAgainAtOnceAndIsReadyAfterOneMeal) {
    StoreRecord("[1,1]", "[1,0]");
    BuildPen(2);
    AnimalBehaviour& animal = Animal(0);
    int ready = 0;
    animal.ReadyToHarvest().Subscribe(
        engine::Delegate<AnimalBehaviour*>::Wrap([&](AnimalBehaviour*) { ++ready; }));
    Steps(2);
    ASSERT_TRUE(animal.IsEating());
    // The stored value of 1 is not kept: the new meal starts the count again from near 0, and the
    // trough's food is gone as soon as the meal begins.
    EXPECT_LT(animal.Hunger(), 0.1f);
    EXPECT_TRUE(Trough(0).IsAnimalFeeding());
    EXPECT_FLOAT_EQ(Trough(0).FoodAmount, 0.0f);
    RunFor(0.8, kStep);
    EXPECT_NEAR(animal.Hunger(), 0.5f, 0.05f);
    // Neither the restored value nor half a meal counts as ready; the event comes once, when
    // hunger reaches 1 again about 1.7 s after the start.
    EXPECT_EQ(ready, 0);
    RunFor(0.85, kStep);
    EXPECT_EQ(ready, 1);
    EXPECT_FLOAT_EQ(animal.Hunger(), 1.0f);
    EXPECT_FALSE(Trough(0).IsAnimalFeeding());
    EXPECT_TRUE(animal.IsWandering());
}

TEST_F(FarmAnimalTest, WanderNeverPicksThePointItStandsAt) {
    BuildPen(1);
    AnimalBehaviour& animal = Animal(0);
    game::FeedingTrough& trough = Trough(0);
    // With two points left, a pick that ignored the current one would soon repeat it. The list is
    // cut before the animal is initialized with this trough.
    trough._movementPoints.resize(2);
    animal.Initialize(pen, &trough, -1, 0.0f);
    // Each stay at a point is one idle wait of at most 2 s; picking the same point again would make a stay of
    // two waits.
    int lastPoint = -1, visits = 0;
    double stay = 0.0, longest = 0.0;
    for (int frame = 0; frame < 3000; ++frame) {
        Steps(1);
        int at = -1;
        for (int p = 0; p < 2; ++p) {
            const Vector3 d = trough._movementPoints[p]->Position() - animal.GetTransform().Position();
            // Height is left out, so a point counts as reached by its place on the ground.
            if (std::abs(d.x) < 1e-3f && std::abs(d.z) < 1e-3f) at = p;
        }
        if (at < 0) {
            stay = 0.0;
            continue;
        }
        // A stay of zero marks the first frame at a point, so this block runs once per arrival and
        // not for the frames spent waiting.
        if (stay == 0.0) {
            EXPECT_NE(at, lastPoint) << "frame " << frame;
            lastPoint = at;
            ++visits;
        }
        stay += kStep;
        longest = std::max(longest, stay);
    }
    EXPECT_GT(visits, 10);
    // The longest wait is 2 s, and 0.05 s leaves room for counting in whole steps of 0.02 s.
    EXPECT_LE(longest, 2.05);
}

TEST_F(FarmAnimalTest, SwitchedOffAndOnTheAnimalWandersOn) {
    BuildPen(1);
    AnimalBehaviour& animal = Animal(0);
    Steps(60);  // walking to its first point
    animal.Object().SetActive(false);
    Steps(5);
    animal.Object().SetActive(true);
    const Vector3 before = animal.GetTransform().Position();
    std::vector<int> picks;
    for (int i = 0; i < 500; ++i) {
        Steps(1);
        // Records changes of target only. The first entry is the target at the first step, so
        // three entries mean at least two new choices within 10 s.
        if (picks.empty() || picks.back() != animal.CurrentPositionIndex())
            picks.push_back(animal.CurrentPositionIndex());
    }
    EXPECT_GE(picks.size(), 3u);
    EXPECT_GT(Vector3::Distance(before, animal.GetTransform().Position()), 0.1f);
}

TEST_F(FarmAnimalTest, MealCutShortByARespawnEndsWithTheAnimal) {
    StoreRecord("[1,1]", "[0,0]");
    BuildPen(2);
    Steps(10);
    AnimalBehaviour* eater = &Animal(0);
    ASSERT_TRUE(eater->IsEating());
    // The reference turns false once the animal is destroyed, so it can still be asked after the
    // respawn, when the plain pointer must not be used.
    engine::Ref<AnimalBehaviour> old(eater);
    pen->SpawnAnimals(2, {0.0f, 0.0f}, {});
    Steps(3);
    EXPECT_FALSE(old);
    EXPECT_FALSE(Trough(0).IsAnimalFeeding());
    ASSERT_EQ(pen->Animals().size(), 2u);
    // 120 steps are 2.4 s, longer than a whole meal, so a meal that outlived its animal would have
    // had time to finish and make a new one ready.
    Steps(120);  // the old meal's steps would have ended here
    EXPECT_LT(Animal(0).Hunger(), 0.99f);
    EXPECT_EQ(pen->HarvestableAnimalCount(), 0);
}

TEST_F(FarmAnimalTest, PenListsNoDestroyedAnimal) {
    BuildPen(2);
    ASSERT_EQ(pen->Animals().size(), 2u);
    // No step runs before the next check, so the list must leave the animal out at once, not after
    // the following frame.
    engine::SceneObject::Destroy(Animal(1).Object());
    EXPECT_EQ(pen->Animals().size(), 1u);
    Steps(2);
    EXPECT_EQ(pen->Animals().size(), 1u);
    EXPECT_EQ(pen->HarvestableAnimalCount(), 0);
}

}  // namespace
