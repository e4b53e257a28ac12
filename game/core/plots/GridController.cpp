/*
 * Carries the plots from stored text to open ground. Initialize waits for a fixed update, then
 * SetUp applies the stored openings first, because the rewarded plots after them test which
 * neighbours are open, and merges the prices last. Later openings go through OpenGrid, which
 * changes the plot at once and leaves neighbours, walls, events and bonuses to FollowUpOpening.
 * That starts a wall pass, which also takes the next linked plot off the queue, so linked plots
 * open one after another. An id packs a cell as row * GridIdDifference + column, which the
 * position, cell and wall code all rely on.
 */
#include "game/core/plots/GridController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/math/Mathf.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/screens/guidance/NavigationTutorialSource.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"

namespace game {

namespace {

using ZantraCoroutine::CoroutineController;

struct GridStatics {
    // ResetGrids does not clear this, so after a reset it is already true while the new set-up is
    // still waiting for its fixed update.
    bool isGridsInitialized = false;
    engine::Event<> onGridsInitialized;
    engine::Event<GridBehaviour*> gridOpened;
};

GridStatics& Statics() {
    static engine::ProcessLocal<GridStatics> statics;
    return *statics;
}

constexpr float FollowUpDelay = 0.32f;

}  // namespace

// An id added twice keeps its first place in the iteration order and only swaps the plot. For a
// new id the index is taken before the append, when the size equals the position the entry is
// about to get.
void GridDictionary::Add(int id, GridBehaviour* grid) {
    auto it = index_.find(id);
    if (it != index_.end()) {
        entries_[it->second].second = grid;
        return;
    }
    index_[id] = entries_.size();
    entries_.emplace_back(id, grid);
}

void GridDictionary::Clear() {
    entries_.clear();
    index_.clear();
}

GridBehaviour* GridDictionary::Find(int id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : entries_[it->second].second.Get();
}

bool GridController::IsGridsInitialized() {
    return Statics().isGridsInitialized;
}
engine::Event<>& GridController::OnGridsInitialized() {
    return Statics().onGridsInitialized;
}
engine::Event<GridBehaviour*>& GridController::GridOpened() {
    return Statics().gridOpened;
}

void GridController::Awake() {
    _remainingPricesSB.reserve(1600);
    // The economy's open-plot bonus counts the plots through this manager.
    if (auto* game = GameController::Instance()) {
        // The provider may outlive this manager, so it holds a Ref and answers 0 once the manager
        // is gone.
        engine::Ref<GridController> self(this);
        game->SetOpenedGridCountProvider([self] { return self ? self->GetOpenedGridCount() : 0; });
    }
}

void GridController::OnDestroy() {
    CoroutineController::StopCoroutine(std::string(GridColliderRoutineKey));
}

void GridController::Initialize() {
    engine::Ref<GridController> self(this);
    CoroutineController::DoAfterFixedUpdate([self] {
        if (self) self->SetUp();
    });
}

void GridController::SetUp() {
    InitializeGrids();
    CheckGridsColliders();
    InitializeRewardedGrids();
    InitializeGridRemainingPrices();
}

// Works in two passes: every stored opening is applied before any closed plot is looked at, since
// whether a closed plot shows its price depends on the open flags of its neighbours. In a single
// pass a plot could be hidden because its open neighbour came later in the table.
void GridController::InitializeGrids() {
    const bool scooterCheck = GameConfig::Instance().ScooterLandCheckEnabled.Value();
    // Empty entries (a list emptied by the id migration, say) are skipped rather than failing the set-up.
    const std::string openedGrids = PlayerData::Instance().OpenedGrids();
    for (std::string_view entry : SplitText(openedGrids, ',')) {
        if (entry.empty()) continue;
        auto id = ParseInt32(entry);
        GridBehaviour* grid = id ? Grids.Find(*id) : nullptr;
        if (!grid) {
            engine::Log::Warning("Opened plot entry \"" + std::string(entry) + "\" names no plot; skipped");
            continue;
        }
        grid->CloseTriggersAndCanvas();
        grid->SetIsOpen(true);
        if (grid->GridGround) grid->GridGround->SetActive(true);
    }

    for (const auto& [id, ref] : Grids.Entries()) {
        // The cell maps are filled for every id of the table, before the skips below, so open and
        // rewarded plots can be found by cell too.
        GridCell cell = GetGridVectorId(id);
        _gridIdByVectorId[cell] = id;
        _gridVectorIdById[id] = cell;
        GridBehaviour* grid = ref.Get();
        if (!grid || grid->IsOpen()) continue;
        if (!grid->IsRewardedGrid) {
            if (grid->IsAtLeastOneNeighborOpen())
                grid->InitializeClosedGrid();
            else
                grid->CloseAllElements();
            grid->SetIsOpen(false);
        }
        // With the check on, a plot beside the scooter land loses its triggers and canvas again
        // unless its required plot is open, even if an open neighbour has just made it
        // purchasable.
        if (scooterCheck) {
            const auto& neighbours = grid->NeighborGridIds();
            if (std::find(neighbours.begin(), neighbours.end(), _scooterLandId) != neighbours.end()) {
                GridBehaviour* required = Grids.Find(grid->RequiredGridId());
                if (!(required && required->IsOpen())) grid->CloseTriggersAndCanvas();
                grid->SetIsOpen(false);
            }
        }
    }

    // Both flags are set before the event so that a listener asking for them gets true. The
    // listeners run before SetUp reaches the rewarded plots and the price merge, so they must not
    // count on those results.
    _isInitialized = true;
    Statics().isGridsInitialized = true;
    OnGridsInitialized().Raise();
}

// Reads entries of the form id:count, so "5449:1" leaves plot 5449 one advert short of opening. A
// count of 0 opens the plot here directly, without OpenGrid, so no linked plots are queued and no
// follow-up runs.
void GridController::InitializeRewardedGrids() {
    std::string text = PlayerData::Instance().GridsRewardedOpenRemainings();
    if (text.empty()) text = std::string(DefaultRewardedList);
    const bool scooterCheck = GameConfig::Instance().ScooterLandCheckEnabled.Value();
    for (std::string_view entry : SplitText(text, '/')) {
        std::vector<std::string_view> parts = SplitText(entry, ':');
        if (entry.empty() || parts.size() < 2) continue;
        auto id = ParseInt32(parts[0]);
        auto count = ParseInt32(parts[1]);
        if (!id || !count) {
            engine::Log::Warning("Rewarded plot entry \"" + std::string(entry) +
                                 "\" is not id:count; skipped");
            continue;
        }
        GridBehaviour* grid = Grids.Find(*id);
        if (!grid) continue;
        grid->RequiredRewardedAmount = static_cast<float>(*count);
        CheckGridsColliders();
        // A zero amount sends the scooter land into the opening branch below, and this path skips
        // the test for an open neighbour. IsScooterLandOpened makes that test itself.
        if (*id == _scooterLandId && scooterCheck) {
            grid->RequiredRewardedAmount = 0.0f;
        } else {
            bool anyOpen = false;
            for (int n : grid->NeighborGridIds())
                if (GridBehaviour* neighbour = Grids.Find(n); neighbour && neighbour->IsOpen())
                    anyOpen = true;
            // The amount stays set on a hidden plot, so FollowUpOpening can show it later when a
            // neighbour opens.
            if (!anyOpen) {
                grid->CloseAllElements();
                continue;
            }
        }
        if (grid->RequiredRewardedAmount != 0.0f) {
            grid->InitializeClosedRewardedGrid();
        } else {
            grid->CloseTriggersAndCanvas();
            grid->SetIsOpen(true);
        }
    }
}

// An empty result means the list could not be read, and callers have to test for it. Only a
// malformed number is logged here.
std::optional<LandPriceData> GridController::ParseLandPriceData(std::string_view text) {
    bool badNumber = false;
    auto data = ParseIdValueList(text, &badNumber);
    if (!data && badNumber) {
        engine::Log::Error("A plot price entry is not a decimal integer");
        engine::Log::Error("__Data: " + std::string(text));
    }
    return data;
}

// Ids that are not in the plot table are left out, so a list that has been through here holds
// known plots only.
std::string GridController::GetStringLandPriceData(const LandPriceData& data) const {
    std::string out;
    const std::vector<int>& ids = data.Ids();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (!Grids.ContainsKey(ids[i])) continue;
        out += std::to_string(ids[i]) + ":" + std::to_string(data.Get(ids[i]));
        if (i + 1 != ids.size()) out += "/";
    }
    // The last id of the map may have no plot; the text still ends without a separator.
    if (!out.empty() && out.back() == '/') out.pop_back();
    return out;
}

