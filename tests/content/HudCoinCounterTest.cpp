/*
 * Boots the game offline, finds the coin row in the HUD and raises the player's coins by 5000 to
 * watch the row count up. The text is checked twice: part of the way, when it must differ from the
 * new balance, and after the count has ended, when it must match it.
 */
#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "foundation/numbers/Extensions.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/hud/CoinResourceContainerElement.h"
#include "game/screens/hud/CurrencyElement.h"
#include "platform/network/Reachability.h"
#include "tests/support/EngineFixture.h"

namespace {

using Tamvira::FloatingPoint::Extensions;

class HudCoinCounterTest : public testsupport::EngineTest {};

TEST_F(HudCoinCounterTest, TheShippedCoinRowCountsEveryChangeWithOneWriter) {
    engine::Time::SetFixedDeltaTime(0.02f);
    // Set before the boot, so that start-up already finds the device without a network.
    platform::DefaultReachability::Instance().Script(platform::NetworkReachability::None);
    content::RegisterContent();
    engine::Engine::Boot(content::BootScene);
    RunFor(3.0);
    auto* counter = engine::SceneObject::FindObjectOfType<game::CoinResourceContainerElement>(true);
    auto* row = engine::SceneObject::FindObjectOfType<game::CurrencyElement>(true);
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(&row->Object(), &counter->Object()) << "one coin row";
    // Both components sit on the same object, so a text set here would give the label a second
    // writer during the count.
    EXPECT_FALSE(row->_currencyText) << "the counter alone writes the coin text";
    ASSERT_TRUE(counter->CurrentResourceText());

    const auto before = game::PlayerData::Instance().CoinAmount();
    const auto after = before + Extensions::Scientify(5000);
    game::PlayerData::Instance().SetCoinAmount(after);
    // Ten frames in, the count must still be running; after 45 more, 55 since the change, it must
    // be over.
    RunFrames(10);
    EXPECT_TRUE(counter->IsCounting());
    EXPECT_NE(counter->CurrentResourceText()->GetText(), Extensions::Beautify(after, 2));
    RunFrames(45);
    EXPECT_FALSE(counter->IsCounting());
    // The balance is read again, so the label is compared with what the player data holds now.
    EXPECT_EQ(counter->CurrentResourceText()->GetText(),
              Extensions::Beautify(game::PlayerData::Instance().CoinAmount(), 2));
}

}  // namespace
