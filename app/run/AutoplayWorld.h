#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "game/core/economy/MiniGames.h"

namespace game {
class FinishPlaceBehaviour;
class GridBehaviour;
}  // namespace game

namespace app {

// What a player sees of the world from above: the plots (open, or on offer with their price), the
// activity spots standing on them and what each is good for, and the bonus coins lying about; and the way
// from one place to another over open plots, since closed plots are walled off. Read from the scene as it
// stands; nothing here changes it.
class AutoplayWorld {
  public:
    struct Spot {
        engine::Ref<engine::SceneObject> Object;
        game::MiniGames Kind = game::MiniGames::None;
        // Turns calories into energy (the gym); the others yield calories.
        bool Burns = false;
        // The plot it stands on.
        engine::Ref<game::GridBehaviour> Plot;
    };

    // Looks for the bonus coins again, and for the plots and spots when they may have changed.
    void Find();

    const std::vector<engine::Ref<game::GridBehaviour>>& Plots() const { return plots_; }
    const std::vector<Spot>& Spots() const { return spots_; }
    // Whether a spot can be used now: its plot is open and, for a candy tree, candies hang on it.
    static bool Usable(const Spot& spot);
    // The nearest bonus coin on an open plot, if one lies about.
    std::optional<engine::Vector3> Coin(engine::Vector3 from) const;
    // The cheapest plot on offer (its sign shown, bought with energy), if any.
    game::GridBehaviour* CheapestOnOffer() const;
    // What the pen the avatar stands in asks for next: the nearest trough still to fill while it asks for
    // feeding, the nearest animal grown round enough for the stick while it asks for a harvest; none when
    // the avatar is in no pen or the pen waits for its animals to eat.
    struct PenTask {
        engine::Vector3 At;
        bool Trough = false;
        // For a trough, the way from it to the side the food is thrown from (the pen's middle).
        engine::Vector3 Front;
    };
    std::optional<PenTask> PenWork(engine::Vector3 from) const;
    // The journey's end, once the plot before it is open.
    std::optional<engine::Vector3> Finish() const;

    // The plot id of a world position (row x 100 + column, 10 units a step).
    static int CellOf(engine::Vector3 at);
    bool IsOpen(int id) const;
    // Where to head for next on the way to `to`: the middle of the next plot on the shortest way over open
    // plots, or `to` itself when it lies on this plot or the next one (or no way is known).
    engine::Vector3 Waypoint(engine::Vector3 from, engine::Vector3 to) const;

  private:
    const game::GridBehaviour* Plot(int id) const;
    // Whether a plot or spot went away or the number of open plots moved since the last full search.
    bool SceneChanged() const;
    std::ptrdiff_t OpenPlots() const;

    std::vector<engine::Ref<game::GridBehaviour>> plots_;
    std::vector<Spot> spots_;
    std::vector<engine::Ref<engine::SceneObject>> coins_;
    engine::Ref<game::FinishPlaceBehaviour> finish_;
    int findsSinceFull_ = 0;
    std::ptrdiff_t openWhenFound_ = 0;
};

}  // namespace app
