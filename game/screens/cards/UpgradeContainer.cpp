/*
 * Fills a region's storage card: a row for each worker type and a barn part, each offering its
 * upgrade for coins, for an advert or not at all, with a free hire for a worker at level 0.
 * Initialize must find the region's worker controller first, since the rows and the barn are both
 * reached through it. While the card is enabled, each coin change rebuilds it whole, so a paid
 * upgrade can set off a rebuild in the middle of its own call. Worker adverts share one handler,
 * and pendingAdRow_ remembers which row the result is for.
 */
#include "game/screens/cards/UpgradeContainer.h"

#include <array>

#include "ads/ui/RewardedButtonBehaviour.h"
#include "ads/ui/RewardedButtonExtensions.h"
#include "foundation/device/InternetConnectionController.h"
#include "foundation/numbers/Extensions.h"
#include "game/core/assets/AssetController.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/EconomyController.h"
#include "game/core/flow/GameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "game/core/workers/WorkerStorageController.h"
#include "game/screens/cards/UpgradeContainerElement.h"
#include "game/screens/guidance/NavigationTutorialTarget.h"
#include "game/screens/guidance/TutorialController.h"
#include "game/world/avatar/MovementBehaviour.h"
#include "game/world/avatar/Player.h"
#include "game/world/buildings/BarnBuildingBehaviour.h"

