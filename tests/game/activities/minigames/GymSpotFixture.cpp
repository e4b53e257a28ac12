/*
 * Builds the stage that the gym tests share and the small helpers they drive it with. SetUp loads
 * the plots, fixes every calorie base, assembles a mini-game bar by hand under the in-game panel
 * and fills the meters. The helpers then act through the game's own events, start panel and remote
 * settings, or read the bar and meter back. They rely on the pointers and the starting calorie
 * that SetUp stores, so a derived SetUp has to call this one first.
 */
#include "tests/game/activities/minigames/GymSpotFixture.h"

#include <cmath>

#include "backend/remote/ZanGmRemoteSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/navigation/PanelManager.h"
#include "game/activities/minigames/BarbellBehaviour.h"
#include "game/activities/minigames/GymCenterBehaviour.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/activities/minigames/RopeJumpBehaviour.h"
#include "game/activities/minigames/WallClimbBehaviour.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/input/InputController.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/screens/hud/MiniGameBar.h"
#include "game/screens/hud/MiniGameStartUIElement.h"

namespace gymtest {

std::vector<content::PlotRow> GymSpotTest::GymPlots() {
    return {
        {.Id = 4749, .Price = 1},
        {.Id = 4750, .Price = 1, .Objects = {{"ClimbingWall"}}},
        {.Id = 4751, .Price = 1, .Objects = {{"RopeJump"}}},
        {.Id = 4849, .Price = 1, .Objects = {{"Barbell"}}},
        {.Id = 4850, .Price = 1, .Objects = {{"GymMat"}}},
        {.Id = 4851, .Price = 1, .Objects = {{"RopeJump"}}},
    };
}

void GymSpotTest::SetUp() {
    AvatarWorldTest::SetUp();
    const std::string base = "1010";
    // Kept in a member because SetRemote changes one key and sends the whole set again.
    settings = engine::Json{{"barbellCalorieBase", base},
                            {"sportCenterCalorieBase", base},
                            {"ropeSkipCalorieBase", base},
                            {"wallClimbCalorieBase", base}};
    ReceiveServerSettings(settings);
    // 4851 is in the plot table but left out of this list, which keeps its rope jump closed.
    LoadWorld(GymPlots(), "4749,4750,4751,4849,4850");

    ::game::InGamePanel& inGame = *world.Screens.InGame;
    world.Screens.Panels->Open(std::string(::game::GameContentTypes::InGamePanel));
    engine::SceneObject& barObject =
        engine::SceneObject::CreateWith<engine::RectTransform>("MiniGameBar", &inGame.GetTransform());
    // The bar starts hidden, so BarShown is false until the game activates the object.
    barObject.SetActive(false);
    bar = &barObject.AddComponent<::game::MiniGameBar>();
    bar->_fillBar = &engine::SceneObject::CreateWith<engine::RectTransform>("Fill", &barObject.GetTransform())
                         .AddComponent<engine::Image>();
    bar->_text = &engine::SceneObject::CreateWith<engine::RectTransform>("Count", &barObject.GetTransform())
                      .AddComponent<engine::Text>();
    bar->_description =
        &engine::SceneObject::CreateWith<engine::RectTransform>("Description", &barObject.GetTransform())
             .AddComponent<engine::Text>();
    bar->_exit = &engine::SceneObject::CreateWith<engine::RectTransform>("Exit", &barObject.GetTransform())
                      .AddComponent<engine::Button>();
    // The panel and the fixture share this one bar, so the accessors below read what the game
    // writes.
    inGame._gameBar = bar;
    panel = world.Screens.Hud.StartPanel;

    auto& calories = *world.Calories;
    calories.SetCalorieCapacity(1000000);
    calories.SetEnergyCapacity(1000000);
    calories.SetCalorie(1000000.0f);
    // Read back rather than copied from the literal, so Burned measures from what the meter really
    // holds.
    startCalorie = calories.Calorie();
    ::game::MiniGameController::MiniGameEnded().Subscribe(
        engine::Delegate<::game::MiniGames>::Wrap([this](::game::MiniGames kind) { ended.push_back(kind); }));
    Steps(1);
}

// The plot must be loaded and carry a spot of type T, because both lookups are dereferenced
// directly.
template <class T>
T& GymSpotTest::SpotOn(int gridId) const {
    ::game::GridBehaviour* grid = world.Grids->Grids.Find(gridId);
    return *grid->Object().GetComponentInChildren<T>(true);
}

// The template body lives in this source file, so other test files link only against the types
// instantiated here. A new kind of spot needs its own line.
template ::game::BarbellBehaviour& GymSpotTest::SpotOn<::game::BarbellBehaviour>(int) const;
template ::game::GymCenterBehaviour& GymSpotTest::SpotOn<::game::GymCenterBehaviour>(int) const;
template ::game::RopeJumpBehaviour& GymSpotTest::SpotOn<::game::RopeJumpBehaviour>(int) const;
template ::game::WallClimbBehaviour& GymSpotTest::SpotOn<::game::WallClimbBehaviour>(int) const;

// Sends the full set with one key replaced, so the values from SetUp and from earlier calls stay
// in force.
void GymSpotTest::SetRemote(const std::string& key, const std::string& value) {
    settings[key] = value;
    ZantraGM::ZanGmRemoteSettings::Shared()->ReceiveSettingsText(settings.dump());
}

// Raises the event directly, so no collider has to touch the avatar.
void GymSpotTest::ShowPanelFor(::game::IMiniGame& spot) {
    ::game::MiniGameController::ShowMiniGameStartUI().Raise(&spot);
}

void GymSpotTest::ClickStart() {
    panel->StartMiniGame();
}

void GymSpotTest::Tap() {
    ::game::InputController::Tapped().Raise(engine::Vector3{});
}

// Checks before each frame and once more after the last, so a condition that already holds costs
// no frame and one met by the final frame still counts.
bool GymSpotTest::StepUntil(const std::function<bool()>& condition, double seconds) {
    for (double t = 0.0; t < seconds; t += kStep) {
        if (condition()) return true;
        Steps(1);
    }
    return condition();
}

float GymSpotTest::Burned() const {
    return startCalorie - world.Calories->Calorie();
}

// Truncates as the burn does: a share of 0.03 gives 1010 * 0.03 = 30.3, so 30, and a share of 1
// gives 1010.
float GymSpotTest::Whole(float share) {
    return std::trunc(kBase * share);
}

std::string GymSpotTest::BarText() const {
    return bar->_text->GetText();
}
float GymSpotTest::BarFill() const {
    return bar->_fillBar->FillAmount();
}
bool GymSpotTest::BarShown() const {
    return bar->Object().ActiveSelf();
}
bool GymSpotTest::ExitShown() const {
    return bar->_exit->Object().ActiveSelf();
}

}  // namespace gymtest
