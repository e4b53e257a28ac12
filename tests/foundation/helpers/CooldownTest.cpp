/*
 * Pins down the countdown rules of a single cooldown and of the service that keeps cooldowns by
 * name. A running cooldown only moves when it is updated, and its finish event comes from the
 * update that finds the remaining time already below zero, not from the one that crosses it. The
 * service passes its own update on to its cooldowns, so the same timing holds there. Expected
 * values are traced update by update, which makes the order of calls part of each test.
 */
#include "foundation/helpers/Cooldown.h"

#include "foundation/helpers/CooldownService.h"
#include "tests/support/EngineFixture.h"

namespace {
using Game::Scripts::Utility::Cooldown;
using Game::Scripts::Utility::CooldownService;

class CooldownTest : public testsupport::EngineTest {};

// Counts finish events. The handler captures this, so a Counter must stay in place while it is
// attached and must not be copied.
struct Counter {
    int finished = 0;
    engine::Delegate<> handler = engine::Delegate<>::Wrap([this] { ++finished; });
};

struct Step {
    float remaining;
    bool onCooldown;
    int finished;
};

// Each step is the state after one more Update(dt), so the list is a running trace and the
// cooldown is left advanced for whatever follows.
void ExpectSteps(Cooldown& c, Counter& counter, float dt, const std::vector<Step>& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_FLOAT_EQ(c.Update(dt), steps[i].remaining) << "update " << i + 1;
        EXPECT_EQ(c.OnCooldown(), steps[i].onCooldown) << "update " << i + 1;
        EXPECT_EQ(counter.finished, steps[i].finished) << "update " << i + 1;
    }
}

TEST_F(CooldownTest, FinishesOneUpdateAfterCrossingZero) {
    Cooldown c(1.0f, true);
    Counter counter;
    c.OnCooldownFinished += counter.handler;
    EXPECT_TRUE(c.OnCooldown());
    // Zero does not count as finished. The third update still finds 0.0 and goes to -0.5; the
    // fourth finds -0.5, subtracts once more and raises the event. After that the remaining time
    // is frozen at -1.0.
    ExpectSteps(c, counter, 0.5f,
                {{0.5f, true, 0}, {0.0f, true, 0}, {-0.5f, true, 0}, {-1.0f, false, 1}, {-1.0f, false, 1}});
}

TEST_F(CooldownTest, LengthZeroFinishesOnItsSecondUpdateAfterAStart) {
    Cooldown c(0.0f, true);
    EXPECT_FALSE(c.OnCooldown());  // nothing to count down: not running
    Counter counter;
    c.OnCooldownFinished += counter.handler;
    EXPECT_FLOAT_EQ(c.Update(0.1f), 0.0f);
    EXPECT_EQ(counter.finished, 0);

    c.StartCooldown();
    // The first update starts from 0, which is not below zero, so it only moves to -0.1; the
    // second finds that and finishes.
    ExpectSteps(c, counter, 0.1f, {{-0.1f, true, 0}, {-0.2f, false, 1}});
}

TEST_F(CooldownTest, NotStartedCooldownWaitsForStart) {
    Cooldown c(2.0f, false);
    Counter counter;
    c.OnCooldownFinished += counter.handler;
    EXPECT_FALSE(c.OnCooldown());
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(c.Update(1.0f), 0.0f);
    EXPECT_EQ(counter.finished, 0);

    c.StartCooldown();
    EXPECT_FALSE(c.OnCooldown());  // brought up to date by the next update
    ExpectSteps(c, counter, 1.0f, {{1.0f, true, 0}, {0.0f, true, 0}, {-1.0f, true, 0}, {-2.0f, false, 1}});
}

TEST_F(CooldownTest, FinishRaisesAtOnceAndLeavesTheTimerAlone) {
    Cooldown idle(1.0f, false);
    Counter idleCounter;
    idle.OnCooldownFinished += idleCounter.handler;
    idle.FinishCooldown();
    EXPECT_EQ(idleCounter.finished, 1);

    Cooldown c(1.0f, true);
    Counter counter;
    c.OnCooldownFinished += counter.handler;
    c.Update(0.25f);
    c.FinishCooldown();
    EXPECT_EQ(counter.finished, 1);
    EXPECT_FLOAT_EQ(c.RemainingTime(), 0.75f);
    EXPECT_TRUE(c.OnCooldown());
    // After a forced finish these four updates neither count down nor raise the event again,
    // although 0.75 s were left.
    for (int i = 0; i < 4; ++i) c.Update(1.0f);
    EXPECT_EQ(counter.finished, 1);
    EXPECT_FLOAT_EQ(c.RemainingTime(), 0.75f);
}

