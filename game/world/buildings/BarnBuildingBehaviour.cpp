/*
 * Keeps level and stock in the preference store and reads them back at each use, so bars, sacks
 * and prices follow the stored values. Produce comes in through CollectReward, which clamps, saves
 * and redraws. SellAllProducts empties the store and pays at once, then lets the bars count down
 * for show. The _isTweening flag ties that countdown to the player's visit: the card waits until
 * it is false. Awake has to fetch the region's product list first, because the loops over the
 * stock run on it.
 */
#include "game/world/buildings/BarnBuildingBehaviour.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tweens.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/world/buildings/BuildingAnimations.h"

namespace game {

using Tamvira::FloatingPoint::ScientificFloatPtr;

// ---- stored state

std::string BarnBuildingBehaviour::LevelKey(int regionId) {
    return "Barn_Region:" + std::to_string(regionId) + ":Level:";
}

std::string BarnBuildingBehaviour::StockKey(int regionId, WorkerCollectTypes type) {
    return "Barn_Region:" + std::to_string(regionId) + ":" + WorkerCollectTypeName(type) + ":";
}

// A region with nothing stored counts as level 1.
int BarnBuildingBehaviour::GetBarnLevel() const {
    return engine::Prefs::GetInt(LevelKey(_regionId), 1);
}

void BarnBuildingBehaviour::SaveBarnLevel(int level) {
    engine::Prefs::SetInt(LevelKey(_regionId), level);
}

int BarnBuildingBehaviour::GetBarnCollectAmount(WorkerCollectTypes type) const {
    return engine::Prefs::GetInt(StockKey(_regionId, type), 0);
}

void BarnBuildingBehaviour::SaveBarnCollectAmounts(WorkerCollectTypes type, int amount) {
    engine::Prefs::SetInt(StockKey(_regionId, type), amount);
}

int BarnBuildingBehaviour::GetCapacity() const {
    GameConfig& config = GameConfig::Instance();
    // Saving a level does not cap it, so the cap is applied here and the room stops growing at
    // MaxUpgradeLevel.
    const int level = std::min(GetBarnLevel(), GameConfig::MaxUpgradeLevel);
    // Level 1 has just the initial room: with an initial 100 and an increase of 50, level 3 gives
    // 100 + 50 * 2 = 200. The 64-bit arithmetic keeps large settings from overflowing before the
    // clamp.
    const std::int64_t capacity = static_cast<std::int64_t>(config.BarnInitialCapacity.Value()) +
                                  static_cast<std::int64_t>(config.BarnCapacityIncreaseAmount.Value()) *
                                      (static_cast<std::int64_t>(level) - 1);
    return static_cast<int>(std::clamp<std::int64_t>(capacity, 1, std::numeric_limits<int>::max()));
}

int BarnBuildingBehaviour::IncrementAmount() const {
    return GameConfig::Instance().BarnCapacityIncreaseAmount.Value();
}

// Tests for at least the capacity, not equality, since a stored stock may exceed a capacity that
// has become smaller.
bool BarnBuildingBehaviour::IsCollectCapacityFull(WorkerCollectTypes type) const {
    return GetBarnCollectAmount(type) >= GetCapacity();
}

// ---- produce in

void BarnBuildingBehaviour::CollectReward(WorkerCollectTypes type, int amount) {
    const int capacity = GetCapacity();
    // Whatever does not fit is dropped: 95 in stock plus 20 with a capacity of 100 saves 100. The
    // sum is widened first so that it cannot overflow, and a negative amount stops at 0.
    const int stock = static_cast<int>(std::clamp<std::int64_t>(
        static_cast<std::int64_t>(GetBarnCollectAmount(type)) + amount, 0, capacity));
    SaveBarnCollectAmounts(type, stock);
    ShowBar(type, stock, capacity);
    UpdateSacks();
}

// Each amount passes through the clamp in CollectReward, so a small barn ends up exactly full.
void BarnBuildingBehaviour::FillStorage() {
    CollectReward(WorkerCollectTypes::Pig, 1000);
    CollectReward(WorkerCollectTypes::Cow, 800);
    CollectReward(WorkerCollectTypes::Burger, 500);
    CollectReward(WorkerCollectTypes::GatoradeCauldron, 500);
    CollectReward(WorkerCollectTypes::Pizza, 500);
    CollectReward(WorkerCollectTypes::Donut, 500);
}

// ---- the sign and the sacks

void BarnBuildingBehaviour::ShowBar(WorkerCollectTypes type, int amount, int capacity) {
    engine::Ref<BarnUIElement> bar;
    // A product without a bar on the sign is skipped here; its stock is kept all the same.
    if (!_collectTypeElements.TryGetValue(type, bar) || !bar) return;
    bar->Initialize(amount, capacity);
}

void BarnBuildingBehaviour::UpdateBarnUI() {
    _currentCapacity = GetCapacity();
    for (WorkerCollectTypes type : _workerTypes) ShowBar(type, GetBarnCollectAmount(type), _currentCapacity);
}

void BarnBuildingBehaviour::SetUpBars() {
    _currentCapacity = GetCapacity();
    // Only bars of the region's own products are switched on, each with its stored amount already
    // drawn.
    for (WorkerCollectTypes type : _workerTypes) {
        engine::Ref<BarnUIElement> bar;
        if (_collectTypeElements.TryGetValue(type, bar) && bar) bar->Object().SetActive(true);
        ShowBar(type, GetBarnCollectAmount(type), _currentCapacity);
    }
}

// The filled share of the region's whole room, in sacks, counted in whole numbers so that an exact share
// shows its sack.
void BarnBuildingBehaviour::UpdateSacks() {
    std::int64_t stock = 0;
    // A negative stored value counts as nothing, so it cannot cancel out another product's stock.
    for (WorkerCollectTypes type : _workerTypes) stock += std::max(0, GetBarnCollectAmount(type));
    const std::int64_t room =
        static_cast<std::int64_t>(GetCapacity()) * static_cast<std::int64_t>(_workerTypes.size());
    // An empty product list makes the room 0, which must not reach the division below.
    if (room <= 0) return;
    const std::int64_t sacks = static_cast<std::int64_t>(_sacks.size());
    // Multiplying before dividing keeps the fraction: 150 in stock, 6 sacks and a room of 300 give
    // 900 / 300 = 3, while 150 / 300 first would give 0.
    const std::int64_t shown = std::min(sacks, stock * sacks / room);
    // Sacks are only ever switched on here. Hiding them is left to SellAllProducts and ResetAll,
    // so code that lowers the stock in another way has to hide them itself.
    for (std::int64_t i = 0; i < shown; ++i)
        if (engine::SceneObject* sack = _sacks[static_cast<std::size_t>(i)].Get()) sack->SetActive(true);
}

int BarnBuildingBehaviour::ShownSackCount() const {
    return static_cast<int>(
        std::count_if(_sacks.begin(), _sacks.end(),
                      [](const engine::Ref<engine::SceneObject>& s) { return s && s->ActiveSelf(); }));
}

// Animates the bar alone, from the given number down to 0, without reading or writing the stock.
// That lets the sale save 0 first and still show the old amount running out.
engine::Tween BarnBuildingBehaviour::BarCountdown(WorkerCollectTypes type, int from) {
    // Both lambdas share this counter and run after the method has returned, so it lives on the
    // heap and not in a local.
    auto counter = std::make_shared<int>(from);
    engine::Ref<BarnBuildingBehaviour> self(this);
    return engine::Tweens::To([counter] { return *counter; },
                              [counter, self, type](int value) {
                                  *counter = value;
                                  // The barn can be destroyed while the tween is running, hence
                                  // the lookup on each step.
                                  if (BarnBuildingBehaviour* barn = self.Get())
                                      barn->ShowBar(type, value, barn->GetCapacity());
                              },
                              0, 1.0f)
        .SetUpdate(engine::UpdateType::Fixed);
}

// Starts each bar at full capacity, whatever is stored, and leaves both the stock and _isTweening
// as they are.
void BarnBuildingBehaviour::TweenAllStoredAmounts() {
    engine::Sequence sequence =
        engine::Tweens::MakeSequence().SetUpdate(engine::UpdateType::Fixed).SetTarget(*this);
    const int capacity = GetCapacity();
    for (WorkerCollectTypes type : _workerTypes) sequence.Join(BarCountdown(type, capacity));
}

// ---- sale

void BarnBuildingBehaviour::SellAllProducts() {
    // Entering again may interrupt an earlier countdown. Left running, it would write to the same
    // bars as the new one, and its closing callback could clear _isTweening too early.
    saleSequence_.Kill();
    saleSequence_ = engine::Tweens::MakeSequence().SetUpdate(engine::UpdateType::Fixed).SetTarget(*this);
    // Cleared by hand, not left to the callback of the killed sequence. It turns true again below
    // only if something is sold.
    _isTweening = false;
    for (const engine::Ref<engine::SceneObject>& sack : _sacks)
        if (sack) sack->SetActive(false);

    GameConfig& config = GameConfig::Instance();
    PlayerData& player = PlayerData::Instance();
    for (WorkerCollectTypes type : _workerTypes) {
        // The amount is taken before the stock is zeroed, and payment does not wait for the
        // animation. 40 pieces at a coin multiplier of 2.5 add 100 coins at once.
        const int n = std::max(0, GetBarnCollectAmount(type));
        SaveBarnCollectAmounts(type, 0);
        player.SetCoinAmount(player.CoinAmount() +
                             static_cast<double>(n) *
                                 static_cast<double>(config.BarnEarnedCoinMultiplier.Value()));
        // Without a calorie controller the coins are still paid and the energy is left out.
        if (CalorieController* calories = CalorieController::Instance())
            calories->AddEnergy(static_cast<float>(
                static_cast<double>(n) * static_cast<double>(config.BarnEarnedEnergyMultiplier.Value())));
        // Products with no stock add no countdown. If all are empty, _isTweening stays false and
        // the card has nothing to wait for.
        if (n >= 1) {
            _isTweening = true;
            saleSequence_.Join(BarCountdown(type, n));
        }
    }
    engine::Ref<BarnBuildingBehaviour> self(this);
    // Appended after the joined countdowns, so the flag drops once they have finished.
    saleSequence_.AppendCallback([self] {
        if (BarnBuildingBehaviour* barn = self.Get()) barn->_isTweening = false;
    });
}

// ---- upgrades

ScientificFloatPtr BarnBuildingBehaviour::UpgradePrice() {
    GameController* game = GameController::Instance();
    // A null price means there is no game controller to ask; callers have to test for it before
    // comparing or paying.
    if (!game) return nullptr;
    const int level = GetBarnLevel();
    // Merely asking for the price can send this report, so IsCoinEnoughForBarnUpgrade is not a
    // pure query.
    if (level >= GameConfig::MaxUpgradeLevel && level > reportedMaxLevel_) {
        reportedMaxLevel_ = level;
        game->EconomyController().ReportStorageLevelReachedMax();
    }
    return game->EconomyController().GetStorageUpgradePrice(level, false, true);
}

bool BarnBuildingBehaviour::IsCoinEnoughForBarnUpgrade() {
    const ScientificFloatPtr price = UpgradePrice();
    return price && PlayerData::Instance().CoinAmount() >= price;
}

void BarnBuildingBehaviour::UpdateBarn() {
    // Fetched before the level is raised, because UpgradePrice reads the stored level and would
    // otherwise charge for the next one.
    const ScientificFloatPtr price = UpgradePrice();
    if (!price) {
        engine::Log::Error("[BarnBuildingBehaviour] No game controller to price the barn; nothing bought");
        return;
    }
    PlayerData& player = PlayerData::Instance();
    if (player.CoinAmount() < price) return;
    SaveBarnLevel(GetBarnLevel() + 1);
    player.SetCoinAmount(player.CoinAmount() - price);
    // Selling comes after the payment, so the coins from this sale cannot help to pay for the
    // upgrade that triggers it.
    SellAllProducts();
    // Refreshes _currentCapacity, which still holds the room of the old level.
    UpdateBarnUI();
}

// Follows the coin upgrade but asks for no price, so it also works without a game controller.
void BarnBuildingBehaviour::UpgradeBarnWithAd() {
    SaveBarnLevel(GetBarnLevel() + 1);
    SellAllProducts();
    UpdateBarnUI();
}

// Drops the stock without paying for it, unlike a sale.
void BarnBuildingBehaviour::ResetAll() {
    saleSequence_.Kill();
    _isTweening = false;
    // Saved before the capacity is read, so that the empty bars show the room of level 1.
    SaveBarnLevel(1);
    // Lets the level cap be reported again when the barn is built up anew.
    reportedMaxLevel_ = 0;
    const int capacity = GetCapacity();
    for (WorkerCollectTypes type : _workerTypes) {
        SaveBarnCollectAmounts(type, 0);
        ShowBar(type, 0, capacity);
    }
    for (const engine::Ref<engine::SceneObject>& sack : _sacks)
        if (sack) sack->SetActive(false);
}

// ---- life

void BarnBuildingBehaviour::Awake() {
    _currentCapacity = GetCapacity();
    if (RegionalWorkerController* region = RegionalWorkerController::ForRegion(_regionId)) {
        _workerTypes = region->GetWorkerCollectTypes();
        engine::Ref<BarnBuildingBehaviour> self(this);
        // May run later, once the game is initialized, so it holds a reference that can be checked
        // instead of a bare pointer to the barn.
        auto setUp = [self] {
            if (BarnBuildingBehaviour* barn = self.Get()) barn->SetUpBars();
        };
        if (GameController* game = GameController::Instance())
            game->DoAfterInitialized(setUp);
        else
            setUp();
        region->Barn = this;
    } else {
        engine::Log::Warning("[BarnBuildingBehaviour] Region " + std::to_string(_regionId) +
                             " has no regional worker controller; the barn stays empty");
    }
    // Needs _workerTypes filled in; with an empty list it returns without showing a sack.
    UpdateSacks();
    // The rest placement has to be read before a spawn animation moves the model, since the
    // animations return to these values.
    if (engine::SceneObject* model = _model.Get()) {
        targetPos = model->GetTransform().Position();
        targetScale = model->GetTransform().LocalScale();
    }
}

void BarnBuildingBehaviour::OnEnable() {
    PlaySpawnAnimation();
}

void BarnBuildingBehaviour::OnDestroy() {
    // The panel may outlive the barn and must not call back into it; the sequences likewise must
    // stop driving its model and bars.
    UnsubscribePanel();
    saleSequence_.Kill();
    spawnSequence.Kill();
    upgradeSequence.Kill();
}

void BarnBuildingBehaviour::PlaySpawnAnimation() {
    engine::SceneObject* model = _model.Get();
    if (!model) return;
    // Enabling again during the drop would otherwise leave two sequences moving one model. The new
    // one aims at the saved rest values, not at the current pose.
    spawnSequence.Kill();
    spawnSequence = BuildingAnimations::Spawn(model->GetTransform(), targetPos, targetScale);
}

void BarnBuildingBehaviour::UpgradeAnimation() {
    // Once it has no parent, the close-up camera is not carried along by the parent's movement or
    // scaling.
    if (engine::SceneObject* camera = _vCam.Get()) camera->GetTransform().SetParent(nullptr);
    engine::SceneObject* model = _model.Get();
    // An upgrade reported while the wobble is playing starts neither a second wobble nor the
    // particles.
    if (!model || upgradeSequence.IsPlaying()) return;
    upgradeSequence = BuildingAnimations::Upgrade(model->GetTransform(), targetScale);
    if (engine::ParticleSystem* particle = _upgradeParticle.Get()) particle->Play();
}

// ---- the player at the barn

bool BarnBuildingBehaviour::IsPlayer(const engine::Collider& collider) {
    return collider.Object().Layer() == engine::Layers::NameToLayer("Player");
}

void BarnBuildingBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    if (!_inGamePanel) _inGamePanel = InGamePanel::ActivePanel();
    SubscribePanel();
    // Set before OpenCardWhenSold, whose action gives up when the player is not inside.
    _isPlayerInsideTrigger = true;
    // Entering widens the zone and leaving narrows it, so a player at the edge does not flicker in
    // and out. With the default radii one enters at 1.0 and leaves at 1.5.
    SetTriggerRadius(_biggerTriggerRadius);
    SellAllProducts();
    OpenCardWhenSold();
}

