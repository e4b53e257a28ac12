/*
 * Checks the badges that float up when energy or coins are gained, and the burst of icons that
 * flies to a target. The first fixture wires an indicator to two badge templates and an avatar to
 * a mini-game controller; a test changes a total and reads the badges back from the indicator's
 * children. A badge stays for about a second, so tests wait for old badges to go before each
 * change they measure. The second fixture builds an icon animator, with or without a target, and
 * its tests watch the callbacks and the number of icon copies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/numbers/Extensions.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/player/PlayerData.h"
#include "game/world/avatar/Player.h"
#include "game/world/feedback/MovingIconAnimator.h"
#include "game/world/feedback/ReceivedResourceIndicator.h"
#include "game/world/feedback/ResourceIndicator.h"
#include "tests/support/game/GameCoreFixture.h"

namespace {

using engine::Vector3;
using game::MiniGames;
using game::PlayerData;
using game::ResourceIndicator;
using Tamvira::FloatingPoint::Extensions;

constexpr double kStep = 0.02;

engine::Template Badge(const char* name) {
    return engine::Template(name, [](engine::SceneObject& root) {
        root.AddComponent<ResourceIndicator>();
        engine::SceneObject::Create("Label", &root.GetTransform()).AddComponent<engine::Text>();
    });
}

class ResourceFeedbackTest : public testsupport::game::GameCoreTest {
  protected:
    void SetUp() override {
        GameCoreTest::SetUp();
        calories = &AddCalorieController();
        // Far above the highest energy set in these tests (20), so a cap cannot cut a gain short.
        calories->SetEnergyCapacity(100000);
        calories->SetEnergy(10.0f);
        engine::SceneObject& avatar = engine::SceneObject::Create("Avatar");
        dispatcher = &avatar.AddComponent<game::MiniGameController>();
        avatar.AddComponent<game::Player>().MiniGames = dispatcher;
        engine::SceneObject& root = engine::SceneObject::Create("Indicator");
        root.GetTransform().SetPosition({0, 2, 0});
        // The object stays inactive until both templates are assigned, so nothing that runs on
        // activation meets an indicator without them.
        root.SetActive(false);
        indicator = &root.AddComponent<game::ReceivedResourceIndicator>();
        indicator->_energyIndicator = Badge("EnergyBadge");
        indicator->_coinIndicator = Badge("CoinBadge");
        root.SetActive(true);
        RunFrames(1, kStep);
    }

    // Texts of the badges on show now, in child order; empty when there are none.
    std::vector<std::string> Badges() const {
        std::vector<std::string> texts;
        for (ResourceIndicator* badge : indicator->Object().GetComponentsInChildren<ResourceIndicator>())
            texts.push_back(badge->GetText()->GetText());
        return texts;
    }

    // Waits just longer than a badge's rise of about one second. A failed ASSERT leaves only this
    // helper, so the calling test still goes on.
    void ClearBadges() {
        RunFor(1.1, kStep);
        ASSERT_TRUE(Badges().empty()) << "each badge goes after its rise";
    }

    game::CalorieController* calories = nullptr;
    game::MiniGameController* dispatcher = nullptr;
    game::ReceivedResourceIndicator* indicator = nullptr;
};

TEST_F(ResourceFeedbackTest, EnergyBadgesShowTheGainRoundedHalvesToEven) {
    struct Row {
        float to;
        // Gains are measured from 10: 1.5 and 2.5 both round to 2, and 3.6 rounds to 4. A gain of
        // 1.4 rounds to 1 and is expected to show no badge, like the loss down to 8.
        std::vector<std::string> badges;
    } rows[] = {
        {11.5f, {"+2"}}, {12.5f, {"+2"}}, {11.4f, {}}, {13.6f, {"+4"}}, {8.0f, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.to);
        // Going back to 10 can itself be a gain, as from 8 after the last row would be, so the
        // reset comes before the clearing.
        calories->SetEnergy(10.0f);
        ClearBadges();
        // No frame runs between the change and the check: the badge must exist as soon as the
        // setter returns.
        calories->SetEnergy(row.to);
        EXPECT_EQ(Badges(), row.badges);
    }
}

TEST_F(ResourceFeedbackTest, CoinBadgesShowTheGainAsDisplayTextAndNothingForSpending) {
    PlayerData& data = PlayerData::Instance();
    data.SetCoinAmount(Extensions::Scientify(500));
    ClearBadges();
    // The gain is 2750 - 500 = 2250, shown as 2.25k; the badge carries the difference, not the new
    // total.
    data.SetCoinAmount(Extensions::Scientify(2750));
    EXPECT_EQ(Badges(), (std::vector<std::string>{"+2.25k"}));
    ClearBadges();
    data.SetCoinAmount(Extensions::Scientify(100));
    data.SetCoinAmount(Extensions::Scientify(100));
    EXPECT_TRUE(Badges().empty()) << "spending and no change show nothing";
}

TEST_F(ResourceFeedbackTest, InTheStrengthGamesBadgesAreSmallerCloserAndRiseLess) {
    struct Row {
        MiniGames current;
        float scale;
        float rise;
        float maxDistance;  // from the indicator, before the rise: spread plus offset
    } rows[] = {
        {MiniGames::None, 1.0f, 3.0f, 0.65f + 1.5f},      {MiniGames::WalkingPad, 1.0f, 3.0f, 0.65f + 1.5f},
        {MiniGames::Barbell, 0.2f, 2.0f, 0.65f + 0.3f},   {MiniGames::GymCenter, 0.2f, 2.0f, 0.65f + 0.3f},
        {MiniGames::WallClimb, 0.2f, 2.0f, 0.65f + 0.3f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.current));
        dispatcher->SetCurrentMinigame(row.current);
        // The game is switched before the energy changes, because the badge made by the next gain
        // has to take its scale, offset and rise from the current game.
        calories->SetEnergy(10.0f);
        ClearBadges();
        calories->SetEnergy(20.0f);
        auto badges = indicator->Object().GetComponentsInChildren<ResourceIndicator>();
        ASSERT_EQ(badges.size(), 1u);
        engine::Transform& badge = badges[0]->GetTransform();
        EXPECT_FLOAT_EQ(badge.LocalScale().x, row.scale);
        const Vector3 start = badge.Position();
        EXPECT_LE(Vector3::Distance(start, indicator->GetTransform().Position()), row.maxDistance + 1e-4f);
        // Stops just short of one second: the rise is nearly complete, hence the tolerance of
        // 0.05, and the badge still exists to be measured.
        RunFor(0.99, kStep);
        EXPECT_NEAR(badge.Position().y - start.y, row.rise, 0.05f);
        dispatcher->SetCurrentMinigame(MiniGames::None);
    }
}

class IconBurstTest : public testsupport::game::GameCoreTest {
  protected:
    // Without a target, _target stays unset and Move has nowhere to send the icons.
    game::MovingIconAnimator& Burst(bool withTarget) {
        engine::SceneObject& root = engine::SceneObject::CreateWith<engine::RectTransform>("Burst");
        auto& burst = root.AddComponent<game::MovingIconAnimator>();
        burst._iconSample =
            engine::Template("Icon", [](engine::SceneObject& icon) { icon.AddComponent<engine::Image>(); });
        if (withTarget) {
            engine::Transform& target = engine::SceneObject::Create("Target").GetTransform();
            target.SetPosition({300, 1700, 0});
            burst._target = &target;
        }
        return burst;
    }
};

TEST_F(IconBurstTest, FiveIconsLandInOrderAndALaterBurstTakesOverTheCallbacks) {
    game::MovingIconAnimator& burst = Burst(true);
    std::vector<std::string> calls;
    // None of these icons has landed when the second Move comes at 1 s, so neither "A" callback is
    // expected. Both bursts then report through the "B" pair, each with its own first and last
    // landing, which gives four calls.
    burst.Move([&] { calls.push_back("first A"); }, [&] { calls.push_back("last A"); });
    EXPECT_EQ(burst.Object().GetTransform().ChildCount(), 5);
    RunFor(1.0, kStep);
    burst.Move([&] { calls.push_back("first B"); }, [&] { calls.push_back("last B"); });
    RunFor(3.0, kStep);
    EXPECT_EQ(calls, (std::vector<std::string>{"first B", "last B", "first B", "last B"}))
        << "the first burst's icons call the second burst's callbacks";
    EXPECT_EQ(burst.Object().GetTransform().ChildCount(), 0) << "every copy is removed when it lands";
}

TEST_F(IconBurstTest, WithoutATargetNothingHappens) {
    game::MovingIconAnimator& burst = Burst(false);
    bool called = false;
    burst.Move([&] { called = true; }, [&] { called = true; });
    RunFor(3.0, kStep);
    EXPECT_FALSE(burst.HasTarget());
    EXPECT_FALSE(called);
    EXPECT_EQ(burst.Object().GetTransform().ChildCount(), 0);
}

}  // namespace
