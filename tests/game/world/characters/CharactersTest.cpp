/*
 * Tests characters that walk, a gym goer that speaks when approached, speech balloons, and the
 * prompt that offers an interaction, mostly with small hand-built objects. Walks start with
 * MoveTowards and advance frame by frame until they call back. The gym goer's trigger handler is
 * called directly and the clock is then moved on. The prompt is shown and hidden through the
 * static ToggleInteractionUI event, which carries a show flag, an action and the interaction whose
 * flags choose the buttons, while the advert results are raised by hand on the rewarded button.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "foundation/device/InternetConnectionController.h"
#include "game/screens/cards/NPCInteractionUIElement.h"
#include "game/world/characters/BaseNPCBehaviour.h"
#include "game/world/characters/GymBodyBehaviour.h"
#include "game/world/characters/GymBodySpeechController.h"
#include "game/world/characters/Interaction.h"
#include "game/world/characters/SpeechBalloonWithImage.h"
#include "tests/support/ads/HeldAdController.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using engine::Vector3;
using game::BaseNPCBehaviour;

class WalkTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        npc = &engine::SceneObject::Create("Npc").AddComponent<BaseNPCBehaviour>();
    }
    // Adds a new object on each call, so two targets can stand side by side, as the test of the
    // abandoned walk needs.
    static engine::Transform& Pose(Vector3 at) {
        engine::Transform& t = engine::SceneObject::Create("Pose").GetTransform();
        t.SetPosition(at);
        return t;
    }
    BaseNPCBehaviour* npc = nullptr;
};

// While under way the character keeps its own height, and at the end it takes the target's full
// position. With a target at height 1 its y therefore stays 0 during the walk and becomes 1 on
// arrival.
TEST_F(WalkTest, TheWalkEndsAtTheTargetsSpotWhateverItsHeight) {
    for (float height : {0.0f, 1.0f, -0.5f}) {
        SCOPED_TRACE(height);
        // The same character serves all three heights and would otherwise start the next pass at
        // the previous target.
        npc->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        engine::Transform& target = Pose({1.0f, height, 0.0f});
        // The callback holds a reference to this counter, which lives for one pass of the loop, so
        // the walk has to end within the pass. The 35 frames below, 0.7 seconds, are enough for 1
        // unit.
        int ended = 0;
        npc->MoveTowards(&target, "Run", "Talk", [&ended] { ++ended; });
        EXPECT_EQ(npc->CurrentAnimation(), "Run");
        RunFrames(5, 0.02);
        EXPECT_TRUE(npc->IsMoving());
        EXPECT_NEAR(npc->GetTransform().Position().y, 0.0f, 1e-5f) << "the walk keeps its own height";
        RunFrames(30, 0.02);
        EXPECT_FALSE(npc->IsMoving());
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(npc->GetTransform().Position(), target.Position());
        EXPECT_EQ(npc->CurrentAnimation(), "Talk");
    }
}

TEST_F(WalkTest, ANewWalkAbandonsTheOneInProgress) {
    engine::Transform& first = Pose({0.0f, 0.0f, 5.0f});
    engine::Transform& second = Pose({-1.0f, 0.0f, 0.0f});
    int firstEnded = 0;
    int secondEnded = 0;
    npc->MoveTowards(&first, "Run", "Idle", [&firstEnded] { ++firstEnded; });
    RunFrames(6, 0.02);
    const Vector3 from = npc->GetTransform().Position();
    // Makes sure that the first walk was really under way before it is replaced.
    EXPECT_GT(from.z, 0.1f);
    npc->MoveTowards(&second, "Run", "Talk", [&secondEnded] { ++secondEnded; });
    // Four seconds leave time for the first walk to end too, had it gone on: 1 unit takes less
    // than 0.7 seconds in the test above, so at an even pace 5 units take less than 3.5.
    RunFrames(200, 0.02);
    // Abandoning a walk drops its callback; it is not called early to report the interruption.
    EXPECT_EQ(firstEnded, 0);
    EXPECT_EQ(secondEnded, 1);
    EXPECT_EQ(npc->GetTransform().Position(), second.Position());
}

// The gym goer is handed neither its lines nor its balloon and has to find them itself, so both
// are put in the scene before it is added. Keep that order.
class GymGoerTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        lines = &engine::SceneObject::Create("Lines").AddComponent<game::GymBodySpeechController>();
        // Only the number of entries matters to these tests: what gets said is a term built from
        // an index, NPC/npc-0 to NPC/npc-2, and not the letters themselves.
        lines->_speeches = {"a", "b", "c"};
        engine::SceneObject& body = engine::SceneObject::Create("GymBody");
        engine::SceneObject& balloonObject = engine::SceneObject::Create("Balloon", &body.GetTransform());
        balloon = &balloonObject.AddComponent<game::SpeechBalloonBehaviour>();
        balloon->_text = &balloonObject.AddComponent<engine::Text>();
        gymGoer = &body.AddComponent<game::GymBodyBehaviour>();
        engine::SceneObject& player = engine::SceneObject::Create("Player");
        // The tag sets the player's object apart from the stranger's, since both carry the same
        // kind of collider.
        player.SetTag("Player");
        playerCollider = &player.AddComponent<engine::Collider>();
        stranger = &engine::SceneObject::Create("Stranger").AddComponent<engine::Collider>();
    }
    bool Speaking() const { return balloon->Object().ActiveSelf(); }

    game::GymBodySpeechController* lines = nullptr;
    game::SpeechBalloonBehaviour* balloon = nullptr;
    game::GymBodyBehaviour* gymGoer = nullptr;
    engine::Collider* playerCollider = nullptr;
    engine::Collider* stranger = nullptr;
};

TEST_F(GymGoerTest, ItSpeaksForThreeSecondsAndAtMostOnceEveryFiveSeconds) {
    EXPECT_FALSE(Speaking()) << "hidden when it wakes";
    // The fixture adds no sphere collider, so this one was made by the gym goer, including its
    // trigger flag and radius.
    const auto* zone = gymGoer->Object().GetComponent<engine::SphereCollider>();
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->IsTrigger);
    EXPECT_EQ(zone->Radius, 4.0f);

    gymGoer->OnTriggerEnter(*stranger);
    EXPECT_FALSE(Speaking());
    // Speech lasts 3 seconds and the lock 5, both counted from the entry. The entry at 4.0 is
    // ignored and does not prolong the lock, which is why it is open at 5.1 and the entry at 5.2
    // is answered.
    const struct {
        double at;  // seconds since the first entry
        bool enters;
        bool speaking;
        bool locked;
    } rows[] = {
        {0.0, true, true, true},  {2.9, false, true, true},   {3.1, false, false, true},
        {4.0, true, false, true}, {5.1, false, false, false}, {5.2, true, true, true},
    };
    double now = 0.0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.at);
        // Runs just the time since the previous row, so the steps are 0, 2.9, 0.2, 0.9, 1.1 and
        // 0.1 seconds and the lock carries over from row to row.
        RunFor(row.at - now);
        now = row.at;
        if (row.enters) gymGoer->OnTriggerEnter(*playerCollider);
        EXPECT_EQ(Speaking(), row.speaking);
        EXPECT_EQ(gymGoer->Lock(), row.locked);
    }
    const std::string said = balloon->_text->GetText();
    // The line is picked at random, so each of the three terms is accepted.
    EXPECT_TRUE(said == "NPC/npc-0" || said == "NPC/npc-1" || said == "NPC/npc-2") << said;
}

// An empty list must not break the random pick; it falls back to index 0.
TEST_F(GymGoerTest, WithoutLinesTheFirstTermIsSaid) {
    lines->_speeches.clear();
    EXPECT_EQ(lines->GetRandomSpeech(), "NPC/npc-0");
}

class SpeechBalloonTest : public testsupport::EngineTest {};

TEST_F(SpeechBalloonTest, OneLineHidesTheLowerPartsAndTwoLinesShowThem) {
    engine::SceneObject& object = engine::SceneObject::Create("Balloon");
    auto& balloon = object.AddComponent<game::SpeechBalloonWithImage>();
    balloon._text = &object.AddComponent<engine::Text>();
    // The lower text and its image are not assigned yet, so SetText has to cope with a balloon
    // that has an upper line alone.
    balloon.SetText("only upper");
    EXPECT_EQ(balloon._text->GetText(), "only upper");

    engine::SceneObject& lowerParent = engine::SceneObject::Create("LowerParent", &object.GetTransform());
    balloon._lowerText =
        &engine::SceneObject::Create("Lower", &lowerParent.GetTransform()).AddComponent<engine::Text>();
    balloon._lowerTextImage =
        &engine::SceneObject::Create("Image", &object.GetTransform()).AddComponent<engine::Image>();
    balloon.SetBothTexts("up", "down");
    EXPECT_TRUE(lowerParent.ActiveSelf());
    EXPECT_TRUE(balloon._lowerTextImage->Object().ActiveSelf());
    EXPECT_EQ(balloon._lowerText->GetText(), "down");
    balloon.SetText("again");
    // Parent, text and image are separate objects, and the flag of each is cleared, not just that
    // of the parent.
    EXPECT_FALSE(lowerParent.ActiveSelf());
    EXPECT_FALSE(balloon._lowerText->Object().ActiveSelf());
    EXPECT_FALSE(balloon._lowerTextImage->Object().ActiveSelf());
}

// Does nothing when interacted with, because the prompt tests need only the settings of an
// interaction: its two flags and its reason.
class TestZone : public game::Interaction {
  public:
    void Interact() override {}
};

class NpcPromptTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        // The connection state is static, so it is set here and not taken over from whichever test
        // ran before.
        ZantraUtils::InternetConnectionController::SetHasConnection(true);
        testsupport::ads::HeldAdController::Add();
        engine::SceneObject& root = engine::SceneObject::Create("Prompt");
        prompt = &root.AddComponent<game::NPCInteractionUIElement>();
        engine::SceneObject& container = engine::SceneObject::Create("Container", &root.GetTransform());
        // Only the container is hidden. The object that carries the prompt stays active, so it can
        // still hear the event that asks it to appear.
        container.SetActive(false);
        prompt->_container = &container;
        engine::SceneObject& rewarded = engine::SceneObject::Create("Rewarded", &container.GetTransform());
        prompt->_rewardedIcon = &rewarded.AddComponent<engine::Image>();
        button = &rewarded.AddComponent<ZantraAds::RewardedButtonBehaviour>();
        prompt->_rewardedButtonBehaviour = button;
        prompt->_interactionIcon =
            &engine::SceneObject::Create("Regular", &container.GetTransform()).AddComponent<engine::Image>();
        zone = &engine::SceneObject::Create("Zone").AddComponent<TestZone>();
        zone->RewardedReason = "Trainer";
        // One frame passes so that the new components have started before a test raises the event.
        RunFrames(1);
    }
    // Sends the same zone and action for showing and for hiding; actions counts how often the
    // prompt ran the action.
    void Show(bool show) {
        BaseNPCBehaviour::ToggleInteractionUI().Raise(
            show, [this] { ++actions; }, zone);
    }
    bool Visible() const { return prompt->_container->ActiveSelf(); }

    game::NPCInteractionUIElement* prompt = nullptr;
    ZantraAds::RewardedButtonBehaviour* button = nullptr;
    TestZone* zone = nullptr;
    int actions = 0;
};

TEST_F(NpcPromptTest, TheButtonsFollowTheInteractionsParts) {
    const struct { bool rewarded, regular; } rows[] = {{true, false}, {false, true}, {true, true}};
    for (const auto& row : rows) {
        // The flags are set before the event, so the prompt finds them in place when it is asked
        // to show this zone.
        zone->HasRewarded = row.rewarded;
        zone->HasRegular = row.regular;
        Show(true);
        EXPECT_TRUE(Visible());
        EXPECT_EQ(prompt->_rewardedIcon->Object().ActiveSelf(), row.rewarded);
        EXPECT_EQ(prompt->_interactionIcon->Object().ActiveSelf(), row.regular);
        EXPECT_EQ(prompt->ShownInteraction(), zone);
        Show(false);
        EXPECT_FALSE(Visible());
        // Hiding also clears the remembered interaction, so the prompt keeps no pointer to a zone
        // the player has left.
        EXPECT_EQ(prompt->ShownInteraction(), nullptr);
    }
    // A show request without an interaction has no flags to choose buttons by, so the container
    // stays hidden.
    BaseNPCBehaviour::ToggleInteractionUI().Raise(
        true, [] {}, nullptr);
    EXPECT_FALSE(Visible()) << "no interaction, nothing shown";
}

TEST_F(NpcPromptTest, AWatchedAdvertRunsTheActionOnceAndAHideBeforeItsEndCancelsIt) {
    zone->HasRewarded = true;
    Show(true);
    prompt->OnRewardedClicked();
    button->AdResulted.Raise(true);
    // The first result uses up the action, so a repeated report finds nothing to run and the count
    // stays at 1.
    button->AdResulted.Raise(true);
    EXPECT_EQ(actions, 1);

    prompt->OnRewardedClicked();
    // An advert that was not watched to its end reports false and earns nothing.
    button->AdResulted.Raise(false);
    EXPECT_EQ(actions, 1);

    prompt->OnRewardedClicked();
    // The hide falls between the click and the result, so the successful result that follows must
    // not run the action.
    Show(false);
    button->AdResulted.Raise(true);
    EXPECT_EQ(actions, 1);
}

TEST_F(NpcPromptTest, TheOverlayShowsExactlyWhileOffline) {
    engine::SceneObject& overlay = engine::SceneObject::Create("Overlay");
    prompt->_noInternetOverlay = &overlay;
    ZantraUtils::InternetConnectionController::SetHasConnection(false);
    // Checked without running a frame: the prompt reacts to the change of connection itself. The
    // test ends online, as SetUp began.
    EXPECT_TRUE(overlay.ActiveSelf());
    ZantraUtils::InternetConnectionController::SetHasConnection(true);
    EXPECT_FALSE(overlay.ActiveSelf());
}

}  // namespace
