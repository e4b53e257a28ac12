/*
 * Loads a world from a plot table, steps it at a fixed rate and gives tests touch input and access
 * to the avatar's parts. LoadWorld must come before the accessors, as they all go through the
 * world that its scene callback stores. Input and placement only change state; the game reacts to
 * them in the frames run afterwards, which most tests request through Steps.
 */
#include "tests/support/game/world/AvatarWorld.h"

#include <utility>

#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Pointer.h"
#include "engine/math/Quaternion.h"
#include "foundation/navigation/PanelManager.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridController.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/PlayerScooterBehaviour.h"
#include "game/world/avatar/ScooterBehaviour.h"
#include "game/world/feedback/RandomCoinController.h"

namespace testsupport::game {

std::vector<content::PlotRow> AvatarWorldTest::DefaultPlots() {
    return {
        {.Id = 4749, .Price = 1},
        {.Id = 4750, .Price = 1},
        {.Id = 4751, .Price = 40},
        {.Id = 4849, .Price = 1, .Objects = {{"WalkingPad"}}},
        {.Id = 4850, .Price = 1, .Objects = {{"BoxingBag"}}},
    };
}

// Brings the world up in stages, with frames between them so that each stage is processed before
// the next: scene, plots, game, then the closing of the loading panel. The stored opened list is
// set before the scene loads, so the plots find it in place.
void AvatarWorldTest::LoadWorld(std::vector<content::PlotRow> plots, const std::string& openedGrids,
                                int startGridId) {
    ::game::PlayerData::Instance().SetOpenedGrids(openedGrids);
    // The callback owns its plot table, moved in from the parameter, and BuildWorld is given that
    // table each time the callback runs.
    engine::SceneManager::RegisterScene("AvatarWorld",
                                        [this, plots = std::move(plots), startGridId](engine::Scene&) {
                                            world = content::BuildWorld(plots, startGridId);
                                            // Has to happen during the scene load, before the
                                            // first frame gives the spawner a chance to run.
                                            if (!randomCoins) world.Coins->SetEnabled(false);
                                        });
    engine::SceneManager::LoadSceneNow("AvatarWorld");
    Steps(1);
    world.Grids->Initialize();
    Steps(3);
    world.Game->SetIsInitialized(true);
    // The loading panel the game controller opened as it woke goes, as the level's start would take it.
    world.Screens.Panels->Close();
    Steps(1);
}

void AvatarWorldTest::Steps(int n) {
    RunFrames(n, kStep);
}

void AvatarWorldTest::Press(engine::Vector2 at) {
    engine::Pointer::Press(at);
}
void AvatarWorldTest::MoveFinger(engine::Vector2 to) {
    engine::Pointer::MoveTo(to);
}
void AvatarWorldTest::Release() {
    engine::Pointer::Release();
}

// The press and the move need a frame each, otherwise the press would not be seen at the centre
// first. A delta of (100, 0) presses at (540, 960) and then holds at (640, 960). The finger stays
// down until Release is called.
void AvatarWorldTest::StartDrag(engine::Vector2 delta) {
    Press(kCentre);
    Steps(1);
    MoveFinger({kCentre.x + delta.x, kCentre.y + delta.y});
    Steps(1);
}

::game::MovementBehaviour& AvatarWorldTest::Movement() const {
    return *Avatar().Movement();
}
::game::AnimationBehaviour& AvatarWorldTest::Animations() const {
    return *Avatar().Animations();
}
::game::MiniGameController& AvatarWorldTest::Dispatcher() const {
    return *Avatar().MiniGames;
}
engine::Animator& AvatarWorldTest::AvatarAnimator() const {
    return *Animations().Animator;
}
engine::Vector3 AvatarWorldTest::AvatarPosition() const {
    return Avatar().GetTransform().Position();
}

// Sets the transform directly and runs no frame, so a caller that needs the game to notice the new
// place has to step afterwards.
void AvatarWorldTest::PlaceAvatarOn(int gridId, engine::Vector3 offset) {
    engine::Transform& t = Avatar().GetTransform();
    t.SetPosition(::game::GridController::CalculateWorldPosition(gridId) + ::game::GameConfig::PlayerOffset +
                  offset);
    t.SetRotation(engine::Quaternion::Identity());
}

::game::ScooterBehaviour& AvatarWorldTest::GiveScooter() {
    world.Game->ScooterEnabled = true;
    ::game::PlayerScooterBehaviour* side = Avatar().PlayerScooterBehaviour.Get();
    // Both the avatar and its activity dispatcher keep a link to the scooter part, so a newly
    // added one is stored in both places.
    if (!side) {
        side = &Avatar().Object().AddComponent<::game::PlayerScooterBehaviour>();
        side->_animationBehaviour = &Animations();
        Avatar().PlayerScooterBehaviour = side;
        Dispatcher()._playerScooterBehaviour = side;
    }
    // Repeated calls return the scooter already held instead of making a second one.
    if (::game::ScooterBehaviour* scooter = side->Scooter()) return *scooter;
    auto& scooter = engine::SceneObject::Create("Scooter").AddComponent<::game::ScooterBehaviour>();
    side->SetScooter(&scooter);
    return scooter;
}

}  // namespace testsupport::game