void BarnBuildingBehaviour::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    // Also calls off a card still waiting for the countdown.
    _isPlayerInsideTrigger = false;
    SetTriggerRadius(_defaultTriggerRadius);
    if (InGamePanel* panel = _inGamePanel.Get()) panel->CloseStorageWorkerContainer();
}

void BarnBuildingBehaviour::OpenCardWhenSold() {
    engine::Ref<BarnBuildingBehaviour> self(this);
    ZantraCoroutine::CoroutineController::DoAfterCondition(
        [self] {
            // A destroyed barn ends the wait as well; otherwise the condition would never come
            // true.
            const BarnBuildingBehaviour* barn = self.Get();
            return !barn || !barn->_isTweening;
        },
        [self] {
            BarnBuildingBehaviour* barn = self.Get();
            // The player may have walked away during the countdown, and then neither card nor
            // camera is switched on.
            if (!barn || !barn->_isPlayerInsideTrigger) return;
            InGamePanel* panel = barn->_inGamePanel.Get();
            if (!panel) return;
            panel->OpenStorageWorkerContainer(barn->_workerTypes, barn->_regionId);
            barn->SetCloseUpCamera(true);
        });
}

void BarnBuildingBehaviour::OnStorageWorkerContainerClosed() {
    SetCloseUpCamera(false);
    // Drops the upgrade subscription too, so upgrades animate again only after the next entry.
    UnsubscribePanel();
    RegionalWorkerController* region = RegionalWorkerController::ForRegion(_regionId);
    // The qualified name is needed because, inside the class, the bare name means the member.
    game::NavigationTutorialTarget* goal = NavigationTutorialTarget.Get();
    if (!region || !goal) return;
    // Closing the card completes the tutorial only if at least one of the region's workers is
    // above level 0.
    const bool anyHired =
        std::any_of(_workerTypes.begin(), _workerTypes.end(),
                    [region](WorkerCollectTypes type) { return region->GetWorkerLevel(type) > 0; });
    if (anyHired) goal->CompleteTutorial();
}

