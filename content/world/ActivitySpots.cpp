/*
 * Builds two places for exercise, a walking pad and a boxing bag, each as a small tree of objects
 * under the given parent. In both, a trigger carrying one of MiniGameController's tags marks the
 * zone, and separate colliders stand for the solid parts. Each builder returns the root of its
 * tree, placed relative to the parent.
 */
#include "content/world/ActivitySpots.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/scooter/WalkingPadScooterBlocker.h"

namespace content {

engine::SceneObject& BuildWalkingPad(engine::Transform& parent, engine::Vector3 localPosition) {
    engine::SceneObject& pad = engine::SceneObject::Create("WalkingPad", &parent);
    pad.GetTransform().SetLocalPosition(localPosition);
    pad.SetTag(std::string(game::MiniGameController::_walkingPadTag));
    auto& belt = pad.AddComponent<engine::BoxCollider>();
    belt.IsTrigger = true;
    belt.Size = {4.0f, 2.0f, 2.0f};
    belt.Center = {0.0f, 1.0f, 0.0f};

    // The console at the front end: a runner stays on the pad by running into it.
    engine::SceneObject& console = engine::SceneObject::Create("Console", &pad.GetTransform());
    // The belt's trigger spans -2 to 2 along x, and the console stands at its -2 end, 0.2 thick. A
    // runner held against it is therefore still inside the trigger.
    console.GetTransform().SetLocalPosition({-2.0f, 0.0f, 0.0f});
    auto& front = console.AddComponent<engine::BoxCollider>();
    front.Size = {0.2f, 1.5f, 2.0f};
    front.Center = {0.0f, 0.75f, 0.0f};

    engine::SceneObject& blocker = engine::SceneObject::Create("ScooterBlocker", &pad.GetTransform());
    auto& wall = blocker.AddComponent<engine::BoxCollider>();
    // Reaches 0.1 beyond the belt's trigger at both ends and both sides, so an active blocker
    // encloses the whole zone.
    wall.Size = {4.2f, 2.0f, 2.2f};
    wall.Center = {0.0f, 1.0f, 0.0f};
    blocker.SetActive(false);
    pad.AddComponent<game::WalkingPadScooterBlocker>().ScooterBlocker = &blocker;
    return pad;
}

engine::SceneObject& BuildBoxingBag(engine::Transform& parent, engine::Vector3 localPosition) {
    engine::SceneObject& root = engine::SceneObject::Create("BoxingBag", &parent);
    root.GetTransform().SetLocalPosition(localPosition);

    // Under the root and not under the bag, so the zone stays where it is when the bag's body is
    // pushed.
    engine::SceneObject& zone = engine::SceneObject::Create("BagTrigger", &root.GetTransform());
    zone.SetTag(std::string(game::MiniGameController::_boxingTag));
    auto& sphere = zone.AddComponent<engine::SphereCollider>();
    sphere.IsTrigger = true;
    sphere.Radius = 1.6f;
    sphere.Center = {0.0f, 1.0f, 0.0f};

    engine::SceneObject& bag = engine::SceneObject::Create("Bag", &root.GetTransform());
    bag.GetTransform().SetLocalPosition({0.0f, 0.9f, 0.0f});
    auto& body = bag.AddComponent<engine::Rigidbody>();
    body.SetMass(20.0f);
    // Without this a push would tip the upright capsule over; with it the bag can only shift.
    body.FreezeRotation = true;
    auto& capsule = bag.AddComponent<engine::CapsuleCollider>();
    capsule.Radius = 0.35f;
    capsule.Height = 1.6f;
    return root;
}

}  // namespace content
