/*
 * Assembles the animal pens, a worker that tends them and the avatar's farming tools from scene
 * objects and components. RegisterPenTemplates stores builders for the food bursts, the meat and
 * the animals under names; the three scene builders fetch templates by those names and register
 * them first if the food burst is absent. A pen gets its animal template, area and troughs, while
 * the worker and the avatar get tools, an animation relay and bursts. The parts are wired together
 * through the game components' fields.
 */
#include "content/world/PenObjects.h"

#include <string>

#include "content/animation/WorkerAnimator.h"
#include "content/world/PickupObjects.h"
#include "content/world/WorldLayers.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/PolyIk.h"
#include "engine/rendering/Renderer.h"
#include "game/activities/pens/AnimalFarmBehaviour.h"
#include "game/activities/pens/PlayerAnimalFarmerBehaviour.h"
#include "game/activities/pens/WorkerAnimalFarmerBehaviour.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "game/world/animals/AnimalBehaviour.h"
#include "game/world/animals/AnimationTriggerBehaviour.h"
#include "game/world/animals/FeedingTrough.h"
#include "game/world/animals/FoodBehaviour.h"
#include "game/world/animals/FoodType.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/AnimationEvents.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/RageModeBehaviour.h"
#include "game/world/buildings/ResourceFullIndicatorBehaviour.h"
#include "game/world/workers/AttackerAIBehaviour.h"

namespace content {

namespace {

using engine::Vector3;
using game::AnimalType;

// This name doubles as the sign that the pen templates are registered: the scene builders below
// test for it alone.
constexpr const char* kFoodBurst = "FoodBurst";
constexpr const char* kRewardedFoodBurst = "RewardedFoodBurst";
// The workers' pivot stands at the avatar's height.
constexpr float kWorkerHeight = 1.46f;
constexpr float kTroughSpacing = 3.0f;
// The pen's own area sits on a layer the food particles pass.
constexpr int kAreaLayer = 2;

// One row joins an animal type, the food type its meat template carries and the name used in
// template, pen and material names. The name must differ between rows, or two kinds would register
// under the same template name.
struct AnimalKind {
    AnimalType type;
    game::FoodType meat;
    const char* name;
};

constexpr AnimalKind kAnimalKinds[] = {
    {AnimalType::Pig, game::FoodType::PigMeat, "Pig"},
    {AnimalType::Cow, game::FoodType::CowMeat, "Cow"},
    {AnimalType::Buffalo, game::FoodType::BullMeat, "Buffalo"},
    {AnimalType::Gazelle, game::FoodType::GoatMeat, "Gazelle"},
    {AnimalType::Sheep, game::FoodType::SheepMeat, "Sheep"},
    {AnimalType::Chicken, game::FoodType::ChickenEgg, "Chicken"},
};

// A type without a row falls back to the first, Pig. The reference points into the constant table,
// so it stays valid for the whole run.
const AnimalKind& KindOf(AnimalType type) {
    for (const AnimalKind& kind : kAnimalKinds)
        if (kind.type == type) return kind;
    return kAnimalKinds[0];
}

// Registration and lookup both build the name here, so they cannot drift apart; a cow gives
// Animal_Cow.
std::string AnimalTemplateName(const AnimalKind& kind) {
    return std::string("Animal_") + kind.name;
}

std::string MeatTemplateName(const AnimalKind& kind) {
    return std::string("Meat_") + kind.name;
}

engine::SceneObject& Child(const std::string& name, engine::Transform& parent, Vector3 local = {}) {
    engine::SceneObject& child = engine::SceneObject::Create(name, &parent);
    child.GetTransform().SetLocalPosition(local);
    return child;
}

// Built on the first call and shared by later ones through the static pointer, so the animals have
// one controller between them.
std::shared_ptr<const engine::AnimatorController> AnimalAnimator() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        engine::AnimatorController::Builder b("Animal");
        b.Trigger("Walk").Trigger("Eat").Trigger("Idle");
        b.State("Idle", 2.0f).Loop();
        b.State("Walk", 0.8f).Loop();
        b.State("Eat", 1.6f).Loop().Event(0.5f, "OnEatingAnimTrigger");
        // Each trigger has the name of its state, so this loop lets any state change to whichever
        // one is triggered.
        for (const char* state : {"Idle", "Walk", "Eat"}) b.AnyState(state).When(state).Duration(0.1f);
        b.DefaultState("Idle");
        return b.Build();
    }();
    return controller;
}

