/*
 * Builds beds of seed points and the avatar's tools for working them. BuildAvatarFarmer creates
 * the four tools under a hands object, stores them on the avatar, then adds the farmer and points
 * every tool back at it. BuildCropFarm sizes a trigger around a centred grid and fills it with
 * seed points that share one produce template and one burst. The two halves meet in the physics:
 * the tools' trigger spheres have to overlap the boxes of the seed points, so reach, radii and box
 * sizes depend on each other.
 */
#include "content/world/FarmObjects.h"

#include <string>

#include "content/world/PickupObjects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/PolyIk.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/SpringEffect.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/farms/HarvestTool.h"
#include "game/activities/farms/PlayerFarmerBehaviour.h"
#include "game/activities/farms/SeedParticleBehaviour.h"
#include "game/activities/farms/SeedPoint.h"
#include "game/activities/farms/SeedTool.h"
#include "game/activities/farms/WaterTool.h"
#include "game/world/animals/FarmFoodBehaviour.h"
#include "game/world/avatar/AnimationEvents.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/RageModeBehaviour.h"
#include "game/world/feedback/PoolerParticleBehaviour.h"

namespace content {

namespace {

constexpr const char* kFoodIcon = "FoodIcon";

// The boxes of the seed points are 0.8 wide, which leaves a gap of 0.7 between neighbours.
constexpr float kPointSpacing = 1.5f;
// The tools reach the seed points' colliders at ground height in front of the avatar, whose pivot stands
// 1.46 above the ground.
constexpr engine::Vector3 kToolReach{0.0f, -1.1f, 0.6f};
constexpr float kToolRadius = 0.35f;
constexpr float kRewardedToolRadius = 0.9f;

engine::SceneObject& Child(const std::string& name, engine::Transform& parent, engine::Vector3 at = {}) {
    engine::SceneObject& o = engine::SceneObject::Create(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    return o;
}

// Adds a new sphere on each call, so one object can carry several; the scythe uses this for its
// two sizes.
engine::SphereCollider& Reach(engine::SceneObject& object, float radius) {
    auto& sphere = object.AddComponent<engine::SphereCollider>();
    sphere.IsTrigger = true;
    sphere.Radius = radius;
    return sphere;
}

// A burst that goes back to its pool once played.
engine::Template Burst(const std::string& name) {
    return engine::Template(name, [](engine::SceneObject& root) {
        auto& particles = root.AddComponent<engine::ParticleSystem>();
        particles.PlayOnAwake = false;
        // A looping burst would never finish, and so would never go back to its pool.
        particles.Looping = false;
        root.AddComponent<game::PoolerParticleBehaviour>();
    });
}

// The same one-shot setup as Burst, with the seed behaviour on top. It is added to the same object
// as the particle system.
engine::Template SeedParticles(const std::string& name) {
    return engine::Template(name, [](engine::SceneObject& root) {
        auto& particles = root.AddComponent<engine::ParticleSystem>();
        particles.PlayOnAwake = false;
        particles.Looping = false;
        root.AddComponent<game::SeedParticleBehaviour>();
        root.AddComponent<game::PoolerParticleBehaviour>();
    });
}

// Thrown produce picks itself up after a moment and goes back to the pool; without that every harvest would
// leave its units lying in the world for good.
engine::Template Produce(game::FarmType type) {
    // The lambda below looks the icon up by name, so the food templates must be registered before
    // a copy is made.
    if (!engine::Templates::Has(kFoodIcon)) RegisterFoodTemplates();
    // The name includes the type's number, so a type with value 2 gives Produce2 and different
    // crops do not share a template name.
    return engine::Template("Produce" + std::to_string(static_cast<int>(type)),
                            [](engine::SceneObject& root) {
                                root.AddComponent<engine::Rigidbody>();
                                root.AddComponent<engine::SphereCollider>().Radius = 0.2f;
                                auto& food = root.AddComponent<game::FarmFoodBehaviour>();
                                food._isTimed = true;
                                food._movingFoodIcon = engine::Templates::Get(kFoodIcon);
                            });
}

// Makes both the seed bag and the powder bag; only the name differs. PowderTool, for example,
// gives the particle templates PowderToolSeeds and PowderToolRewardedSeeds, so the two bags keep
// separate ones.
game::SeedTool& SeedBag(const char* name, engine::Transform& hand, game::AnimationEvents* events) {
    engine::SceneObject& bag = Child(name, hand, kToolReach);
    Reach(bag, kToolRadius);
    auto& tool = bag.AddComponent<game::SeedTool>();
    tool._animationEvents = events;
    tool._particleNormal = SeedParticles(std::string(name) + "Seeds");
    tool._particleRewarded = SeedParticles(std::string(name) + "RewardedSeeds");
    // The bag starts with the normal particles; the rewarded ones are only kept ready.
    tool.Particle = tool._particleNormal;
    bag.SetActive(false);
    return tool;
}

// Unlike the other tools, the can takes no clip events. It gets the avatar's IK component and the
// transform of its jet instead.
game::WaterTool& WateringCan(engine::Transform& hand, engine::PolyIk& ik) {
    engine::SceneObject& can = Child("WaterTool", hand, kToolReach);
    Reach(can, kToolRadius);
    auto& tool = can.AddComponent<game::WaterTool>();
    tool._ik = &ik;
    tool._particle = &Child("WaterJet", can.GetTransform()).GetTransform();
    can.SetActive(false);
    return tool;
}

// Carries a normal and a larger trigger sphere on the same object, together with the two looks
// that go with them: blade colour and trail position.
game::HarvestTool& Scythe(engine::Transform& hand, game::AnimationEvents* events) {
    engine::SceneObject& scythe = Child("HarvestTool", hand, kToolReach);
    auto& tool = scythe.AddComponent<game::HarvestTool>();
    engine::SceneObject& model = Child("Scythe", scythe.GetTransform());
    tool._toolTransform = &model.GetTransform();
    auto& blade = Child("Blade", model.GetTransform()).AddComponent<engine::MeshRenderer>();
    blade.SetSharedMaterial(engine::Material::Create("ScytheBlade", engine::Color(0.75f, 0.75f, 0.8f)));
    tool._blade = &blade;
    tool._rewardedColor = engine::Color(1.0f, 0.35f, 0.1f);
    // The trail hangs under the scythe object, not under the model, so moving the model's
    // transform does not carry it along.
    engine::SceneObject& trail = Child("Trail", scythe.GetTransform());
    auto& trailParticles = trail.AddComponent<engine::ParticleSystem>();
    trailParticles.PlayOnAwake = false;
    tool._trailParticle = &trailParticles;
    // Both positions are only stored here; the trail itself still starts at the scythe's origin.
    // The rewarded one lies twice as far out, in keeping with the larger reach.
    tool._trailDefaultPosition = {0.0f, 0.0f, 0.3f};
    tool._trailRewardedPosition = {0.0f, 0.0f, 0.6f};
    tool._animationEvents = events;
    tool._normalCollider = &Reach(scythe, kToolRadius);
    engine::SphereCollider& big = Reach(scythe, kRewardedToolRadius);
    // Only the normal sphere starts enabled. With both on, the larger one would set the reach at
    // all times.
    big.SetEnabled(false);
    tool._bigCollider = &big;
    scythe.SetActive(false);
    return tool;
}

// The seed and the plant are separate children, so each can be shown and scaled without the other.
// The produce and burst templates come from the caller, which passes the same pair for every
// point.
void SeedPointAt(engine::Transform& farm, engine::Vector3 at, const engine::Template& produce,
                 const engine::Template& burst) {
    engine::SceneObject& spot = Child("SeedPoint", farm, at);
    auto& point = spot.AddComponent<game::SeedPoint>();
    point.SeedObject = &Child("Seed", spot.GetTransform());
    engine::SceneObject& plant = Child("Plant", spot.GetTransform());
    plant.AddComponent<engine::SpringEffect>().SetEnabled(false);
    point.PlantObject = &plant;
    // Target sizes for the two stages: 0.4 of full scale for the seed and full scale for the
    // plant.
    point._seedTargetScale = {0.4f, 0.4f, 0.4f};
    point._plantTargetScale = engine::Vector3::One();
    point.ProduceTemplate = produce;
    point._harvestParticle = burst;
    engine::SceneObject& reach = Child("Collider", spot.GetTransform());
    // The tag is on the collider's own child, so code that meets the collider must go up to the
    // parent to reach the SeedPoint.
    reach.SetTag(game::SeedParticleBehaviour::SeedPointTag);
    auto& box = reach.AddComponent<engine::BoxCollider>();
    box.Size = {0.8f, 0.6f, 0.8f};
    // Half of the height of 0.6, so the box runs from 0 to 0.6 above the bed. A tool hangs at 1.46
    // - 1.1 = 0.36 above the ground and so falls within that band.
    box.Center = {0.0f, 0.3f, 0.0f};
}

}  // namespace

// The result is filled by position: seed, water, harvest, powder. The first and last have the same
// type, so swapping them would still compile. All four tools come back inactive and without a
// farmer.
CropTools BuildCropTools(engine::Transform& hands, game::AnimationEvents* events, engine::PolyIk& ik) {
    return {&SeedBag("SeedTool", hands, events), &WateringCan(hands, ik), &Scythe(hands, events),
            &SeedBag("PowderTool", hands, events)};
}

// Runs as a separate step because the farmer may be created after the tools, as in
// BuildAvatarFarmer. Every pointer is dereferenced, so all four tools must be set.
void AssignCropTools(const CropTools& tools, game::FarmerBehaviour& farmer) {
    // The casts give the list a single element type; without them the mixed tool pointers could
    // not form one.
    for (game::FarmTool* tool :
         {static_cast<game::FarmTool*>(tools.Seed), static_cast<game::FarmTool*>(tools.Water),
          static_cast<game::FarmTool*>(tools.Harvest), static_cast<game::FarmTool*>(tools.Powder)})
        tool->_farmer = &farmer;
}

game::PlayerFarmerBehaviour& BuildAvatarFarmer(game::Player& avatar) {
    engine::SceneObject& object = avatar.Object();
    // The lookup is made once, here, so the model with the clip events must already be attached to
    // the avatar. The tools keep the resulting pointer.
    auto* events = object.GetComponentInChildren<game::AnimationEvents>(true);
    auto& ik = object.AddComponent<engine::PolyIk>();
    // The IK starts disabled, and the watering can holds a pointer to it.
    ik.SetEnabled(false);
    // The hands object sits at the avatar's origin, so the tools' reach is measured from the
    // avatar's pivot.
    const CropTools tools = BuildCropTools(Child("Hands", object.GetTransform()).GetTransform(), events, ik);
    avatar.SeedTool = tools.Seed;
    avatar.WaterTool = tools.Water;
    avatar.HarvestTool = tools.Harvest;
    avatar.PowderTool = tools.Powder;
    avatar.Shaker = &Child("Shaker", object.GetTransform());
    avatar.Shaker->SetActive(false);

    // Rewarded farm starts run under rage mode; an avatar built without one gets its own.
    if (!avatar.RageModeBehaviour) avatar.RageModeBehaviour = &object.AddComponent<game::RageModeBehaviour>();
    auto& farmer = object.AddComponent<game::PlayerFarmerBehaviour>();
    farmer._farmerComponent = &avatar;
    farmer._rageModeBehaviour = avatar.RageModeBehaviour;
    // Closes the circle: the avatar knows the tools, and now the tools know the farmer.
    AssignCropTools(tools, farmer);
    return farmer;
}

// Columns run along x and rows along z, centred on the farm's origin. With zero rows or columns no
// seed points are made, but the trigger and the farm still are.
game::FarmBehaviour& BuildCropFarm(engine::Transform& parent, engine::Vector3 localPosition,
                                   game::FarmType type, int rows, int columns) {
    engine::SceneObject& object = Child("CropFarm", parent, localPosition);
    auto& area = object.AddComponent<engine::BoxCollider>();
    area.IsTrigger = true;
    // Leaves 1.25 between the outermost seed points and the edge. Three columns give a width of
    // 5.5, so the edge is at 2.75 and the last point at 1.5.
    area.Size = {kPointSpacing * static_cast<float>(columns) + 1.0f, 3.0f,
                 kPointSpacing * static_cast<float>(rows) + 1.0f};
    area.Center = {0.0f, 1.5f, 0.0f};
    // Half the span between the first and last points, negated to centre the bed. Four columns
    // start at -2.25 and continue at -0.75, 0.75 and 2.25. The division is done in floating point,
    // so even counts keep their half step.
    const float x0 = -kPointSpacing * static_cast<float>(columns - 1) / 2.0f;
    const float z0 = -kPointSpacing * static_cast<float>(rows - 1) / 2.0f;
    // One produce and one burst for the whole bed, so that their copies share a pool.
    const engine::Template produce = Produce(type);
    const engine::Template burst = Burst("HarvestBurst");
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            SeedPointAt(object.GetTransform(),
                        {x0 + kPointSpacing * static_cast<float>(c), 0.0f,
                         z0 + kPointSpacing * static_cast<float>(r)},
                        produce, burst);
    auto& farm = object.AddComponent<game::FarmBehaviour>();
    farm.FarmType = type;
    farm.CanFreeRewarded = true;
    return farm;
}

}  // namespace content
