/*
 * Builds the scooter with its HUD card, the NPC prompt, one gym-goer and the personal trainer by
 * creating scene objects, adding components and wiring those components to each other with raw
 * pointers. BuildCharacterObjects drives the work from the world it is given: the scooter needs
 * the avatar and both HUD parts need the in-game panel, so these must be in the world before the
 * call. The gym-goer and the trainer are built in any case. Small helpers make children, HUD
 * groups, animated characters, balloons and trigger zones, and the builders combine them.
 * BuildSportsperson is a separate entry that works on a plot's ground.
 */
#include "content/world/CharacterObjects.h"

#include <memory>
#include <string>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "content/world/WorldBuilder.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/plots/GridController.h"
#include "game/core/scooter/ScooterPlatformController.h"
#include "game/screens/cards/NPCInteractionUIElement.h"
#include "game/screens/cards/ScooterContainerElement.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/world/avatar/AnimationBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/PlayerScooterBehaviour.h"
#include "game/world/avatar/ScooterBehaviour.h"
#include "game/world/avatar/ScooterSignBehaviour.h"
#include "game/world/characters/GymBodyBehaviour.h"
#include "game/world/characters/GymBodySpeechController.h"
#include "game/world/characters/PersonalTrainerBehaviour.h"
#include "game/world/characters/PersonalTrainerOffer.h"
#include "game/world/characters/PersonalTrainerPatrol.h"
#include "game/world/characters/SpeechBalloonWithImage.h"
#include "game/world/characters/SportspersonBehaviour.h"

namespace content {

namespace {

// Ten entries, so the generated names run from npc-0 to npc-9.
constexpr int kGymGoerLines = 10;
// The offer zone is centred about 2.83 from the trainer's root, at (-2, -2) on the ground, so with
// a radius of 2 it reaches 4.83 at most and stays inside the patrol radius of 6.
constexpr float kPatrolRadius = 6.0f;
constexpr float kOfferRadius = 2.0f;
constexpr float kTrainerSpeed = 2.0f;

// The lambda runs on the first call only; later calls hand out the same shared controller, so a
// state added to the list reaches every character made through Character.
std::shared_ptr<const engine::AnimatorController> CharacterController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        engine::AnimatorController::Builder b("Character");
        for (const char* loop : {"Idle", "Run", "Talk", "Sprint", "Burpee", "SitUp", "HighPull", "Squat"})
            b.State(loop, 1.0f).Loop();
        // The default must name one of the states added by the loop, so renaming Idle there means
        // renaming it here too.
        b.DefaultState("Idle");
        return b.Build();
    }();
    return controller;
}

// The offset is in the parent's space, so the child follows when the parent moves or turns.
engine::SceneObject& Child(const char* name, engine::SceneObject& parent, engine::Vector3 local = {}) {
    engine::SceneObject& o = engine::SceneObject::Create(name, &parent.GetTransform());
    o.GetTransform().SetLocalPosition(local);
    return o;
}

// Creates the object with a RectTransform in place of the plain Transform that Child gives;
// HudGroup depends on this.
engine::SceneObject& UiChild(const char* name, engine::SceneObject& parent) {
    return engine::SceneObject::CreateWith<engine::RectTransform>(name, &parent.GetTransform());
}

// A group of the HUD, anchored to a point of the screen and kept clear of its middle, where the drag
// starts.
engine::SceneObject& HudGroup(const char* name, engine::SceneObject& panel, engine::Vector2 anchor,
                              engine::Vector2 position, engine::Vector2 size) {
    // The downcast below is valid only because UiChild made this object with a RectTransform. An
    // object from Child would make it undefined behaviour.
    engine::SceneObject& group = UiChild(name, panel);
    auto& rect = static_cast<engine::RectTransform&>(group.GetTransform());
    // Both anchors are the same point, so the group does not stretch with the panel and the size
    // delta is its actual size.
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return group;
}

// The position is in world space even when a parent is given. The trainer passes its root's own
// spot and so ends at the root's origin; BuildSportsperson passes zero and sets a local position
// afterwards.
engine::SceneObject& Character(const char* name, engine::Transform* parent, engine::Vector3 position) {
    engine::SceneObject& o = engine::SceneObject::Create(name, parent);
    o.GetTransform().SetPosition(position);
    o.AddComponent<engine::Animator>().SetController(CharacterController());
    return o;
}

