#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "game/activities/farms/FarmTool.h"
#include "game/activities/farms/FarmType.h"
#include "game/activities/farms/IBaseFarmer.h"
#include "game/activities/farms/IFarmer.h"
#include "game/activities/farms/SeedStatus.h"
#include "tests/support/game/GameCoreFixture.h"

namespace game {
class FarmBehaviour;
class FarmerBehaviour;
class GameController;
class GridBehaviour;
class SeedPoint;
}  // namespace game

namespace testsupport::game {

// A character that holds crop tools as a test sets them, recording each operation the farmer asks of it.
class TestCharacter : public engine::Behaviour, public ::game::IFarmer, public ::game::IBaseFarmer {
  public:
    ::game::FarmTool* Seed = nullptr;
    ::game::FarmTool* Water = nullptr;
    ::game::FarmTool* Harvest = nullptr;
    std::vector<std::string> Calls;

    ::game::FarmTool* PrepareSeedTool() override;
    ::game::FarmTool* PrepareWaterTool() override;
    ::game::FarmTool* PrepareHarvestTool() override;
    void BreakTool() override;
    void FarmAreaEntered(::game::BaseFarmBehaviour* farm) override;
    void FarmAreaExit(::game::BaseFarmBehaviour* farm) override;
};

// A crop tool that does nothing by itself.
class TestTool : public ::game::FarmTool {
  public:
    ::game::FarmWorkingType TargetFarmWorkingType() const override { return ::game::FarmWorkingType::Sow; }
    void EnterSeedPoint(::game::SeedPoint&) override {}
    void SetRewarded(bool) override {}
};

// Crop farms on their own open plots, without the rest of the world: the game controller, the job-state
// store and farmers on characters of their own. Points stand in a row along x, one unit apart, from the
// plot's position; each point has a seed and a plant object.
class FarmSceneTest : public GameCoreTest {
  public:
    // The server's settings object as it arrives, replacing the last one (values as the server writes
    // them: texts).
    static void SetRemote(const engine::Json& settings);

  protected:
    void SetUp() override;

    ::game::GridBehaviour& AddPlot(int plotId, bool open = true);
    ::game::FarmBehaviour& AddFarm(int plotId, int points, ::game::FarmType type = ::game::FarmType::Burger,
                                   bool openPlot = true);
    // A farm on a plot of its own under the given one, for partners that share a plot's id in tests.
    ::game::FarmBehaviour& AddFarmOn(::game::GridBehaviour& plot, int points, engine::Vector3 at = {},
                                     ::game::FarmType type = ::game::FarmType::Burger);
    static void Partner(::game::FarmBehaviour& a, ::game::FarmBehaviour& b);

    ::game::FarmerBehaviour& AddFarmer(TestCharacter** character = nullptr);

    // The game initialised and the farms set up (one fixed-step length of real time later).
    void InitializeGame();
    // Frames of one fixed step each, for the given seconds.
    void Run(double seconds);

    static std::vector<::game::SeedStatus> Statuses(const ::game::FarmBehaviour& farm);
    // Each point sown, watered or harvested at once and silently, to the statuses given.
    static void SetBed(::game::FarmBehaviour& farm, const std::vector<::game::SeedStatus>& statuses);
    // Warnings in the log that contain the text.
    static int Warnings(const std::string& containing);

    ::game::GameController* game = nullptr;
};

}  // namespace testsupport::game
