/*
 * Registers the templates for the candies and their icon burst, and assembles candy tree spots out
 * of them. One table of kinds drives both halves: registration makes a template per row, and a
 * spot gets a look per row that fetches its template by the same composed name. Registration
 * therefore has to come before the first look, which BuildCandyTree ensures by testing for the
 * icon template. The spot's main component is added last and takes the tree index, the chosen type
 * and the parts built before it.
 */
#include "content/world/PickupObjects.h"

#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/activities/minigames/CandyTree.h"
#include "game/activities/minigames/CandyTreeBehaviour.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/screens/hud/MovingCoinAnimator.h"
#include "game/world/animals/FoodBehaviour.h"
#include "game/world/animals/FoodType.h"
#include "game/world/animals/SpawnPointBehaviour.h"
#include "game/world/buildings/ResourceFullIndicatorBehaviour.h"

namespace content {

namespace {

using engine::Vector3;
using game::CandyTreeType;

// Also serves as the mark that the whole set is registered, since BuildCandyTree tests only this
// name.
constexpr const char* kFoodIcon = "FoodIcon";
// Must stay in step with the ring arithmetic in BuildLook: 24 slots at eight per ring give rings
// 0, 1 and 2.
constexpr int kSlotsPerTree = 24;
constexpr int kFoodIconCount = 3;

struct CandyKind {
    CandyTreeType tree;
    game::FoodType food;
    const char* name;
};

// The two enums spell some kinds differently (Oreo and Orao, Cupcake and CupCake), so each row
// pairs them by hand. The name feeds the template, the look object and the sprite.
constexpr CandyKind kCandyKinds[] = {
    {CandyTreeType::GummyBear, game::FoodType::GummyBear, "GummyBear"},
    {CandyTreeType::Oreo, game::FoodType::Orao, "Oreo"},
    {CandyTreeType::JellyBean, game::FoodType::JellyBean, "JellyBean"},
    {CandyTreeType::ProteinBar, game::FoodType::ProteinBar, "ProteinBar"},
    {CandyTreeType::Cupcake, game::FoodType::CupCake, "Cupcake"},
};

std::string CandyTemplateName(const CandyKind& kind) {
    return std::string("Candy_") + kind.name;
}

engine::SceneObject& Child(const char* name, engine::Transform& parent, Vector3 local = {}) {
    engine::SceneObject& child = engine::SceneObject::Create(name, &parent);
    child.GetTransform().SetLocalPosition(local);
    return child;
}

// The trunk's look of one kind: its spawn points in three rings around the crown.
void BuildLook(engine::Transform& spot, const CandyKind& kind) {
    engine::SceneObject& object = Child(kind.name, spot);
    auto& look = object.AddComponent<game::CandyTree>();
    look._candyTreeType = kind.tree;
    look._treeMesh = &object.AddComponent<engine::MeshRenderer>();
    look._candyPrefabs = {engine::Templates::Get(CandyTemplateName(kind))};
    look._candySprite = engine::Sprite::Create(kind.name, {64.0f, 64.0f});
    for (int i = 0; i < kSlotsPerTree; ++i) {
        // Integer division picks the ring: slot 9 falls in ring 1, at 45 + 22.5 = 67.5 degrees,
        // radius 0.9 and height 2.9. The half step per ring staggers the slots, so one in ring 1
        // sits between two of ring 0.
        const float ring = static_cast<float>(i / 8);
        const Vector3 at =
            engine::Quaternion::Euler(0.0f, 45.0f * static_cast<float>(i % 8) + 22.5f * ring, 0.0f) *
            Vector3{0.0f, 0.0f, 1.2f - 0.3f * ring};
        engine::SceneObject& slot =
            Child("SpawnPoint", object.GetTransform(), at + Vector3{0.0f, 2.5f + 0.4f * ring, 0.0f});
        look._spawnPoints.emplace_back(&slot.AddComponent<game::SpawnPointBehaviour>());
    }
}

}  // namespace

void RegisterFoodTemplates() {
    engine::Templates::Register(kFoodIcon, [](engine::SceneObject& root) {
        auto& burst = root.AddComponent<game::MovingCoinAnimator>();
        for (int i = 0; i < kFoodIconCount; ++i) {
            engine::SceneObject& icon =
                engine::SceneObject::CreateWith<engine::RectTransform>("Icon", &root.GetTransform());
            icon.AddComponent<engine::Image>();
            burst._coins.emplace_back(&icon);
        }
    });
    // Each recipe captures its food value by copy, so it does not depend on the loop variable when
    // it runs.
    for (const CandyKind& kind : kCandyKinds)
        engine::Templates::Register(CandyTemplateName(kind), [food = kind.food](engine::SceneObject& root) {
            auto& body = root.AddComponent<engine::Rigidbody>();
            // A kinematic body keeps a candy where it is put instead of letting gravity pull it
            // down.
            body.SetKinematic(true);
            root.AddComponent<engine::SphereCollider>().Radius = 0.15f;
            auto& candy = root.AddComponent<game::FoodBehaviour>();
            candy.FoodType = food;
            candy._movingFoodIcon = engine::Templates::Get(kFoodIcon);
        });
}

engine::SceneObject& BuildCandyTree(engine::Transform& parent, Vector3 localPosition, int treeIndex,
                                    CandyTreeType type) {
    if (!engine::Templates::Has(kFoodIcon)) RegisterFoodTemplates();
    engine::SceneObject& spot = Child("CandyTree", parent, localPosition);
    // All five looks are built whatever `type` is; the type is only handed to the tree component
    // below.
    for (const CandyKind& kind : kCandyKinds) BuildLook(spot.GetTransform(), kind);

    engine::SceneObject& zone = Child("TreeTrigger", spot.GetTransform());
    zone.SetTag(std::string(game::MiniGameController::_candyTreeTag));
    auto& trigger = zone.AddComponent<engine::SphereCollider>();
    trigger.IsTrigger = true;
    trigger.Radius = 2.0f;
    trigger.Center = {0.0f, 1.0f, 0.0f};

    engine::SceneObject& badge = Child("FullBadge", spot.GetTransform(), {0.0f, 4.0f, 0.0f});
    auto& full = badge.AddComponent<game::ResourceFullIndicatorBehaviour>();
    full._candyImage = &badge.AddComponent<engine::SpriteRenderer>();
    badge.SetActive(false);

    engine::SceneObject& stand = Child("PlayerPos", spot.GetTransform(), {0.0f, 0.0f, -1.0f});
    engine::SceneObject& camera = Child("TreeCamera", spot.GetTransform(), {0.0f, 4.0f, -6.0f});
    auto& vCam = camera.AddComponent<engine::VirtualCamera>();
    vCam.SetPriority(20);
    vCam.SetLookAt(&spot.GetTransform());
    // Left off here; the tree component holds the pointer through which it can be switched on.
    vCam.SetEnabled(false);

    auto& tree = spot.AddComponent<game::CandyTreeBehaviour>();
    tree._treeIndex = treeIndex;
    tree._candyTreeType = type;
    tree._playerPos = &stand.GetTransform();
    tree._vCam = &vCam;
    tree.ResouceFull = &full;
    return spot;
}

}  // namespace content
