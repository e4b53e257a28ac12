/*
 * Leads the player through the plot goals in ascending Order and keeps the finished ones in the
 * player data as comma-separated text. Construction loads the goals, marks those already stored
 * and makes the first open one active. While Begin's subscriptions last, each completion event
 * appends an order to the text and activates the next goal. GetTargetPosition reads the active
 * goal and answers the point to head for, updating or dropping CurrentPath on the way.
 */
#include "game/screens/guidance/SequenceNavigation.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/core/plots/GridController.h"
#include "game/world/avatar/Player.h"

namespace game {

namespace {

// The result has at least one entry: "" gives one empty string, and ",0,10" gives "", "0" and
// "10".
std::vector<std::string> SplitAtComma(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        parts.emplace_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

bool Contains(const std::vector<std::string>& entries, const std::string& entry) {
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

}  // namespace

SequenceNavigation::SequenceNavigation(Player* player, GridController* gridController)
    : NavigationBase(player, gridController), _updatedKeysWithV113{{"0", "0"},   {"1", "10"},  {"2", "20"},
                                                                   {"3", "30"},  {"15", "31"}, {"4", "61"},
                                                                   {"8", "61"},  {"5", "40"},  {"6", "50"},
                                                                   {"7", "60"},  {"9", "70"},  {"10", "71"},
                                                                   {"11", "80"}, {"12", "90"}, {"13", "91"}} {
    // Called from the body because the loading may move old ids over, which needs the id table
    // filled.
    LoadTutorialTargets();
}

SequenceNavigation::~SequenceNavigation() {
    // In a destructor this virtual call runs this class's own Dispose, which does nothing if the
    // subscriptions are already gone.
    Dispose();
}

// The split list is built on first use and kept until a completion resets it. The returned
// reference points into that cache, so it must not be held across a completion.
const std::vector<std::string>& SequenceNavigation::CompleteTutorials() {
    if (!_completeTutorials) {
        ChangeOldIdsToNewIds();
        _completeTutorials = SplitAtComma(PlayerData::Instance().CompletedTutorialsV113());
    }
    return *_completeTutorials;
}

// Merges the old list into the new one through the id table. With old ids "1,4,8" and an empty new
// list, the entries become "", "10" and "61", since 4 and 8 both map to 61, and ",10,61" is
// stored.
void SequenceNavigation::ChangeOldIdsToNewIds() {
    PlayerData& data = PlayerData::Instance();
    const std::string old = data.CompletedTutorials();
    if (IsBlank(old)) return;
    std::vector<std::string> list = SplitAtComma(data.CompletedTutorialsV113());
    for (const std::string& id : SplitAtComma(old)) {
        if (IsBlank(id)) continue;
        // An id without an entry in the table is dropped.
        auto it = _updatedKeysWithV113.find(id);
        if (it != _updatedKeysWithV113.end() && !Contains(list, it->second)) list.push_back(it->second);
    }
    std::string joined;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) joined += ',';
        joined += list[i];
    }
    // The emptied old list makes later calls return at the blank test, so the move happens once.
    data.SetCompletedTutorials("");
    data.SetCompletedTutorialsV113(joined);
}

bool SequenceNavigation::CanEnable() {
    const std::vector<std::string>& stored = CompleteTutorials();
    // Compares with the stored text rather than the Completed flags; the empty first entry matches
    // no order.
    return std::any_of(_tutorialTargets.begin(), _tutorialTargets.end(), [&stored](const auto& ref) {
        const NavigationTutorialTarget* target = ref.Get();
        return target && !Contains(stored, std::to_string(target->Order));
    });
}

void SequenceNavigation::LoadTutorialTargets() {
    _tutorialTargets.clear();
    // Null references are left out here, which lets the marking and the sort below use each target
    // without a check.
    if (const GridController* grids = _gridController.Get())
        for (const auto& ref : grids->NavigationTutorialTargets)
            if (ref) _tutorialTargets.push_back(ref);
    const std::vector<std::string>& stored = CompleteTutorials();
    for (const auto& ref : _tutorialTargets)
        if (Contains(stored, std::to_string(ref.Get()->Order))) ref.Get()->Completed = true;
    // Goals that share an Order keep the sequence in which the grid controller lists them.
    std::stable_sort(_tutorialTargets.begin(), _tutorialTargets.end(),
                     [](const auto& a, const auto& b) { return a.Get()->Order < b.Get()->Order; });
    // Needs the flags and the sort above: with ",0,10" stored and goals 0, 10 and 20, goal 20
    // becomes active.
    NavigationTutorialTarget::SetActiveTutorialTarget(FirstOpenTarget());
}

NavigationTutorialTarget* SequenceNavigation::FirstOpenTarget() const {
    for (const auto& ref : _tutorialTargets)
        if (NavigationTutorialTarget* target = ref.Get(); target && !target->Completed) return target;
    return nullptr;
}

// Only a running minigame hides the arrow; without a player or a minigame controller it may show.
bool SequenceNavigation::CanShowNavigationArrow() const {
    const Player* player = _player.Get();
    const MiniGameController* miniGames = player ? player->MiniGames.Get() : nullptr;
    return !miniGames || miniGames->CurrentMinigame() == MiniGames::None;
}

void SequenceNavigation::Begin() {
    // A second Begin must not subscribe again, or one completion could be stored twice.
    if (subscribed_) return;
    subscribed_ = true;
    GridController::GridOpened().Subscribe(this, &SequenceNavigation::OnGridOpened);
    NavigationTutorialTarget::TutorialCompleted().Subscribe(
        this, &SequenceNavigation::OnNavigationTutorialCompleted);
}

void SequenceNavigation::Dispose() {
    if (!subscribed_) return;
    subscribed_ = false;
    GridController::GridOpened().Unsubscribe(this, &SequenceNavigation::OnGridOpened);
    NavigationTutorialTarget::TutorialCompleted().Unsubscribe(
        this, &SequenceNavigation::OnNavigationTutorialCompleted);
}

void SequenceNavigation::OnGridOpened(GridBehaviour* /*grid*/) {
    LoadTutorialSources();
}

void SequenceNavigation::OnNavigationTutorialCompleted(NavigationTutorialTarget* target) {
    if (!target) return;
    // The split list has an entry even when nothing is stored, so the comma is written for the
    // first order too: "" becomes ",0", then ",0,10".
    const bool separate = !CompleteTutorials().empty();
    PlayerData& data = PlayerData::Instance();
    data.SetCompletedTutorialsV113(data.CompletedTutorialsV113() + (separate ? "," : "") +
                                   std::to_string(target->Order));
    // The cached split no longer matches the stored text.
    _completeTutorials.reset();
    // The next goal is found by the Completed flags, not by the text just stored.
    NavigationTutorialTarget* next = FirstOpenTarget();
    NavigationTutorialTarget::SetActiveTutorialTarget(next);
    if (!next) ForgetPathStart();
}

engine::Vector3 SequenceNavigation::GetTargetPosition() {
    NavigationTutorialTarget* goal = NavigationTutorialTarget::ActiveTutorialTarget();
    if (!goal) {
        // Raised last: the handler replaces this strategy.
        CurrentPath.reset();
        TutorialFinished.Raise();
        return engine::Vector3::Zero();
    }
    GridBehaviour* grid = goal->Object().GetComponent<GridBehaviour>();
    if (!grid) {
        // A route kept from an earlier plot goal leads somewhere else.
        CurrentPath.reset();
        return goal->GetTargetPosition();
    }
    // An open plot has met its goal. This call still answers that plot's position; the following
    // goal is handled by a later call.
    if (grid->IsOpen()) {
        goal->CompleteTutorial();
        CurrentPath.reset();
        return grid->GetTransform().Position();
    }
    const float price = grid->RequiredMoney;
    if (CanPayOrIsHalfFull(price)) {
        // The route ends at the plot's cell, while the returned point is its canvas if it has one.
        UpdatePath(CellOf(*grid));
        const engine::SceneObject* canvas = grid->Canvas.Get();
        return canvas ? canvas->GetTransform().Position() : grid->GetTransform().Position();
    }
    // The plot is still out of reach at this price, so both the route and the answer lead to a
    // source picked for it.
    const engine::Vector3 spot = GetSourceTarget(ChooseSourceType(price));
    UpdatePath(spot);
    return spot;
}

}  // namespace game
