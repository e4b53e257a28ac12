#pragma once

#include <string>
#include <vector>

#include "content/world/PlotTable.h"
#include "content/world/WorldBuilder.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "tests/support/game/GameCoreFixture.h"

namespace engine {
class Animator;
}

namespace game {
class AnimationBehaviour;
class MiniGameController;
class MovementBehaviour;
class ScooterBehaviour;
}  // namespace game

namespace testsupport::game {

// A world built through the content builders from a small plot table, as the shipped game builds its own:
//
//   4849 (walking pad)   4850 (boxing bag)
//   4749 (start)         4750             4751 (closed, 40 energy)
//
// LoadWorld stores the opened list, loads the scene, sets the plots up, initialises the game (the avatar
// then loads its meters) and closes the loading panel, so that no panel is shown. The world's bonus-coin
// spawner is switched off, so that the activities' tosses leave no coin about, unless the test sets
// `randomCoins` before loading. The fixed step is 0.02 s
// and frames are one fixed step long, so each frame runs exactly one physics step.
class AvatarWorldTest : public GameCoreTest {
  protected:
    static constexpr double kStep = 0.02;

    static std::vector<content::PlotRow> DefaultPlots();

    void LoadWorld(std::vector<content::PlotRow> plots = DefaultPlots(),
                   const std::string& openedGrids = "4749,4750,4849,4850", int startGridId = 4749);
    // Runs frames of one physics step each.
    void Steps(int n);

    // Touches through the engine's pointer, seen by the input controller in the next frame.
    void Press(engine::Vector2 at);
    void MoveFinger(engine::Vector2 to);
    void Release();
    // Holds a drag of `delta` pixels from the screen centre, one frame in which the press is seen and
    // one in which the held position is.
    void StartDrag(engine::Vector2 delta);

    ::game::Player& Avatar() const { return *world.Avatar; }
    ::game::MovementBehaviour& Movement() const;
    ::game::AnimationBehaviour& Animations() const;
    ::game::MiniGameController& Dispatcher() const;
    engine::Animator& AvatarAnimator() const;
    engine::Vector3 AvatarPosition() const;
    // Puts the avatar at a plot's centre, at the player offset above it, facing +z.
    void PlaceAvatarOn(int gridId, engine::Vector3 offset = {});
    // The avatar's scooter, with the game's scooter switch on; a test sets IsRiding itself.
    ::game::ScooterBehaviour& GiveScooter();

    static constexpr engine::Vector2 kCentre{540.0f, 960.0f};
    content::World world;
    bool randomCoins = false;
};

}  // namespace testsupport::game