// Entering again keeps one subscription of each, so a card closed once is answered once.
void BarnBuildingBehaviour::SubscribePanel() {
    InGamePanel* panel = _inGamePanel.Get();
    if (!panel) return;
    UnsubscribePanel();
    panel->OnStorageWorkerContainerClosed().Subscribe(this,
                                                      &BarnBuildingBehaviour::OnStorageWorkerContainerClosed);
    panel->OnBuildingUpgraded().Subscribe(this, &BarnBuildingBehaviour::UpgradeAnimation);
}

void BarnBuildingBehaviour::UnsubscribePanel() {
    InGamePanel* panel = _inGamePanel.Get();
    if (!panel) return;
    panel->OnStorageWorkerContainerClosed().Unsubscribe(
        this, &BarnBuildingBehaviour::OnStorageWorkerContainerClosed);
    panel->OnBuildingUpgraded().Unsubscribe(this, &BarnBuildingBehaviour::UpgradeAnimation);
}

void BarnBuildingBehaviour::SetCloseUpCamera(bool on) {
    if (engine::SceneObject* camera = _vCam.Get()) camera->SetActive(on);
}

void BarnBuildingBehaviour::SetTriggerRadius(float radius) {
    if (engine::CapsuleCollider* zone = _capsuleCollider.Get()) zone->Radius = radius;
}

}  // namespace game