// Merges three lists: the remote price, the saved reference price and the remaining price. A new
// remote price reaches a plot only while nothing has been paid, which shows as remaining equal to
// reference. With reference 100, remaining 100 and remote 150, both become 150; with remaining 40
// the plot keeps its 40.
void GridController::InitializeGridRemainingPrices() {
    PlayerData& data = PlayerData::Instance();
    const std::string remoteText = GameConfig::Instance().LandPrices.Value();
    auto remote = ParseLandPriceData(remoteText);
    if (!remote) {
        engine::Log::Error("The remote plot price list could not be read; the stored prices stay");
        return;
    }
    // A stored list that no longer reads starts again from the remote prices instead of stopping the merge.
    auto saved = ParseLandPriceData(data.GridPrices());
    bool changed = false;
    if (!saved) {
        saved = LandPriceData();
        changed = true;
    }
    auto remaining = ParseLandPriceData(data.GridsRemainingPrices());
    if (!remaining) {
        remaining = LandPriceData();
        changed = true;
    }
    for (int id : remote->Ids()) {
        const int remotePrice = remote->Get(id);
        // An id missing from a stored list takes the remote price first, so the comparison below
        // has a value on both sides. A plot new to both lists then compares equal and starts at
        // full price.
        if (!saved->Contains(id)) saved->Set(id, remotePrice);
        if (!remaining->Contains(id)) remaining->Set(id, remotePrice);
        if (remotePrice != saved->Get(id) && remaining->Get(id) == saved->Get(id)) {
            saved->Set(id, remotePrice);
            remaining->Set(id, remotePrice);
            changed = true;
        }
        if (GridBehaviour* grid = Grids.Find(id)) {
            // A negative price would pay energy out instead of in.
            grid->RequiredMoney = static_cast<float>(std::max(0, remaining->Get(id)));
            grid->SetMoney();
        }
    }
    if (changed) {
        data.SetGridPrices(GetStringLandPriceData(*saved));
        data.SetGridsRemainingPrices(GetStringLandPriceData(*remaining));
    }
}