namespace game {

namespace {

bool Online() {
    return ZantraUtils::InternetConnectionController::HasConnection();
}

// Null while there is no GameController. Callers ask again each time and check the result, and do
// not keep the pointer.
EconomyController* Economy() {
    GameController* controller = GameController::Instance();
    return controller ? &controller->EconomyController() : nullptr;
}

engine::SpriteRef WorkerSprite(WorkerCollectTypes type) {
    const AssetController* assets = AssetController::Instance();
    return assets ? assets->GetWorkerSprite(type) : engine::SpriteRef();
}

bool GoalIsStorage() {
    const NavigationTutorialTarget* goal = NavigationTutorialTarget::ActiveTutorialTarget();
    return goal && goal->NavigationTutorialType == NavigationTutorialType::Storage;
}

// The hand tutorial type of the row at index i: Worker1Upgrade to Worker3Upgrade.
UITutorialType RowTutorialType(int index) {
    // Index 0 gives 1 and index 2 gives 3, so the three worker types must stay consecutive from 1.
    // The -1 that KindIndex returns for an unknown type gives 0, which UITutorialCompleted
    // ignores.
    return static_cast<UITutorialType>(index + 1);
}

// A scene reference that is not set is skipped, here and in Write, so a layout may leave parts
// out.
void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

}  // namespace

// The order of the checks sets their rank: a closed field beats everything, and level 0 offers the
// hire whatever the coins. An advert is offered only when coins fall short: an open field at level
// 2 without enough coins gives Ad when online and NoConnection when offline.
UpgradeState UpgradeContainer::GetUpgradeState(bool gridOpenCheck, bool canUpgradeCheck, int level,
                                               bool online) {
    if (!gridOpenCheck) return UpgradeState::FieldNeed;
    if (level == 0) return UpgradeState::Hire;
    if (canUpgradeCheck) return UpgradeState::Price;
    return online ? UpgradeState::Ad : UpgradeState::NoConnection;
}

bool UpgradeContainer::CanUpgradeWorker(int level) {
    // The storage's own check can never refuse (no level is priced as unavailable), so the top level is
    // checked here; the price query stays silent, the top level being reported once when it is reached.
    if (level >= GameConfig::MaxWorkerUpgradeLevel) return false;
    WorkerStorageController* storage = WorkerStorageController::Instance();
    // A missing storage controller counts as not affordable.
    return storage && storage->IsUpgradeAvailableForWorker(level, true);
}

void UpgradeContainer::Initialize(const std::vector<WorkerCollectTypes>& workerTypes, int regionId,
                                  bool initialize) {
    // The card's own rebuilds pass _workerTypes itself; assigning a vector to itself leaves it
    // unchanged, so that is allowed.
    _workerTypes = workerTypes;
    _regionId = regionId;
    _regionalWorkerController = RegionalWorkerController::ForRegion(regionId);
    // Without a controller the rows and the barn keep what they last showed, though the types and
    // the region are already stored.
    if (!_regionalWorkerController) {
        engine::Log::Error("[UpgradeContainer] No worker controller for region " + std::to_string(regionId));
        return;
    }
    // Types and rows are paired by index and the shorter list ends the loop: two types with three
    // rows fill rows 0 and 1 and leave row 2 untouched.
    for (std::size_t i = 0; i < _workerTypes.size() && i < _upgradeContainers.size(); ++i)
        InitializeRow(static_cast<int>(i), _workerTypes[i], initialize);
    InitializeBarn();
}

void UpgradeContainer::InitializeRow(int index, WorkerCollectTypes type, bool /*initialize*/) {
    RegionalWorkerController* region = _regionalWorkerController.Get();
    UpgradeContainerElement* row = _upgradeContainers[index].Get();
    EconomyController* economy = Economy();
    WorkerStorageController* storage = WorkerStorageController::Instance();
    // If one of these is missing, the row keeps its earlier content and is not half filled.
    if (!region || !row || !economy || !storage) return;
    const bool fieldOpen = region->IsWorkerSuitableForOpen(type);
    const int level = region->GetWorkerLevel(type);
    const bool affordable = CanUpgradeWorker(level);
    // While a hand runs a play is ignored anyway; asking at every coin change would only fill the log.
    const TutorialController* tutorials = TutorialController::Instance();
    const bool handRunning = tutorials && tutorials->ActiveTutorial();
    // The hand points only at a worker that can be hired now, on an open field and at level 0 or
    // below, while the player's current goal is the storage.
    if (GoalIsStorage() && level <= 0 && fieldOpen && !handRunning)
        if (UINavigationTutorialController* hints = UINavigationTutorialController::Instance()) {
            // The tutorial may end after the card is gone, so the callback checks this reference
            // and does not use a bare pointer.
            engine::Ref<UpgradeContainer> self(this);
            hints->Play("StorageWorker" + std::to_string(index + 1) + "Key", RowTutorialType(index),
                        [self](const std::string& key, UITutorialType t) {
                            if (UpgradeContainer* card = self.Get()) card->UITutorialCompleted(key, t);
                        });
        }
    // The row keeps this callback for later clicks. It hands the clicked element back to the card,
    // so one handler can serve all the rows.
    engine::Ref<UpgradeContainer> self(this);
    UpgradeContainerElementData data([self](UpgradeContainerElement& element) {
        if (UpgradeContainer* card = self.Get()) card->OnWorkerButtonClicked(element);
    });
    data.Level = level;
    // The price the click takes: hiring is free, so the hire row shows no initial price at opening either.
    data.Price = economy->GetWorkerUpgradePrice(level, false, true);
    data.IndicatorData = UpgradeIndicatorData(WorkerSprite(type), economy->GetWorkerCapacity(level),
                                              storage->StorageWorkerUpgrade(level));
    // CanUpgradeWorker refuses a worker at the top level, so this alone would offer it an advert
    // when online. The check that follows rules that out, yet leaves FieldNeed in place for a
    // closed field.
    data.CurrentUpgradeState = GetUpgradeState(fieldOpen, affordable, level, Online());
    // A worker at the top level keeps its row but cannot be raised, for coins or an advert.
    if (fieldOpen && level >= GameConfig::MaxWorkerUpgradeLevel)
        data.CurrentUpgradeState = UpgradeState::NoConnection;
    data.WorkerType = type;
    row->Initialize(std::move(data));
}

void UpgradeContainer::OnWorkerButtonClicked(UpgradeContainerElement& element) {
    // Acts on the state stored when the row was last filled, so a click does what the row was
    // showing even if the connection has changed since.
    switch (element.ElementData().CurrentUpgradeState) {
        case UpgradeState::Hire:
        case UpgradeState::Price:
            UpgradeWorker(element, false);
            break;
        case UpgradeState::Ad: {
            ZantraAds::RewardedButtonBehaviour* button = element.RewardedButtonBehaviour();
            if (!button) return;
            // One pending advert at a time, so one advert gives one level.
            StopWorkerAdResult();
            // Stored before Start, so a result reported during the call already finds its row.
            pendingAdRow_ = &element;
            ZantraAds::RewardedButtonExtensions::Start(
                *button, engine::Delegate<bool>(this, &UpgradeContainer::OnWorkerAdResulted));
            break;
        }
        case UpgradeState::FieldNeed:
        case UpgradeState::NoConnection:
            break;
    }
}

// pendingAdRow_ is also the record that a handler is attached: it is read to find the button and
// cleared last, so a second call has nothing left to do.
void UpgradeContainer::StopWorkerAdResult() {
    if (UpgradeContainerElement* row = pendingAdRow_.Get())
        if (ZantraAds::RewardedButtonBehaviour* button = row->RewardedButtonBehaviour())
            button->AdResulted.Unsubscribe(this, &UpgradeContainer::OnWorkerAdResulted);
    pendingAdRow_ = nullptr;
}

void UpgradeContainer::OnWorkerAdResulted(bool watched) {
    // A watched advert is reported twice; the first report gives the level.
    engine::Ref<UpgradeContainerElement> row = pendingAdRow_;
    // Clears pendingAdRow_, which is why the row was copied first.
    StopWorkerAdResult();
    if (watched && row) UpgradeWorker(*row, true);
}

void UpgradeContainer::UpgradeWorker(UpgradeContainerElement& element, bool isRewarded) {
    RegionalWorkerController* region = _regionalWorkerController.Get();
    if (!region) return;
    const WorkerCollectTypes type = element.ElementData().WorkerType;
    const int before = region->GetWorkerLevel(type);
    // The worker may have reached the top between the start of an advert and its result, so the
    // level is checked again here.
    if (before >= GameConfig::MaxWorkerUpgradeLevel) return;
    // Taken before the upgrade, because the rebuild it can set off might remove the row; the
    // reference is checked again before the refresh.
    engine::Ref<UpgradeContainerElement> row(&element);
    if (isRewarded)
        region->UpgradeWorkerWithAd(type);
    else
        region->UpgradeWorker(type);
    // Read again because the upgrade may not have gone through. The top level is reported only on
    // the step that reaches it: with a top of 5, going from 4 to 5 reports, and staying at 4 does
    // not.
    const int after = region->GetWorkerLevel(type);
    if (after >= GameConfig::MaxWorkerUpgradeLevel && before < GameConfig::MaxWorkerUpgradeLevel)
        if (EconomyController* economy = Economy()) economy->ReportWorkerLevelReachedMax();
    // The paid upgrade's coin change may have rebuilt the card already; the row is refreshed all the same.
    if (UpgradeContainerElement* r = row.Get()) RefreshRow(*r);
    // The coins spent may have changed what the barn part can offer.
    InitializeBarn();
    UITutorialCompleted("", RowTutorialType(KindIndex(type)));
}

void UpgradeContainer::RefreshRow(UpgradeContainerElement& element) {
    RegionalWorkerController* region = _regionalWorkerController.Get();
    EconomyController* economy = Economy();
    WorkerStorageController* storage = WorkerStorageController::Instance();
    if (!region || !economy || !storage) return;
    // Changes the stored data in place, so the row keeps its click callback, worker type and
    // sprite.
    UpgradeContainerElementData& data = element.MutableElementData();
    const int level = region->GetWorkerLevel(data.WorkerType);
    data.Level = level;
    // The field is passed as open because a row gets here only from a Hire, Price or Ad click, and
    // a closed field gives none of these states.
    data.CurrentUpgradeState = level >= GameConfig::MaxWorkerUpgradeLevel
                                   ? UpgradeState::NoConnection
                                   : GetUpgradeState(true, CanUpgradeWorker(level), level, Online());
    data.Price = economy->GetWorkerUpgradePrice(level, false, true);
    data.IndicatorData.UpgradeCurrentValue = economy->GetWorkerCapacity(level);
    data.IndicatorData.UpgradePercentage = storage->StorageWorkerUpgrade(level);
    // Comes last, so the row is drawn from the complete new data.
    element.UpdateVisuals();
}

int UpgradeContainer::KindIndex(WorkerCollectTypes type) const {
    for (std::size_t i = 0; i < _workerTypes.size(); ++i)
        if (_workerTypes[i] == type) return static_cast<int>(i);
    return -1;
}

void UpgradeContainer::UITutorialCompleted(const std::string& /*tutorialKey*/, UITutorialType type) {
    // Other tutorial types return here, so their hand is not stopped and the storage goal is not
    // completed.
    if (type != UITutorialType::Worker1Upgrade && type != UITutorialType::Worker2Upgrade &&
        type != UITutorialType::Worker3Upgrade)
        return;
    if (UINavigationTutorialController* hints = UINavigationTutorialController::Instance())
        hints->StopActiveTutorial();
    // GoalIsStorage has just checked that there is an active target, so it can be used directly.
    if (GoalIsStorage()) NavigationTutorialTarget::ActiveTutorialTarget()->CompleteTutorial();
}

BarnBuildingBehaviour* UpgradeContainer::Barn() const {
    RegionalWorkerController* region = _regionalWorkerController.Get();
    return region ? region->Barn.Get() : nullptr;
}

void UpgradeContainer::InitializeBarn() {
    BarnBuildingBehaviour* barn = Barn();
    EconomyController* economy = Economy();
    if (!barn || !economy) return;
    const int level = barn->GetBarnLevel();
    const std::string price =
        Tamvira::FloatingPoint::Extensions::Beautify(economy->GetStorageUpgradePrice(level, true, false), 2);
    // All three variants are filled whichever one is shown, so switching between the containers
    // below needs no further text.
    Write(_barnPositivePriceText, price);
    Write(_barnNegativePriceText, price);
    const std::string capacity = std::to_string(barn->GetCapacity());
    // An increment of 5 is written as "(+5)".
    const std::string gain = "(+" + std::to_string(barn->IncrementAmount()) + ")";
    for (const engine::Ref<engine::Text>* t :
         {&_barnPositiveTextCurrent1, &_barnPositiveTextCurrent2, &_barnPositiveTextCurrent3,
          &_barnNegativeTextCurrent1, &_barnNegativeTextCurrent2, &_barnNegativeTextCurrent3,
          &_barnAdTextCurrent1, &_barnAdTextCurrent2, &_barnAdTextCurrent3})
        Write(*t, capacity);
    for (const engine::Ref<engine::Text>* t :
         {&_firstPositiveUpgradeText, &_secondPositiveUpgradeText, &_thirdPositiveUpgradeText,
          &_firstNegativeUpgradeText, &_secondNegativeUpgradeText, &_thirdNegativeUpgradeText,
          &_firstAdUpgradeText, &_secondAdUpgradeText, &_thirdAdUpgradeText})
        Write(*t, gain);
    const bool enough = barn->IsCoinEnoughForBarnUpgrade();
    const bool online = Online();
    // Exactly one of the three containers shows: enough coins give the positive one, otherwise the
    // connection decides between the advert and the negative one.
    Show(_barnPositiveContainer, enough);
    Show(_barnNegativeContainer, !enough && !online);
    Show(_barnAdContainer, !enough && online);
    for (const engine::Ref<engine::Text>* t :
         {&_barnPositiveLevelText, &_barnNegativeLevelText, &_barnAdLevelText})
        Write(*t, "LVL " + std::to_string(level));
    // The outer index is the worker's place in _workerTypes and the inner one the container
    // variant, so each worker's sprite reaches all three containers.
    const std::array<std::array<const engine::Ref<engine::Image>*, 3>, 3> icons{{
        {&_barnPositiveFirstIcon, &_barnNegativeFirstIcon, &_barnAdFirstIcon},
        {&_barnPositiveSecondIcon, &_barnNegativeSecondIcon, &_barnAdSecondIcon},
        {&_barnPositiveThirdIcon, &_barnNegativeThirdIcon, &_barnAdThirdIcon},
    }};
    for (std::size_t kind = 0; kind < icons.size(); ++kind) {
        // A place without a worker type gets an empty sprite reference, so no icon from an earlier
        // region stays behind.
        const engine::SpriteRef sprite =
            kind < _workerTypes.size() ? WorkerSprite(_workerTypes[kind]) : engine::SpriteRef();
        for (const engine::Ref<engine::Image>* icon : icons[kind])
            if (engine::Image* i = icon->Get()) {
                i->SetSprite(sprite);
                // Must follow SetSprite, since the native size is taken from the sprite just set.
                i->SetNativeSize();
            }
    }
    BarnButtonTexts(level);
}

// The button has two sets of texts and shows one at a time: level 1 shows the upgrade texts, while
// level 2 shows the button text. Both variants are set, as the container decides which is visible.
void UpgradeContainer::BarnButtonTexts(int level) {
    const bool first = level == 1;
    Show(_barnPositiveUpgradeTexts, first);
    Show(_barnNegativeUpgradeTexts, first);
    Show(_barnPositiveButtonText, !first);
    Show(_barnNegativeButtonText, !first);
}

void UpgradeContainer::OnBarnUpgradeButtonClicked() {
    BarnBuildingBehaviour* barn = Barn();
    if (!barn) return;
    // Read before the upgrade, so the comparison at the end can tell whether the level really
    // rose.
    const int before = barn->GetBarnLevel();
    barn->UpdateBarn();
    InitializeBarn();
    // The rows are rebuilt too, since coins spent on the barn can turn a worker's price into an
    // advert offer.
    Initialize(_workerTypes, _regionId, false);
    // The barn's effect only for an upgrade that happened: short coins leave the level as it was.
    if (barn->GetBarnLevel() > before) upgradeStorageParticle_.Raise();
}

void UpgradeContainer::OnBarnRewardedClicked() {
    ZantraAds::RewardedButtonBehaviour* button = _barnRewarded.Get();
    if (!button) return;
    // Removes a handler left by an earlier press, so repeated presses before the advert ends still
    // give one barn upgrade.
    button->AdResulted.Unsubscribe(this, &UpgradeContainer::OnBardRewardAdResult);
    ZantraAds::RewardedButtonExtensions::Start(
        *button, engine::Delegate<bool>(this, &UpgradeContainer::OnBardRewardAdResult));
}

void UpgradeContainer::OnBardRewardAdResult(bool watched) {
    // Detached before the result is read, so a repeated report of the same advert cannot raise the
    // barn twice.
    if (ZantraAds::RewardedButtonBehaviour* button = _barnRewarded.Get())
        button->AdResulted.Unsubscribe(this, &UpgradeContainer::OnBardRewardAdResult);
    if (!watched) return;
    BarnBuildingBehaviour* barn = Barn();
    if (!barn) return;
    barn->UpgradeBarnWithAd();
    InitializeBarn();
    Initialize(_workerTypes, _regionId, false);
    upgradeStorageParticle_.Raise();
}

void UpgradeContainer::OnPlayerClickedCloseButton() {
    Player* avatar = engine::SceneObject::FindObjectOfType<Player>(true);
    if (MovementBehaviour* movement = avatar ? avatar->Movement() : nullptr) movement->Initialize();
}

void UpgradeContainer::Closed() {
    // Stops the hand when the card closes, so it does not go on pointing at a row that is no
    // longer shown.
    if (UINavigationTutorialController* hints = UINavigationTutorialController::Instance())
        hints->StopActiveTutorial();
}

void UpgradeContainer::OnCoinAmountChanged(Tamvira::FloatingPoint::ScientificFloatPtr /*before*/) {
    // The earlier amount is not needed, because the rebuild reads levels, prices and affordability
    // afresh.
    Initialize(_workerTypes, _regionId, false);
}

void UpgradeContainer::OnEnable() {
    // The flag keeps a single subscription, so one coin change causes one rebuild, and tells
    // OnDisable whether there is something to remove.
    if (coinSubscribed_) return;
    coinSubscribed_ = true;
    PlayerData::Instance().CoinAmountChanged().Subscribe(this, &UpgradeContainer::OnCoinAmountChanged);
}

void UpgradeContainer::OnDisable() {
    if (!coinSubscribed_) return;
    coinSubscribed_ = false;
    PlayerData::Instance().CoinAmountChanged().Unsubscribe(this, &UpgradeContainer::OnCoinAmountChanged);
}

void UpgradeContainer::OnDestroy() {
    OnDisable();
    // Disabling leaves the advert handlers attached, so a result that comes while the card is
    // disabled still counts; destruction has to detach them here.
    StopWorkerAdResult();
    if (ZantraAds::RewardedButtonBehaviour* button = _barnRewarded.Get())
        button->AdResulted.Unsubscribe(this, &UpgradeContainer::OnBardRewardAdResult);
}

}  // namespace game
