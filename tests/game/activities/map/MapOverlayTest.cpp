/*
 * Exercises the map overlay of the in-game panel: opening and closing it, placing the avatar's
 * marker, scrolling the strip of region cards and locking or unlocking cards. Most tests load the
 * region world first and then act through the map's buttons, through bridge and reset events or
 * through a key press. A running tap hint serves as a probe, since it must pause while the map is
 * open and go on when it closes. Saved preferences and server settings are given before loading,
 * because they decide how the map starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/activities/map/MapController.h"
#include "game/activities/map/MapElement.h"
#include "game/activities/map/MapRegion.h"
#include "game/activities/map/RegionMapContainer.h"
#include "game/core/debug/DebugOptions.h"
#include "game/core/finish/FinishController.h"
#include "game/core/flow/GameController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/screens/guidance/TapTutorial.h"
#include "game/screens/guidance/TutorialController.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/world/avatar/Player.h"
#include "tests/support/game/world/RegionWorld.h"

namespace {

using engine::Vector2;
using game::MapElement;
using game::RegionMapContainer;

// The region world's map, as the in-game panel shows it; a tap hint runs.
class MapOverlayTest : public testsupport::game::RegionWorldTest {
  protected:
    // Called by each test instead of from SetUp, so a test can store a preference or server
    // setting beforehand.
    void LoadMapWorld() {
        LoadRegionWorld();
        map = world.Screens.InGame->MapElement();
        StartHint();
    }

    void StartHint() {
        auto* tutorials = game::TutorialController::Instance();
        engine::SceneObject& view = engine::SceneObject::Create("Tap", &tutorials->GetTransform());
        auto& tap = view.AddComponent<game::TapTutorial>();
        // CreateWith gives the object a RectTransform as its transform, which is what makes this
        // cast valid.
        tap.HandImage = &static_cast<engine::RectTransform&>(
            engine::SceneObject::CreateWith<engine::RectTransform>("Hand", &view.GetTransform())
                .GetTransform());
        view.SetActive(false);
        // Play looks the tutorial up by its type, so the hint has to be registered before it is
        // started.
        tutorials->_tutorialDictionary.Set(game::TutorialType::Tap, engine::Ref<game::TutorialBase>(&tap));
        tutorials->Play(game::TutorialType::Tap, {}, "", 1.0f, nullptr);
        hint = &tap;
    }

    RegionMapContainer& Card(int i) const { return *map->Containers.at(i); }
    // Looks at the object's own switch and ignores its parents, so a card can be checked even
    // while the map is closed.
    static bool Shows(const engine::Ref<engine::SceneObject>& o) { return o->ActiveSelf(); }
    // Takes the parents into account, unlike Shows: a marker on a hidden map counts as not shown.
    static bool MarkerShown(const RegionMapContainer& card) {
        return card._playerTarget->Object().ActiveInHierarchy();
    }
    float StripX() const { return map->_scrollRect->Content()->AnchoredPosition().x; }
    void ClickMap() { map->_mapButton->Click(); }
    void CloseMap() {
        map->_closeButton->Click();
        Steps(1);
    }
    void StandOn(int gridId) {
        PlaceAvatarOn(gridId);
        Steps(1);
    }
    void OpenBridge(int gridId) {
        game::GridBehaviour* bridge = world.Grids->Grids.Find(gridId);
        bridge->SetIsOpen(true);
        // Setting the plot open is not enough, because the cards react to this event.
        game::GridController::GridOpened().Raise(bridge);
    }

    MapElement* map = nullptr;
    game::TutorialBase* hint = nullptr;
};

TEST_F(MapOverlayTest, TheButtonOpensTheRegionsWithTheAvatarOnItsCardAndTheHintWaits) {
    LoadMapWorld();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->Object().ActiveInHierarchy());
    EXPECT_FALSE(Shows(map->_mapTarget));
    // Until the first press the button pulses under its red mark.
    EXPECT_TRUE(map->_redMark->Object().ActiveInHierarchy());
    EXPECT_TRUE(engine::Tweens::IsTweening(map->_mapButton->GetTransform()));

    ClickMap();
    // The press is stored as a preference, which is what keeps the button still in later sessions.
    EXPECT_EQ(engine::Prefs::GetInt(MapElement::MapClickedKey), 1);
    EXPECT_FALSE(map->_redMark->Object().ActiveInHierarchy());
    EXPECT_FALSE(engine::Tweens::IsTweening(map->_mapButton->GetTransform()));
    // The pulse can be stopped at any point of its swing, so the scale has to be put back to
    // exactly 1.
    EXPECT_EQ(map->_mapButton->GetTransform().LocalScale(), (engine::Vector3{1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(map->Enabled());
    EXPECT_TRUE(Shows(map->_mapTarget));
    EXPECT_TRUE(hint->IsPaused);

    ASSERT_EQ(map->Containers.size(), 2u);
    EXPECT_EQ(Card(0)._headerText->GetText(), "Region 1");
    EXPECT_EQ(Card(1)._headerText->GetText(), "Region 2");
    EXPECT_TRUE(Shows(Card(0)._unlockScreenParent));
    EXPECT_FALSE(Shows(Card(0)._lockScreenParent));
    EXPECT_TRUE(Shows(Card(1)._lockScreenParent));
    EXPECT_FALSE(Shows(Card(1)._unlockScreenParent));
    EXPECT_NE(Card(0)._backgroundImage->GetColor(), Card(1)._backgroundImage->GetColor());
    // The avatar stands a quarter across and a quarter up region 1, so the marker sits a quarter across the
    // 600-pixel picture; region 2's card shows none.
    EXPECT_TRUE(MarkerShown(Card(0)));
    EXPECT_EQ(Card(0)._playerTarget->AnchoredPosition(), (Vector2{150.0f, 150.0f}));
    EXPECT_FALSE(MarkerShown(Card(1)));
    EXPECT_EQ(StripX(), 0.0f);

    CloseMap();
    EXPECT_FALSE(map->Enabled());
    EXPECT_FALSE(Shows(map->_mapTarget));
    EXPECT_FALSE(MarkerShown(Card(0)));
    // Closing must let the hint go on, or it would stay frozen for the rest of the session.
    EXPECT_FALSE(hint->IsPaused);
}

TEST_F(MapOverlayTest, TheStripCentresTheAvatarsCardWithoutScrollingPastEitherEnd) {
    LoadMapWorld();
    // Two 700-pixel cards with 40 pixels around each make a 1520-pixel strip in a 1080-pixel window.
    const struct Row {
        int gridId;
        float stripX;
        bool marker;
    } rows[] = {
        // The first card would centre at +150: the strip stops at its left end.
        {4749, 0.0f, true},
        // The last card would centre at -590: the strip stops where that card reaches the window's edge.
        {4751, -440.0f, true},
        // Outside every region the ray finds nothing: no marker, the strip stays.
        {4755, -440.0f, false},
    };
    // The order matters: the last row expects the position that the row before it left behind.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.gridId);
        StandOn(r.gridId);
        // The strip and marker are set when the map opens, so each row moves the avatar first and
        // closes the map afterwards.
        map->Enable(true);
        EXPECT_EQ(StripX(), r.stripX);
        EXPECT_EQ(MarkerShown(Card(0)) || MarkerShown(Card(1)), r.marker);
        CloseMap();
    }
}

TEST_F(MapOverlayTest, TheJourneysEndLocksTheLaterRegionsAgainUntilTheirBridgesOpen) {
    LoadMapWorld();
    OpenBridge(4751);
    EXPECT_TRUE(Card(1).IsUnlocked());
    // The map is never opened in this test, so the cards must follow the events while hidden.
    EXPECT_TRUE(Shows(Card(1)._unlockScreenParent));

    game::FinishController::Reset().Raise();
    EXPECT_FALSE(Card(1).IsUnlocked());
    // The first region stays unlocked through the reset, so the next journey has a region to start
    // in.
    EXPECT_TRUE(Card(0).IsUnlocked());
    EXPECT_TRUE(Shows(Card(1)._lockScreenParent));
    EXPECT_TRUE(Shows(Card(0)._unlockScreenParent));

    OpenBridge(4751);
    EXPECT_TRUE(Shows(Card(1)._unlockScreenParent));
    EXPECT_FALSE(Shows(Card(1)._lockScreenParent));
}

TEST_F(MapOverlayTest, AMapOpenedOnceStopsPulsingForGood) {
    // Stored before the world loads, because the button decides at start whether to pulse.
    engine::Prefs::SetInt(MapElement::MapClickedKey, 1);
    LoadMapWorld();
    EXPECT_FALSE(map->_redMark->Object().ActiveInHierarchy());
    EXPECT_FALSE(engine::Tweens::IsTweening(map->_mapButton->GetTransform()));
}

TEST_F(MapOverlayTest, SwitchedOffRemotelyTheMapStaysHiddenAndCannotOpen) {
    ReceiveServerSettings(engine::Json{{"mapEnabled", "False"}});
    LoadMapWorld();
    EXPECT_FALSE(map->Object().ActiveInHierarchy());
    // A direct call is refused as well, so hiding the button is not the only thing that keeps the
    // map closed.
    map->Enable(true);
    EXPECT_FALSE(map->Enabled());
    EXPECT_FALSE(map->Object().ActiveInHierarchy());
    // A refused opening must not pause the hint, since no closing would follow to resume it.
    EXPECT_FALSE(hint->IsPaused);
}

TEST_F(MapOverlayTest, TheTestersKeyTogglesTheMapOnlyInBuildsWithDebugOptions) {
    LoadMapWorld();
    engine::Input::PressKey(engine::KeyCode::N);
    Steps(1);
    // The expected value depends on the build: with the debug options set to 1 the first press
    // opens the map, otherwise the key does nothing.
    EXPECT_EQ(map->Enabled(), TONDERA_DEBUG_OPTIONS_ENABLED == 1);
    engine::Input::PressKey(engine::KeyCode::N);
    Steps(1);
    // Holds in both builds: the second press closes the open map, or the map was never opened.
    EXPECT_FALSE(map->Enabled());
}

}  // namespace