// Works for any balloon type that has the members _text, _lowerText and _lowerTextImage. The lower
// text hangs under an extra Lower object, while its image is a direct child of the balloon, so
// switching Lower off does not hide the image.
template <class Balloon>
Balloon& AddBalloon(engine::SceneObject& character) {
    engine::SceneObject& object = Child("SpeechBalloon", character, {0.0f, 2.5f, 0.0f});
    auto& balloon = object.AddComponent<Balloon>();
    balloon._text = &Child("Text", object).AddComponent<engine::Text>();
    engine::SceneObject& lower = Child("Lower", object);
    balloon._lowerText = &Child("LowerText", lower).AddComponent<engine::Text>();
    balloon._lowerTextImage = &Child("LowerTextImage", object).AddComponent<engine::Image>();
    // The balloon starts hidden, with its text and image pointers already set.
    object.SetActive(false);
    return balloon;
}

// A trigger reports overlaps without blocking movement, so characters can walk through the zone.
engine::SphereCollider& Zone(engine::SceneObject& object, float radius) {
    auto& zone = object.AddComponent<engine::SphereCollider>();
    zone.Radius = radius;
    zone.IsTrigger = true;
    return zone;
}

// Dereferences the avatar without a check, so the caller has to test it first. The riding side
// goes on the avatar, while the stand, the sign and the scooter live in an area of their own.
void BuildScooter(World& world) {
    game::Player& avatar = *world.Avatar;
    auto& side = avatar.Object().AddComponent<game::PlayerScooterBehaviour>();
    side._scooterPoint = &Child("ScooterPoint", avatar.Object(), {0.0f, 0.1f, 0.2f}).GetTransform();
    // Looks on the avatar's own object, so the animation component must have been added before
    // this runs.
    side._animationBehaviour = avatar.Object().GetComponent<game::AnimationBehaviour>();
    avatar.PlayerScooterBehaviour = &side;
    // The dispatcher is optional; without one the avatar still gets its scooter side.
    if (game::MiniGameController* dispatcher = avatar.MiniGames.Get())
        dispatcher->_playerScooterBehaviour = &side;

    // Without a grid manager the area falls back to a fixed plot, so the scooter can still be
    // placed.
    const int scooterGrid = world.Grids ? world.Grids->ScooterLandId() : 5449;
    engine::SceneObject& area = engine::SceneObject::Create("ScooterArea");
    area.GetTransform().SetPosition(game::GridController::CalculateWorldPosition(scooterGrid));
    engine::SceneObject& stand = Child("ScooterStand", area, {0.0f, 0.5f, 0.0f});
    engine::SceneObject& glow = Child("PlatformVFX", stand);
    stand.AddComponent<game::ScooterPlatformController>().PlatformVFX = &glow;
    Child("ScooterSign", area, {1.5f, 1.5f, 0.0f}).AddComponent<game::ScooterSignBehaviour>();

    // The scooter starts as a child of the stand and also keeps a pointer to the stand's
    // transform. The model is a separate child, so it can be hidden while the scooter object and
    // its trigger stay active.
    engine::SceneObject& scooterObject = Child("Scooter", stand);
    engine::SceneObject& model = Child("Model", scooterObject);
    engine::SceneObject& steam = Child("SteamOutlet", scooterObject);
    engine::SceneObject& wind = Child("Wind", scooterObject);
    for (engine::SceneObject* effect : {&steam, &wind})
        effect->AddComponent<engine::ParticleSystem>().PlayOnAwake = false;
    auto& trigger = scooterObject.AddComponent<engine::BoxCollider>();
    trigger.IsTrigger = true;
    auto& scooter = scooterObject.AddComponent<game::ScooterBehaviour>();
    scooter._stand = &stand.GetTransform();
    scooter._scooterModel = &model;
    // Both lookups find the particle systems added by the loop above, so they have to come after
    // it.
    scooter._steamOutletParticle = steam.GetComponent<engine::ParticleSystem>();
    scooter._windParticle = wind.GetComponent<engine::ParticleSystem>();
    scooter._collider = &trigger;
    // A puff plays once for half a second and its stop action then destroys the object, so used
    // puffs do not pile up in the scene.
    scooter._puffParticle = engine::Template("ScooterPuff", [](engine::SceneObject& root) {
        auto& puff = root.AddComponent<engine::ParticleSystem>();
        puff.Looping = false;
        puff.Duration = 0.5f;
        puff.StopAction = engine::ParticleSystemStopAction::Destroy;
    });
}

