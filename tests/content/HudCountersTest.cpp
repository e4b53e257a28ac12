/*
 * Boots the game offline over a prepared save and checks that the energy and calorie bars follow
 * the player data. One test walks the avatar onto a walking pad and compares the texts and fills
 * after the exchange; the other buys a calorie upgrade and follows the shown capacity while icons
 * fly to the bar. Both move the avatar by setting its position and then run frames until the game
 * reacts, because the effects come over several frames.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "foundation/numbers/KiloFormatter.h"
#include "game/core/config/GameConfig.h"
#include "game/core/player/PlayerData.h"
#include "game/core/player/StatKeys.h"
#include "game/core/plots/GridController.h"
#include "game/screens/cards/CapacityContainer.h"
#include "game/screens/hud/CalorieResourceContainerElement.h"
#include "game/screens/hud/EnergyResourceContainerElement.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/world/avatar/Player.h"
#include "game/world/buildings/BuildingsTriggerBehaviour.h"
#include "game/world/feedback/MovingIconAnimator.h"
#include "game/world/feedback/ResourceIndicator.h"
#include "platform/network/Reachability.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::PlayerData;
using Game::Scripts::Helpers::Extensions::KiloFormatter;

// The shipped game booted offline over a save with 150 calories and 10 energy and the energy centre's plot
// (4751) open.
class HudCountersTest : public testsupport::EngineTest {
  protected:
    // The saved values and the network state are written before the boot, so that the game starts
    // from them. The bars are looked up only after three seconds of running, and a missing one
    // stops the test before its body runs.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::Prefs::SetFloat(game::StatKeys::Calorie, 150.0f);
        engine::Prefs::SetFloat(game::StatKeys::Energy, 10.0f);
        engine::Prefs::SetString(game::StatKeys::OpenedGrids, "4749,4849,4850,5951,4751");
        platform::DefaultReachability::Instance().Script(platform::NetworkReachability::None);
        content::RegisterContent();
        engine::Engine::Boot(content::BootScene);
        RunFor(3.0);
        energy = engine::SceneObject::FindObjectOfType<game::EnergyResourceContainerElement>(true);
        calories = engine::SceneObject::FindObjectOfType<game::CalorieResourceContainerElement>(true);
        ASSERT_NE(energy, nullptr);
        ASSERT_NE(calories, nullptr);
    }

    // Checks the condition before each frame and once more after the last, so a result that
    // arrives in the final frame still counts. Returns false when the time runs out.
    bool FramesUntil(const std::function<bool()>& done, double seconds) {
        for (double t = 0.0; t < seconds; t += kFrame) {
            if (done()) return true;
            RunFrames(1);
        }
        return done();
    }
    static game::Player& Avatar() { return *engine::SceneObject::FindObjectOfType<game::Player>(true); }
    // Takes only x and z from the given point; the height comes from the player offset, so a
    // target's own height does not matter.
    static void PlaceAvatarAt(engine::Vector3 at) {
        Avatar().GetTransform().SetPosition({at.x, game::GameConfig::PlayerOffset.y, at.z});
    }
    // The fraction is cut off before formatting, not rounded: 149.6 calories are formatted as 149.
    static std::string BarText(float value, std::int64_t capacity) {
        return KiloFormatter::KiloFormat(static_cast<int>(value)) + "/" + KiloFormatter::KiloFormat(capacity);
    }
    static std::string Shown(const auto* counter) { return counter->CurrentResourceText()->GetText(); }

    game::EnergyResourceContainerElement* energy = nullptr;
    game::CalorieResourceContainerElement* calories = nullptr;
};

TEST_F(HudCountersTest, TheWalkingPadsPaymentMovesBothBarsAndRaisesGainBadges) {
    PlayerData& data = PlayerData::Instance();
    EXPECT_EQ(Shown(energy), BarText(10.0f, data.EnergyCapacity()));
    EXPECT_EQ(Shown(calories), BarText(150.0f, data.CalorieCapacity()));

    // The pad burns calories and pays energy and coins for them; the gains rise as badges over the avatar.
    const auto pads = engine::SceneObject::FindGameObjectsWithTag("WalkingPad");
    ASSERT_FALSE(pads.empty());
    engine::Transform* badges = Avatar().GetTransform().Find("ResourceIndicators");
    ASSERT_NE(badges, nullptr);
    // Stays true once a badge has been seen, as a badge may be gone again by the frame in which
    // both amounts have changed.
    bool badgeShown = false;
    PlaceAvatarAt(pads.front()->GetTransform().Position());
    ASSERT_TRUE(FramesUntil(
        [&] {
            // Children without an indicator or without a text are passed over; a text that starts
            // with a plus sign marks a gain.
            for (int i = 0; i < badges->ChildCount(); ++i)
                if (auto* badge = badges->GetChild(i)->Object().GetComponent<game::ResourceIndicator>())
                    badgeShown |= badge->GetText() && badge->GetText()->GetText().starts_with("+");
            return data.Energy() > 10.0f && data.Calorie() < 150.0f && badgeShown;
        },
        5.0));
    // The avatar leaves the pad for another open plot, and the bars get 1.5 seconds to settle
    // before they are compared with the data.
    PlaceAvatarAt(game::GridController::CalculateWorldPosition(4749));
    RunFor(1.5);
    EXPECT_EQ(Shown(energy), BarText(data.Energy(), data.EnergyCapacity()));
    EXPECT_EQ(Shown(calories), BarText(data.Calorie(), data.CalorieCapacity()));
    // The fill is the share of the capacity: 10 energy out of 100, for example, would give 0.1.
    EXPECT_FLOAT_EQ(energy->_fillImage->FillAmount(),
                    data.Energy() / static_cast<float>(data.EnergyCapacity()));
    EXPECT_FLOAT_EQ(calories->_fillImage->FillAmount(),
                    data.Calorie() / static_cast<float>(data.CalorieCapacity()));
}

TEST_F(HudCountersTest, AnUpgradeAtTheEnergyCentreFliesItsIconsToTheCalorieBarWhichCountsUpItsCapacity) {
    PlayerData& data = PlayerData::Instance();
    // The capacity on the bar before the purchase, kept as the lower bound for the checks during
    // the count.
    const std::int64_t before = calories->ShownCapacity();
    for (auto* building : engine::SceneObject::FindObjectsOfType<game::BuildingsTriggerBehaviour>(true))
        if (building->_type == game::BuildingTypes::EnergyCenter)
            PlaceAvatarAt(building->GetTransform().Position());
    game::CapacityContainer* card = game::InGamePanel::ActivePanel()->_energyCapacityContainer.Get();
    // Standing at the building is what brings up the card, so its button is pressed only once the
    // card is active.
    ASSERT_TRUE(FramesUntil([card] { return card->Object().ActiveSelf(); }, 3.0));

    // The first calorie upgrade is free.
    auto* button = card->_calorieCapacityPositiveContainer->GetComponentInChildren<engine::Button>();
    // Fails both when the button is missing and when it does not accept the click.
    ASSERT_TRUE(button && button->Click());
    // The data has the new capacity right after the click, while the bar still has to count up to
    // it.
    ASSERT_GT(data.CalorieCapacity(), before);
    game::MovingIconAnimator& burst = *card->_movingIconAnimatorCalorie;
    EXPECT_EQ(burst._target.Get(), &calories->_resourceIcon->GetTransform());
    // The flying icons are children of the burst, so the full number must be there straight after
    // the click.
    EXPECT_EQ(burst.GetTransform().ChildCount(), game::MovingIconAnimator::IconCount);
    // Half a second into the count the shown capacity must lie strictly between the old and the
    // new value, which rules out both a bar that has not started and one that jumped.
    RunFor(0.5);
    EXPECT_GT(calories->ShownCapacity(), before);
    EXPECT_LT(calories->ShownCapacity(), data.CalorieCapacity()) << "counted up over a second";
    // A burst with no children left means that every icon has arrived; only then must the bar show
    // the full new capacity.
    ASSERT_TRUE(FramesUntil([&] { return burst.GetTransform().ChildCount() == 0; }, 3.0)) << "all landed";
    EXPECT_EQ(calories->ShownCapacity(), data.CalorieCapacity());
    EXPECT_EQ(Shown(calories), BarText(data.Calorie(), data.CalorieCapacity()));
}

}  // namespace
