#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/tween/Sequence.h"
#include "foundation/collections/SerializableDictionary.h"
#include "foundation/numbers/ScientificFloat.h"
#include "game/core/workers/WorkerCollectTypes.h"
#include "game/world/buildings/BarnUIElement.h"

namespace game {

class InGamePanel;
class NavigationTutorialTarget;

using CollectTypeElementsDictionary =
    ZantraUtils::SerializableDictionary::SerializableDictionary<WorkerCollectTypes,
                                                                engine::Ref<BarnUIElement>>;

// A map region's barn: the region's AI workers hand their produce in here, where it is stored per product
// up to a capacity that grows with the barn's level. The player sells the whole stock for coins and energy
// by walking in, and then gets the region's upgrade card. Level and stock are kept in the preference store
// under "Barn_Region:<region>:Level:" and "Barn_Region:<region>:<product>:", written at each change.
class BarnBuildingBehaviour : public engine::Behaviour {
  public:
    // Scene data.
    int _regionId = 1;
    CollectTypeElementsDictionary _collectTypeElements;
    std::vector<engine::Ref<engine::SceneObject>> _sacks;
    engine::Ref<game::NavigationTutorialTarget> NavigationTutorialTarget;
    // Where hired workers are placed and where they hand in.
    engine::Ref<engine::Transform> AIStartTransform;
    engine::Ref<engine::SceneObject> _vCam;
    engine::Ref<engine::CapsuleCollider> _capsuleCollider;
    float _defaultTriggerRadius = 1.0f;
    float _biggerTriggerRadius = 1.5f;
    engine::Ref<engine::ParticleSystem> _upgradeParticle;
    engine::Ref<engine::SceneObject> _model;

    int GetBarnLevel() const;
    void SaveBarnLevel(int level);
    int GetBarnCollectAmount(WorkerCollectTypes type) const;
    void SaveBarnCollectAmounts(WorkerCollectTypes type, int amount);
    // Per product. Remote settings that would leave it below 1 give 1, so the barn always holds something
    // and nothing divides by it.
    int GetCapacity() const;
    bool IsCollectCapacityFull(WorkerCollectTypes type) const;
    void CollectReward(WorkerCollectTypes type, int amount);

    void UpdateBarn();
    void UpgradeBarnWithAd();
    bool IsCoinEnoughForBarnUpgrade();
    int IncrementAmount() const;
    void UpdateBarnUI();
    void SellAllProducts();
    void ResetAll();
    void FillStorage();
    void TweenAllStoredAmounts();

    const std::vector<WorkerCollectTypes>& WorkerTypes() const { return _workerTypes; }
    bool IsTweening() const { return _isTweening; }
    bool IsPlayerInsideTrigger() const { return _isPlayerInsideTrigger; }
    int CurrentCapacity() const { return _currentCapacity; }
    int ShownSackCount() const;

    static std::string LevelKey(int regionId);
    static std::string StockKey(int regionId, WorkerCollectTypes type);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    static bool IsPlayer(const engine::Collider& collider);
    void SetUpBars();
    void ShowBar(WorkerCollectTypes type, int amount, int capacity);
    void UpdateSacks();
    engine::Tween BarCountdown(WorkerCollectTypes type, int from);
    // The coin upgrade's price at the current level. The level cap is reported once for each level
    // reached, however often the card asks.
    Tamvira::FloatingPoint::ScientificFloatPtr UpgradePrice();
    void OpenCardWhenSold();
    void OnStorageWorkerContainerClosed();
    void UpgradeAnimation();
    void SubscribePanel();
    void UnsubscribePanel();
    void SetCloseUpCamera(bool on);
    void SetTriggerRadius(float radius);
    void PlaySpawnAnimation();

    engine::Ref<InGamePanel> _inGamePanel;
    std::vector<WorkerCollectTypes> _workerTypes;
    int _currentCapacity = 0;
    bool _isTweening = false;
    bool _isPlayerInsideTrigger = false;
    engine::Vector3 targetPos;
    engine::Vector3 targetScale = engine::Vector3::One();
    engine::Sequence upgradeSequence;
    engine::Sequence spawnSequence;
    engine::Sequence saleSequence_;
    // The highest level at which the level cap was reported; 0 before any.
    int reportedMaxLevel_ = 0;
};

}  // namespace game
