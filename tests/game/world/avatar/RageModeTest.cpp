/*
 * Checks the course of rage mode: StartRage begins a pose, the animation's end event turns the
 * pose into a countdown, and the countdown running out or a reset finishes it. LoadRage comes
 * first in the tests that use the world, since it sends the settings, loads the scene and connects
 * the parts by hand. The tests then raise the static events that animation, adverts and coins
 * would raise, and let time pass in between. Started and ended announcements are collected in one
 * list, so their order and number can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/controller/ZanAdController.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/SkinnedMeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "foundation/navigation/Demo/MyPopup.h"
#include "foundation/navigation/PopupManager.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/flow/GameController.h"
#include "game/screens/hud/RageModeUIElement.h"
#include "game/world/avatar/AnimationEvents.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/avatar/RageModeBehaviour.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using game::RageModeBehaviour;
using ZantraAds::AdUserResult;
using ZantraAds::ZanAdController;
using Format = ZantraUtils::Models::AdFormat;

// Rage mode on the avatar of the small world, with its crown, camera, particle, body colour and the HUD's
// countdown, and a popup that can be opened over the game.
class RageModeTest : public testsupport::game::AvatarWorldTest {
  protected:
    void LoadRage(int duration = 60, bool fastRageMode = true) {
        // The settings are sent before the world loads, and the parts are connected after it but
        // before the step at the end of this method. Values travel as text: 60 as its digits, true
        // as the word True.
        ReceiveServerSettings(engine::Json{{"rageModeDuration", std::to_string(duration)},
                                           {"fastRageMode", fastRageMode ? "True" : "False"}});
        LoadWorld();
        engine::SceneObject& avatar = Avatar().Object();
        rage = &avatar.AddComponent<RageModeBehaviour>();
        Avatar().RageModeBehaviour = rage;
        rage->_bodyMesh = avatar.GetComponentInChildren<engine::SkinnedMeshRenderer>();
        rage->_bodyMesh->SetSharedMaterial(
            engine::Material::Create("Body", engine::Color{0.2f, 0.4f, 0.6f, 1.0f}));
        crown = &engine::SceneObject::Create("Crown", &avatar.GetTransform());
        // Crown, camera and timer start inactive, so finding one active later means that rage mode
        // switched it on.
        crown->SetActive(false);
        rage->_crown = crown;
        engine::SceneObject& cameraObject = engine::SceneObject::Create("RageCamera");
        rage->_rageCamera = &cameraObject.AddComponent<engine::VirtualCamera>();
        cameraObject.SetActive(false);
        rage->_particle = &engine::SceneObject::Create("Burst", &avatar.GetTransform())
                               .AddComponent<engine::ParticleSystem>();
        engine::SceneObject& timer = engine::SceneObject::Create("RageTimer");
        ui = &timer.AddComponent<game::RageModeUIElement>();
        ui->_text = &engine::SceneObject::Create("Text", &timer.GetTransform()).AddComponent<engine::Text>();
        timer.SetActive(false);
        rage->_uiElement = ui;

        // The world's own popup manager, the one the game asks whether a popup is open.
        this->popups = world.Screens.Popups;
        engine::SceneObject& popupObject =
            engine::SceneObject::Create("SomePopup", &this->popups->GetTransform());
        popupObject.SetActive(false);
        auto& popup = popupObject.AddComponent<ZantraNavigation::Demo::MyPopup>();
        popup.SetContentType("SomePopup");
        // The popup is registered under the name that the popup row of the hold test opens it by;
        // without this entry the manager would have no popup of that name from here.
        this->popups->AddDefinition("SomePopup", &popup);

        // Both events are static, and a call of LoadRage adds one more subscription to each. A
        // test that loads twice has to clear them in between.
        RageModeBehaviour::OnRageStarted().Subscribe(
            engine::Delegate<>::Wrap([this] { events.push_back("started"); }));
        RageModeBehaviour::OnRageEnded().Subscribe(
            engine::Delegate<>::Wrap([this] { events.push_back("ended"); }));
        Steps(1);
    }

    // The rage pose ends as its clip event would end it.
    void StartAndEndPose() {
        // Raising the end event by hand makes the pose take no time, so the countdown begins
        // within this call.
        rage->StartRage();
        game::AnimationEvents::RageModeAnimationEnded().Raise();
    }
    static void ExpectColor(engine::Color actual, engine::Color expected) {
        EXPECT_NEAR(actual.r, expected.r, 1e-5f);
        EXPECT_NEAR(actual.g, expected.g, 1e-5f);
        EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    }
    std::string Shown() const { return ui->_text->GetText(); }
    void RunSeconds(double seconds) { RunFor(seconds, kStep); }

    // These pointers are null until LoadRage sets them. They refer to objects that belong to the
    // scene, so the fixture does not delete them, and a second LoadRage points them at the new
    // world's objects.
    RageModeBehaviour* rage = nullptr;
    engine::SceneObject* crown = nullptr;
    game::RageModeUIElement* ui = nullptr;
    ZantraNavigation::PopupManager* popups = nullptr;
    std::vector<std::string> events;
};

TEST_F(RageModeTest, ThePoseCrownsTheAvatarAndItsEndStartsTheCountdown) {
    LoadRage();
    const engine::Color before = rage->_bodyMesh->GetMaterial()->GetColor();
    rage->StartRage();
    EXPECT_TRUE(rage->IsRageModeAnimationActive());
    EXPECT_TRUE(crown->ActiveSelf());
    EXPECT_FALSE(Movement().MovementEnabled());
    // Sixty steps give the colour change time to finish. The list is still empty afterwards,
    // because rage is announced at the pose's end and not at its beginning.
    Steps(60);
    ExpectColor(rage->_bodyMesh->GetMaterial()->GetColor(), rage->_rageColor);
    EXPECT_FALSE(rage->_rageCamera->Object().ActiveSelf()) << "fast rage mode never shows the camera";
    EXPECT_TRUE(events.empty());

    game::AnimationEvents::RageModeAnimationEnded().Raise();
    EXPECT_EQ(events, (std::vector<std::string>{"started"}));
    EXPECT_TRUE(rage->IsRageContinues());
    EXPECT_FALSE(rage->IsRageModeAnimationActive());
    EXPECT_TRUE(Movement().MovementEnabled());
    EXPECT_TRUE(ui->Object().ActiveSelf());
    EXPECT_EQ(Shown(), "01:00");
    // A count step falls a frame after its full second, so the wait is a little longer than 1 s:
    // 1.05 s takes 01:00 to 00:59 and stays well short of the next step.
    RunSeconds(1.05);
    EXPECT_EQ(Shown(), "00:59");

    rage->EndRage();
    // The body gets time to return to the colour read before the rage, so the comparison does not
    // catch it halfway.
    RunSeconds(1.1);
    ExpectColor(rage->_bodyMesh->GetMaterial()->GetColor(), before);
}

TEST_F(RageModeTest, TheCountdownShowsEachSecondAndEndsAfterShowingZero) {
    LoadRage(3);
    StartAndEndPose();
    // The first reading is taken before time passes, so a duration of 3 gives four readings, 3
    // down to 0. Reading every 1.1 s drifts ahead of the countdown by 0.3 s at most over three
    // turns, too little to skip a second.
    std::vector<std::string> shown{Shown()};
    // Each second's step comes one frame after its 1 s wait, when the hold test has passed.
    for (int i = 0; i < 3; ++i) {
        RunSeconds(1.1);
        shown.push_back(Shown());
        // The third step shows zero and ends rage in one go, so rage is expected to continue after
        // the first two readings only.
        if (i < 2) {
            EXPECT_TRUE(rage->IsRageContinues());
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"00:03", "00:02", "00:01", "00:00"}));
    EXPECT_FALSE(rage->IsRageContinues());
    EXPECT_FALSE(crown->ActiveSelf());
    EXPECT_FALSE(ui->Object().ActiveSelf());
    // Three more seconds would bring out a second ended entry if the countdown were still running.
    RunSeconds(3.0);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "ended"}));
}

TEST_F(RageModeTest, OnlyInterstitialsCoinsAndPopupsHoldTheCountdown) {
    struct Row {
        const char* name;
        std::function<void(ZantraNavigation::PopupManager&)> hold;
        std::function<void(ZantraNavigation::PopupManager&)> release;
        bool holds;
    } rows[] = {
        {"interstitial",
         [](ZantraNavigation::PopupManager&) { ZanAdController::AdStarted().Raise(Format::Interstitial); },
         [](ZantraNavigation::PopupManager&) {
             ZanAdController::AdFinished().Raise(Format::Interstitial, AdUserResult::Watched);
         },
         true},
        {"rewarded",
         [](ZantraNavigation::PopupManager&) { ZanAdController::AdStarted().Raise(Format::RewardedVideo); },
         [](ZantraNavigation::PopupManager&) {
             ZanAdController::AdFinished().Raise(Format::RewardedVideo, AdUserResult::Watched);
         },
         false},
        {"banner",
         [](ZantraNavigation::PopupManager&) { ZanAdController::AdStarted().Raise(Format::Banner); },
         [](ZantraNavigation::PopupManager&) {}, false},
        {"random coin",
         [](ZantraNavigation::PopupManager&) {
             game::MiniGameController::RandomCoinCollectStarted().Raise();
         },
         [](ZantraNavigation::PopupManager&) { game::MiniGameController::RandomCoinCollectEnded().Raise(); },
         true},
        {"popup", [](ZantraNavigation::PopupManager& p) { ASSERT_NE(p.Open("SomePopup"), nullptr); },
         [](ZantraNavigation::PopupManager& p) { p.CloseNow(); }, true},
    };
    LoadRage(10);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts a new rage on the same avatar. The pose's end sets the count back to 10,
        // so the count left by the row before does not matter.
        StartAndEndPose();
        RunSeconds(0.5);
        row.hold(*popups);
        // The hold began 0.5 s into the countdown, so 3.5 s have passed after this. A count that
        // is not held has taken three steps, 10 to 7; a held one has finished its first second and
        // waits just before its first step.
        RunSeconds(3.0);
        EXPECT_EQ(Shown(), row.holds ? "00:10" : "00:07")
            << "a hold waits out the running second, then stops";
        row.release(*popups);
        // Four seconds have now passed since the start. The count without a hold still shows 7,
        // because its fourth step falls a few frames later. The held one goes from 10 to 9 without
        // waiting a new full second.
        RunSeconds(0.5);
        EXPECT_EQ(Shown(), row.holds ? "00:09" : "00:07") << "the held step comes right after the release";
    }
}

TEST_F(RageModeTest, ResetEndsRageOnceAndStopsTheCountdown) {
    LoadRage(2);
    rage->ResetRage();
    EXPECT_EQ(events, (std::vector<std::string>{"ended"})) << "a reset while off still announces the end";
    EXPECT_FALSE(crown->ActiveSelf());
    EXPECT_FALSE(ui->Object().ActiveSelf());

    events.clear();
    StartAndEndPose();
    RunSeconds(0.5);
    rage->ResetRage();
    // Four seconds are twice the duration, so a countdown that survived the reset would add a
    // second ended entry.
    RunSeconds(4.0);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "ended"}));
    EXPECT_FALSE(rage->IsRageContinues());

    events.clear();
    rage->StartRage();
    rage->ResetRage();
    // The end event can still arrive after a reset, as the clip knows nothing of it. It has to
    // find no pose to finish, or the rage just reset would begin its countdown after all.
    game::AnimationEvents::RageModeAnimationEnded().Raise();
    RunSeconds(3.0);
    EXPECT_EQ(events, (std::vector<std::string>{"ended"}))
        << "a reset during the pose leaves nothing to start";
}

TEST_F(RageModeTest, StartsDuringThePoseOrCountdownMakeOneRage) {
    LoadRage(2);
    rage->StartRage();
    // This call falls into the running pose and adds nothing, so the one end event below gives one
    // started entry.
    rage->StartRage();
    game::AnimationEvents::RageModeAnimationEnded().Raise();
    RunSeconds(1.0);
    // Rage is already counting here and the new pose is accepted: it announces a second start and
    // replaces the countdown. Two countdowns side by side would leave two ended entries after the
    // five seconds.
    StartAndEndPose();
    EXPECT_EQ(Shown(), "00:02") << "the pose's end restarts the countdown at the full duration";
    RunSeconds(5.0);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "started", "ended"}));
}

TEST_F(RageModeTest, ADurationOfZeroOrLessEndsRageAsItStarts) {
    for (int duration : {0, -5}) {
        SCOPED_TRACE(duration);
        LoadRage(duration);
        StartAndEndPose();
        // Not one step has run since the pose ended, so the end is announced from within the start
        // itself and not after a first second of counting.
        EXPECT_EQ(events, (std::vector<std::string>{"started", "ended"}));
        EXPECT_FALSE(rage->IsRageContinues());
        EXPECT_FALSE(ui->Object().ActiveSelf());
        EXPECT_FALSE(crown->ActiveSelf());
        events.clear();
        // Without clearing, the second pass would have two subscriptions on each event and would
        // record each announcement twice.
        RageModeBehaviour::OnRageStarted().Clear();
        RageModeBehaviour::OnRageEnded().Clear();
    }
}

TEST_F(RageModeTest, TheRageCameraShowsDuringThePoseUnlessRageIsFast) {
    LoadRage(60, false);
    rage->StartRage();
    EXPECT_TRUE(rage->_rageCamera->Object().ActiveSelf());
    // LoadRage gives the camera no target, so rage mode itself has to make it follow the avatar.
    EXPECT_EQ(rage->_rageCamera->Follow(), &Avatar().GetTransform());
    game::AnimationEvents::RageModeAnimationEnded().Raise();
    EXPECT_FALSE(rage->_rageCamera->Object().ActiveSelf());
}

TEST_F(RageModeTest, NothingStartsBeforeTheGameIsInitialisedAndSubscriptionsGoWithTheObject) {
    // LoadRage is not used here, so the fixture's pointers stay null and the local rage below
    // hides the member of that name. The game starts out not initialised, which is the state the
    // first StartRage must meet.
    game::GameController& game = AddGameController();
    // The game controller's wake starts adapters that listen to adverts too; only rage mode's own count.
    const std::size_t started = ZanAdController::AdStarted().Count();
    const std::size_t finished = ZanAdController::AdFinished().Count();
    const std::size_t coinStarted = game::MiniGameController::RandomCoinCollectStarted().Count();
    const std::size_t coinEnded = game::MiniGameController::RandomCoinCollectEnded().Count();
    engine::SceneObject& owner = engine::SceneObject::Create("Rage");
    auto& rage = owner.AddComponent<RageModeBehaviour>();
    Steps(1);
    rage.StartRage();
    EXPECT_FALSE(rage.IsRageModeAnimationActive());
    EXPECT_EQ(ZanAdController::AdStarted().Count(), started);

    // Until now StartRage left the advert count as it was. From here on one subscription per event
    // is expected, however often a rage or an advert starts; a second one would handle each event
    // twice.
    game.SetIsInitialized(true);
    rage.StartRage();
    rage.StartRage();
    EXPECT_TRUE(rage.IsRageModeAnimationActive());
    ZanAdController::AdStarted().Raise(Format::Interstitial);
    ZanAdController::AdStarted().Raise(Format::Interstitial);
    EXPECT_EQ(ZanAdController::AdStarted().Count(), started + 1);
    EXPECT_EQ(ZanAdController::AdFinished().Count(), finished + 1);
    EXPECT_EQ(game::AnimationEvents::RageModeAnimationEnded().Count(), 1u);
    // The events are static and outlive the object, so its subscriptions have to go with it; one
    // left behind would call into a destroyed behaviour at the next advert. The step after this
    // gives the destruction time to take effect.
    engine::SceneObject::Destroy(owner);
    Steps(1);
    EXPECT_EQ(ZanAdController::AdStarted().Count(), started);
    EXPECT_EQ(ZanAdController::AdFinished().Count(), finished);
    EXPECT_EQ(game::MiniGameController::RandomCoinCollectStarted().Count(), coinStarted);
    EXPECT_EQ(game::MiniGameController::RandomCoinCollectEnded().Count(), coinEnded);
    EXPECT_TRUE(game::AnimationEvents::RageModeAnimationEnded().Empty());
}

}  // namespace
