/*
 * Plays the end of the journey in the fully booted game. The fixture writes a save and cached
 * settings, boots offline and picks out the pier and the avatar; the test then puts the avatar on
 * the pier, presses the popup's button and lets the reset run. What it compares afterwards is plot
 * state, avatar position, colour index and the shared land material. The save must be written
 * before the boot, since the game reads it while starting.
 */
#include <gtest/gtest.h>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/rendering/Renderer.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PopupManager.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/finish/FinishController.h"
#include "game/core/finish/FinishPlaceBehaviour.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/player/StatKeys.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/screens/screens/FinishPopup.h"
#include "game/world/avatar/Player.h"
#include "platform/network/Reachability.h"
#include "tests/support/EngineFixture.h"

namespace {

// The shipped game, booted offline over a save in which the end bridge 5851 is open, with the finish map
// switched on in the cached server settings.
class FinishContentTest : public testsupport::EngineTest {
  protected:
    // A failed assertion here keeps the test body from running, so the body may use both pointers
    // without checking them.
    void SetUp() override {
        EngineTest::SetUp();
        // Lists the end bridge 5851 beside the first plots, so the pier can be reached without
        // buying the way there.
        engine::Prefs::SetString(game::StatKeys::OpenedGrids, "4749,4849,4850,5951,5851");
        engine::Prefs::SetString("settings", R"({"finishMapEnabled":"True"})");
        platform::DefaultReachability::Instance().Script(platform::NetworkReachability::None);
        content::RegisterContent();
        engine::Engine::Boot(content::BootScene);
        RunFor(3.0);
        // Both halves are needed: the controller must exist before it can be asked whether its
        // start-up has finished.
        ASSERT_TRUE(game::GameController::IsInstantiated() &&
                    game::GameController::Instance()->IsInitialized());
        place = engine::SceneObject::FindObjectOfType<game::FinishPlaceBehaviour>();
        ASSERT_NE(place, nullptr);
        avatar = engine::SceneObject::FindObjectOfType<game::Player>();
        ASSERT_NE(avatar, nullptr);
    }

    // Gives null both when there is no popup manager and when no popup is open, so a caller has
    // one case to test.
    static ZantraNavigation::PopupView* ShownPopup() {
        auto* popups = ZantraNavigation::Nav::Popup();
        return popups ? popups->ActivePopupView() : nullptr;
    }

    // Both objects belong to the loaded scene; the fixture only points at them.
    game::FinishPlaceBehaviour* place = nullptr;
    game::Player* avatar = nullptr;
};

// Walking onto the pier offers the finish popup; its continue button sails the avatar off, and behind the
// cover the world goes back to its first plots with the avatar on its start plot, on land of the next
// colour scheme.
TEST_F(FinishContentTest, ThePierOffersTheJourneysEndAndTheWorldStartsAgain) {
    EXPECT_FALSE(place->FinishCollider->ActiveSelf()) << "the finish map is on: the pier is open";
    game::GridBehaviour& start = *game::GameController::Instance()->GridController->Grids.Find(4749);
    // This pointer is used again after the reset, so the check also relies on the start plot being
    // kept and recoloured, not built anew.
    auto* land = start.GridGround->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(land, nullptr);
    // Copied by value, because the material itself is recoloured or exchanged later and a
    // reference would follow the change.
    const engine::Color firstLand = land->SharedMaterial()->GetColor();
    // Limits the error count at the end to the journey itself, leaving out whatever the boot
    // logged.
    engine::Log::ClearEntries();
    int resets = 0;
    game::FinishController::Reset().Subscribe(engine::Delegate<>::Wrap(place, [&resets] { ++resets; }));

    avatar->GetTransform().SetPosition(place->GetTransform().Position() + game::GameConfig::PlayerOffset);
    RunFor(0.5);
    // The cast gives null for no popup as well as for one of another kind, so either fails the
    // next line.
    auto* popup = dynamic_cast<game::FinishPopup*>(ShownPopup());
    ASSERT_NE(popup, nullptr) << "the finish popup is offered";

    popup->OnContinueToJourneyButtonClicked();
    // Covers the sailing, the cover and the reset behind it. Exactly one reset is expected, so a
    // repeated one in that time would fail too.
    RunFor(10.0);
    EXPECT_EQ(resets, 1);
    auto* grids = game::GameController::Instance()->GridController.Get();
    EXPECT_FALSE(grids->Grids.Find(5851)->IsOpen()) << "the end bridge is closed again";
    EXPECT_EQ(
        avatar->GetTransform().Position(),
        game::GridController::CalculateWorldPosition(avatar->StartGridId()) + game::GameConfig::PlayerOffset);
    // The index starts at 0 in this save and moves on by one, and the land's colour has to differ
    // along with it.
    EXPECT_EQ(game::PlayerData::Instance().GridColorIndex(), 1);
    EXPECT_NE(land->SharedMaterial()->GetColor(), firstLand);
    // Compares the material objects and not their colours: a plot with its own copy could look
    // right now and miss the next change of scheme.
    EXPECT_EQ(land->SharedMaterial(), avatar->MiniGames->_gridGrass) << "every plot shares the grass";
    EXPECT_EQ(engine::Log::Count(engine::LogType::Error), 0u);
}

}  // namespace