// Unknown and already open plots are turned away first, so a repeated request or a linked id that
// was bought meanwhile neither raises the count nor queues its links again.
void GridController::OpenGrid(int id) {
    GridBehaviour* grid = Grids.Find(id);
    if (!grid || grid->IsOpen()) return;
    engine::Log::Info("OpenGrid " + std::to_string(id));
    // The count is cached before any opening at start-up; a cache still unset is counted first.
    if (_openedGridCount < 0) GetOpenedGridCount();
    ++_openedGridCount;
    grid->OpenGrid();
    for (int linked : grid->LinkedGrids()) _linkedGridQueue.push_back(linked);
    // A plot paid while the game quits (the save on quit settles a running drain) would never see its
    // delayed follow-up, and the level it earns would be lost for good; it runs at once then.
    if (engine::Application::IsQuitRequested()) {
        FollowUpOpening(id);
        return;
    }
    engine::Ref<GridController> self(this);
    CoroutineController::DoAfterGivenTime(FollowUpDelay, [self, id] {
        if (self) self->FollowUpOpening(id);
    });
}

// The opened plot's closed neighbours become purchasable here, whether or not they were hidden
// before. The bonuses come last and find the new plot already counted, because OpenGrid raised the
// count before scheduling this.
void GridController::FollowUpOpening(int id) {
    GridBehaviour* grid = Grids.Find(id);
    if (!grid) return;
    for (int n : grid->NeighborGridIds()) {
        GridBehaviour* neighbour = Grids.Find(n);
        if (!neighbour || neighbour->IsOpen()) continue;
        if (neighbour->IsRewardedGrid)
            neighbour->InitializeClosedRewardedGrid();
        else
            neighbour->InitializeClosedGrid();
    }
    CheckGridsColliders();
    if (game::NavigationTutorialTarget* goal = grid->NavigationTutorialTarget.Get()) goal->CompleteTutorial();
    GridOpened().Raise(grid);
    if (GameConfig::Instance().BonusCapacityPerOpenLandEnabled.Value()) {
        if (auto* calories = CalorieController::Instance()) {
            calories->UpgradeCalorieCapacityForOpenLands();
            calories->UpgradeEnergyCapacityForOpenLands();
        }
    }
}

void GridController::OpenGridCanvas(int id) {
    if (GridBehaviour* grid = Grids.Find(id); grid && !grid->IsOpen()) grid->OpenGridCanvas();
}

// The stored list is counted once and the result kept. OpenGrid then keeps it current, and
// ResetGrids puts back -1 to force a new count.
int GridController::GetOpenedGridCount() {
    if (_openedGridCount == -1)
        _openedGridCount = static_cast<int>(SplitText(PlayerData::Instance().OpenedGrids(), ',').size()) - 1;
    return _openedGridCount;
}