TEST_F(CooldownTest, PauseModifierAndLength) {
    Cooldown c(4.0f, true);
    c.Update(1.0f);
    c.TogglePause();
    EXPECT_FLOAT_EQ(c.Update(1.0f), 3.0f);
    c.TogglePause();
    EXPECT_FLOAT_EQ(c.Update(1.0f), 2.0f);

    c.ChangeModifier(2.0f);
    // The modifier scales the elapsed time: 2.0 - 0.5 * 2 = 1.0. With a modifier of 0 even ten
    // seconds change nothing.
    EXPECT_FLOAT_EQ(c.Update(0.5f), 1.0f);
    c.ChangeModifier(0.0f);
    EXPECT_FLOAT_EQ(c.Update(10.0f), 1.0f);

    c.ChangeCooldownTime(8.0f);
    // A new length leaves the current countdown alone and takes effect at the next reset.
    EXPECT_FLOAT_EQ(c.RemainingTime(), 1.0f);
    c.ResetCooldown();
    EXPECT_FLOAT_EQ(c.RemainingTime(), 8.0f);

    Cooldown fast(1.0f, true, 2.0f);
    EXPECT_FLOAT_EQ(fast.Update(0.25f), 0.5f);
}

TEST_F(CooldownTest, ServiceKeepsTheFirstOfANameAndTreatsUnknownAsOnCooldown) {
    CooldownService service;
    auto first = service.CreateCooldown("ad", 1.0f);
    ASSERT_TRUE(first);
    EXPECT_EQ(service.CreateCooldown("ad", 9.0f, false), nullptr);
    EXPECT_FLOAT_EQ(first->CooldownTime(), 1.0f);
    EXPECT_TRUE(service.CheckCooldownState("unknown"));
    EXPECT_TRUE(service.CheckCooldownState("ad"));

    auto idle = service.CreateCooldown("idle", 0.5f, false, 2.0f);
    EXPECT_FALSE(service.CheckCooldownState("idle"));
    service.StartCooldown("idle");
    service.StartCooldown("unknown");  // nothing
    service.Update(0.125f);
    // Own modifiers apply under the service too: 0.5 - 0.125 * 2 = 0.25, while the other goes from
    // 1.0 to 0.875.
    EXPECT_FLOAT_EQ(idle->RemainingTime(), 0.25f);
    EXPECT_FLOAT_EQ(first->RemainingTime(), 0.875f);
    EXPECT_TRUE(service.CheckCooldownState("idle"));

    service.ResetCooldown("ad");
    EXPECT_FLOAT_EQ(first->RemainingTime(), 1.0f);
    EXPECT_TRUE(service.RemoveCooldown("ad"));
    EXPECT_FALSE(service.RemoveCooldown("ad"));
    // Once removed, the name is unknown again and so reads as on cooldown; it is also free for a
    // new cooldown.
    EXPECT_TRUE(service.CheckCooldownState("ad"));
    EXPECT_TRUE(service.CreateCooldown("ad", 2.0f));
}

TEST_F(CooldownTest, ServiceUpdateSurvivesAHandlerThatRemovesCooldowns) {
    CooldownService service;
    auto a = service.CreateCooldown("a", 0.0f, false);
    service.CreateCooldown("b", 1.0f);
    a->StartCooldown();
    auto remover = engine::Delegate<>::Wrap([&] {
        service.RemoveCooldown("a");
        service.RemoveCooldown("b");
    });
    a->OnCooldownFinished += remover;
    // The first update takes "a" from 0 to -1 without finishing. The second raises its event, and
    // the handler then removes both entries while the service is still updating.
    service.Update(1.0f);
    service.Update(1.0f);
    EXPECT_FALSE(service.RemoveCooldown("a"));
    EXPECT_FALSE(service.RemoveCooldown("b"));
}

}  // namespace