// Builds the card from three buttons and a remaining-time group, all on a root anchored to the
// panel's bottom right corner; the negative x offset of -150 moves it inwards from that edge. The
// listeners keep the card's address, so the card must live as long as its buttons.
void BuildScooterCard(World& world, engine::SceneObject& panel) {
    engine::SceneObject& root =
        HudGroup("ScooterContainer", panel, {1.0f, 0.0f}, {-150.0f, 350.0f}, {200.0f, 400.0f});
    // The whole root starts off, unlike the NPC prompt, which switches off only an inner
    // container.
    root.SetActive(false);
    auto& card = root.AddComponent<game::ScooterContainerElement>();
    engine::SceneObject& take = UiChild("TakeButton", root);
    auto& takeButton = take.AddComponent<engine::Button>();
    card._rewardedButtonImage = &take.AddComponent<engine::Image>();
    auto& rewarded = take.AddComponent<ZantraAds::RewardedButtonBehaviour>();
    // The button serves two parties: the rewarded behaviour is given a pointer to it here, and the
    // card listens to its clicks below. It is therefore added before either is wired.
    rewarded.SetRewardedButton(&takeButton);
    rewarded.SetReason("Scooter");
    rewarded.SetIsReusable(true);
    takeButton.OnClick().AddListener(&card, &game::ScooterContainerElement::OnRewardedButtonClick);
    card._scooterRewardedButton = &rewarded;
    engine::SceneObject& ride = UiChild("RideButton", root);
    ride.AddComponent<engine::Button>().OnClick().AddListener(
        &card, &game::ScooterContainerElement::OnRideButtonClicked);
    card._rideButton = &ride;
    engine::SceneObject& rideOff = UiChild("RideOffButton", root);
    rideOff.AddComponent<engine::Button>().OnClick().AddListener(
        &card, &game::ScooterContainerElement::OnRideOffButtonClicked);
    card._rideOffButton = &rideOff;
    engine::SceneObject& remaining = UiChild("Remaining", root);
    card._remainingContainer = &remaining;
    card._fillImage = &UiChild("Fill", remaining).AddComponent<engine::Image>();
    // Each part is off in its own right, so activating the root alone shows none of them; one has
    // to be switched on as well.
    for (engine::SceneObject* button : {&take, &ride, &rideOff, &remaining}) button->SetActive(false);
    card._freeScooterSprite = engine::Sprite::Create("ScooterFree", {128.0f, 128.0f});
    card._rewardedScooterSprite = engine::Sprite::Create("ScooterRewarded", {128.0f, 128.0f});
    // Publishes the finished card on the panel, which must not be null; BuildCharacterObjects
    // checks that before calling.
    world.Screens.InGame->_scooterContainerElement = &card;
}

// Anchored to the middle of the panel's bottom edge, 250 units up. No pointer to the prompt is
// returned or stored on the panel here.
void BuildNpcPrompt(engine::SceneObject& panel) {
    engine::SceneObject& root =
        HudGroup("NPCInteraction", panel, {0.5f, 0.0f}, {0.0f, 250.0f}, {300.0f, 200.0f});
    auto& prompt = root.AddComponent<game::NPCInteractionUIElement>();
    engine::SceneObject& container = UiChild("Container", root);
    // Only the container is off. The root with the prompt component stays active, so the component
    // is live while its visuals are hidden.
    container.SetActive(false);
    prompt._container = &container;
    engine::SceneObject& background = UiChild("RotatingBackground", container);
    prompt._rewardedRotatingBackground = &background;
    engine::SceneObject& rewardedObject = UiChild("RewardedButton", container);
    auto& button = rewardedObject.AddComponent<engine::Button>();
    prompt._rewardedIcon = &rewardedObject.AddComponent<engine::Image>();
    auto& rewarded = rewardedObject.AddComponent<ZantraAds::RewardedButtonBehaviour>();
    rewarded.SetRewardedButton(&button);
    // No reason is set on this button, unlike the scooter's; the trainer's offer carries its own
    // in RewardedReason.
    rewarded.SetIsReusable(true);
    button.OnClick().AddListener(&prompt, &game::NPCInteractionUIElement::OnRewardedClicked);
    prompt._rewardedButtonBehaviour = &rewarded;
    prompt._interactionIcon = &UiChild("InteractionIcon", container).AddComponent<engine::Image>();
    // The overlay hangs under the rewarded button rather than the container, so it disappears
    // whenever that button does.
    engine::SceneObject& overlay = UiChild("NoInternet", rewardedObject);
    prompt._noInternetOverlay = &overlay;
    prompt._noInternetIcon = &overlay.AddComponent<engine::Image>();
}