void RegisterBurst(const char* name, int count) {
    engine::Templates::Register(name, [count](engine::SceneObject& root) {
        root.SetTag("FoodParticle");
        auto& particles = root.AddComponent<engine::ParticleSystem>();
        particles.Looping = false;
        particles.PlayOnAwake = false;
        particles.Duration = 0.2f;
        particles.StartLifetime = 0.6f;
        particles.StartSpeed = 8.0f;
        // With no steady rate, the particles come only from the burst at time 0: 24 for the plain
        // template and 48 for the rewarded one.
        particles.RateOverTime = 0.0f;
        particles.Bursts = {{0.0f, count}};
        particles.ConeAngle = 40.0f;
        particles.CollisionEnabled = true;
        // Only the troughs' layer: the particles fly through the avatar, the animals, the ground, the pen's
        // area and the plots' triggers that reach over their edges.
        particles.CollidesWith = 1 << WorldLayers::Trough;
        // An instance does not loop, so it plays once and then removes itself.
        particles.StopAction = engine::ParticleSystemStopAction::Destroy;
    });
}

}  // namespace

// The order follows the lookups: meat builders fetch FoodIcon and animal builders fetch their meat
// template, so the fetched one is registered first. FoodIcon is tested separately because its own
// registration function may have run already.
void RegisterPenTemplates() {
    if (!engine::Templates::Has("FoodIcon")) RegisterFoodTemplates();
    RegisterBurst(kFoodBurst, 24);
    RegisterBurst(kRewardedFoodBurst, 48);
    for (const AnimalKind& kind : kAnimalKinds) {
        engine::Templates::Register(MeatTemplateName(kind), [meat = kind.meat](engine::SceneObject& root) {
            root.AddComponent<engine::Rigidbody>();
            root.AddComponent<engine::SphereCollider>().Radius = 0.2f;
            auto& food = root.AddComponent<game::FoodBehaviour>();
            food.FoodType = meat;
            food._isTimed = true;
            food._movingFoodIcon = engine::Templates::Get("FoodIcon");
        });
        engine::Templates::Register(AnimalTemplateName(kind), [kind](engine::SceneObject& root) {
            root.SetLayer(WorldLayers::Animal);
            auto& body = root.AddComponent<engine::Rigidbody>();
            // No gravity and frozen rotation keep physics from dropping the animal or tipping it
            // over.
            body.UseGravity = false;
            body.FreezeRotation = true;
            auto& hitZone = root.AddComponent<engine::BoxCollider>();
            hitZone.Size = {1.2f, 1.5f, 1.2f};
            hitZone.Center = {0.0f, 0.75f, 0.0f};
            hitZone.IsTrigger = true;
            engine::SceneObject& model = Child("Model", root.GetTransform());
            auto& animator = model.AddComponent<engine::Animator>();
            animator.SetController(AnimalAnimator());
            auto& relay = model.AddComponent<game::AnimationTriggerBehaviour>();
            auto& renderer = model.AddComponent<engine::SkinnedMeshRenderer>();
            auto skin = std::make_shared<engine::Material>(std::string(kind.name) + "Skin");
            // The renderer and _originalMat hold the same material object; _hitMat below is a
            // second one, so a swap between them changes neither.
            renderer.SetMaterial(skin);
            engine::SceneObject& badge = Child("FullBadge", root.GetTransform(), {0.0f, 1.6f, 0.0f});
            badge.AddComponent<game::ResourceFullIndicatorBehaviour>();
            auto& animal = root.AddComponent<game::AnimalBehaviour>();
            animal._animalType = kind.type;
            animal._meatTemplate = engine::Templates::Get(MeatTemplateName(kind));
            animal._renderer = &renderer;
            animal._collider = &hitZone;
            animal._animator = &animator;
            animal._animationTrigger = &relay;
            animal._originalMat = skin;
            animal._hitMat = std::make_shared<engine::Material>(std::string(kind.name) + "Hit");
        });
    }
}

