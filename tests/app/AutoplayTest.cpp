#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "app/run/Autoplay.h"
#include "app/run/TouchFeeder.h"
#include "app/run/TouchSink.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/navigation/PanelManager.h"
#include "foundation/navigation/PopupView.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/input/InputController.h"
#include "game/screens/guidance/Navigation3DBehaviour.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/screens/hud/MiniGameBar.h"
#include "game/screens/hud/MiniGameStartUIElement.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class TestPopup : public ZantraNavigation::PopupView {};

// The avatar world with the in-game panel shown, played by the stand-in as `tondera run` plays it: before
// each frame the stand-in hands its touches to the sink, after it the feeder delivers the click a release
// made.
class AutoplayTest : public testsupport::game::AvatarWorldTest {
  protected:
    void SetUp() override {
        AvatarWorldTest::SetUp();
        LoadWorld();
        world.Screens.Panels->ChangePanel(game::GameContentTypes::InGamePanel);
        Steps(2);
        canvas = &engine::SceneObject::CreateWith<engine::RectTransform>("TestCanvas");
        canvas->AddComponent<engine::Canvas>().SetSortingOrder(50);
    }

    void Play(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kStep));
        for (int i = 0; i < frames; ++i) {
            // The guide places its arrow beside the avatar every frame.
            if (arrow && arrowBeside) arrow->GetTransform().SetPosition(AvatarPosition() + *arrowBeside);
            sink.SetNow(now);
            player.Play(sink);
            Steps(1);
            feeder.AfterFrame();
            now += kStep;
        }
    }

    // A touch-catching element of the test canvas, `size` pixels at `at` from the screen's centre.
    engine::SceneObject& Element(const std::string& name, engine::SceneObject& parent, Vector2 size,
                                 Vector2 at) {
        auto& o = engine::SceneObject::CreateWith<engine::RectTransform>(name, &parent.GetTransform());
        auto& rect = static_cast<engine::RectTransform&>(o.GetTransform());
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(at);
        o.AddComponent<engine::Image>();
        return o;
    }
    engine::Button& CountedButton(const std::string& name, engine::SceneObject& parent, Vector2 at) {
        auto& button = Element(name, parent, {200, 100}, at).AddComponent<engine::Button>();
        button.OnClick().AddListener(engine::Delegate<>::Wrap([this, name] { clicks.push_back(name); }));
        return button;
    }

    // The world's guide arrow, shown and placed by hand (its controller is not started here).
    game::Navigation3DBehaviour& Arrow(Vector3 at, engine::Quaternion turn) {
        arrow = world.Flow.Guidance.Arrow;
        arrow->SetActive(true);
        arrow->GetTransform().SetPositionAndRotation(at, turn);
        return *arrow;
    }

    app::TouchFeeder feeder;
    app::TouchSink sink{feeder, true};
    app::Autoplay player{3};
    double now = 0.0;
    engine::SceneObject* canvas = nullptr;
    game::Navigation3DBehaviour* arrow = nullptr;
    std::optional<Vector3> arrowBeside;
    std::vector<std::string> clicks;
};

// Beside the avatar the arrow shows the side to walk to; over its goal, pointing down, the spot to stand
// on: the avatar walks there and the finger lifts.
TEST_F(AutoplayTest, DragsTheAvatarTheWayTheArrowPointsAndStopsUnderIt) {
    const Vector3 start = AvatarPosition();
    arrowBeside = Vector3{1.0f, 1.0f, 0.0f};
    Arrow(start + *arrowBeside, engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    Play(1.0);
    const Vector3 east = AvatarPosition();
    EXPECT_GT(east.x - start.x, 2.0f);
    EXPECT_LT(std::fabs(east.z - start.z), 0.3f);

    const Vector3 goal = start + Vector3{0.0f, 0.0f, 2.0f};
    arrowBeside.reset();
    Arrow(goal + Vector3{0.0f, 1.0f, 0.0f}, engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    auto lifted = [&] {
        return !sink.Played().empty() && sink.Played().back().Action == app::TouchAction::Release;
    };
    for (int i = 0; i < 30 && !lifted(); ++i) Play(0.1);
    ASSERT_TRUE(lifted());
    Play(0.5);
    const Vector3 there = AvatarPosition();
    EXPECT_LT(std::hypot(there.x - goal.x, there.z - goal.z), 0.6f);
    Play(1.0);
    EXPECT_LT(std::hypot(AvatarPosition().x - there.x, AvatarPosition().z - there.z), 0.01f);

    // Standing there earns nothing in this world: the stand-in sweeps round the goal, close to it.
    Play(4.0);
    const Vector3 swept = AvatarPosition();
    EXPECT_GT(std::hypot(swept.x - there.x, swept.z - there.z), 0.5f);
    EXPECT_LT(std::hypot(swept.x - goal.x, swept.z - goal.z), 3.2f);
}

// What covers the game is tapped first, the plain choice before the advert; then the start panel's start.
TEST_F(AutoplayTest, TapsThroughAPopupThenStartsTheOfferedActivity) {
    auto& popup = Element("Popup", *canvas, {800, 600}, {0, 0});
    popup.AddComponent<TestPopup>();
    engine::Button& watch = CountedButton("Watch", popup, {0, 150});
    auto& rewarded = watch.Object().AddComponent<ZantraAds::RewardedButtonBehaviour>();
    rewarded.SetRewardedButton(&watch);
    CountedButton("NoThanks", popup, {0, -150});

    auto& panelRoot =
        engine::SceneObject::CreateWith<engine::RectTransform>("StartPanel", &canvas->GetTransform());
    auto& container = Element("Container", panelRoot, {600, 300}, {0, -700});
    auto& panel = panelRoot.AddComponent<game::MiniGameStartUIElement>();
    panel._container = &container;
    panel._interactionButton = &CountedButton("Start", container, {0, 0});
    Steps(1);

    Play(0.5);
    ASSERT_FALSE(clicks.empty());
    EXPECT_EQ(clicks.front(), "NoThanks");
    EXPECT_EQ(std::count(clicks.begin(), clicks.end(), "Start"), 0) << "the popup still covers the game";
    engine::SceneObject::Destroy(popup);
    clicks.clear();
    Play(0.5);
    EXPECT_NE(std::count(clicks.begin(), clicks.end(), "Start"), 0);
    EXPECT_EQ(std::count(clicks.begin(), clicks.end(), "Watch"), 0);
}

// While an activity's bar shows, the stand-in taps the game (not the interface) to pace it, and taps the
// bar's exit once the meters have stopped moving.
TEST_F(AutoplayTest, TapsAlongARunningActivityAndLeavesItWhenItStopsPaying) {
    auto& barObject = Element("Bar", *canvas, {900, 200}, {0, 800});
    auto& bar = barObject.AddComponent<game::MiniGameBar>();
    bar._exit = &CountedButton("Exit", barObject, {350, 0});
    world.Screens.InGame->_gameBar = &bar;
    int taps = 0;
    game::InputController::Tapped().Subscribe(
        engine::Delegate<engine::Vector3>::Wrap([&](engine::Vector3) { ++taps; }));

    Play(3.0);
    EXPECT_GT(taps, 10);
    EXPECT_TRUE(clicks.empty());
    Play(3.0);
    EXPECT_NE(std::count(clicks.begin(), clicks.end(), "Exit"), 0);
}

}  // namespace
