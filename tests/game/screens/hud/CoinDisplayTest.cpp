/*
 * Checks coin counters and flying icons against a clock that advances in fixed steps. Setting the
 * coin amount changes a stat, the counter listening to it counts towards the new value, and the
 * tests read its text between runs of frames. The icon animators are started by a direct call or
 * by a raised plot event and are judged by positions, callback times and child counts. The
 * expected numbers are worked out from the step length, so changing it changes them too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/numbers/Extensions.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/player/StatKeys.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/screens/hud/CurrencyElement.h"
#include "game/screens/hud/ManualCurrencyElement.h"
#include "game/screens/hud/MovingCoinAnimator.h"
#include "game/screens/hud/MovingLandAnimator.h"
#include "stats/BaseStat.h"
#include "stats/store/StatDictionary.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using engine::Vector3;
using game::MovingCoinAnimator;
using game::PlayerData;
using Tamvira::FloatingPoint::Extensions;

// Seconds per frame, and also the share of the difference that a counter adds in each frame: 50
// frames, or 1 s, for a full count.
constexpr double kStep = 0.02;

void SetCoins(int amount) {
    PlayerData::Instance().SetCoinAmount(Extensions::Scientify(amount));
}

class CoinDisplayTest : public testsupport::game::GameCoreTest {
  protected:
    template <class Element>
    Element& Display() {
        engine::SceneObject& root = engine::SceneObject::CreateWith<engine::RectTransform>("Coins");
        // The root stays inactive until the container and the text are set, so that the element is
        // enabled with both fields in place.
        root.SetActive(false);
        auto& element = root.AddComponent<Element>();
        engine::SceneObject& row =
            engine::SceneObject::CreateWith<engine::RectTransform>("Row", &root.GetTransform());
        element._coinContainer = &row.GetTransform();
        element._currencyText = &row.AddComponent<engine::Text>();
        root.SetActive(true);
        return element;
    }

    static std::string Shown(const game::CurrencyElement& element) {
        return element._currencyText->GetText();
    }

    // An animator with `icons` icons and a target at (500, 900).
    MovingCoinAnimator& Animator(int icons) {
        engine::SceneObject& root = engine::SceneObject::CreateWith<engine::RectTransform>("Burst");
        auto& animator = root.AddComponent<MovingCoinAnimator>();
        for (int i = 0; i < icons; ++i)
            animator._coins.emplace_back(
                &engine::SceneObject::CreateWith<engine::RectTransform>("Icon", &root.GetTransform()));
        // Kept in the fixture so a test can compare positions with it; each call of Animator
        // replaces it with a new target.
        target = &engine::SceneObject::CreateWith<engine::RectTransform>("Target").GetTransform();
        target->SetPosition({500, 900, 0});
        animator.SetTargetPosition(target);
        return animator;
    }

    engine::Transform* target = nullptr;
};

TEST_F(CoinDisplayTest, ASecondChangeCountsAgainFromWhereTheFirstCountStarted) {
    auto& coins = Display<game::CurrencyElement>();
    EXPECT_EQ(Shown(coins), "0");
    SetCoins(100);
    // The first step is taken within SetCoins, before any frame runs: 100 * 0.02 = 2.
    EXPECT_EQ(Shown(coins), "2") << "each frame adds the difference times the fixed step";
    RunFor(0.5, kStep);
    EXPECT_NE(Shown(coins), "0");
    // CurrentCoin moves only when a count reaches its end, so half-way through it still holds the
    // starting value.
    EXPECT_EQ(static_cast<float>(*coins.CurrentCoin()), 0.0f) << "an unfinished count settles nothing";
    SetCoins(300);
    // The new count starts at CurrentCoin, which is still 0, so its first step is 300 * 0.02 = 6.
    // From the number on show it would have been a different value.
    EXPECT_EQ(Shown(coins), "6") << "from 0, not from the number shown";
    // A full count takes 1 s, so 1.2 s leaves a margin of ten frames.
    RunFor(1.2, kStep);
    EXPECT_EQ(Shown(coins), "300");
    EXPECT_EQ(static_cast<float>(*coins.CurrentCoin()), 300.0f);
    EXPECT_FALSE(coins.IsCounting());
}

TEST_F(CoinDisplayTest, ReenablingKeepsOneHandlerOfEachAndTheManualDisplayOnlyCountsWhenAsked) {
    auto& coins = Display<game::CurrencyElement>();
    auto& manual = Display<game::ManualCurrencyElement>();
    // One display is switched off and on through its object, the other through the component. If
    // switching off left a handler behind, two rounds would raise the counts below.
    for (int i = 0; i < 2; ++i) {
        coins.Object().SetActive(false);
        coins.Object().SetActive(true);
        manual.SetEnabled(false);
        manual.SetEnabled(true);
    }
    const auto stat = PlayerData::Stats()->Find(game::StatKeys::CoinAmount);
    // The one handler belongs to the ordinary display. The manual one does not listen to the stat,
    // which is why it stays at "0" after SetCoins and counts only on FakeUpdateCoin.
    EXPECT_EQ(stat->Changed().Count(), 1u);
    EXPECT_EQ(game::GameController::InsufficientFundOccured().Count(), 2u) << "one per display";
    SetCoins(1000);
    RunFor(1.2, kStep);
    EXPECT_EQ(Shown(coins), "1k");
    EXPECT_EQ(Shown(manual), "0");
    manual.FakeUpdateCoin(Extensions::Scientify(40));
    RunFor(1.2, kStep);
    EXPECT_EQ(Shown(manual), "40");
}

TEST_F(CoinDisplayTest, InsufficientFundsShakeTheRowBackToRest) {
    auto& coins = Display<game::CurrencyElement>();
    game::GameController::InsufficientFundOccured().Raise();
    // Looks at the row in the middle of the shake. By 0.35 s the rotation has to be exactly the
    // identity, so that repeated shakes cannot leave the row tilted.
    RunFor(0.05, kStep);
    EXPECT_NE(coins._coinContainer->LocalEulerAngles(), Vector3::Zero());
    RunFor(0.3, kStep);
    EXPECT_EQ(coins._coinContainer->LocalRotation(), engine::Quaternion::Identity());
}

TEST_F(CoinDisplayTest, SlidesMoveTheRowOnceTowardsEachSideThenPlaceItAtTheAnchor) {
    auto& coins = Display<game::CurrencyElement>();
    engine::Transform& right = engine::SceneObject::Create("Right").GetTransform();
    right.SetPosition({800, 40, 0});
    coins._tweenRightParent = &right;
    coins.TweenLeftCoinView();
    coins.TweenLeftCoinView();
    RunFor(0.8, kStep);
    EXPECT_FLOAT_EQ(coins._coinContainer->LocalPosition().x, -300.0f) << "a second slide left does nothing";
    coins.TweenRightCoinView();
    RunFor(0.8, kStep);
    // The slide first brings the row back to local x 0. Only afterwards, within the next 0.12 s,
    // is it placed at the anchor's world position, so the two checks need separate runs.
    EXPECT_FLOAT_EQ(coins._coinContainer->LocalPosition().x, 0.0f);
    RunFor(0.12, kStep);
    EXPECT_EQ(coins._coinContainer->Position(), right.Position());
    EXPECT_EQ(coins.BarPos(), game::CoinBarPos::CoinBarRight);
}

TEST_F(CoinDisplayTest, FlightsCallBackAtTheFirstAndTheLastArrivalInOrder) {
    struct Row {
        int icons;
        double lastArrival;  // burst 0.5 s after 0.05 s per place, pause 0.2 s, flight 1 s
    } rows[] = {{0, 0.0}, {1, 1.75}, {3, 1.85}};
    // One icon: 0.05 + 0.5 + 0.2 + 1 = 1.75 s. With three, the last one starts after 3 * 0.05 =
    // 0.15 s and arrives at 1.85 s, while the first still arrives at 1.75 s. Without icons both
    // callbacks must come at once, or a caller waiting for them would hang.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.icons);
        MovingCoinAnimator& animator = Animator(row.icons);
        RunFrames(1, kStep);
        std::vector<std::pair<std::string, double>> calls;
        const double start = engine::Time::GameTime();
        auto at = [&](const char* name) { calls.emplace_back(name, engine::Time::GameTime() - start); };
        animator.Move([&] { at("first"); }, [&] { at("last"); });
        // Outlasts the latest arrival of 1.85 s, so both callbacks have run while the locals they
        // capture by reference still exist.
        RunFor(2.0, kStep);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].first, "first");
        EXPECT_EQ(calls[1].first, "last");
        if (row.icons > 0) {
            EXPECT_NEAR(calls[0].second, 1.75, 0.03);
        }
        // The tolerance is a little more than one frame of 0.02 s, as an arrival can only be
        // noticed on a frame.
        EXPECT_NEAR(calls[1].second, row.lastArrival, 0.03);
        for (const auto& coin : animator._coins) {
            EXPECT_FALSE(coin->ActiveSelf());
            EXPECT_EQ(coin->GetTransform().Position(), target->Position());
        }
    }
}

TEST_F(CoinDisplayTest, AnotherMoveReplacesTheCallbacksAndALaterTargetMovesTheFirst) {
    MovingCoinAnimator& animator = Animator(2);
    RunFrames(1, kStep);
    int first = 0, second = 0;
    animator.Move({}, [&] { ++first; });
    // Called while the first flight is under way: its callback takes the place of the first one,
    // which is then never run.
    animator.Move({}, [&] { ++second; });
    RunFor(2.0, kStep);
    EXPECT_EQ(first, 0);
    EXPECT_GE(second, 1);

    engine::Transform& other = engine::SceneObject::Create("Other").GetTransform();
    other.SetPosition({10, 20, 0});
    animator.SetTargetPosition(&other);
    EXPECT_EQ(animator._targetPosition.Get(), target) << "the first target stays the target";
    // A later target is not stored; its position is copied to the first target, which moves from
    // (500, 900) to (10, 20).
    EXPECT_EQ(target->Position(), other.Position());
}

TEST_F(CoinDisplayTest, LandIconsFlyToTheCounterAndAreRemovedThere) {
    engine::SceneObject& root = engine::SceneObject::CreateWith<engine::RectTransform>("Lands");
    root.SetActive(false);
    auto& lands = root.AddComponent<game::MovingLandAnimator>();
    lands._landIcon =
        engine::Template("LandIcon", [](engine::SceneObject& icon) { icon.AddComponent<engine::Image>(); });
    engine::Transform& counter = engine::SceneObject::Create("LandCounter").GetTransform();
    counter.SetPosition({100, 1800, 0});
    lands._targetPosition = &counter;
    // Enabled only now that the icon template and the target are set, and before the plot events
    // are raised, as it has to be listening by then.
    root.SetActive(true);
    game::GridBehaviour::GridOpenedAnimation().Raise(Vector3{10, 0, 20});
    game::GridBehaviour::GridOpenedAnimation().Raise(Vector3{20, 0, 20});
    // Each event adds its icon during Raise, so both children exist before a frame has run.
    EXPECT_EQ(root.GetTransform().ChildCount(), 2);
    RunFor(0.8, kStep);
    EXPECT_EQ(root.GetTransform().ChildCount(), 0) << "no icon is left behind per opened plot";
}

}  // namespace