game::AnimalFarmBehaviour& BuildAnimalPen(engine::Transform& parent, Vector3 localPosition, AnimalType type,
                                          int troughCount) {
    if (!engine::Templates::Has(kFoodBurst)) RegisterPenTemplates();
    const AnimalKind& kind = KindOf(type);
    engine::SceneObject& root = Child(std::string("AnimalPen_") + kind.name, parent, localPosition);
    root.SetLayer(kAreaLayer);
    auto& area = root.AddComponent<engine::BoxCollider>();
    // Each trough takes 3 units of width, the same as kTroughSpacing, plus 1 unit of margin at
    // either end: three troughs give 11. Change the spacing and this factor together, or the outer
    // troughs may leave the area.
    area.Size = {3.0f * static_cast<float>(troughCount) + 2.0f, 3.0f, 8.0f};
    area.Center = {0.0f, 1.5f, 0.0f};
    area.IsTrigger = true;
    engine::SceneObject& badge = Child("NeedsFoodBadge", root.GetTransform(), {0.0f, 3.0f, 0.0f});
    auto& marker = badge.AddComponent<game::ResourceFullIndicatorBehaviour>();
    auto& pen = root.AddComponent<game::AnimalFarmBehaviour>();
    pen._animalTemplate = engine::Templates::Get(AnimalTemplateName(kind));
    pen._animalType = type;
    pen._triggerArea = &area;
    pen._resourceFullIndicator = &marker;
    // Centres the row on the pen: three troughs stand at x -3, 0 and 3, two at -1.5 and 1.5.
    const float first = -0.5f * kTroughSpacing * static_cast<float>(troughCount - 1);
    for (int i = 0; i < troughCount; ++i) {
        const float x = first + kTroughSpacing * static_cast<float>(i);
        engine::SceneObject& object =
            Child("Trough_" + std::to_string(i), root.GetTransform(), {x, 0.0f, 3.0f});
        object.SetLayer(WorldLayers::Trough);
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.Size = {2.0f, 3.0f, 1.0f};
        box.Center = {0.0f, 1.5f, 0.0f};
        box.IsTrigger = true;
        auto& trough = object.AddComponent<game::FeedingTrough>();
        trough._foodStack = &Child("Food", object.GetTransform()).GetTransform();
        trough._yPosMinFoodStack = 0.1f;
        trough._yPosMaxFoodStack = 0.6f;
        trough._feedingPoint =
            &Child("FeedingPoint", object.GetTransform(), {0.0f, 0.0f, -1.0f}).GetTransform();
        for (int p = 0; p < 3; ++p) {
            // The points zigzag on the feeding point's side of the trough: (-1, -2.5), (0, -3.5)
            // and (1, -2.5) in x and z. With the trough at z 3 they lie at pen z 0.5, -0.5 and
            // 0.5, inside the area's 4 units either way.
            const Vector3 at{-1.0f + static_cast<float>(p), 0.0f, -2.5f - static_cast<float>(p % 2)};
            trough._movementPoints.emplace_back(
                &Child("MovementPoint_" + std::to_string(p), object.GetTransform(), at).GetTransform());
        }
        pen._feedingTroughs.emplace_back(&trough);
    }
    return pen;
}

bool IsPenProduct(game::WorkerCollectTypes product) {
    using game::WorkerCollectTypes;
    // A product not listed, including one added to the enumeration later, counts as not from a
    // pen; a new animal needs a case here as well as a row in kAnimalKinds.
    switch (product) {
        case WorkerCollectTypes::Pig:
        case WorkerCollectTypes::Cow:
        case WorkerCollectTypes::Sheep:
        case WorkerCollectTypes::Bull:
        case WorkerCollectTypes::Goat:
        case WorkerCollectTypes::Chicken:
            return true;
        default:
            return false;
    }
}