bool GridController::IsScooterLandOpened() {
    GridBehaviour* grid = Grids.Find(_scooterLandId);
    return grid && grid->IsOpen() && grid->IsAtLeastOneNeighborOpen();
}

// Columns run along x and rows along z. If GridIdDifference were 100, id 5449 would be row 54,
// column 49.
engine::Vector3 GridController::CalculateWorldPosition(int id) {
    const int row = id / GameConfig::GridIdDifference;
    const int column = id % GameConfig::GridIdDifference;
    return {static_cast<float>(column * GameConfig::GridDistance), 0.0f,
            static_cast<float>(row * GameConfig::GridDistance)};
}

GridCell GridController::GetGridVectorId(int id) const {
    return {id / GameConfig::GridIdDifference, id % GameConfig::GridIdDifference};
}

GridBehaviour* GridController::GetGridBehaviour(GridCell cell) const {
    auto it = _gridIdByVectorId.find(cell);
    return it == _gridIdByVectorId.end() ? nullptr : Grids.Find(it->second);
}

GridCell GridController::GetCell(engine::Vector3 worldPosition) const {
    // Until the physics service answers sphere overlaps, the plot under a position is the plot whose square
    // holds it: plots are GridDistance wide and centred on their world position.
    const float size = static_cast<float>(GameConfig::GridDistance);
    // Adding 0.5 before the floor centres each square on its plot. With a size of 10, x = 14 gives
    // 1.9 and column 1, while x = 15 gives 2.0 and column 2.
    const double row = std::floor(static_cast<double>(worldPosition.z) / size + 0.5);
    const double column = std::floor(static_cast<double>(worldPosition.x) / size + 0.5);
    // Tested in double before the casts, and written as a negation so that NaN is rejected too.
    // Without the column limit, a position past the last column would wrap round to a plot in the
    // next row.
    if (!(row >= 0.0 && row < 100000.0 && column >= 0.0 && column < GameConfig::GridIdDifference)) return {};
    const int id = static_cast<int>(row) * GameConfig::GridIdDifference + static_cast<int>(column);
    if (!Grids.Find(id)) return {};
    auto it = _gridVectorIdById.find(id);
    return it == _gridVectorIdById.end() ? GridCell{} : it->second;
}

void GridController::GetNavTutorialSources() {
    NavigationTutorialSources.clear();
    for (const auto& [id, entry] : Grids.Entries())
        if (GridBehaviour* grid = entry.Get())
            if (auto* source = grid->Object().GetComponentInChildren<NavigationTutorialSource>(true))
                NavigationTutorialSources.emplace_back(source);
}

void GridController::GetNavTutorialTargets() {
    NavigationTutorialTargets.clear();
    for (const auto& [id, entry] : Grids.Entries())
        if (GridBehaviour* grid = entry.Get())
            if (auto* target = grid->Object().GetComponentInChildren<game::NavigationTutorialTarget>(true);
                target && target->Order >= 0)
                NavigationTutorialTargets.emplace_back(target);
}

// The size is ignored. A cell without a plot counts as blocked, and so does every cell until
// InitializeGrids has filled the maps.
bool GridController::IsWalkable(GridCell cell, GridCell /*size*/) const {
    GridBehaviour* grid = GetGridBehaviour(cell);
    return grid && grid->IsOpen();
}

void GridController::SaveGridRemainingPrices() {
    _remainingPricesSB.clear();
    const auto& entries = Grids.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        GridBehaviour* grid = entries[i].second.Get();
        if (!grid) continue;
        // A running drain is settled before the price is read, so the saved number includes what
        // was paid up to now.
        if (grid->IsDecreasingActivated()) grid->RoundCalculationsOnExit();
        const int whole = engine::Mathf::RoundToInt(grid->RequiredMoney);
        _remainingPricesSB += std::to_string(entries[i].first) + ":" + std::to_string(whole);
        if (i + 1 != entries.size()) _remainingPricesSB += "/";
    }
    if (!_remainingPricesSB.empty() && _remainingPricesSB.back() == '/') _remainingPricesSB.pop_back();
    PlayerData::Instance().SetGridsRemainingPrices(_remainingPricesSB);
    _remainingPricesSB.clear();
}

