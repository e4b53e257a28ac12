#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "foundation/numbers/ScientificFloat.h"
#include "game/core/workers/WorkerCollectTypes.h"
#include "game/screens/cards/UpgradeState.h"
#include "game/screens/guidance/UINavigationTutorialController.h"

namespace ZantraAds {
class RewardedButtonBehaviour;
}  // namespace ZantraAds

namespace game {

class BarnBuildingBehaviour;
class RegionalWorkerController;
class UpgradeContainerElement;

// A region's upgrade card at its barn: one row per worker kind that hires the worker or raises its level
// (for coins, or after a rewarded advert), and a barn section that raises the barn's capacity. It follows
// the player's coins while it shows and keeps no progress of its own.
class UpgradeContainer : public engine::Behaviour {
  public:
    // First match wins: no open field, not hired, affordable, online, offline.
    static UpgradeState GetUpgradeState(bool gridOpenCheck, bool canUpgradeCheck, int level, bool online);

    std::vector<engine::Ref<UpgradeContainerElement>> _upgradeContainers;

    engine::Ref<engine::SceneObject> _barnPositiveContainer, _barnNegativeContainer, _barnAdContainer;
    engine::Ref<engine::Text> _barnPositiveLevelText, _barnNegativeLevelText, _barnAdLevelText;
    engine::Ref<engine::Text> _barnPositivePriceText, _barnNegativePriceText;
    engine::Ref<engine::SceneObject> _barnPositiveUpgradeTexts, _barnNegativeUpgradeTexts;
    engine::Ref<engine::SceneObject> _barnPositiveButtonText, _barnNegativeButtonText;
    engine::Ref<engine::Image> _barnPositiveFirstIcon, _barnPositiveSecondIcon, _barnPositiveThirdIcon;
    engine::Ref<engine::Image> _barnNegativeFirstIcon, _barnNegativeSecondIcon, _barnNegativeThirdIcon;
    engine::Ref<engine::Image> _barnAdFirstIcon, _barnAdSecondIcon, _barnAdThirdIcon;
    engine::Ref<engine::Text> _barnPositiveTextCurrent1, _barnPositiveTextCurrent2, _barnPositiveTextCurrent3;
    engine::Ref<engine::Text> _barnNegativeTextCurrent1, _barnNegativeTextCurrent2, _barnNegativeTextCurrent3;
    engine::Ref<engine::Text> _barnAdTextCurrent1, _barnAdTextCurrent2, _barnAdTextCurrent3;
    engine::Ref<engine::Text> _firstPositiveUpgradeText, _secondPositiveUpgradeText,
        _thirdPositiveUpgradeText;
    engine::Ref<engine::Text> _firstNegativeUpgradeText, _secondNegativeUpgradeText,
        _thirdNegativeUpgradeText;
    engine::Ref<engine::Text> _firstAdUpgradeText, _secondAdUpgradeText, _thirdAdUpgradeText;
    engine::Ref<ZantraAds::RewardedButtonBehaviour> _barnRewarded;

    // Raised after a barn upgrade.
    engine::Event<>& UpgradeStorageParticle() { return upgradeStorageParticle_; }

    void Initialize(const std::vector<WorkerCollectTypes>& workerTypes, int regionId, bool initialize);
    void Closed();
    void UITutorialCompleted(const std::string& tutorialKey, UITutorialType type);

    // Scene-bound handlers.
    void OnBarnUpgradeButtonClicked();
    void OnBarnRewardedClicked();
    void OnPlayerClickedCloseButton();

    void OnWorkerButtonClicked(UpgradeContainerElement& element);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void InitializeRow(int index, WorkerCollectTypes type, bool initialize);
    void UpgradeWorker(UpgradeContainerElement& element, bool isRewarded);
    void RefreshRow(UpgradeContainerElement& element);
    void InitializeBarn();
    void BarnButtonTexts(int level);
    void OnWorkerAdResulted(bool watched);
    void OnBardRewardAdResult(bool watched);
    void OnCoinAmountChanged(Tamvira::FloatingPoint::ScientificFloatPtr before);
    void StopWorkerAdResult();
    int KindIndex(WorkerCollectTypes type) const;
    BarnBuildingBehaviour* Barn() const;
    // Whether the worker may go one level up: below the top level and the coins cover the price.
    static bool CanUpgradeWorker(int level);

    std::vector<WorkerCollectTypes> _workerTypes;
    int _regionId = 0;
    engine::Ref<RegionalWorkerController> _regionalWorkerController;
    // The row whose advert is pending, or none.
    engine::Ref<UpgradeContainerElement> pendingAdRow_;
    engine::Event<> upgradeStorageParticle_;
    bool coinSubscribed_ = false;
};

}  // namespace game