game::AttackerAIBehaviour& BuildAttackerWorker(game::RegionalWorkerController& controller, int regionId,
                                               game::WorkerCollectTypes product,
                                               std::vector<int> targetGridIds) {
    if (!engine::Templates::Has(kFoodBurst)) RegisterPenTemplates();
    engine::SceneObject& object = engine::SceneObject::Create(
        "Attacker_" + game::WorkerCollectTypeName(product), &controller.GetTransform());
    // Made inactive before any component is attached, and still inactive on return; activating it
    // is left to other code.
    object.SetActive(false);
    // Off the troughs' layer, so that the worker's own burst passes its body, and off the avatar's, so
    // that the pen's area does not take it for the player.
    object.SetLayer(kAreaLayer);
    object.GetTransform().SetPosition({0.0f, kWorkerHeight, 0.0f});
    object.AddComponent<engine::Rigidbody>().SetKinematic(true);
    auto& body = object.AddComponent<engine::CapsuleCollider>();
    body.Radius = 0.4f;
    body.Height = 1.9f;
    // The pivot is at 1.46, so a centre 0.5 below it puts the 1.9 high capsule between about 0.01
    // and 1.91, just above height 0.
    body.Center = {0.0f, -0.5f, 0.0f};
    body.SetEnabled(false);
    auto& agent = object.AddComponent<engine::NavMeshAgent>();
    // Lowered by the pivot's height, so that the model's origin is back at height 0.
    engine::SceneObject& model = Child("Model", object.GetTransform(), {0.0f, -kWorkerHeight, 0.0f});
    auto& animator = model.AddComponent<engine::Animator>();
    animator.SetController(AttackerBodyAnimatorController());
    engine::SceneObject& arms = Child("Arms", model.GetTransform());
    // Body and arms run on separate animators. The arms' one serves AnimationBehaviour and has the
    // event relay beside it, which is handed to the farmer behaviour; the body's one goes to the
    // AI.
    auto& armsAnimator = arms.AddComponent<engine::Animator>();
    armsAnimator.SetController(AttackerArmsAnimatorController());
    auto& relay = arms.AddComponent<game::AnimationEvents>();
    auto& animations = object.AddComponent<game::AnimationBehaviour>();
    animations.Animator = &armsAnimator;
    animations.HalterBone = &Child("Hands", object.GetTransform(), {0.0f, -0.4f, 0.5f}).GetTransform();
    // Both tools share one spot and start hidden. The lambda holds a reference to a local of this
    // function, so it must not outlive the call.
    auto tool = [&object](const char* name) -> engine::SceneObject& {
        engine::SceneObject& t = Child(name, object.GetTransform(), {0.3f, -0.4f, 0.8f});
        t.SetActive(false);
        return t;
    };
    auto& farmer = object.AddComponent<game::WorkerAnimalFarmerBehaviour>();
    farmer._foodBucket = &tool("FoodBucket");
    farmer._stick = &tool("Stick");
    farmer._animationEvents = &relay;
    farmer._feedingParticles = engine::Templates::Get(kFoodBurst);

    auto& ai = object.AddComponent<game::AttackerAIBehaviour>();
    ai.Type = game::WorkerType::Attacker;
    ai.animator = &animator;
    ai.navMeshAgent = &agent;
    ai.CollectType = product;
    ai.RegionId = regionId;
    // Moved from the parameter, which must not be relied on after this line.
    ai.TargetGridIds = std::move(targetGridIds);
    ai._animalFarmerBehaviour = &farmer;
    ai._collider = &body;
    engine::SceneObject& sack = Child("Sack", object.GetTransform(), {0.0f, 0.2f, -0.4f});
    sack.SetActive(false);
    ai._sackObject = &sack;
    engine::SceneObject& badge = Child("StorageFull", object.GetTransform(), {0.0f, 1.5f, 0.0f});
    badge.SetActive(false);
    ai._storageFullCanvas = &badge;
    // Added last, when the worker's fields are filled in, under its product and as the base worker
    // type.
    controller.Workers().Add(product, engine::Ref<game::WorkerAIBehaviour>(&ai));
    return ai;
}

// Call once the avatar has its Player, animation events and PolyIk: they are looked up here a
// single time, and later additions are not picked up by this function.
game::PlayerAnimalFarmerBehaviour& AddPlayerAnimalFarmer(engine::SceneObject& avatar) {
    if (!engine::Templates::Has(kFoodBurst)) RegisterPenTemplates();
    auto tool = [&avatar](const char* name, Vector3 size) -> engine::SceneObject& {
        // Held low in front, where it meets the animals' hit zones.
        engine::SceneObject& object = Child(name, avatar.GetTransform(), {0.3f, -0.4f, 0.8f});
        object.SetLayer(WorldLayers::Player);
        // A zero size means no collider: the bucket gets none, while the two sticks get boxes 1.6
        // and 3.0 long.
        if (size != Vector3::Zero()) object.AddComponent<engine::BoxCollider>().Size = size;
        object.SetActive(false);
        return object;
    };
    engine::SceneObject& bucket = tool("FoodBucket", Vector3::Zero());
    engine::SceneObject& stick = tool("Stick", {0.2f, 0.2f, 1.6f});
    engine::SceneObject& longStick = tool("LongStick", {0.2f, 0.2f, 3.0f});
    auto& farmer = avatar.AddComponent<game::PlayerAnimalFarmerBehaviour>();
    farmer._foodBucket = &bucket;
    farmer._stick = &stick;
    farmer._longSticRewarded = &longStick;
    farmer._animationEvents = avatar.GetComponentInChildren<game::AnimationEvents>(true);
    farmer._feedingParticles = engine::Templates::Get(kFoodBurst);
    farmer._rewardedFeedingParticles = engine::Templates::Get(kRewardedFoodBurst);
    farmer._ik = avatar.GetComponentInChildren<engine::PolyIk>(true);
    // Without a Player the field keeps its own default.
    if (const game::Player* player = avatar.GetComponent<game::Player>())
        farmer._rageModeBehaviour = player->RageModeBehaviour;
    return farmer;
}

}  // namespace content
