#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/activities/pens/IAnimalFarmer.h"
#include "game/core/plots/GridBehaviour.h"
#include "tests/support/game/GameCoreFixture.h"

namespace game {
class AnimalBehaviour;
class AnimalFarmBehaviour;
class FeedingTrough;
}  // namespace game

namespace testsupport::game {

// A farmer as a test sets it: its job and whether it is the player; its object carries a box collider
// (the stick) and sits on the "Player" layer.
class TestAnimalFarmer : public engine::Behaviour, public ::game::IAnimalFarmer {
  public:
    ::game::AnimalFarmWorkingType Job = ::game::AnimalFarmWorkingType::None;
    bool Player = false;
    int Entered = 0;
    int Exited = 0;

    ::game::AnimationBehaviour* AnimationBehaviour() const override { return nullptr; }
    void FarmAreaEntered(::game::AnimalFarmBehaviour*) override { ++Entered; }
    void FarmAreaExit(::game::AnimalFarmBehaviour*) override { ++Exited; }
    engine::SceneObject* ActivateTool(::game::AnimalFarmWorkingType type, bool) override {
        Job = type;
        return nullptr;
    }
    ::game::AnimalFarmWorkingType CurrentWorkingType() const override { return Job; }
    void SetCurrentWorkingType(::game::AnimalFarmWorkingType type) override { Job = type; }
    void DeactivateTools() override { Job = ::game::AnimalFarmWorkingType::None; }
    bool IsPlayer() const override { return Player; }

    engine::Collider& Stick() const;
};

// A pen of the shipped kind on a plot of its own ("Grid_305"), with the job-state store in the scene.
// Frames are one fixed step (0.02 s) long.
class PenTest : public GameCoreTest {
  protected:
    static constexpr double kStep = 0.02;

    void SetUp() override;
    // Builds the pen and lets the plots report initialised; the pen then sets itself up and, on an open
    // plot, spawns its animals within a few frames.
    ::game::AnimalFarmBehaviour& BuildPen(int troughCount = 2, bool plotOpen = true);
    void Steps(int n);
    ::game::FeedingTrough& Trough(int i) const;
    ::game::AnimalBehaviour& Animal(int i) const;
    TestAnimalFarmer& AddFarmer(::game::AnimalFarmWorkingType job, bool isPlayer,
                                engine::Vector3 at = {0.0f, 0.0f, -10.0f});
    // Fills every trough as a feeding farmer's particles would.
    void FillTroughs();
    // The stored record's text.
    static std::string StoredRecord(int gridId = 305);

    ::game::GridBehaviour* plot = nullptr;
    ::game::AnimalFarmBehaviour* pen = nullptr;
    engine::SceneObject* particle = nullptr;
};

}  // namespace testsupport::game
