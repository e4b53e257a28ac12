/*
 * Builds the end of the journey as one tree of objects under a plot's ground and ties it to the
 * rest of the world in a second step. BuildFinish makes the pieces and wires them to each other;
 * ConnectFinish then hands over the avatar, plot manager and game controller, so it has to run
 * after BuildFinish and once those World fields are filled. Child objects are placed locally, but
 * the positions given to components are world positions fixed at build time.
 */
#include "content/world/FinishObjects.h"

#include <memory>

#include "content/world/ShipRoute.h"
#include "content/world/WorldBuilder.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/ParticleSystem.h"
#include "game/core/finish/EndGameCameraTriggers.h"
#include "game/core/finish/EndGameCrowd.h"
#include "game/core/finish/FinishController.h"
#include "game/core/finish/FinishPlaceBehaviour.h"
#include "game/core/flow/GameController.h"
#include "game/core/plots/GridController.h"
#include "game/world/avatar/Player.h"

namespace content {

namespace {

// The pier lies past the plot's north wall, where the avatar walks no more: the controller takes it
// aboard.
constexpr engine::Vector3 kShipOffset{0.0f, 0.0f, 8.0f};
// One unit short of the ship's place and one unit up. The look point lies beyond the ship on the
// same x = 0 line, so the avatar's gaze leads out along +z.
constexpr engine::Vector3 kBoardingOffset{0.0f, 1.0f, 7.0f};
constexpr engine::Vector3 kLookOffset{0.0f, 0.0f, 20.0f};
// Out to sea and round the headland, out of the end-zone camera's sight before the screen is covered.
constexpr engine::Vector3 kRoute[] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 30.0f}, {20.0f, 0.0f, 60.0f}};
// Both triggers are centred on the pier: coming in, the avatar crosses the zone's edge 5 units out
// and the spot's edge 2 units out.
constexpr float kSpotSide = 4.0f;
constexpr float kZoneSide = 10.0f;
constexpr float kHeight = 3.0f;

// Made on the first call and shared by the whole crowd. Each pose uses one name for its trigger
// and its state, so the three lists have to agree. No transition leads back to Idle.
std::shared_ptr<const engine::AnimatorController> CrowdController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        engine::AnimatorController::Builder b("Crowd");
        for (const char* pose : {"Dance1", "Dance2", "Pos1", "Run"}) b.Trigger(pose);
        b.State("Idle", 1.0f).Loop();
        for (const char* pose : {"Dance1", "Dance2", "Pos1", "Run"}) b.State(pose, 1.0f).Loop();
        for (const char* pose : {"Dance1", "Dance2", "Pos1", "Run"})
            b.AnyState(pose).When(pose).Duration(0.1f);
        return b.Build();
    }();
    return controller;
}

engine::SceneObject& Child(const char* name, engine::Transform& parent, engine::Vector3 at = {}) {
    engine::SceneObject& o = engine::SceneObject::Create(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    return o;
}

// The centre is lifted by half the height so that the box stands on its object's origin: a height
// of 3 gives a centre at 1.5 and a box from 0 to 3.
engine::BoxCollider& Box(engine::SceneObject& o, engine::Vector3 size, bool trigger) {
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.Size = size;
    box.Center = {0.0f, size.y / 2.0f, 0.0f};
    box.IsTrigger = trigger;
    return box;
}

template <class Person>
Person& CrowdMember(const char* name, engine::Transform& parent, engine::Vector3 at, game::Actions action) {
    engine::SceneObject& o = Child(name, parent, at);
    o.AddComponent<engine::Animator>().SetController(CrowdController());
    auto& person = o.AddComponent<Person>();
    person.Action = action;
    return person;
}

}  // namespace

