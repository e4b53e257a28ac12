/*
 * Checks a trainer who greets the player, trades carried calories for energy and can turn to face
 * the player. Entering the patrol zone starts the greeting and the walk to the greeting pose, and
 * leaving it sends the trainer home; the offer zone switches on the camera and asks for the prompt
 * through the static ToggleInteractionUI event. No prompt is built here: the fixture listens to
 * that event, notes each show flag in prompts and keeps the action in armed. A test then calls
 * armed itself, in place of a watched advert.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/world/avatar/Player.h"
#include "game/world/characters/BaseNPCBehaviour.h"
#include "game/world/characters/PersonalTrainerBehaviour.h"
#include "game/world/characters/PersonalTrainerOffer.h"
#include "game/world/characters/PersonalTrainerPatrol.h"
#include "game/world/characters/SpeechBalloonWithImage.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using engine::Vector3;
using game::PersonalTrainerBehaviour;

// The trainer at the origin with its greeting pose 2 units along +x, its two zones and its balloon, in an
// initialised game; the prompt requests are recorded.
class PersonalTrainerTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        game = &AddGameController();
        calories = &AddCalorieController();
        // Both capacities return in the trade test: 220 as the change of fatness, and 1000 as the
        // upper limit of the energy.
        calories->SetCalorieCapacity(220);
        calories->SetEnergyCapacity(1000);
        game->SetIsInitialized(true);
        root = &engine::SceneObject::Create("PersonalTrainer");
        engine::SceneObject& home = engine::SceneObject::Create("Home", &root->GetTransform());
        engine::SceneObject& greeting = engine::SceneObject::Create("Greeting", &root->GetTransform());
        // The home pose stays at the origin, so the trainer's x alone tells where it is: 0 at home
        // and 2 at the greeting.
        greeting.GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
        engine::SceneObject& body = engine::SceneObject::Create("Trainer", &root->GetTransform());
        engine::SceneObject& balloonObject = engine::SceneObject::Create("Balloon", &body.GetTransform());
        balloon = &balloonObject.AddComponent<game::SpeechBalloonWithImage>();
        balloon->_text = &balloonObject.AddComponent<engine::Text>();
        balloon->_lowerText =
            &engine::SceneObject::Create("Lower", &balloonObject.GetTransform()).AddComponent<engine::Text>();
        trainer = &body.AddComponent<PersonalTrainerBehaviour>();
        trainer->_speechBalloon = balloon;
        trainer->_flirtingTransform = &home.GetTransform();
        trainer->_greetingTransform = &greeting.GetTransform();
        patrol = &engine::SceneObject::Create("Patrol", &root->GetTransform())
                      .AddComponent<game::PersonalTrainerPatrol>();
        patrol->_baseNPCBehaviour = trainer;
        offer = &engine::SceneObject::Create("Offer", &root->GetTransform())
                     .AddComponent<game::PersonalTrainerOffer>();
        offer->_baseNPCBehaviour = trainer;
        offer->HasRewarded = true;
        cam = &engine::SceneObject::Create("Cam", &root->GetTransform());
        cam->SetActive(false);
        offer->_trainerCam = cam;
        // Takes the place of the prompt. Each request overwrites armed, so a request to hide
        // replaces the stored action as well.
        game::BaseNPCBehaviour::ToggleInteractionUI().Subscribe(
            engine::Delegate<bool, game::BaseNPCBehaviour::RewardedAction, game::Interaction*>::Wrap(
                [this](bool show, game::BaseNPCBehaviour::RewardedAction action, game::Interaction*) {
                    prompts.push_back(show);
                    armed = std::move(action);
                }));
        // Counts walks by their start and not by the position reached, since a walk that was
        // started twice would end in the same spot. The key leaves out other coroutines.
        ZantraCoroutine::CoroutineController::CoroutineStarted().Subscribe(
            engine::Delegate<ZantraCoroutine::ZanCoroutine&>::Wrap(
                [this](ZantraCoroutine::ZanCoroutine& routine) {
                    if (routine.Key() == trainer->MovingRoutineKey()) ++walks;
                }));
    }
    // Interact takes no argument and serves both entering and leaving, so the flag has to be set
    // before the call.
    void Enter(game::TriggerInteraction& zone, bool entered) {
        zone.SetEntered(entered);
        zone.Interact();
    }
    bool Speaking() const { return balloon->Object().ActiveSelf(); }
    Vector3 TrainerAt() const { return trainer->GetTransform().Position(); }

    ::game::GameController* game = nullptr;
    ::game::CalorieController* calories = nullptr;
    engine::SceneObject* root = nullptr;
    engine::SceneObject* cam = nullptr;
    game::SpeechBalloonWithImage* balloon = nullptr;
    PersonalTrainerBehaviour* trainer = nullptr;
    game::PersonalTrainerPatrol* patrol = nullptr;
    game::PersonalTrainerOffer* offer = nullptr;
    std::vector<bool> prompts;
    game::BaseNPCBehaviour::RewardedAction armed;
    int walks = 0;
};

TEST_F(PersonalTrainerTest, TheGreetingAndThePromptNeedAWholeCalorie) {
    // Half a calorie gives a single line, no walk and no offer; exactly 1 is enough for all of
    // them. The lower column is a marker, not the expected text: when it is filled, the balloon
    // must show the offer for 1 calorie at a ratio of 2.5.
    const struct {
        float carried;
        const char* upper;
        const char* lower;
        int walks;
        bool prompt;
    } rows[] = {
        {0.5f, "NPC/PTGetCalorie", "", 0, false},
        {1.0f, "NPC/PTBurn", "offer", 1, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.carried);
        calories->SetCalorie(row.carried);
        // The fixture is shared by both rows, so the records start afresh in each.
        walks = 0;
        prompts.clear();
        Enter(*patrol, true);
        EXPECT_TRUE(Speaking());
        EXPECT_EQ(balloon->_text->GetText(), row.upper);
        if (*row.lower) {
            EXPECT_EQ(balloon->_lowerText->GetText(), PersonalTrainerBehaviour::OfferText(1.0f, 2.5f));
        }
        // Lasts 1.2 seconds, enough for the 2 units between the poses.
        RunFrames(60, 0.02);
        EXPECT_EQ(walks, row.walks) << "the greeting walks once";
        EXPECT_EQ(TrainerAt().x, row.walks ? 2.0f : 0.0f);
        Enter(*offer, true);
        // Exactly one request is expected in both rows. With too few calories the offer zone still
        // sends one, but its flag is false.
        EXPECT_EQ(prompts, std::vector<bool>{row.prompt});
        // The camera does not depend on the calories; it follows the player's presence in the
        // offer zone.
        EXPECT_TRUE(cam->ActiveSelf());
        Enter(*offer, false);
        EXPECT_FALSE(cam->ActiveSelf());
        Enter(*patrol, false);
        EXPECT_FALSE(Speaking());
        RunFrames(60, 0.02);
        EXPECT_EQ(TrainerAt().x, 0.0f);
    }
}

TEST_F(PersonalTrainerTest, TheTradeTurnsEveryCalorieIntoEnergyAtTheRatioAndSlimsByACapacity) {
    // Each calorie gives 2.5 energy: 100 give 250, and 3 added to 10 give 10 + 7.5 = 17.5. In the
    // second row 900 + 250 would be 1150 and stops at 1000, yet all 100 calories are spent.
    const struct {
        float carried;
        float energyBefore;
        float energyAfter;
    } rows[] = {
        {100.0f, 0.0f, 250.0f},
        {100.0f, 900.0f, 1000.0f},  // the energy capacity caps it
        {3.0f, 10.0f, 17.5f},
    };
    std::vector<float> fatness;
    calories->FattnessChanged().Subscribe(engine::Delegate<float, game::ICalorieSource*>::Wrap(
        [&fatness](float amount, game::ICalorieSource*) { fatness.push_back(amount); }));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.carried);
        // The previous trade left the calories at 0 and the energy raised, so both are set again
        // for each row.
        calories->SetCalorie(row.carried);
        calories->SetEnergy(row.energyBefore);
        if (row.carried == 100.0f) {
            EXPECT_EQ(PersonalTrainerBehaviour::OfferText(row.carried, 2.5f), "+250");
        }
        Enter(*offer, true);
        // Stops the test if no action was stored, so the next line does not call an empty one.
        ASSERT_TRUE(armed);
        armed();
        EXPECT_EQ(calories->Calorie(), 0.0f);
        EXPECT_FLOAT_EQ(calories->Energy(), row.energyAfter);
        // The loss of fatness is the calorie capacity and not the amount traded, so 3 calories
        // slim as much as 100.
        EXPECT_EQ(fatness.back(), -220.0f);
        // The trade clears the flag itself, although the player has not left the zone yet.
        EXPECT_FALSE(offer->Entered()) << "a new trade needs a new entry";
        EXPECT_FALSE(prompts.back());
        EXPECT_EQ(balloon->_text->GetText(), "NPC/PTGetCalorie");
        EXPECT_TRUE(cam->ActiveSelf()) << "the camera stays on until the player leaves";
        Enter(*offer, false);
    }
}

TEST_F(PersonalTrainerTest, TheTrainerFacesThePlayerOnlyWhenSetTo) {
    engine::SceneObject& player = engine::SceneObject::Create("Player");
    player.AddComponent<game::Player>();
    RunFrames(1);  // the avatar places itself when it starts
    // Shares its x of 2 with the greeting pose, so from there the player lies straight along -z
    // and the expected forward.z is a plain -1.
    player.GetTransform().SetPosition({2.0f, 0.0f, -5.0f});
    for (bool rotate : {false, true}) {
        SCOPED_TRACE(rotate);
        trainer->_rotateToPlayer = rotate;
        trainer->OnGameInitialized();
        // More than the whole calorie needed for the greeting walk. A trainer left at the origin
        // would see the player at a slant, with a forward.z of about -0.93.
        calories->SetCalorie(10.0f);
        Enter(*patrol, true);
        RunFrames(60, 0.02);
        EXPECT_EQ(trainer->IsRotating(), rotate);
        const Vector3 forward = trainer->GetTransform().Forward();
        // Behind the greeting pose, which faces +z.
        EXPECT_NEAR(forward.z, rotate ? -1.0f : 1.0f, 1e-4f);
        Enter(*patrol, false);
        RunFrames(60, 0.02);
        // Leaving the patrol zone ends the turning in both passes, so the next one starts with a
        // trainer at rest.
        EXPECT_FALSE(trainer->IsRotating());
    }
}

// The setting arrives as the text False, not as a JSON boolean. It is received before
// OnGameInitialized is called, where the trainer acts on it.
TEST_F(PersonalTrainerTest, SwitchedOffRemotelyTheTrainerAndItsZonesLeaveTheWorld) {
    ReceiveServerSettings(engine::Json{{"personalTrainerEnabled", "False"}});
    RunFrames(1);
    trainer->OnGameInitialized();
    // The zones, poses and camera are children of the root as well, so switching it off takes the
    // whole group out and not just the trainer.
    EXPECT_FALSE(root->ActiveSelf());
}

}  // namespace
