/*
 * Creates the controllers and cameras that run a game over an already built world, and connects
 * them to it. BuildGameFlow makes the level flow, guidance, workers and language controller first,
 * then the cameras, and last hands the finished parts to the game controller. The world's grids
 * and screens must be in place beforehand, since the guidance and the final wiring read them. A
 * world without an avatar or a game controller is accepted, and the wiring that needs them is left
 * out.
 */
#include "content/flow/GameFlowBuilder.h"

#include "content/flow/GuideBuilder.h"
#include "content/flow/Languages.h"
#include "content/flow/Levels.h"
#include "content/world/StorageBuildings.h"
#include "content/world/WorldBuilder.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Camera.h"
#include "game/core/assets/LanguageController.h"
#include "game/core/flow/GameController.h"
#include "game/core/flow/InGameController.h"
#include "game/core/plots/GridController.h"
#include "game/core/workers/WorkerController.h"
#include "game/core/workers/WorkerStorageController.h"
#include "game/screens/hud/RageModeUIElement.h"
#include "game/screens/screens/CrossfadeBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/RageModeBehaviour.h"

namespace content {

namespace {

// Behind and above the avatar, looking down at it.
constexpr engine::Vector3 kPlayerCamOffset{0.0f, 18.0f, -14.0f};
// Over the end of the map, where the journey ends.
constexpr engine::Vector3 kEndGameCamPosition{510.0f, 40.0f, 560.0f};

void BuildCameras(World& world, GameFlow& flow) {
    engine::SceneObject& main = engine::SceneObject::Create("Main Camera");
    main.SetTag(engine::Camera::kMainCameraTag);
    main.AddComponent<engine::Camera>();
    main.AddComponent<engine::CameraBrain>();

    flow.PlayerCam = &engine::SceneObject::Create("PlayerCam").AddComponent<engine::VirtualCamera>();
    // An offset of 18 up and 14 back puts the camera about 22.8 units from the avatar, looking
    // down at roughly 52 degrees.
    flow.PlayerCam->FollowOffset = kPlayerCamOffset;
    // Without an avatar the camera still exists but has no target to follow or look at.
    if (world.Avatar) {
        flow.PlayerCam->SetFollow(&world.Avatar->GetTransform());
        flow.PlayerCam->SetLookAt(&world.Avatar->GetTransform());
    }
    engine::SceneObject& endGame = engine::SceneObject::Create("EndGameCam");
    endGame.GetTransform().SetPosition(kEndGameCamPosition);
    flow.EndGameCam = &endGame.AddComponent<engine::VirtualCamera>();
    // Starts disabled, which leaves PlayerCam as the one enabled virtual camera made here.
    flow.EndGameCam->SetEnabled(false);
    flow.ConfettiCam = &engine::SceneObject::Create("ConfettiCam");
    // Unlike the end camera, this is a plain object hidden by its active flag, so showing it means
    // activating the object.
    flow.ConfettiCam->SetActive(false);
}

}  // namespace

GameFlow BuildGameFlow(World& world) {
    GameFlow flow;
    flow.InGame = &engine::SceneObject::Create("InGameController").AddComponent<game::InGameController>();
    flow.InGame->SetLevels(LevelNames());
    flow.Guidance = BuildGuide(world);
    engine::SceneObject::Create("WorkerStorageController").AddComponent<game::WorkerStorageController>();
    BindStorageWorkers(
        engine::SceneObject::Create("WorkerController").AddComponent<game::WorkerController>());
    // The controller is created here, but its tables are filled only at the end, because filling
    // them needs the game controller as well.
    auto& languages =
        engine::SceneObject::Create("LanguageController").AddComponent<game::LanguageController>();
    BuildCameras(world, flow);
    // The countdown is connected only if the avatar exists and carries the rage mode component;
    // otherwise nothing is set.
    if (world.Avatar)
        if (game::RageModeBehaviour* rage = world.Avatar->RageModeBehaviour.Get())
            rage->_uiElement = world.Screens.Hud.RageCountdown;
    flow.Water = &engine::SceneObject::Create("Water");

    // With no game controller the function still returns the flow with its cameras and water, but
    // the language tables are not filled here.
    if (game::GameController* game = world.Game) {
        game->GridController = world.Grids;
        game->CrossfadeBehaviour = world.Screens.Crossfade;
        game->SetPlayerCam(flow.PlayerCam);
        game->SetEndGameCam(flow.EndGameCam);
        game->SetConfettiCam(flow.ConfettiCam);
        game->SetWater(flow.Water);
        FillLanguageTables(languages, *game);
    }
    return flow;
}

}  // namespace content
