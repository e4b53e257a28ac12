/*
 * Builds an energy-drink station and gives the avatar the component that works it. BuildEnergyFarm
 * first creates the trigger, the shaker parts, the worker's targets and the two spouts as
 * children, then adds the farm component and hands it pointers to them along with the two drink
 * templates. BuildAvatarEnergyFarmer works on an existing avatar and shares its rage mode rather
 * than adding a second one.
 */
#include "content/world/EnergyFarmObjects.h"

#include <string>

#include "content/world/PickupObjects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/LiquidVolume.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/SkinnedMeshRenderer.h"
#include "game/activities/farms/EnergyFarmBehaviour.h"
#include "game/activities/farms/PlayerEnergyFarmerBehaviour.h"
#include "game/world/animals/FarmFoodBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/RageModeBehaviour.h"

namespace content {

namespace {

constexpr float kAreaSize = 4.0f;
constexpr const char* kFoodIcon = "FoodIcon";

engine::SceneObject& Child(const std::string& name, engine::Transform& parent, engine::Vector3 at = {}) {
    engine::SceneObject& o = engine::SceneObject::Create(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    return o;
}

engine::Template Drink(const std::string& name) {
    // The template's lambda fetches the icon by name, so it must be registered first. The check
    // keeps the second drink from registering the food templates again.
    if (!engine::Templates::Has(kFoodIcon)) RegisterFoodTemplates();
    return engine::Template(name, [](engine::SceneObject& root) {
        root.AddComponent<engine::Rigidbody>();
        root.AddComponent<engine::SphereCollider>().Radius = 0.15f;
        auto& drink = root.AddComponent<game::FarmFoodBehaviour>();
        drink._isTimed = true;
        drink._movingFoodIcon = engine::Templates::Get(kFoodIcon);
    });
}

}  // namespace

game::PlayerEnergyFarmerBehaviour& BuildAvatarEnergyFarmer(game::Player& avatar) {
    engine::SceneObject& object = avatar.Object();
    // BuildAvatarFarmer makes the same check, so whichever runs first adds the rage mode and the
    // other reuses it.
    if (!avatar.RageModeBehaviour) avatar.RageModeBehaviour = &object.AddComponent<game::RageModeBehaviour>();
    auto& farmer = object.AddComponent<game::PlayerEnergyFarmerBehaviour>();
    farmer._farmerComponent = &avatar;
    farmer._rageModeBehaviour = avatar.RageModeBehaviour;
    return farmer;
}

game::EnergyFarmBehaviour& BuildEnergyFarm(engine::Transform& parent, engine::Vector3 localPosition) {
    engine::SceneObject& object = Child("EnergyFarm", parent, localPosition);
    auto& area = object.AddComponent<engine::BoxCollider>();
    area.IsTrigger = true;
    area.Size = {kAreaSize, 3.0f, kAreaSize};
    // Half of the height of 3, so the box rises from the ground instead of sinking halfway into
    // it.
    area.Center = {0.0f, 1.5f, 0.0f};
    engine::Transform& t = object.GetTransform();

    engine::SceneObject& shaker = Child("Shaker", t, {0.0f, 0.0f, 0.5f});
    auto& powder = Child("Powder", shaker.GetTransform()).AddComponent<engine::SkinnedMeshRenderer>();
    // The count comes first, because blend shape 0 exists only once there is one.
    powder.SetBlendShapeCount(1);
    powder.SetBlendShapeWeight(0, 100.0f);
    powder.SetEnabled(false);
    auto& liquid = Child("Liquid", shaker.GetTransform()).AddComponent<engine::LiquidVolume>();
    auto& particles =
        Child("Splash", shaker.GetTransform(), {0.0f, 1.5f, 0.0f}).AddComponent<engine::ParticleSystem>();
    particles.PlayOnAwake = false;

    engine::SceneObject& patrol = Child("WorkerTarget", t);
    // The three points share one parent, in order from left to right, 1.5 apart and behind the
    // shaker.
    for (float x : {-1.5f, 0.0f, 1.5f}) Child("Point", patrol.GetTransform(), {x, 0.0f, -1.5f});
    engine::SceneObject& waiting = Child("WorkerStorageFullTarget", t, {2.5f, 0.0f, -2.5f});
    engine::SceneObject& left = Child("LeftTarget", t, {-0.6f, 1.2f, 0.5f});
    engine::SceneObject& right = Child("RightTarget", t, {0.6f, 1.2f, 0.5f});
    // The spouts mirror each other: same tilt, opposite yaw, and equal distances left and right of
    // the centre.
    left.GetTransform().SetEulerAngles({-30.0f, -90.0f, 0.0f});
    right.GetTransform().SetEulerAngles({-30.0f, 90.0f, 0.0f});

    auto& farm = object.AddComponent<game::EnergyFarmBehaviour>();
    farm._parent = &shaker;
    // The farm takes lists here, and this station fills each with a single entry.
    farm._powderRenderers = {&powder};
    farm._liquidVolumes = {&liquid};
    farm._particles = {&particles};
    farm._workerTarget = &patrol;
    farm._workerStorageFullTarget = &waiting;
    farm._leftTarget = &left;
    farm._rightTarget = &right;
    farm._energyDrink = Drink("EnergyDrinkLeft");
    farm._energyDrinkRight = Drink("EnergyDrinkRight");
    farm.CanFreeRewarded = true;
    return farm;
}

}  // namespace content
