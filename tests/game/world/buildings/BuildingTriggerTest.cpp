/*
 * Drives a building's trigger zone by calling its enter and exit handlers directly with colliders,
 * and checks what follows: stored food turned into coins, a wider zone, a close-up camera, a card
 * in the in-game panel and an upgrade effect. The fixture prepares the screens, a player collider
 * and a stranger collider, and each building comes from Building, which also points the fixture at
 * that building's camera, zone and particle system. A test that expects the card has to open the
 * in-game panel before the player enters. The last two tests cover the model's drop-in animation
 * and a badge that turns towards the main camera.
 */
#include <gtest/gtest.h>

#include "content/screens/GameScreens.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "foundation/navigation/PanelManager.h"
#include "foundation/numbers/ScientificFloat.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/player/PlayerData.h"
#include "game/core/workers/WorkerStorageController.h"
#include "game/screens/cards/CapacityContainer.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/world/buildings/BuildingsTriggerBehaviour.h"
#include "game/world/buildings/ResourceFullIndicatorBehaviour.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::BuildingsTriggerBehaviour;
using game::BuildingTypes;
using game::PlayerData;
using Tamvira::FloatingPoint::ScientificFloat;

constexpr double kStep = 0.02;
// SetUp names this layer Player and puts the player object on it; the stranger is left off it, so
// the two can be told apart.
constexpr int kPlayerLayer = 8;

class BuildingTriggerTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        engine::Layers::SetLayerName(kPlayerLayer, "Player");
        engine::SceneObject::Create("Storage").AddComponent<game::WorkerStorageController>();
        screens = content::BuildGameScreens();
        engine::SceneObject& card =
            engine::SceneObject::CreateWith<engine::RectTransform>("Card", &screens.InGame->GetTransform());
        // The card starts hidden, so a shown card later on comes from the building's reaction to
        // the entry.
        card.SetActive(false);
        screens.InGame->_energyCapacityContainer = &card.AddComponent<game::CapacityContainer>();
        engine::SceneObject& player = engine::SceneObject::Create("Player");
        player.SetLayer(kPlayerLayer);
        playerCollider = &player.AddComponent<engine::CapsuleCollider>();
        stranger = &engine::SceneObject::Create("Stranger").AddComponent<engine::SphereCollider>();
    }

    // Builds a building with its model, camera, zone and particle system, and points the fixture
    // at these parts. A second call overwrites the pointers while the earlier building stays in
    // the scene, so checks made through them concern the latest building.
    BuildingsTriggerBehaviour& Building(BuildingTypes type) {
        // Set up while inactive, as a scene is built, so the building wakes with its settings.
        engine::SceneObject& root = engine::SceneObject::Create("Building");
        root.SetActive(false);
        engine::SceneObject& model = engine::SceneObject::Create("Model", &root.GetTransform());
        camera = &engine::SceneObject::Create("CloseUp", &root.GetTransform());
        camera->SetActive(false);
        zone = &root.AddComponent<engine::CapsuleCollider>();
        zone->IsTrigger = true;
        zone->Radius = 2.0f;
        particle = &engine::SceneObject::Create("Particle", &root.GetTransform())
                        .AddComponent<engine::ParticleSystem>();
        auto& building = root.AddComponent<BuildingsTriggerBehaviour>();
        building._type = type;
        building._model = &model;
        building._vCam = camera;
        building._capsuleCollider = zone;
        building._upgradeParticle = particle;
        // The default equals the zone's starting radius of 2, and the wider value differs from it,
        // so reading the radius tells whether the building considers the player inside.
        building._defaultTriggerRadius = 2.0f;
        building._biggerTriggerRadius = 3.0f;
        root.SetActive(true);
        return building;
    }

    // Two frames pass after the request, so a test enters the zone with the panel open and not
    // merely asked for.
    void OpenInGamePanel() {
        screens.Panels->Open(game::GameContentTypes::InGamePanel);
        RunFrames(2, kStep);
    }

    bool CardShown() const { return screens.InGame->_energyCapacityContainer->Object().ActiveSelf(); }

    content::GameScreens screens;
    engine::CapsuleCollider* playerCollider = nullptr;
    engine::SphereCollider* stranger = nullptr;
    // This pointer and the two below are null until Building has run.
    engine::SceneObject* camera = nullptr;
    engine::CapsuleCollider* zone = nullptr;
    engine::ParticleSystem* particle = nullptr;
};

