#pragma once

#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/activities/minigames/BaseMiniGameBehaviour.h"
#include "game/activities/minigames/CandyTreeType.h"
#include "game/core/economy/ICalorieSource.h"

namespace game {

class CandyTree;
class FoodBehaviour;
class MiniGameBar;
class NavigationTutorialSource;
class NavigationTutorialTarget;
class ResourceFullIndicatorBehaviour;
class SpawnPointBehaviour;

// A candy tree: candies of one kind hang on its spawn points, up to the remote maximum, and grow back one
// every respawn time while the tree is not being shaken, the time the game was closed included. At least
// half full it offers the normal start, below half a rewarded start that refills it first. During a run the
// avatar holds the trunk and each tap shakes one random candy off, whose calories are gained at once and
// which feeds the avatar's fatness; the run ends when the tree is empty or the player exits. Each tree's
// count is saved in the player model under its index whenever it changes.
//
// The remote maximum and respawn time reach a division and a conversion to a count, so they are read
// guarded: a maximum below 1 counts as 1, and a respawn time that is not above zero means no regrowth.
class CandyTreeBehaviour : public BaseMiniGameBehaviour, public ICalorieSource {
  public:
    static constexpr float DropSpeed = 3.0f;
    // Seconds a dropped candy lies before it flies to the HUD.
    static constexpr float CandyCollectDelay = 3.0f;

    std::string RewardedReason() const override { return "CandyTree"; }
    MiniGames MiniGameType() const override { return MiniGames::CandyTree; }
    bool HaveRageMode() const override { return false; }

    CalorieSourceKind SourceKind() const override { return CalorieSourceKind::CandyTree; }
    int ShareCount() const override { return CurrentCandyCount(); }

    // Scene data.
    int _treeIndex = 0;
    CandyTreeType _candyTreeType = CandyTreeType::GummyBear;
    float _countPercentDivider = 2.0f;
    engine::Ref<engine::Transform> _playerPos;
    engine::Ref<engine::VirtualCamera> _vCam;
    // The full badge; the first one under the spot when the scene sets none.
    engine::Ref<ResourceFullIndicatorBehaviour> ResouceFull;
    // The guide's goal at this tree, completed by the first run, and its food-source marker, empty while the
    // tree is below its half mark.
    engine::Ref<game::NavigationTutorialTarget> NavigationTutorialTarget;
    engine::Ref<NavigationTutorialSource> NavigationFoodSource;

    // The fill rose from below the half mark to at least it.
    engine::Event<>& OnFillPercentStatusChanged() { return onFillPercentStatusChanged_; }

    int MAXCandyCount() const;
    int CurrentCandyCount() const { return static_cast<int>(_candies ? _candies->size() : 0); }
    float CalorieMultiplier() const { return CalorieMultiplierActivated ? _calorieMultiplier : 1.0f; }
    bool CalorieMultiplierActivated = false;
    bool IsMiniGameInProgress() const { return _miniGameInProgress; }

    void StartMiniGame() override;
    // The flag makes no difference: the tree is refilled, then the run starts.
    void StartMiniGameWithReward(bool startMiniGame) override;
    void OnShowMiniGameStartUI(MiniGameStartUIElement* uiElement, MiniGameBar* miniGameBar) override;
    // The HUD's exit button.
    void Stop() { EndCandyTreeMiniGame(); }
    // Grows every missing candy at once.
    void FillTree();
    // Drops every candy a little and lifts it back (for a clip of the tree; no caller in the game).
    void ShakeCandies();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    float RespawnTime() const;
    void ShowOwnLook();
    void LoadSavedCandies();
    void SpawnCandy(int amount);
    bool GrowOne();
    void SaveTreeIndexAndCandies();
    void UpdatePercentageStatus();
    void ToggleFullBadge(bool shown);

    void StartCandyTreeMiniGame();
    void EndCandyTreeMiniGame();
    void OnHold();
    void Shake();
    void ShakeAt(engine::Vector3 /*position*/) { Shake(); }
    void DropApple();
    void OnReset() { FillTree(); }
    // The regional multiplier of its kind; the journey reset leaves it as it is.
    void OnRegionTreeUnlocked(CandyTreeType type, float multiplier);
    void ListenForRegions(bool listen);
    void StopWobble();
    void Unsubscribe();
    engine::Routine BlendAnim();

    std::vector<engine::Ref<CandyTree>> _candyTreesList;
    engine::Ref<CandyTree> _shownTree;
    std::vector<engine::Ref<SpawnPointBehaviour>> _spawnPoints;
    std::vector<engine::Ref<FoodBehaviour>>* _candies = nullptr;
    std::vector<engine::Template> _candyPrefabs;
    engine::DateTime _lastSpawn;
    float _currentFillPercent = 0.0f;
    float _miniGameStartCandyCount = 0.0f;
    bool _miniGameInProgress = false;
    float _calorieMultiplier = 1.0f;
    engine::Ref<game::MiniGameBar> _miniGameBar;
    engine::RoutineHandle AnimRoutine;
    bool holdSubscribed_ = false;
    bool tapSubscribed_ = false;
    bool resetSubscribed_ = false;
    bool regionSubscribed_ = false;
    engine::Event<> onFillPercentStatusChanged_;
};

}  // namespace game