void GridController::SaveRewardedAmounts() {
    std::string text;
    for (std::size_t i = 0; i < _rewardedGridIds.size(); ++i) {
        GridBehaviour* grid = Grids.Find(_rewardedGridIds[i]);
        if (!grid) continue;
        const float amount = grid->RequiredRewardedAmount;
        // Anything outside the int range, NaN included, becomes 0 because casting it would be
        // undefined. The float limit rounds up to 2147483648, which the strict comparison still
        // excludes. Fractions are cut, so 2.7 is stored as 2.
        const int whole = amount > 0.0f && amount < 2147483647.0f ? static_cast<int>(amount) : 0;
        text += std::to_string(_rewardedGridIds[i]) + ":" + std::to_string(whole);
        if (i + 1 != _rewardedGridIds.size()) text += "/";
    }
    if (!text.empty() && text.back() == '/') text.pop_back();
    PlayerData::Instance().SetGridsRewardedOpenRemainings(text);
}

void GridController::ResetGridPrices() {
    const std::string prices = GameConfig::Instance().LandPrices.Value();
    // The reference prices start over too: a reference left from a partly paid plot would never again
    // equal the remaining price, and later price changes from the server would never reach that plot.
    PlayerData::Instance().SetGridPrices(prices);
    PlayerData::Instance().SetGridsRemainingPrices(prices);
}

// Walls have to be put back here, since the wall pass only ever switches them off. Which plots
// open again is decided by the stored opened list, which the deferred set-up reads; prices are not
// reset here, that is ResetGridPrices.
void GridController::ResetGrids() {
    for (const auto& [id, ref] : Grids.Entries()) {
        if (GridBehaviour* grid = ref.Get()) {
            grid->SetIsOpen(false);
            grid->OpenAllColliders();
        }
    }
    _gridIdByVectorId.clear();
    _gridVectorIdById.clear();
    // Plots queued before the reset must not open for free in the new journey.
    _linkedGridQueue.clear();
    PlayerData::Instance().SetGridsRewardedOpenInitials(std::string(DefaultRewardedList));
    PlayerData::Instance().SetGridsRewardedOpenRemainings(std::string(DefaultRewardedList));
    _openedGridCount = -1;
    Initialize();
}

void GridController::CheckGridsColliders() {
    CoroutineController::StartCoroutine(HandleGridColliders(engine::Ref<GridController>(this)),
                                        std::string(GridColliderRoutineKey), true);
}

// The pairs are collected now and applied a frame later. The manager can be destroyed during the
// wait, hence the second test of self.
engine::Routine GridController::HandleGridColliders(engine::Ref<GridController> self) {
    if (!self) co_return;
    self->GridColliderTaskAsync();
    co_await engine::NextFrame();
    if (!self) co_return;
    self->ApplyWallPass();
}

// Only the neighbour has to be open, so a closed plot also drops its wall towards an open one. The
// pair keeps the neighbour's index, which ApplyWallPass turns back into an id.
void GridController::GridColliderTaskAsync() {
    _resultingTuplesList.clear();
    for (const auto& [id, ref] : Grids.Entries()) {
        GridBehaviour* grid = ref.Get();
        if (!grid) continue;
        const auto& neighbours = grid->NeighborGridIds();
        for (int i = 0; i < static_cast<int>(neighbours.size()); ++i)
            if (GridBehaviour* n = Grids.Find(neighbours[i]); n && n->IsOpen())
                _resultingTuplesList.emplace_back(grid, i);
    }
}

void GridController::ApplyWallPass() {
    auto pairs = std::move(_resultingTuplesList);
    _resultingTuplesList.clear();
    for (auto& [ref, i] : pairs) {
        GridBehaviour* grid = ref.Get();
        if (!grid) continue;
        const int id = grid->Id();
        const int n = grid->NeighborGridIds()[static_cast<std::size_t>(i)];
        // The id difference gives the side: for plot 5449, neighbour 5448 lies west and 5450 east,
        // and a whole GridIdDifference apart means south or north.
        if (id - n == 1) grid->ToggleGridCollider(ColliderTypes::West, false);
        if (n == id + 1) grid->ToggleGridCollider(ColliderTypes::East, false);
        if (id - n == GameConfig::GridIdDifference) grid->ToggleGridCollider(ColliderTypes::South, false);
        if (n == id + GameConfig::GridIdDifference) grid->ToggleGridCollider(ColliderTypes::North, false);
    }
    // One linked plot is opened per pass; its follow-up starts the next pass, which takes the next
    // id. The entry is removed before OpenGrid because that call appends to the same queue.
    if (!_linkedGridQueue.empty()) {
        const int next = _linkedGridQueue.front();
        _linkedGridQueue.erase(_linkedGridQueue.begin());
        OpenGrid(next);
    }
}

}  // namespace game