TEST_F(BuildingTriggerTest, StoragesSellWhatIsStoredWhenThePlayerWalksIn) {
    // Each storage sells its own kind. With no candy the sweet storage earns nothing although 4
    // meat are stored; 3 candy bring 150 and 4 meat bring 200, so both kinds fetch 50 coins
    // apiece.
    struct Row {
        BuildingTypes type;
        float candy, meat;
        float coins;
    } rows[] = {
        {BuildingTypes::SweetStorage, 0, 4, 0},
        {BuildingTypes::SweetStorage, 3, 4, 150},
        {BuildingTypes::MeatStorage, 3, 4, 200},
    };
    for (const Row& row : rows) {
        // Type and candy are joined into one number because two rows share a type; the candy count
        // of 0 or 3 tells them apart in a failure message.
        SCOPED_TRACE(static_cast<int>(row.type) * 10 + static_cast<int>(row.candy));
        PlayerData& data = PlayerData::Instance();
        // The player data is one shared instance, so without this reset the 150 coins of the
        // second row would be added to the 200 of the third.
        data.SetCoinAmount(ScientificFloat::Zero());
        data.SetStoredCandyAmount(row.candy);
        data.SetStoredMeatAmount(row.meat);
        BuildingsTriggerBehaviour& building = Building(row.type);
        // The stranger goes first, while the coins are still 0 and the food is unsold, so a sale
        // to the wrong visitor would show at once.
        building.OnTriggerEnter(*stranger);
        EXPECT_EQ(static_cast<float>(*data.CoinAmount()), 0.0f) << "only the player sells";
        building.OnTriggerEnter(*playerCollider);
        EXPECT_EQ(static_cast<float>(*data.CoinAmount()), row.coins);
        // The zone measures 3 while the player is inside and 2 otherwise, so leaving takes a
        // longer way out than entering took in.
        EXPECT_FLOAT_EQ(zone->Radius, 3.0f);
        building.OnTriggerExit(*playerCollider);
        EXPECT_FLOAT_EQ(zone->Radius, 2.0f);
    }
}

TEST_F(BuildingTriggerTest, TheEnergyCentreOpensItsCardWithTheCloseUpWhileThePlayerIsInside) {
    OpenInGamePanel();
    BuildingsTriggerBehaviour& centre = Building(BuildingTypes::EnergyCenter);
    centre.OnTriggerEnter(*playerCollider);
    EXPECT_TRUE(camera->ActiveSelf());
    EXPECT_TRUE(CardShown());

    // Raised by hand in place of an upgrade made on the card.
    screens.InGame->_energyCapacityContainer->UpgradeBarnParticle().Raise();
    EXPECT_TRUE(particle->IsPlaying());
    // The camera was created as a child of the building, so a null parent shows that it was
    // detached for the wobble.
    EXPECT_EQ(camera->GetTransform().Parent(), nullptr) << "the camera stays while the model wobbles";
    // Stopped by hand, otherwise the first effect might still be playing and the next check could
    // not tell whether the second report had started a new one.
    particle->Stop();
    RunFor(0.3, kStep);
    screens.InGame->_energyCapacityContainer->UpgradeBarnParticle().Raise();
    EXPECT_FALSE(particle->IsPlaying()) << "no second effect while the wobble plays";
    // About 1.3 seconds after the first report the wobble is over, so a report counts again,
    // unlike the one at 0.3 seconds.
    RunFor(1.0, kStep);
    screens.InGame->_energyCapacityContainer->UpgradeBarnParticle().Raise();
    EXPECT_TRUE(particle->IsPlaying()) << "the next report after the wobble plays again";
    particle->Stop();

    centre.OnTriggerExit(*playerCollider);
    EXPECT_FALSE(camera->ActiveSelf());
    EXPECT_FALSE(CardShown());
    screens.InGame->OnBuildingUpgraded().Raise();
    RunFor(1.0, kStep);
    EXPECT_FALSE(particle->IsPlaying()) << "no longer listening once the player left";
}