void BuildFinish(engine::Transform& ground, engine::Vector3 at, int requiredGridId, int endBridgeGridId) {
    engine::SceneObject& root = Child("Finish", ground, at);
    engine::Transform& t = root.GetTransform();
    // Copied once, in world space. The ground must already be at its final place, unrotated and
    // unscaled, or the offsets added below would part from the children placed locally.
    const engine::Vector3 pier = t.Position();

    engine::SceneObject& spot = Child("FinishPlace", t);
    Box(spot, {kSpotSide, kHeight, kSpotSide}, true);
    auto& place = spot.AddComponent<game::FinishPlaceBehaviour>();
    place.RequiredGridId = requiredGridId;
    // An object of its own under the spot, so that the solid box can be switched off while the
    // spot's trigger stays on.
    engine::SceneObject& blocker = Child("FinishBlocker", spot.GetTransform());
    Box(blocker, {kSpotSide, kHeight, kSpotSide}, false);
    place.FinishCollider = &blocker;

    engine::SceneObject& zone = Child("EndZone", t);
    auto& zoneTrigger = Box(zone, {kZoneSide, kHeight, kZoneSide}, true);
    zone.AddComponent<game::EndGameZoneCamTriggerBehaviour>().Collider = &zoneTrigger;
    engine::SceneObject& zoneCamera = Child("EndZoneCam", t, {0.0f, 12.0f, -12.0f});
    auto& camera = zoneCamera.AddComponent<engine::VirtualCamera>();
    camera.SetEnabled(false);
    spot.AddComponent<game::PlayerEndGameCameraTrigger>().Camera = &camera;

    engine::SceneObject& ship = Child("Ship", t, kShipOffset);
    auto& wake = Child("Wake", ship.GetTransform()).AddComponent<engine::ParticleSystem>();
    wake.PlayOnAwake = false;
    auto& route = Child("ShipRoute", t).AddComponent<ShipRoute>();
    // The first point is the ship's own place, so it sets off without a jump. With the pier at
    // (10, 0, 50) the points are (10, 0, 58), (10, 0, 88) and (30, 0, 118).
    for (engine::Vector3 point : kRoute) route.Points.push_back(pier + kShipOffset + point);

    auto& finish = Child("FinishController", t).AddComponent<game::FinishController>();
    finish.PlayerShipMovementPosition = pier + kBoardingOffset;
    finish.PlayerInShipForwardPosition = pier + kLookOffset;
    finish.Ship = &ship;
    finish.ShipParticle = &wake;
    finish.ShipPath = engine::Ref<game::IShipPath>(&route);

    engine::SceneObject& crowd = Child("Crowd", t);
    CrowdMember<game::EndGamePeopleBehaviour>("Dancer1", crowd.GetTransform(), {-3.0f, 0.0f, 2.0f},
                                              game::Actions::Dance1);
    CrowdMember<game::EndGamePeopleBehaviour>("Dancer2", crowd.GetTransform(), {3.0f, 0.0f, 2.0f},
                                              game::Actions::Dance2);
    CrowdMember<game::EndGamePeopleBehaviour>("Bystander", crowd.GetTransform(), {-3.0f, 0.0f, -2.0f},
                                              game::Actions::Talking);
    auto& guard = CrowdMember<game::EndGameBodyGuardBehaviour>("BodyGuard", crowd.GetTransform(),
                                                               {3.0f, 0.0f, -3.0f}, game::Actions::Pos1);
    guard.EndBridgeGridId = endBridgeGridId;
    // World positions, unlike the local place the guard is built at: 4 units past the pier's
    // centre and 1.5 to the side, looking back at it.
    guard.EndGamePosition = pier + engine::Vector3{1.5f, 0.0f, 4.0f};
    guard.EndGameLookPosition = pier;
}

void ConnectFinish(World& world) {
    for (auto* place : engine::SceneObject::FindObjectsOfType<game::FinishPlaceBehaviour>(true))
        place->GridController = world.Grids;
    auto* finish = engine::SceneObject::FindObjectOfType<game::FinishController>(true);
    // A world without a journey end is allowed and needs no more binding.
    if (!finish) return;
    finish->Player = world.Avatar;
    finish->GridController = world.Grids;
    if (world.Game) world.Game->FinishController = finish;
}

}  // namespace content
