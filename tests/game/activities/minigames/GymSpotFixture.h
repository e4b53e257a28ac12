#pragma once

#include <functional>
#include <string>
#include <vector>

#include "content/world/PlotTable.h"
#include "engine/json/JsonUtility.h"
#include "engine/math/Vector3.h"
#include "game/core/economy/MiniGames.h"
#include "tests/support/game/world/AvatarWorld.h"

namespace game {
class IMiniGame;
class MiniGameBar;
class MiniGameStartUIElement;
}  // namespace game

namespace gymtest {

// The avatar world with a gym spot of each kind on its own plot, the HUD's mini-game bar and start panel in
// the in-game panel, and meters large enough that no burn is cut short:
//
//   4849 barbell     4850 gym mat     4851 rope jump (closed)
//   4749 (start)     4750 wall        4751 rope jump
//
// Every calorie base is 1010 at storage level 1, so burns of a share of it come out as whole calories that
// the tests can name.
class GymSpotTest : public testsupport::game::AvatarWorldTest {
  protected:
    static constexpr float kBase = 1010.0f;

    void SetUp() override;
    static std::vector<content::PlotRow> GymPlots();

    // The first spot of the type on the plot.
    template <class T>
    T& SpotOn(int gridId) const;

    // A server value that arrives while the game runs (the others stay as received).
    void SetRemote(const std::string& key, const std::string& value);

    // The dispatcher's contact with the spot: the start panel shows for it and attaches it.
    void ShowPanelFor(::game::IMiniGame& spot);
    // The start panel's button.
    void ClickStart();
    // The input controller's tap, as a finger's short touch raises it.
    static void Tap();
    // Frames of one physics step until the condition holds; false when it does not within the time.
    bool StepUntil(const std::function<bool()>& condition, double seconds = 10.0);

    // Calories burnt since SetUp (the meter only ever drops by whole calories).
    float Burned() const;
    // A share of the base as one burn takes it: only the whole calories.
    static float Whole(float share);

    std::string BarText() const;
    float BarFill() const;
    bool BarShown() const;
    bool ExitShown() const;

    // The current activity each time MiniGameEnded is raised.
    std::vector<::game::MiniGames> ended;
    engine::Json settings;
    ::game::MiniGameBar* bar = nullptr;
    ::game::MiniGameStartUIElement* panel = nullptr;
    float startCalorie = 0.0f;
};

}  // namespace gymtest