TEST_F(BuildingTriggerTest, TheCardsCloseButtonEndsTheCloseUpAndTheListening) {
    OpenInGamePanel();
    BuildingsTriggerBehaviour& centre = Building(BuildingTypes::EnergyCenter);
    centre.OnTriggerEnter(*playerCollider);
    // A second entry without an exit must not subscribe again, or a single upgrade would be
    // handled twice.
    centre.OnTriggerEnter(*playerCollider);
    EXPECT_EQ(screens.InGame->OnBuildingUpgraded().Count(), 1u) << "one subscription however often entered";
    game::CapacityContainer::OnCapacityContainerClosed().Raise();
    EXPECT_FALSE(camera->ActiveSelf());
    EXPECT_EQ(screens.InGame->OnBuildingUpgraded().Count(), 0u);
    // No frame runs after the raise, so the building has to drop both subscriptions while it
    // handles the close event itself.
    EXPECT_EQ(game::CapacityContainer::OnCapacityContainerClosed().Count(), 0u);
}

// OpenInGamePanel is left out on purpose: the zone still grows from 2 to 3, but camera, card and
// close subscription stay untouched.
TEST_F(BuildingTriggerTest, WithoutTheInGamePanelTheEnergyCentreOnlyWidensItsZone) {
    BuildingsTriggerBehaviour& centre = Building(BuildingTypes::EnergyCenter);
    centre.OnTriggerEnter(*playerCollider);
    EXPECT_FLOAT_EQ(zone->Radius, 3.0f);
    EXPECT_FALSE(camera->ActiveSelf());
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(game::CapacityContainer::OnCapacityContainerClosed().Count(), 0u);
}

TEST_F(BuildingTriggerTest, EnablingDropsTheModelInAndBackToItsRestPose) {
    BuildingsTriggerBehaviour& building = Building(BuildingTypes::SweetStorage);
    engine::Transform& model = building._model->GetTransform();
    RunFor(0.2, kStep);
    EXPECT_NEAR(model.Position().y, 5.0f, 1e-4f);
    RunFor(1.5, kStep);
    // Compared without a tolerance, unlike the height of 5 at 0.2 seconds: the animation must set
    // the exact rest pose at its end, not just come near it.
    EXPECT_EQ(model.Position(), engine::Vector3::Zero());
    EXPECT_EQ(model.LocalScale(), engine::Vector3::One());
}

TEST_F(BuildingTriggerTest, TheFullBadgeFacesTheCamera) {
    engine::SceneObject& cameraObject = engine::SceneObject::Create("MainCamera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<engine::Camera>();
    cameraObject.GetTransform().SetPosition({0, 10, -10});
    engine::SceneObject& badge = engine::SceneObject::Create("Badge");
    badge.AddComponent<game::ResourceFullIndicatorBehaviour>();
    RunFrames(1, kStep);
    const engine::Vector3 toCamera = (engine::Vector3{0, 10, -10}).Normalized();
    // Both vectors have length 1, so their dot product reaches 1 only when they point the same
    // way. The badge stands at the origin, which makes the camera's position the direction to it.
    EXPECT_NEAR(engine::Vector3::Dot(badge.GetTransform().Forward(), toCamera), 1.0f, 1e-5f);
}

}  // namespace
