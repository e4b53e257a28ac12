#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "game/core/plots/IGridManager.h"
#include "game/core/plots/LandPriceData.h"

namespace game {

class GridBehaviour;
class NavigationTutorialSource;
class NavigationTutorialTarget;

// The plot table: plot id -> plot, iterated in the order the scene stored it.
class GridDictionary {
  public:
    void Add(int id, GridBehaviour* grid);
    void Clear();
    // The plot, or null when the id is not in the table or its plot is gone.
    GridBehaviour* Find(int id) const;
    bool ContainsKey(int id) const { return index_.contains(id); }
    const std::vector<std::pair<int, engine::Ref<GridBehaviour>>>& Entries() const { return entries_; }

  private:
    std::vector<std::pair<int, engine::Ref<GridBehaviour>>> entries_;
    std::unordered_map<int, std::size_t> index_;
};

// The plot manager: the table of plots, their set-up at start and after a journey reset, the merge of the
// stored prices with the remote price list, the openings (paid, rewarded or linked), the walls between open
// plots, the path finder's walkability answers and the saved plot texts.
class GridController : public engine::Behaviour, public IGridManager {
  public:
    static constexpr std::string_view GridColliderRoutineKey = "GridColliderRoutine";
    static constexpr std::string_view DefaultRewardedList = "5449:1";

    // Scene data.
    GridDictionary Grids;
    void SetGridIds(std::vector<int> ids) { _gridIds = std::move(ids); }
    void SetRewardedGridIds(std::vector<int> ids) { _rewardedGridIds = std::move(ids); }
    void SetScooterLandId(int id) { _scooterLandId = id; }
    // The guide arrow's sources and goals found on the plots (goals with an order of 0 or more).
    std::vector<engine::Ref<NavigationTutorialSource>> NavigationTutorialSources;
    std::vector<engine::Ref<NavigationTutorialTarget>> NavigationTutorialTargets;

    // True from the end of the first set-up for the rest of the process.
    static bool IsGridsInitialized();
    static engine::Event<>& OnGridsInitialized();
    // 0.32 s after a plot opened.
    static engine::Event<GridBehaviour*>& GridOpened();

    int ScooterLandId() const { return _scooterLandId; }
    const std::vector<int>& GridIds() const { return _gridIds; }
    bool IsInitialized() const { return _isInitialized; }
    std::vector<int>& LinkedGridQueue() { return _linkedGridQueue; }

    void Initialize();
    void InitializeGridRemainingPrices();
    void OpenGrid(int id);
    void OpenGridCanvas(int id);
    int GetOpenedGridCount();
    bool IsScooterLandOpened();
    static engine::Vector3 CalculateWorldPosition(int id);
    GridCell GetGridVectorId(int id) const;
    GridBehaviour* GetGridBehaviour(GridCell cell) const;
    // The cell of the plot whose object (or one of its ancestors) lies under the position; (0, 0) when none.
    GridCell GetCell(engine::Vector3 worldPosition) const;
    bool IsWalkable(GridCell cell, GridCell size) const override;
    void SaveGridRemainingPrices();
    void SaveRewardedAmounts();
    void ResetGridPrices();
    void ResetGrids();
    void CheckGridsColliders();

    // Price list texts.
    static std::optional<LandPriceData> ParseLandPriceData(std::string_view text);
    std::string GetStringLandPriceData(const LandPriceData& data) const;

    // Authoring: rebuild the guide lists from the first marker below each plot of the table.
    void GetNavTutorialSources();
    void GetNavTutorialTargets();

    void Awake() override;
    void OnDestroy() override;

  private:
    void SetUp();
    void InitializeGrids();
    void InitializeRewardedGrids();
    void FollowUpOpening(int id);
    static engine::Routine HandleGridColliders(engine::Ref<GridController> self);
    void GridColliderTaskAsync();
    void ApplyWallPass();

    std::vector<int> _gridIds;
    std::vector<int> _rewardedGridIds;
    int _scooterLandId = 5449;

    int _openedGridCount = -1;
    std::unordered_map<GridCell, int, GridCellHash> _gridIdByVectorId;
    std::unordered_map<int, GridCell> _gridVectorIdById;
    std::string _remainingPricesSB;
    bool _isInitialized = false;
    std::vector<int> _linkedGridQueue;
    std::vector<std::pair<engine::Ref<GridBehaviour>, int>> _resultingTuplesList;
};

}  // namespace game
