/*
 * Keeps a cached picture of the plots, activity spots, coins and finish place, and answers what is
 * usable, worth fetching or next on the way. Find fills the cache and has to run before the
 * queries, which read only what it stored. Objects can vanish between two calls of Find, so the
 * queries check their references and skip the dead ones. Plot ids tie the parts together: CellOf
 * turns a position into an id, IsOpen looks that id up, and Coin and Waypoint use both to stay on
 * open ground.
 */
#include "app/run/AutoplayWorld.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <unordered_map>

#include "engine/core/Transform.h"
#include "game/activities/farms/EnergyFarmBehaviour.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/minigames/BarbellBehaviour.h"
#include "game/activities/minigames/CandyTreeBehaviour.h"
#include "game/activities/minigames/GymCenterBehaviour.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/activities/minigames/RopeJumpBehaviour.h"
#include "game/activities/minigames/WallClimbBehaviour.h"
#include "game/activities/pens/AnimalFarmBehaviour.h"
#include "game/core/config/GameConfig.h"
#include "game/core/finish/FinishPlaceBehaviour.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/world/animals/AnimalBehaviour.h"
#include "game/world/animals/FeedingTrough.h"
#include "game/world/feedback/RandomCoinBehaviour.h"

namespace app {

namespace {

using game::MiniGames;

// Searches for coins between two searches for everything.
constexpr int kFindsPerFullFind = 15;

// Measures along the ground only; a difference in height does not count.
float Flat(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Inactive objects are included, so a spot is already listed while it is switched off, and Usable
// decides at the time of asking. A spot with no plot above it gets an empty Plot and is never
// usable.
template <class T>
void AddSpots(std::vector<AutoplayWorld::Spot>& spots, MiniGames kind, bool burns) {
    for (T* spot : engine::SceneObject::FindObjectsOfType<T>(/*includeInactive=*/true))
        spots.push_back({engine::Ref<engine::SceneObject>(&spot->Object()), kind, burns,
                         engine::Ref<game::GridBehaviour>(
                             spot->Object().template GetComponentInParent<game::GridBehaviour>(true))});
}

// Spots found by tag are entered with Burns set to true, so only kinds that burn calories belong
// here.
void AddTagged(std::vector<AutoplayWorld::Spot>& spots, std::string_view tag, MiniGames kind) {
    for (engine::SceneObject* spot : engine::SceneObject::FindGameObjectsWithTag(tag))
        spots.push_back(
            {engine::Ref<engine::SceneObject>(spot), kind, true,
             engine::Ref<game::GridBehaviour>(spot->GetComponentInParent<game::GridBehaviour>(true))});
}

}  // namespace

std::ptrdiff_t AutoplayWorld::OpenPlots() const {
    return std::count_if(plots_.begin(), plots_.end(), [](const auto& ref) { return ref && ref->IsOpen(); });
}

// An empty plot list counts as a change, so the first Find is a full one, and so is each later one
// until plots exist.
bool AutoplayWorld::SceneChanged() const {
    if (plots_.empty() || std::any_of(plots_.begin(), plots_.end(), [](const auto& ref) { return !ref; }) ||
        std::any_of(spots_.begin(), spots_.end(), [](const Spot& spot) { return !spot.Object; }))
        return true;
    return OpenPlots() != openWhenFound_;
}

void AutoplayWorld::Find() {
    coins_.clear();
    for (game::RandomCoinBehaviour* coin :
         engine::SceneObject::FindObjectsOfType<game::RandomCoinBehaviour>())
        coins_.emplace_back(&coin->Object());
    // The plots and what stands on them stay where they are: they are searched for again only when
    // something of them went away or another plot opened, and now and then besides.
    if (++findsSinceFull_ < kFindsPerFullFind && !SceneChanged()) return;
    // Reached at the latest on the fifteenth call, after fourteen that refreshed only the coins,
    // or earlier when SceneChanged reports something.
    findsSinceFull_ = 0;
    plots_.clear();
    for (game::GridBehaviour* plot : engine::SceneObject::FindObjectsOfType<game::GridBehaviour>(true))
        plots_.emplace_back(plot);
    spots_.clear();
    AddTagged(spots_, game::MiniGameController::_walkingPadTag, MiniGames::WalkingPad);
    AddTagged(spots_, game::MiniGameController::_boxingTag, MiniGames::Boxing);
    // The last argument becomes Spot::Burns: true for the gym equipment, false for the tree, the
    // farms and the pens.
    AddSpots<game::BarbellBehaviour>(spots_, MiniGames::Barbell, true);
    AddSpots<game::GymCenterBehaviour>(spots_, MiniGames::GymCenter, true);
    AddSpots<game::RopeJumpBehaviour>(spots_, MiniGames::RopeJump, true);
    AddSpots<game::WallClimbBehaviour>(spots_, MiniGames::WallClimb, true);
    AddSpots<game::CandyTreeBehaviour>(spots_, MiniGames::CandyTree, false);
    AddSpots<game::FarmBehaviour>(spots_, MiniGames::Farm, false);
    AddSpots<game::EnergyFarmBehaviour>(spots_, MiniGames::GatoradeFarm, false);
    AddSpots<game::AnimalFarmBehaviour>(spots_, MiniGames::Animal, false);
    finish_ = engine::SceneObject::FindObjectOfType<game::FinishPlaceBehaviour>(true);
    // Has to follow the refill of plots_, since OpenPlots counts that list. A count taken from the
    // old list could differ from the new one and force another full search on the next call.
    openWhenFound_ = OpenPlots();
}

bool AutoplayWorld::Usable(const Spot& spot) {
    const game::GridBehaviour* plot = spot.Plot.Get();
    const engine::SceneObject* object = spot.Object.Get();
    // An open plot is not enough: the spot's own object must be active too, because the search
    // also collects inactive ones.
    if (!plot || !object || !plot->IsOpen() || !object->ActiveInHierarchy()) return false;
    if (spot.Kind == MiniGames::CandyTree)
        if (auto* tree = object->GetComponent<game::CandyTreeBehaviour>())
            return tree->CurrentCandyCount() > 0;
    return true;
}

std::optional<engine::Vector3> AutoplayWorld::Coin(engine::Vector3 from) const {
    std::optional<engine::Vector3> nearest;
    for (const engine::Ref<engine::SceneObject>& ref : coins_) {
        const engine::SceneObject* coin = ref.Get();
        if (!coin || !coin->ActiveInHierarchy()) continue;
        const engine::Vector3 at = coin->GetTransform().Position();
        // A coin over a closed plot, or over ground that has no plot, is out of reach and is
        // passed over.
        if (!IsOpen(CellOf(at))) continue;
        if (!nearest || Flat(at, from) < Flat(*nearest, from)) nearest = at;
    }
    return nearest;
}

game::GridBehaviour* AutoplayWorld::CheapestOnOffer() const {
    game::GridBehaviour* cheapest = nullptr;
    for (const engine::Ref<game::GridBehaviour>& ref : plots_) {
        game::GridBehaviour* plot = ref.Get();
        // Rewarded plots are left out because they are not bought with energy, so their price
        // cannot be compared.
        if (!plot || plot->IsOpen() || plot->IsRewardedGrid) continue;
        const engine::SceneObject* sign = plot->Canvas.Get();
        if (!sign || !sign->ActiveInHierarchy()) continue;
        // The strict comparison keeps the earlier plot in plots_ when two cost the same.
        if (!cheapest || plot->RequiredMoney < cheapest->RequiredMoney) cheapest = plot;
    }
    return cheapest;
}

std::optional<AutoplayWorld::PenTask> AutoplayWorld::PenWork(engine::Vector3 from) const {
    const game::AnimalFarmBehaviour* pen = nullptr;
    for (const Spot& spot : spots_) {
        if (spot.Kind != MiniGames::Animal || !Usable(spot)) continue;
        const auto* candidate = spot.Object->GetComponent<game::AnimalFarmBehaviour>();
        if (!candidate) continue;
        // A pen's area is about as wide as its troughs and eight units deep.
        const float reach =
            std::max(5.0f, 2.0f + 1.5f * static_cast<float>(candidate->FeedingTroughs().size()));
        // With up to two troughs the radius is 5; with four it is 2 + 1.5 * 4 = 8. The first pen
        // in spots_ that holds the point is taken, even if another one is nearer.
        if (Flat(spot.Object->GetTransform().Position(), from) < reach) {
            pen = candidate;
            break;
        }
    }
    if (!pen) return std::nullopt;
    std::optional<PenTask> nearest;
    const bool feeding = pen->SuggestedWorkingType == game::AnimalFarmWorkingType::Feeding;
    const engine::Vector3 forward = pen->GetTransform().Forward();
    // Points against the pen's forward direction, flattened to the ground and brought to length
    // one: a forward of (0, 0, 1) gives (0, 0, -1).
    const engine::Vector3 front = engine::Vector3{-forward.x, 0.0f, -forward.z}.Normalized();
    auto consider = [&](engine::Vector3 at) {
        if (!nearest || Flat(at, from) < Flat(nearest->At, from)) nearest = PenTask{at, feeding, front};
    };
    // Feeding looks at unfilled troughs and harvest at animals ready for it; for any other working
    // type nothing is considered and the result stays empty.
    if (feeding) {
        for (const engine::Ref<game::FeedingTrough>& trough : pen->FeedingTroughs())
            if (trough && !trough->ISFilled()) consider(trough->GetTransform().Position());
    } else if (pen->SuggestedWorkingType == game::AnimalFarmWorkingType::Harvest) {
        for (const game::AnimalBehaviour* animal : pen->Animals())
            if (animal->IsHunger()) consider(animal->GetTransform().Position());
    }
    return nearest;
}

std::optional<engine::Vector3> AutoplayWorld::Finish() const {
    const game::FinishPlaceBehaviour* finish = finish_.Get();
    // IsOpen is false for an id that no known plot has, so the finish also stays hidden until its
    // plot has been found.
    if (!finish || !finish->Object().ActiveInHierarchy() || !IsOpen(finish->RequiredGridId))
        return std::nullopt;
    return finish->GetTransform().Position();
}

int AutoplayWorld::CellOf(engine::Vector3 at) {
    // Plots are centred on multiples of the step, hence the rounding. With a step of 10 and a row
    // difference of 100, x = 21 and z = -9.6 give column 2 and row -1, so the id is -98.
    const float step = static_cast<float>(game::GameConfig::GridDistance);
    const float row = std::round(at.z / step);
    const float column = std::round(at.x / step);
    // Far outside any map the id means nothing; it only has to stay a plain number.
    if (!(std::fabs(row) < 1e6f && std::fabs(column) < 1e4f)) return 0;
    // The bounds above keep this product well inside an int, and their negated form also catches
    // NaN, for which both comparisons fail.
    return static_cast<int>(row) * game::GameConfig::GridIdDifference + static_cast<int>(column);
}

const game::GridBehaviour* AutoplayWorld::Plot(int id) const {
    for (const engine::Ref<game::GridBehaviour>& ref : plots_)
        if (game::GridBehaviour* plot = ref.Get(); plot && plot->Id() == id) return plot;
    return nullptr;
}

// An unknown id counts as closed, which is what keeps the search in Waypoint from running off the
// edge of the map.
bool AutoplayWorld::IsOpen(int id) const {
    const game::GridBehaviour* plot = Plot(id);
    return plot && plot->IsOpen();
}

engine::Vector3 AutoplayWorld::Waypoint(engine::Vector3 from, engine::Vector3 to) const {
    const int start = CellOf(from);
    const int goal = CellOf(to);
    // From a closed or unknown plot there is no way over open plots to look for, so the answer is
    // the straight line.
    if (start == goal || !IsOpen(start)) return to;
    // Neighbours in id terms: one column either way, then one row either way. Diagonal steps are
    // not allowed.
    const int steps[] = {1, -1, game::GameConfig::GridIdDifference, -game::GameConfig::GridIdDifference};
    for (int step : steps)
        if (start + step == goal) return to;
    // Breadth first over the open plots, from the goal, so that each plot knows its next step towards it;
    // the goal itself may be closed (a plot's sign stands at its edge).
    std::unordered_map<int, int> next;
    std::deque<int> queue{goal};
    next[goal] = goal;
    while (!queue.empty()) {
        const int at = queue.front();
        queue.pop_front();
        if (at == start) break;
        for (int step : steps) {
            const int n = at + step;
            // The first entry for a plot is kept, since breadth first reaches it by a shortest
            // way. Only open plots are queued, so the search ends once they run out.
            if (next.contains(n) || !IsOpen(n)) continue;
            next[n] = at;
            queue.push_back(n);
        }
    }
    const auto found = next.find(start);
    if (found == next.end()) return to;
    // Because the search ran from the goal, the entry for the start is the next plot to enter.
    // With start 0, goal 2 and plots 0 and 1 open, 2 leads to 1 and 1 to 0, so next[0] is 1.
    const int via = found->second;
    if (via == goal) return to;
    const game::GridBehaviour* plot = Plot(via);
    if (!plot) return to;
    engine::Vector3 middle = plot->GetTransform().Position();
    // Keeps the traveller's own height, so the heading stays level whatever the height of the
    // plot's origin.
    middle.y = from.y;
    return middle;
}

}  // namespace app
