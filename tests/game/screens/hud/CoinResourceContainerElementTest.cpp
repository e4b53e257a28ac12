/*
 * Drives the coin counter through changes of the coin amount and checks the text it shows and
 * whether it is still counting. SetCoins changes the amount in PlayerData, whose change event
 * carries the old amount. The counter then steps from that old amount to the current one, one step
 * per frame. Counter builds the scene object and returns it at rest, so a test's first change
 * starts from a known text. PlayerData, the fixed time step and the pause and resume signals are
 * shared state that lives outside the counter.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/numbers/Extensions.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/hud/CoinResourceContainerElement.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using game::CoinResourceContainerElement;
using game::PlayerData;
using Tamvira::FloatingPoint::Extensions;

void SetCoins(int amount) {
    PlayerData::Instance().SetCoinAmount(Extensions::Scientify(amount));
}

// A coin counter with its icon and value text over an initialised game core.
class CoinCounterTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        // A count has 1 / fixed step steps, so 0.02 makes it 50 frames long. The frame numbers in
        // the tests below rest on this value.
        engine::Time::SetFixedDeltaTime(0.02f);
        game = &AddGameController();
    }

    CoinResourceContainerElement& Counter() {
        engine::SceneObject& root = engine::SceneObject::CreateWith<engine::RectTransform>("Coins");
        // Kept inactive while it is put together, so that the counter first wakes with its icon
        // and text already assigned.
        root.SetActive(false);
        auto& counter = root.AddComponent<CoinResourceContainerElement>();
        counter._resourceIcon =
            &engine::SceneObject::CreateWith<engine::RectTransform>("Icon", &root.GetTransform())
                 .AddComponent<engine::Image>();
        counter._currentResourceText =
            &engine::SceneObject::CreateWith<engine::RectTransform>("Value", &root.GetTransform())
                 .AddComponent<engine::Text>();
        root.SetActive(true);
        game->SetIsInitialized(true);
        // 60 frames outlast a count of 50, so the counter is at rest when a test gets it.
        RunFrames(60);
        return counter;
    }

    static std::string Shown(const CoinResourceContainerElement& counter) {
        return counter.CurrentResourceText()->GetText();
    }

    ::game::GameController* game = nullptr;
};

TEST_F(CoinCounterTest, StartsOnTheAmountWithoutCounting) {
    struct Row {
        int coins;
        const char* text;
    } rows[] = {{0, "0"}, {1500, "1.5k"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.coins);
        SetCoins(row.coins);
        auto& counter = Counter();
        EXPECT_EQ(Shown(counter), row.text);
        EXPECT_FALSE(counter.IsCounting());
        EXPECT_TRUE(counter.IsTracking());
        // The next row builds its own counter, so this one has to go first; the frame lets the
        // destruction take effect.
        engine::SceneObject::Destroy(counter.Object());
        RunFrames(1);
    }
}

TEST_F(CoinCounterTest, ACountTakesOneFramePerFixedStepWhateverTheFrameRate) {
    struct Row {
        float fixedStep;
        double frame;
        int frames;
    } rows[] = {
        {0.02f, 1.0 / 60.0, 50}, {0.02f, 1.0 / 20.0, 50}, {0.02f, 1.0 / 144.0, 50}, {0.01f, 1.0 / 60.0, 100}};
    auto& counter = Counter();
    int amount = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frames);
        engine::Time::SetFixedDeltaTime(row.fixedStep);
        amount += 1000;
        SetCoins(amount);
        EXPECT_TRUE(counter.IsCounting());
        // The change itself already takes the first step. Half of a 50-step count is therefore
        // reached after 24 more frames (1 + 24 = 25), and half of a 100-step count after 49.
        RunFrames(row.frames / 2 - 1, row.frame);
        // Half way through: the old amount plus half the difference.
        EXPECT_EQ(Shown(counter), Extensions::Beautify(Extensions::Scientify(amount - 500), 2));
        // Brings the frames run to one less than the row's number: 24 + 25 = 49 of 50, or 49 + 50
        // = 99 of 100.
        RunFrames(row.frames - row.frames / 2, row.frame);
        EXPECT_TRUE(counter.IsCounting()) << "one frame before the end";
        RunFrames(1, row.frame);
        EXPECT_FALSE(counter.IsCounting());
        EXPECT_EQ(Shown(counter), Extensions::Beautify(Extensions::Scientify(amount), 2));
    }
}

TEST_F(CoinCounterTest, ANewChangeCountsFromTheOldAmountItCarries) {
    auto& counter = Counter();
    SetCoins(100);
    RunFrames(10);
    // 11 steps of 100 / 50 = 2: one on the change and ten in the frames.
    EXPECT_EQ(Shown(counter), "22");
    SetCoins(300);
    // The new count takes its first step inside the call. Its step is (300 - 100) / 50 = 4, so it
    // reads 104 although 22 was on screen.
    EXPECT_EQ(Shown(counter), "104") << "from 100, not from the number shown";
    RunFrames(50);
    EXPECT_EQ(Shown(counter), "300");
    EXPECT_FALSE(counter.IsCounting());
}

TEST_F(CoinCounterTest, CoinsNeverReadBelowZero) {
    auto& counter = Counter();
    SetCoins(50);
    RunFrames(60);
    // A negative old amount counts from zero.
    PlayerData::Instance().CoinAmountChanged().Raise(Extensions::Scientify(-20));
    // The raised event only claims an old amount; the current one is still 50. Starting from 0,
    // the first step is 50 / 50 = 1.
    EXPECT_EQ(Shown(counter), "1");
    RunFrames(60);
    EXPECT_EQ(Shown(counter), "50");
    // Falling to nothing counts down and ends on "0", never on a sliver below it.
    SetCoins(5);
    RunFrames(60);
    SetCoins(0);
    EXPECT_TRUE(counter.IsCounting());
    RunFrames(30);
    EXPECT_EQ(Shown(counter), "2") << "5 less 31 steps of 0.1";
    // These frames cross the end of the count, where repeated steps of 0.1 could add up to
    // slightly more than 5.
    for (int frame = 0; frame < 30; ++frame) {
        RunFrames(1);
        ASSERT_EQ(Shown(counter).find('-'), std::string::npos) << Shown(counter);
    }
    EXPECT_EQ(Shown(counter), "0");
}

TEST_F(CoinCounterTest, PausedChangesLeaveTheTextAndResumingShowsTheAmountAtOnce) {
    auto& counter = Counter();
    SetCoins(100);
    RunFrames(60);
    CoinResourceContainerElement::PauseTracking().Raise();
    SetCoins(400);
    SetCoins(700);
    // Long enough for a count to finish, so an unchanged "100" shows that neither change started
    // one.
    RunFrames(60);
    EXPECT_EQ(Shown(counter), "100");
    EXPECT_FALSE(counter.IsCounting());
    CoinResourceContainerElement::ResumeTracking().Raise();
    EXPECT_EQ(Shown(counter), "700");
    EXPECT_FALSE(counter.IsCounting());
    // Tracking again: the next change counts.
    SetCoins(800);
    EXPECT_TRUE(counter.IsCounting());
}

TEST_F(CoinCounterTest, HoldsOneHandlerOnEachSignalWhileEnabledAndNoneOnceGone) {
    auto& counter = Counter();
    auto& pause = CoinResourceContainerElement::PauseTracking();
    auto& resume = CoinResourceContainerElement::ResumeTracking();
    // Each pass switches the counter off and on twice, once through the component and once through
    // its object. A handler left behind or added twice would push the counts after the loop above
    // 1.
    for (int i = 0; i < 2; ++i) {
        counter.SetEnabled(false);
        EXPECT_EQ(pause.Count(), 0u);
        EXPECT_EQ(resume.Count(), 0u);
        counter.SetEnabled(true);
        counter.Object().SetActive(false);
        counter.Object().SetActive(true);
    }
    EXPECT_EQ(pause.Count(), 1u);
    EXPECT_EQ(resume.Count(), 1u);
    // Enabling again resumes tracking, even after a pause that saw no resume.
    pause.Raise();
    counter.SetEnabled(false);
    counter.SetEnabled(true);
    EXPECT_TRUE(counter.IsTracking());

    // The coin event may have other listeners, so the check is for one handler fewer, not for an
    // empty event.
    const std::size_t coinHandlers = PlayerData::Instance().CoinAmountChanged().Count();
    engine::SceneObject::Destroy(counter.Object());
    RunFrames(1);
    EXPECT_EQ(pause.Count(), 0u);
    EXPECT_EQ(resume.Count(), 0u);
    EXPECT_EQ(PlayerData::Instance().CoinAmountChanged().Count(), coinHandlers - 1);
    // Changes the coins once more, so that a handler left behind would be called for a destroyed
    // counter.
    SetCoins(10);
    RunFrames(5);
}

}  // namespace
