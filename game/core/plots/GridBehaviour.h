#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ads/controller/ZanAdController.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/core/plots/ColliderTypes.h"

namespace game {

class GridController;
class NavigationTutorialTarget;

// One square land plot. A closed plot next to an open one shows a price sign; standing in its purchase
// trigger drains energy into its price (or, for a rewarded plot, starts a rewarded advert), and when it is
// paid the plot manager opens it. The plot also carries its walls, its required plot and the plots it pulls
// open with it.
class GridBehaviour : public engine::Behaviour {
  public:
    // What the scene sets on a plot.
    float RequiredMoney = 0.0f;
    float RequiredRewardedAmount = 0.0f;
    bool IsRewardedGrid = false;
    int PreRequiredGridAmount = 0;
    engine::Ref<engine::SceneObject> Canvas;
    engine::Ref<engine::SceneObject> Triggers;
    engine::Ref<engine::SceneObject> GridGround;
    // The guide goal of this plot, completed when the plot opens.
    engine::Ref<game::NavigationTutorialTarget> NavigationTutorialTarget;

    struct SceneParts {
        engine::Ref<engine::Text> RequiredGridText;
        engine::Ref<engine::Text> PriceText;
        engine::Ref<engine::SceneObject> EnergyContainer;
        engine::Ref<engine::SceneObject> RequiredLandContainer;
        engine::Ref<engine::SceneObject> WestCollider;
        engine::Ref<engine::SceneObject> EastCollider;
        engine::Ref<engine::SceneObject> NorthCollider;
        engine::Ref<engine::SceneObject> SouthCollider;
        engine::Template LandIcon;
    };
    void SetSceneParts(SceneParts parts) { _parts = std::move(parts); }
    void SetRequiredGridId(int id) { _requiredGridId = id; }
    void SetLinkedGridIds(std::vector<int> ids) { _linkedGridIds = std::move(ids); }
    void SetIncludeWorker(bool includeWorker, bool isWorkerOne) {
        _isIncludeWorker = includeWorker;
        _isWorkerOne = isWorkerOne;
    }
    void SetReason(std::string reason) { _reason = std::move(reason); }

    // Raised when the plot turns from closed to open.
    engine::Event<>& GridPrepared() { return gridPrepared_; }
    // Raised when a rewarded attempt of this plot ends, with whether the advert was watched.
    engine::Event<bool>& AdResulted() { return adResulted_; }
    // (true, which worker) when the ground of a plot that brings a worker has grown in.
    static engine::Event<bool, bool>& GridOpened();
    // The land icon's position, 3 s after an opening, just before the icon goes.
    static engine::Event<engine::Vector3>& GridOpenedAnimation();

    // Read from the object name "Grid_<id>" on first use; 0 when the name carries no id (logged).
    int Id();
    engine::Vector3 WorldPosition();
    bool IsOpen() const { return _isOpen; }
    // Writing true on a closed plot raises GridPrepared first.
    void SetIsOpen(bool value);
    bool IsDecreasingActivated() const { return _isDecreasingActivated; }
    const std::vector<int>& NeighborGridIds();
    int RequiredGridId() const { return _requiredGridId; }
    const std::vector<int>& LinkedGrids() const { return _linkedGridIds; }
    std::string HapticRoutineKey() const;

    void OpenGrid();
    void OpenGridCanvas();
    void InitializeClosedGrid();
    void InitializeClosedRewardedGrid();
    void SetMoney();
    void CloseTriggersAndCanvas();
    void CloseAllElements();
    void CloseAllContainers();
    void OpenAllColliders();
    void ToggleGridCollider(ColliderTypes type, bool on);
    bool IsAtLeastOneNeighborOpen();
    bool IsRequiredGridOpened();

    void DecreaseMoney();
    void StopDecreasingMoney();
    void RoundCalculationsOnExit();
    void PayRemainingCost();

    void WatchRewardedVideo();
    int GetInitialRewardedAmount();

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    using AdFormat = ZantraAds::ZanAdController::AdFormat;
    using Parameters = ZantraAds::ZanAdController::Parameters;

    static GridController* Controller();
    GridBehaviour* FindGrid(int id) const;
    void SetContainers();
    void SetCanvasLocation();
    void WriteRewardedCount();
    void WritePrice(float money);
    static void SetActive(const engine::Ref<engine::SceneObject>& o, bool active);
    void DrainStep(float price, float duration);
    void Unsubscribe();

    void OnLandOpened();
    void OnGridOpened(GridBehaviour* grid);

    void StartRewarded();
    void OnAdStarted(AdFormat format);
    void OnApplicationPaused(bool paused);
    void OnAdRequestResult(AdFormat format, ZantraAds::AdNetworkResult result);
    void OnAdFinished(AdFormat format, ZantraAds::AdUserResult result);
    void OnAdResulted(bool watched);
    void OnRewardedVideoFinished(const std::string& reason, ZantraAds::AdUserResult result,
                                 const Parameters& parameters);
    void EndAttemptSubscriptions();
    void EndAttempt();

    SceneParts _parts;
    int _requiredGridId = 0;
    std::vector<int> _linkedGridIds;
    bool _isIncludeWorker = false;
    bool _isWorkerOne = false;
    std::string _reason = "GridOpen";
    float _rewardedStartTimeout = 5.0f;

    int _id = 0;
    bool _cachedId = false;
    bool _isOpen = false;
    std::vector<int> _neighborGridIds;
    engine::Tween _moneyTweener;
    bool _hasMoneyTweener = false;
    float _moneyCounter = 0.0f;
    bool _isDecreasingActivated = false;
    bool _rewardedAdStarted = false;
    // Each rewarded attempt gets a number so that the late start check of an ended attempt does nothing.
    std::uint64_t _attempt = 0;
    bool _attemptRunning = false;
    bool _subscribed = false;

    engine::Event<> gridPrepared_;
    engine::Event<bool> adResulted_;
};

}  // namespace game
