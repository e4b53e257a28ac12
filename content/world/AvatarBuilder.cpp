/*
 * Builds the avatar as a root object that carries the physics body and the behaviours, with a
 * Model child for what is animated and drawn. BuildAvatar makes the visible parts first, then adds
 * the behaviours and points them at those parts, and AddRageMode finishes with the crown, burst
 * and close-up camera. Effects that belong to certain moments start inactive or with PlayOnAwake
 * off.
 */
#include "content/world/AvatarBuilder.h"

#include "content/animation/AvatarAnimator.h"
#include "content/world/WorldLayers.h"
#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/SkinnedMeshRenderer.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/AnimationEvents.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/RageModeBehaviour.h"

namespace content {

namespace {

// An empty object at a fixed offset. The three made here hang straight under the model, so their
// heights count from the model's origin: HalterBone at 1.1 is 0.36 below the avatar's pivot.
engine::Transform& Bone(const char* name, engine::Transform& parent, engine::Vector3 at) {
    engine::SceneObject& bone = engine::SceneObject::Create(name, &parent);
    bone.GetTransform().SetLocalPosition(at);
    return bone.GetTransform();
}

// The rage colour of the avatar's body.
constexpr engine::Color kRageColor{0.93f, 0.16f, 0.12f, 1.0f};
// The rage pose's close-up: in front of the avatar and a little above it, drawn over the player camera.
constexpr engine::Vector3 kRageCamOffset{0.0f, 3.0f, 6.0f};
// Has to stay above the player camera's priority, or the close-up would not take over when it is
// switched on.
constexpr int kRageCamPriority = 20;

// The crown over the avatar's head, the burst at its feet and the close-up camera (switched off until the
// pose wants it); the countdown is the in-game panel's, bound by the flow.
void AddRageMode(game::Player& player, engine::SceneObject& model, engine::SkinnedMeshRenderer& body) {
    auto& rage = player.Object().AddComponent<game::RageModeBehaviour>();
    rage._bodyMesh = &body;
    rage._rageColor = kRageColor;
    engine::SceneObject& crown = engine::SceneObject::Create("Crown", &model.GetTransform());
    // The model's origin is 1.46 below the pivot, so the crown is 0.64 above the pivot. The
    // capsule's top is at 0.45, which leaves the crown 0.19 clear of it.
    crown.GetTransform().SetLocalPosition({0.0f, 2.1f, 0.0f});
    crown.AddComponent<engine::MeshRenderer>();
    crown.SetActive(false);
    rage._crown = &crown;
    engine::SceneObject& burst = engine::SceneObject::Create("RageParticle", &model.GetTransform());
    auto& particle = burst.AddComponent<engine::ParticleSystem>();
    particle.PlayOnAwake = false;
    rage._particle = &particle;
    // Under the player's root, unlike the crown and the burst, which hang under the model and
    // follow it.
    engine::SceneObject& camera = engine::SceneObject::Create("RageCam", &player.GetTransform());
    auto& rageCam = camera.AddComponent<engine::VirtualCamera>();
    rageCam.FollowOffset = kRageCamOffset;
    rageCam.SetPriority(kRageCamPriority);
    camera.SetActive(false);
    rage._rageCamera = &rageCam;
    // Handed over last, when the behaviour's fields above are all set.
    player.RageModeBehaviour = &rage;
}

}  // namespace

// The order counts here: the animator, mesh and particles must exist before AnimationBehaviour is
// pointed at them, and AddRageMode needs the player, the model and the mesh.
game::Player& BuildAvatar(int startGridId, engine::Transform* parent) {
    engine::SceneObject& avatar = engine::SceneObject::Create("Player", parent);
    avatar.SetLayer(WorldLayers::Player);
    avatar.SetTag("Player");
    // Starts kinematic, so for as long as that holds, forces and collisions do not move the
    // avatar.
    avatar.AddComponent<engine::Rigidbody>().SetKinematic(true);
    // The pivot stands at the player offset above the plot; the capsule reaches down to the floor.
    auto& capsule = avatar.AddComponent<engine::CapsuleCollider>();
    // Half the height is 0.95, so with its centre at -0.5 the capsule runs from 0.45 above the
    // pivot to 1.45 below it. The model's origin at -1.46 is almost level with that lower end; a
    // change to one offset needs a look at the other.
    capsule.Radius = 0.4f;
    capsule.Height = 1.9f;
    capsule.Center = {0.0f, -0.5f, 0.0f};

    engine::SceneObject& model = engine::SceneObject::Create("Model", &avatar.GetTransform());
    model.GetTransform().SetLocalPosition({0.0f, -1.46f, 0.0f});
    auto& animator = model.AddComponent<engine::Animator>();
    animator.SetController(AvatarAnimatorController());
    model.AddComponent<game::AnimationEvents>();
    engine::SceneObject& body = engine::SceneObject::Create("Body", &model.GetTransform());
    auto& mesh = body.AddComponent<engine::SkinnedMeshRenderer>();
    mesh.SetBlendShapeCount(2);
    engine::SceneObject& burn = engine::SceneObject::Create("CalorieBurn", &model.GetTransform());
    auto& particle = burn.AddComponent<engine::ParticleSystem>();
    particle.PlayOnAwake = false;

    auto& player = avatar.AddComponent<game::Player>();
    player.SetStartGridId(startGridId);
    // Turns the layer's number into a mask with one bit set, so that only the grid layer matches.
    // A layer numbered 3, for example, would give 8.
    player.PlotLayerMask = 1 << WorldLayers::Grid;
    avatar.AddComponent<game::MovementBehaviour>();
    auto& animations = avatar.AddComponent<game::AnimationBehaviour>();
    animations.Animator = &animator;
    animations.SkinnedMesh = &mesh;
    animations.CalorieBurnParticle = &particle;
    animations.HalterBone = &Bone("HalterBone", model.GetTransform(), {0.3f, 1.1f, 0.2f});
    animations.RightRopeBone = &Bone("RightRopeBone", model.GetTransform(), {0.3f, 1.0f, 0.1f});
    animations.LeftRopeBone = &Bone("LeftRopeBone", model.GetTransform(), {-0.3f, 1.0f, 0.1f});
    player.MiniGames = &avatar.AddComponent<game::MiniGameController>();
    AddRageMode(player, model, mesh);
    return player;
}

}  // namespace content
