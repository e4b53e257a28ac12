/*
 * Registers the bonus coin as a template and builds the controller that holds it. The template
 * recipe gathers the physics, model, close-up camera and behaviours under one root and wires the
 * references between them; BuildRandomCoinController registers it only when it is not there yet.
 */
#include "content/world/RandomCoinObjects.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Renderer.h"
#include "game/world/feedback/RandomCoinAnimationBehaviour.h"
#include "game/world/feedback/RandomCoinBehaviour.h"
#include "game/world/feedback/RandomCoinController.h"

namespace content {

namespace {

constexpr const char* kCoinTemplate = "RandomCoin";
// The close-up hides what stands on the default layer (the activities' equipment, the pens' troughs).
constexpr int kSceneryLayers = 1 << 0;

}  // namespace

void RegisterRandomCoinTemplate() {
    engine::Templates::Register(kCoinTemplate, [](engine::SceneObject& root) {
        root.SetTag("Coin");
        auto& body = root.AddComponent<engine::Rigidbody>();
        // Stops the solid ball from rolling over; the body can still move and fall.
        body.FreezeRotation = true;
        root.AddComponent<engine::SphereCollider>().Radius = 0.3f;
        // Wider than the solid ball (0.8 against 0.3), so it is entered before the ball itself is
        // touched.
        auto& trigger = root.AddComponent<engine::SphereCollider>();
        trigger.IsTrigger = true;
        trigger.Radius = 0.8f;
        // Keep this creation ahead of the camera's: it makes the model the first child.
        engine::SceneObject& model = engine::SceneObject::Create("Model", &root.GetTransform());
        model.AddComponent<engine::MeshRenderer>();
        engine::SceneObject& close = engine::SceneObject::Create("CoinCamera", &root.GetTransform());
        close.GetTransform().SetLocalPosition({0.0f, 1.5f, -3.0f});
        auto& camera = close.AddComponent<engine::VirtualCamera>();
        camera.SetEnabled(false);
        // Added after the trigger and camera, whose addresses it takes, and before the animation,
        // which needs the coin itself.
        auto& coin = root.AddComponent<game::RandomCoinBehaviour>();
        coin._trigger = &trigger;
        coin._coinCamera = &camera;
        coin._overlapLayers = kSceneryLayers;
        root.AddComponent<game::RandomCoinAnimationBehaviour>().Coin = &coin;
    });
}

game::RandomCoinController& BuildRandomCoinController() {
    if (!engine::Templates::Has(kCoinTemplate)) RegisterRandomCoinTemplate();
    auto& controller =
        engine::SceneObject::Create("RandomCoinController").AddComponent<game::RandomCoinController>();
    controller._coinTemplate = engine::Templates::Get(kCoinTemplate);
    return controller;
}

}  // namespace content
