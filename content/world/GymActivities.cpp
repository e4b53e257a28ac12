/*
 * Builds the four exercise spots of the gym on a plot's ground. Each builder makes its spot
 * switched off, hangs the trigger, stand points, props and a close-up camera on it, hands them to
 * the game component, and only then switches the spot on. That order matters: a reference filled
 * in after the switch would be missing when the component wakes. Positions are local to the spot,
 * so it can be placed as one piece.
 */
#include "content/world/GymActivities.h"

#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/RopeActor.h"
#include "engine/rendering/RopeSolver.h"
#include "game/activities/minigames/BarbellBehaviour.h"
#include "game/activities/minigames/GymCenterBehaviour.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/activities/minigames/RopeJumpBehaviour.h"
#include "game/activities/minigames/WallClimbBehaviour.h"
#include "game/core/config/GameConfig.h"

namespace content {

namespace {

// Above the world's own cameras, so that a run's close-up takes over while it is on.
constexpr int kCloseUpPriority = 20;
// The sphere's centre is 1 unit up, so it reaches from -0.5 to 2.5 in height and about 1.12 units
// out at ground level (the square root of 2.25 - 1).
constexpr float kTriggerRadius = 1.5f;
constexpr float kWallHeight = 3.0f;
// Read from the game's player offset, so the stand points follow it when it changes.
const float kPivotHeight = game::GameConfig::PlayerOffset.y;

engine::SceneObject& Child(const char* name, engine::Transform& parent, engine::Vector3 at = {}) {
    engine::SceneObject& o = engine::SceneObject::Create(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    return o;
}

// Built switched off so the spot wakes with its scene data in place, also when added to a running scene.
engine::SceneObject& Spot(const char* name, engine::Transform& ground, engine::Vector3 at) {
    engine::SceneObject& spot = Child(name, ground, at);
    spot.SetActive(false);
    return spot;
}

// Tag and collider go on the same object, so the tag can be read from whatever was touched; the
// caller chooses the spot or a child.
void Trigger(engine::SceneObject& object, std::string_view tag) {
    object.SetTag(std::string(tag));
    auto& sphere = object.AddComponent<engine::SphereCollider>();
    sphere.IsTrigger = true;
    sphere.Radius = kTriggerRadius;
    sphere.Center = {0.0f, 1.0f, 0.0f};
}

engine::VirtualCamera& CloseUp(engine::Transform& spot, engine::Vector3 at) {
    auto& camera = Child("CloseUpCamera", spot, at).AddComponent<engine::VirtualCamera>();
    camera.SetPriority(kCloseUpPriority);
    // Its priority is above the world's cameras, so left enabled it would hold the view from the
    // moment it is built.
    camera.SetEnabled(false);
    return camera;
}

}  // namespace

game::BarbellBehaviour& BuildBarbell(engine::Transform& ground, engine::Vector3 localPosition) {
    engine::SceneObject& spot = Spot("Barbell", ground, localPosition);
    engine::Transform& t = spot.GetTransform();
    Trigger(spot, game::MiniGameController::_barbellTag);
    // Half the bar's thickness of 0.3, so that it rests on the floor and fills 0 to 0.3.
    engine::SceneObject& bar = Child("Bar", t, {0.0f, 0.15f, 0.0f});
    auto& box = bar.AddComponent<engine::BoxCollider>();
    box.Size = {1.6f, 0.3f, 0.3f};
    auto& barbell = spot.AddComponent<game::BarbellBehaviour>();
    barbell._barbell = &bar;
    barbell._playerPos = &Child("PlayerPos", t, {0.0f, kPivotHeight, 0.5f}).GetTransform();
    barbell._vCam = &CloseUp(t, {0.0f, 1.5f, -3.0f});
    spot.SetActive(true);
    return barbell;
}

game::GymCenterBehaviour& BuildGymMat(engine::Transform& ground, engine::Vector3 localPosition,
                                      bool singleTap) {
    engine::SceneObject& spot = Spot("GymCenter", ground, localPosition);
    engine::Transform& t = spot.GetTransform();
    // The tag sits on a child here, so code that handles the contact has to look to the parent for
    // the component.
    Trigger(Child("GymCenterTrigger", t), game::MiniGameController::_gymCenterTag);
    auto& mat = spot.AddComponent<game::GymCenterBehaviour>();
    mat._singleTap = singleTap;
    // The mat's pivot is where the avatar's pivot stands over it.
    mat._matTransform = &Child("Mat", t, {-1.0f, kPivotHeight, 0.0f}).GetTransform();
    mat.VCam = &CloseUp(t, {0.0f, 2.0f, -3.0f});
    spot.SetActive(true);
    return mat;
}

game::RopeJumpBehaviour& BuildRopeJump(engine::Transform& ground, engine::Vector3 localPosition) {
    engine::SceneObject& spot = Spot("RopeJump", ground, localPosition);
    engine::Transform& t = spot.GetTransform();
    Trigger(spot, game::MiniGameController::_ropeJumpTag);
    engine::SceneObject& rope = Child("Rope", t, {0.0f, 0.0f, 0.0f});
    auto& body = rope.AddComponent<engine::RopeActor>();
    engine::SceneObject& left = Child("LeftHandle", rope.GetTransform(), {-0.6f, 1.0f, 0.0f});
    engine::SceneObject& right = Child("RightHandle", rope.GetTransform(), {0.6f, 1.0f, 0.0f});
    // The simulation has its own object, so that it can be off while the rope and its handles stay
    // in the scene. Solver and updater are disabled as well: switching on the object alone starts
    // neither of them.
    engine::SceneObject& simulation = Child("RopeSimulation", t);
    auto& solver = simulation.AddComponent<engine::RopeSolver>();
    auto& updater = simulation.AddComponent<engine::RopeFixedUpdater>();
    solver.SetEnabled(false);
    updater.SetEnabled(false);
    simulation.AddComponent<engine::RopeColliderWorld>();
    simulation.SetActive(false);
    // Lifted slightly, so that the marker does not lie in the same plane as the ground.
    engine::SceneObject& circle = Child("MiniGameCircle", t, {0.0f, 0.01f, 0.0f});

    auto& jump = spot.AddComponent<game::RopeJumpBehaviour>();
    jump._rope = &rope;
    jump._startPos = &Child("StartPos", t, {0.0f, kPivotHeight, 0.0f}).GetTransform();
    jump._leftHandle = &left.GetTransform();
    jump._rightHandle = &right.GetTransform();
    jump._ropeBody = &body;
    jump._solver = &solver;
    jump._solverUpdater = &updater;
    jump._solverObject = &simulation;
    jump._miniGameCircle = &circle;
    jump._vCam = &CloseUp(t, {0.0f, 1.5f, 3.0f});
    spot.SetActive(true);
    return jump;
}

game::WallClimbBehaviour& BuildClimbingWall(engine::Transform& ground, engine::Vector3 localPosition) {
    engine::SceneObject& spot = Spot("WallClimb", ground, localPosition);
    engine::Transform& t = spot.GetTransform();
    spot.SetTag(std::string(game::MiniGameController::_wallClimbTag));
    // The zone covers z from -1.95 to -0.45 (centre -1.2, depth 1.5) and the wall's near face is
    // at -0.2, so the trigger lies on the climbing side and ends 0.25 short of the wall.
    auto& zone = spot.AddComponent<engine::BoxCollider>();
    zone.IsTrigger = true;
    zone.Size = {2.0f, 2.0f, 1.5f};
    zone.Center = {0.0f, 1.0f, -1.2f};
    engine::SceneObject& wall = Child("Wall", t);
    auto& solid = wall.AddComponent<engine::BoxCollider>();
    solid.Size = {2.0f, kWallHeight, 0.4f};
    solid.Center = {0.0f, kWallHeight / 2.0f, 0.0f};

    auto& climb = spot.AddComponent<game::WallClimbBehaviour>();
    climb._startPos = &Child("StartPos", t, {0.0f, 0.0f, -0.4f}).GetTransform();
    climb._topPos = &Child("TopPos", t, {0.0f, kWallHeight, 0.0f}).GetTransform();
    // The wall ends at z = 0.2, so the landing point is one unit clear of it.
    climb._endPos = &Child("EndPos", t, {0.0f, kPivotHeight, 1.2f}).GetTransform();
    climb._vCam = &CloseUp(t, {3.0f, 2.0f, -3.0f});
    spot.SetActive(true);
    return climb;
}

}  // namespace content
