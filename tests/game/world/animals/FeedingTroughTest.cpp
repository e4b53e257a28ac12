/*
 * Drives a feeding trough by hand and checks how its food amount, the height of its heap and its
 * Filled and Emptied events relate. The amount changes at once while the heap follows over later
 * steps, so the tests call an operation, check the amount, then step the engine and check the
 * heap. One step is 0.02 s. The table tests build a new pen for each row and destroy it before the
 * next.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "game/activities/pens/AnimalFarmBehaviour.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/world/animals/FeedingTrough.h"
#include "tests/support/game/activities/PenFixture.h"

namespace {

using game::AnimalFarmWorkingType;
using game::FeedingTrough;

class FeedingTroughTest : public testsupport::game::PenTest {
  protected:
    // A trough that is not bound to a pen's animals, so only the trough itself reacts.
    FeedingTrough& LoneTrough() {
        BuildPen(1, false);
        return Trough(0);
    }
};

struct FillCase {
    const char* name;
    bool foodTag;
    float startAmount;
    bool animalEating;
    AnimalFarmWorkingType penJob;
    bool risePlaying;
    float expectedAmount;
    int expectedFilled;
};

// The first row is the hit that counts; each later row changes one condition and expects the hit
// to be dropped. At 0.96 the trough already counts as filled, so it is not topped up to 1.
TEST_F(FeedingTroughTest, ParticleHitIsAcceptedOnlyWhenEverythingAllowsIt) {
    const FillCase cases[] = {
        {"accepted", true, 0.0f, false, AnimalFarmWorkingType::Feeding, false, 1.0f, 1},
        {"other particles", false, 0.0f, false, AnimalFarmWorkingType::Feeding, false, 0.0f, 0},
        {"already filled", true, 0.96f, false, AnimalFarmWorkingType::Feeding, false, 0.96f, 0},
        {"animal eating", true, 0.0f, true, AnimalFarmWorkingType::Feeding, false, 0.0f, 0},
        {"pen asks for harvest", true, 0.0f, false, AnimalFarmWorkingType::Harvest, false, 0.0f, 0},
        {"pen asks for nothing", true, 0.0f, false, AnimalFarmWorkingType::None, false, 0.0f, 0},
        {"heap still rising", true, 0.0f, false, AnimalFarmWorkingType::Feeding, true, 0.5f, 0},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        FeedingTrough& trough = LoneTrough();
        engine::SceneObject& other = engine::SceneObject::Create("Smoke");
        if (c.foodTag) other.SetTag("FoodParticle");
        trough.FoodAmount = c.startAmount;
        pen->SuggestedWorkingType = c.penJob;
        // Comes after FoodAmount is set, because StartFeeding itself brings the amount to 0.
        if (c.animalEating) trough.StartFeeding(1.6f);
        if (c.risePlaying) {
            // The preparing hit adds 0.5 and starts the 0.25 s rise. Two steps are only 0.04 s
            // into it, so the hit under test has to leave the amount at 0.5.
            trough._fillStepPerParticle = 0.5f;
            trough.OnParticleCollision(other);
            Steps(2);
        }
        int filled = 0;
        // Subscribed after the preparing hit, so the count covers the hit under test alone.
        trough.Filled().Subscribe(engine::Delegate<>::Wrap([&filled] { ++filled; }));
        trough.OnParticleCollision(other);
        EXPECT_FLOAT_EQ(trough.FoodAmount, c.expectedAmount);
        EXPECT_EQ(filled, c.expectedFilled);
        engine::SceneObject::Destroy(plot->Object());
        // One step lets the destroyed plot leave the scene before the next row builds its own.
        Steps(1);
    }
}

TEST_F(FeedingTroughTest, RiseIgnoresHitsUntilItEndsThenFillsInSteps) {
    FeedingTrough& trough = LoneTrough();
    trough._fillStepPerParticle = 0.5f;
    int filled = 0;
    trough.Filled().Subscribe(engine::Delegate<>::Wrap([&filled] { ++filled; }));
    trough.OnParticleCollision(*particle);
    Steps(5);  // 0.1 s into the 0.25 s rise
    trough.OnParticleCollision(*particle);
    EXPECT_FLOAT_EQ(trough.FoodAmount, 0.5f);
    // Now 15 steps, 0.3 s, have passed, so the rise is over and the heap rests at 0.1 + 0.5 * 0.5
    // = 0.35. The next hit counts again: 0.5 + 0.5 = 1, which raises Filled.
    Steps(10);
    EXPECT_NEAR(trough._foodStack->LocalPosition().y, 0.1f + 0.5f * 0.5f, 1e-4f);
    trough.OnParticleCollision(*particle);
    EXPECT_FLOAT_EQ(trough.FoodAmount, 1.0f);
    EXPECT_EQ(filled, 1);
}

struct RestoreCase {
    float stored;
    float expectedAmount;
    bool expectedFilled;
    float heapAfterRise;
};

// A stored amount up to and including 0.1 comes back unchanged, while 0.11 already becomes 1. The
// heap then stands at 0.1 + 0.5 * amount, so 0.05 gives 0.125.
TEST_F(FeedingTroughTest, RestoringAboveATenthGivesAFullTrough) {
    // Heap from 0.1 (empty) to 0.6 (full).
    const RestoreCase cases[] = {
        {0.0f, 0.0f, false, 0.1f}, {0.05f, 0.05f, false, 0.125f}, {0.1f, 0.1f, false, 0.15f},
        {0.11f, 1.0f, true, 0.6f}, {0.5f, 1.0f, true, 0.6f},      {1.0f, 1.0f, true, 0.6f},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.stored);
        FeedingTrough& trough = LoneTrough();
        bool filled = false;
        // Has to come before the restore: Filled is checked before any step runs, so it must be
        // raised inside InitializeFoodAmount.
        trough.Filled().Subscribe(engine::Delegate<>::Wrap([&filled] { filled = true; }));
        trough.InitializeFoodAmount(c.stored);
        EXPECT_FLOAT_EQ(trough.FoodAmount, c.expectedAmount);
        EXPECT_EQ(filled, c.expectedFilled);
        Steps(30);
        EXPECT_NEAR(trough._foodStack->LocalPosition().y, c.heapAfterRise, 1e-4f);
        engine::SceneObject::Destroy(plot->Object());
        Steps(1);
    }
}

TEST_F(FeedingTroughTest, MealEmptiesAtOnceButSaysSoOnlyWhenTheHeapHasSunk) {
    FeedingTrough& trough = LoneTrough();
    trough.InitializeFoodAmount(1.0f);
    Steps(30);
    int emptied = 0;
    trough.Emptied().Subscribe(engine::Delegate<>::Wrap([&emptied] { ++emptied; }));
    trough.StartFeeding(1.6f);
    EXPECT_FLOAT_EQ(trough.FoodAmount, 0.0f);
    EXPECT_FALSE(trough.ISFilled());
    EXPECT_TRUE(trough.IsAnimalFeeding());
    // The 1.6 s meal lasts 80 steps. After 78 (1.56 s) the heap is still sinking; four more reach
    // 1.64 s, past its end.
    Steps(78);
    EXPECT_EQ(emptied, 0);
    Steps(4);
    EXPECT_EQ(emptied, 1);
    EXPECT_FLOAT_EQ(trough._foodStack->LocalPosition().y, 0.1f);
    trough.EndFeeding();
    EXPECT_FALSE(trough.IsAnimalFeeding());
}

}  // namespace