void BuildGymGoer() {
    auto& lines =
        engine::SceneObject::Create("GymBodySpeechController").AddComponent<game::GymBodySpeechController>();
    for (int i = 0; i < kGymGoerLines; ++i) lines._speeches.push_back("npc-" + std::to_string(i));
    // The offset is added in world space and puts the gym-goer 3 units to the side of the plot's
    // position on both ground axes, not on the position itself.
    const engine::Vector3 spot =
        game::GridController::CalculateWorldPosition(GymGoerGridId) + engine::Vector3{-3.0f, 0.0f, 3.0f};
    engine::SceneObject& body = Character("GymBody", nullptr, spot);
    AddBalloon<game::SpeechBalloonBehaviour>(body);
    body.AddComponent<game::GymBodyBehaviour>()._sport = game::Sport::Squat;
}

// The root stays at the spot, and the poses, both zones and the camera are its children beside the
// body. They therefore stay in place when the body walks; hung under the body, they would move
// along with it.
void BuildPersonalTrainer() {
    const engine::Vector3 spot = game::GridController::CalculateWorldPosition(PersonalTrainerGridId) +
                                 engine::Vector3{3.0f, 0.0f, 3.0f};
    engine::SceneObject& root = engine::SceneObject::Create("PersonalTrainer");
    root.GetTransform().SetPosition(spot);
    engine::SceneObject& flirting = Child("FlirtingPose", root);
    // Uses the same offset as the offer zone below, so the greeting pose is at that zone's centre.
    // Change the two together.
    engine::SceneObject& greeting = Child("GreetingPose", root, {-2.0f, 0.0f, -2.0f});
    engine::SceneObject& body = Character("Trainer", &root.GetTransform(), spot);
    auto& trainer = body.AddComponent<game::PersonalTrainerBehaviour>();
    trainer._speechBalloon = &AddBalloon<game::SpeechBalloonWithImage>(body);
    trainer._movementSpeed = kTrainerSpeed;
    trainer._flirtingTransform = &flirting.GetTransform();
    trainer._greetingTransform = &greeting.GetTransform();
    trainer._rotateToPlayer = true;

    engine::SceneObject& patrolZone = Child("PatrolZone", root);
    Zone(patrolZone, kPatrolRadius);
    auto& patrol = patrolZone.AddComponent<game::PersonalTrainerPatrol>();
    // The patrol and the offer point to the same trainer component, so both zones act on one
    // character.
    patrol._baseNPCBehaviour = &trainer;

    engine::SceneObject& offerZone = Child("OfferZone", root, {-2.0f, 0.0f, -2.0f});
    Zone(offerZone, kOfferRadius);
    auto& offer = offerZone.AddComponent<game::PersonalTrainerOffer>();
    offer._baseNPCBehaviour = &trainer;
    offer.HasUI = true;
    // This offer has the rewarded route only; the regular one is switched off just below.
    offer.HasRewarded = true;
    offer.HasRegular = false;
    offer.InteractionKey = game::InteractionKeys::PersonalTrainer;
    offer.RewardedReason = "PersonalTrainer";
    engine::SceneObject& cam = Child("TrainerCam", root, {0.0f, 3.0f, -6.0f});
    // The camera starts off, and the offer holds the pointer needed to switch it.
    cam.SetActive(false);
    offer._trainerCam = &cam;
}

}  // namespace

// The two checks are independent: without an avatar the scooter is skipped, but its card is still
// built when the panel exists. Call this once per world, since each call creates another gym-goer
// and trainer.
void BuildCharacterObjects(World& world) {
    if (world.Avatar) BuildScooter(world);
    if (world.Screens.InGame) {
        engine::SceneObject& panel = world.Screens.InGame->Object();
        BuildScooterCard(world, panel);
        BuildNpcPrompt(panel);
    }
    BuildGymGoer();
    BuildPersonalTrainer();
}

// The position is relative to the ground, so the person moves with the plot.
engine::SceneObject& BuildSportsperson(engine::Transform& ground, engine::Vector3 localPosition,
                                       game::Sport sport) {
    engine::SceneObject& person = Character("Sportsperson", &ground, {});
    // Replaces the world origin that Character has just set; without this the person would stand
    // there instead of on the plot.
    person.GetTransform().SetLocalPosition(localPosition);
    person.AddComponent<game::SportspersonBehaviour>()._sport = sport;
    return person;
}

}  // namespace content
