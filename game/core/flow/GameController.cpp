/*
 * Brings the game up, drives the level loop and stores the live values when the app pauses or
 * quits. Waking binds the saved stats, rewrites old plot ids and then waits for the backend; after
 * that the plots, navigation and workers are initialized and the initialized flag is raised.
 * Loading a level subscribes to its start and end events, plots opened in between raise the player
 * level, and the end loads the next level. Other classes hook in through static events or queue
 * work until initialization. The stats must be bound before PlayerData is used.
 */
#include "game/core/flow/GameController.h"

#include <array>
#include <string>
#include <utility>

#include "ads/analytics/ZanAnalyticsController.h"
#include "ads/attribution/ZanGMAppsFlyerController.h"
#include "ads/controller/ZanAdController.h"
#include "ads/crash/ZanFirebaseController.h"
#include "ads/rateus/ZanRateUsController.h"
#include "backend/client/ZanGm.h"
#include "backend/client/ZanGmControllerBase.h"
#include "backend/identity/ZanGmConfig.h"
#include "backend/reporting/ZanGmPlayerProgress.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PanelManager.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/assets/GameContentTypes.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/flow/InGameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/player/StatKeys.h"
#include "game/core/plots/GridController.h"
#include "game/core/plots/LandPriceData.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "game/core/workers/WorkerController.h"
#include "game/core/workers/WorkerStorageController.h"
#include "game/screens/guidance/NavigationController.h"
#include "game/screens/guidance/TutorialController.h"
#include "game/screens/screens/CrossfadeBehaviour.h"
#include "game/world/avatar/Player.h"
#include "platform/localisation/Localisation.h"
#include "stats/store/BaseStatConverter.h"
#include "stats/store/PlayerStats.h"

namespace game {

namespace {

// These events belong to no controller instance, so a subscription outlives the controller that
// made it unless it is removed, as OnDestroy does for its own.
struct GameControllerEvents {
    engine::Event<> insufficientFundOccured;
    engine::Event<bool> initialized;
    engine::Event<> gameStarted;
    engine::Event<> onPlayerCamEnabled;
    engine::Event<> onPlayerExitGridTrigger;
    engine::Event<> onRateUsTimedOut;
};

GameControllerEvents& Events() {
    static engine::ProcessLocal<GameControllerEvents> events;
    return *events;
}

using ZantraCoroutine::CoroutineController;

// How long the rate-us prompt stays timed out, in seconds of real time.
constexpr float kRateUsTimeOut = 3.0f;
// Seconds of real time between the game's start and the first gesture tutorial.
constexpr float kFirstTutorialDelay = 0.7f;
constexpr const char* kFirstTutorialTerm = "Tutorial/DragToPlay";
// The water plane's height below the plots.
constexpr float kWaterHeight = -0.5f;
// Kept as text because it is compared with, and appended to, the comma-separated list of opened
// plots.
constexpr const char* kScooterLand = "5449";
// The player levels whose reaching is reported to the analytics and attribution services.
constexpr std::array<int, 7> kReportedLevels = {1, 2, 3, 5, 13, 35, 37};
// A progress step that ends as succeeded.
constexpr int kProgressSucceeded = 1;

bool IsReportedLevel(int level) {
    for (int reported : kReportedLevels)
        if (reported == level) return true;
    return false;
}

void Log(const std::string& message) {
    engine::Log::Info(message);
}

}  // namespace

engine::Event<>& GameController::InsufficientFundOccured() {
    return Events().insufficientFundOccured;
}
engine::Event<bool>& GameController::Initialized() {
    return Events().initialized;
}
engine::Event<>& GameController::GameStarted() {
    return Events().gameStarted;
}
engine::Event<>& GameController::OnPlayerCamEnabled() {
    return Events().onPlayerCamEnabled;
}
engine::Event<>& GameController::OnPlayerExitGridTrigger() {
    return Events().onPlayerExitGridTrigger;
}
engine::Event<>& GameController::OnRateUsTimedOut() {
    return Events().onRateUsTimedOut;
}

void GameController::SetPlayerCam(engine::VirtualCamera* camera) {
    _playerCam = engine::Ref<engine::VirtualCamera>(camera);
}
void GameController::SetEndGameCam(engine::VirtualCamera* camera) {
    _endGameCam = engine::Ref<engine::VirtualCamera>(camera);
}
void GameController::SetConfettiCam(engine::SceneObject* camera) {
    _confettiCam = engine::Ref<engine::SceneObject>(camera);
}
void GameController::SetWater(engine::SceneObject* water) {
    _water = engine::Ref<engine::SceneObject>(water);
}

// ---- Wake-up -------------------------------------------------------------------------------------------

void GameController::OnAwake() {
    // The order matters here: the stats are bound first because both id migrations read and write
    // PlayerData, and the migrations come before the plot prices are prepared, so that no old id
    // reaches the plots.
    ZantraAds::ZanFirebaseController::Initialize();
    BindPlayerStats();
    ChangeOldOpenedGridIDs();
    ChangeOldRewardedGridIds();
    CheckPlayerPosition();
    engine::Input::SetMultiTouchEnabled(false);
    if (auto* panels = ZantraNavigation::Nav::Panel()) panels->Open(GameContentTypes::LoadingPanel);
    if (game::GridController* grids = GridController.Get()) grids->InitializeGridRemainingPrices();
    engine::Ref<GameController> self(this);
    // The rest of the start-up waits for the backend. Water and plot colours below need only local
    // data and do not wait for it.
    ZantraGM::ZanGmControllerBase::DoAfterInitialized([self] {
        if (GameController* controller = self.Get()) controller->InitializeGame();
    });
    PlaceWater();
    ApplyGridColors();
}

void GameController::BindPlayerStats() {
    using namespace ZantraGM::YolStats;
    // A second wake in the same run (the main scene loaded again) keeps the live values: loading them
    // again would drop whatever changed since the last save.
    if (PlayerStats::HasStat(game::StatKeys::PlayerLevel)) return;
    JsonSerializerSettings settings;
    settings.Converters.push_back(std::make_shared<BaseStatConverter>());
    // A device with saved player data loads it, as the game always has: what it wrote after its last report
    // (quit time, position, plot prices) is newer than the server's copy, which an import would put over it.
    // One with nothing saved takes the remote start when remote player data is on (online runs), so that it
    // continues from the server's copy where the player left off; offline that start loads locally too.
    const bool savedOnDevice = engine::Prefs::HasKey(game::StatKeys::PlayerLevel);
    PlayerStats::Initialize(PlayerData::Stats(), settings, /*forceLocal=*/savedOnDevice);
}

void GameController::PlaceWater() {
    engine::SceneObject* water = _water.Get();
    if (!water) return;
    // Only the height is replaced; x and z stay those of the middle plot, so the plane is centred
    // under the map.
    engine::Vector3 position = GridController::CalculateWorldPosition(GameConfig::MidGridId);
    position.y = kWaterHeight;
    water->GetTransform().SetPosition(position);
}

void GameController::ApplyGridColors() {
    game::Player* player = Player();
    MiniGameController* miniGames = player ? player->MiniGames.Get() : nullptr;
    if (!miniGames) return;
    // Index 0 stands for the default colours; any other value applies the chosen scheme.
    if (PlayerData::Instance().GridColorIndex() != 0)
        miniGames->SetGridColors();
    else
        miniGames->ResetGridColor();
}

// ---- Start-up -------------------------------------------------------------------------------------------

void GameController::InitializeGame() {
    GameConfig& config = GameConfig::Instance();
    // Runs before the grids initialize, so that a plot added to the opened list here is part of
    // their set-up.
    CheckScooterLand();
    game::GridController* grids = GridController.Get();
    if (grids) grids->Initialize();
    // The deferred steps run after a physics update, once this function has finished. They look
    // their controllers up at that moment rather than now, and skip one that does not exist.
    CoroutineController::DoAfterFixedUpdate([] {
        if (NavigationController* navigation = NavigationController::Instance()) navigation->Initialize();
    });
    if (grids) grids->GetOpenedGridCount();
    LoadMiniGame();
    CoroutineController::DoAfterFixedUpdate([] {
        if (WorkerStorageController* storage = WorkerStorageController::Instance()) storage->Initialize();
        if (WorkerController* workers = WorkerController::Instance()) workers->Initialize();
    });
    CoroutineController::DoAfterGivenTime(kFirstTutorialDelay, [] {
        if (GameController* controller = GameController::Instance()) controller->PlayFirstTutorial();
    });
    engine::Ref<GameController> self(this);
    CoroutineController::DoAfterFixedUpdate([self] {
        if (GameController* controller = self.Get()) controller->InitializeRegionalWorkerControllers();
    });
    ScooterEnabled = config.ScooterEnabled.Value();
    // Raises Initialized, which runs the actions queued by DoAfterInitialized. ScooterEnabled is
    // set just before, so those actions already see the configured value; GameStarted follows
    // after them.
    SetIsInitialized(true);
    _language.SetupNationality(config.LocalizationEnabled.Value());
    GameStarted().Raise();
}

void GameController::CheckScooterLand() {
    PlayerData& data = PlayerData::Instance();
    if (!GameConfig::Instance().ScooterLandCheckEnabled.Value() || data.IsRewardedLandAdded()) return;
    // Marked as done even when the plot turns out to be in the list already, so the check adds it
    // at most once per saved game. "12,40" becomes "12,40,5449" and an empty list becomes "5449".
    data.SetIsRewardedLandAdded(true);
    if (IsOpenedLandIncludesScooterLand()) return;
    const std::string opened = data.OpenedGrids();
    data.SetOpenedGrids(opened.empty() ? std::string(kScooterLand) : opened + "," + kScooterLand);
}

void GameController::PlayFirstTutorial() {
    TutorialController* tutorials = TutorialController::Instance();
    if (!tutorials) return;
    // A missing translation gives an empty text, and the gesture is still played.
    const std::string text = platform::Localisation::Get().GetTranslation(kFirstTutorialTerm).value_or("");
    tutorials->Play(TutorialType::DragInifinity, {}, text, 1.0f, nullptr);
}

void GameController::LoadMiniGame() {
    engine::Ref<GameController> self(this);
    // Runs when the level object is ready and lifts the cover only once the grids are initialized
    // too, so the player does not see plots being set up.
    auto levelReady = [self] {
        CoroutineController::DoAfterCondition(GridController::IsGridsInitialized, [self] {
            if (!self) return;
            if (game::CrossfadeBehaviour* crossfade = self->CrossfadeBehaviour.Get())
                crossfade->EndTransition(nullptr);
        });
    };
    // Runs behind the cover. Without an InGameController there is no level object to wait for, so
    // it goes straight to levelReady; otherwise the cover would stay on.
    auto covered = [self, levelReady] {
        if (!self) return;
        if (InGameController* inGame = InGameController::Instance())
            inGame->Initialize(levelReady);
        else
            levelReady();
    };
    game::CrossfadeBehaviour* crossfade = CrossfadeBehaviour.Get();
    if (crossfade) crossfade->BeginTransition(covered);
    InGameController::GameStarted().Subscribe(this, &GameController::OnGameStarted);
    InGameController::GameEnded().Subscribe(this, &GameController::OnGameEnded);
    // The uncovered path calls covered directly, and only after the subscriptions above, so a
    // start event raised during the level's initialization still reaches OnGameStarted.
    if (!crossfade) {
        engine::Log::Error("The game controller has no crossfade; the level object loads uncovered.");
        covered();
    }
}

void GameController::OnGameStarted() {
    // One start is handled per load; LoadMiniGame subscribes again for the next level.
    InGameController::GameStarted().Unsubscribe(this, &GameController::OnGameStarted);
    // Plot openings count toward the player level only from here, so plots opened before the level
    // started raise nothing.
    GridController::GridOpened().Subscribe(this, &GameController::OnGridOpened);
    if (ZantraGM::ZanGmPlayerProgress* progress = ZantraGM::ZanGm::PlayerProgress())
        progress->StartProgress();
    if (ZantraAds::ZanAdController* ads = ZantraAds::ZanAdController::Instance()) ads->StartBanner();
}

void GameController::OnGridOpened(GridBehaviour*) {
    PlayerData& data = PlayerData::Instance();
    // Each opened plot is one player level. Going from 4 to 5 is sent to the reporting services
    // because 5 is in kReportedLevels; going from 5 to 6 is not.
    const int level = data.PlayerLevel() + 1;
    data.SetPlayerLevel(level);
    if (IsReportedLevel(level)) {
        ZantraAds::ZanFirebaseController::SendLevelReachedEvent(level);
        if (auto* attribution = ZantraAds::ZanGMAppsFlyerController::Instance())
            attribution->SendLevelReachedEvent(level);
    }
    if (ZantraGM::ZanGmPlayerProgress* progress = ZantraGM::ZanGm::PlayerProgress()) {
        // Ends the current progress step as succeeded and begins the next at once, so a step spans
        // the time between two plot openings.
        progress->StopProgress(kProgressSucceeded);
        progress->StartProgress();
    }
    ZantraAds::ZanRateUsController::ShowRateUs();
}

void GameController::OnGameEnded(bool success) {
    // Both subscriptions are dropped before LoadMiniGame runs at the end; leaving them would have
    // the handlers called twice for the next level.
    InGameController::GameEnded().Unsubscribe(this, &GameController::OnGameEnded);
    GridController::GridOpened().Unsubscribe(this, &GameController::OnGridOpened);
    PlayerData& data = PlayerData::Instance();
    // The saved flag keeps this report to one per saved game, whether or not the level was won.
    if (!data.FirstLevelCompleted()) {
        ZantraAds::ZanAnalyticsController::ReportFirstLevelCompleted();
        data.SetFirstLevelCompleted(true);
    }
    // A won level adds one more level on top of those gained by opening plots.
    if (success) data.SetPlayerLevel(data.PlayerLevel() + 1);
    if (InGameController* inGame = InGameController::Instance()) inGame->Dispose();
    if (auto* panels = ZantraNavigation::Nav::Panel()) panels->Close();
    // Comes after the old level is disposed and its panel closed, and starts the cycle again.
    LoadMiniGame();
}

// ---- Saved plot ids -------------------------------------------------------------------------------------

void GameController::ChangeOldOpenedGridIDs() {
    PlayerData& data = PlayerData::Instance();
    const std::string opened = data.OpenedGrids();
    std::string migrated;
    // Say the map turns 12 into 30 and 7 into -1: "12,7,,x" then becomes "30,x". The -1 drops the
    // plot, the empty entry is skipped and the unreadable one stays.
    for (std::string_view entry : SplitText(opened, ',')) {
        if (entry.empty()) continue;
        std::string kept(entry);
        if (const auto id = ParseInt32(entry)) {
            int replacement = *id;
            // The migration runs on every wake, over a list it may already have rewritten. A
            // replacement id must therefore not be a key of the map itself, or the next start
            // would move that plot again.
            if (_changedGridIDsForNewUpdate.TryGetValue(*id, replacement)) {
                if (replacement == -1) continue;
                kept = std::to_string(replacement);
            }
        } else {
            // Not an id this build can map; kept as it was, for the plot set-up to report.
            engine::Log::Warning("Opened plot entry \"" + kept + "\" is not a plot id; kept unchanged");
        }
        if (!migrated.empty()) migrated += ",";
        migrated += kept;
    }
    data.SetOpenedGrids(migrated);
}

void GameController::ChangeOldRewardedGridIds() {
    PlayerData& data = PlayerData::Instance();
    const game::GridController* grids = GridController.Get();
    const std::string rewarded = data.GridsRewardedOpenRemainings();
    std::string migrated;
    for (std::string_view entry : SplitText(rewarded, '/')) {
        // Takes the id in front of the colon; without a colon, find gives npos and the whole entry
        // is read as the id. An entry whose id cannot be parsed is dropped.
        const auto id = ParseInt32(entry.substr(0, entry.find(':')));
        if (!id) continue;
        int kept = *id;
        int replacement = 0;
        // An id is kept if the map renames it or if the grid controller still has a plot by that
        // id; others are dropped. With 12 mapped to 30 and plot 7 present, "12:3/7:5" becomes
        // "30:1/7:1", as the number after the colon is written as 1 each time.
        if (_changedRewardedGridIDsForNewUpdate.TryGetValue(*id, replacement))
            kept = replacement;
        else if (!grids || !grids->Grids.ContainsKey(*id))
            continue;
        if (!migrated.empty()) migrated += "/";
        migrated += std::to_string(kept) + ":1";
    }
    Log("temp str: " + migrated);
    data.SetGridsRewardedOpenRemainings(migrated);
    // The initial counts are made equal to the remaining ones just saved, so the two lists name
    // the same plots.
    data.SetGridsRewardedOpenInitials(data.GridsRewardedOpenRemainings());
}

// ---- The avatar, quitting --------------------------------------------------------------------------------

game::Player* GameController::Player() {
    // The scene is searched only while no live avatar is cached. Inactive objects are included, so
    // an avatar that is switched off is still found.
    if (game::Player* cached = _player.Get()) return cached;
    _player = engine::Ref<game::Player>(
        engine::SceneObject::FindObjectOfType<game::Player>(/*includeInactive=*/true));
    return _player.Get();
}

void GameController::CheckPlayerPosition() {
    game::Player* player = Player();
    if (!player) return;
    engine::Transform& transform = player->GetTransform();
    // The saved position is used only if the avatar counts as being on a plot; otherwise it starts
    // on its start plot, so it is not left standing off the land.
    if (player->IsPlayerOnGrid())
        transform.SetPosition(PlayerData::Instance().PlayerLastPosition());
    else
        transform.SetPosition(GridController::CalculateWorldPosition(player->StartGridId()) +
                              GameConfig::PlayerOffset);
}

void GameController::HandleValuesOnQuit() {
    PlayerData& data = PlayerData::Instance();
    data.SetQuitTime(engine::Time::UtcNow());
    // The live meters, position and plot prices are copied into the saved data first, because
    // SaveDirtyStats at the end writes only what has been set by then.
    if (CalorieController* calories = CalorieController::Instance()) {
        data.SetEnergy(calories->Energy());
        data.SetCalorie(calories->Calorie());
    }
    if (game::Player* player = Player()) player->SavePlayerPosition();
    if (game::GridController* grids = GridController.Get()) grids->SaveGridRemainingPrices();
    ZantraGM::YolStats::PlayerStats::SaveDirtyStats();
}

void GameController::OnApplicationPause(bool pauseStatus) {
    // Mobile systems may end a paused app without a quit call, so going to the background already
    // saves. Coming back saves nothing.
    if (pauseStatus) HandleValuesOnQuit();
}

void GameController::OnApplicationQuit() {
    HandleValuesOnQuit();
}

// ---- Cameras and regions ------------------------------------------------------------------------------

bool GameController::PlayerCamEnabled() const {
    const engine::VirtualCamera* camera = _playerCam.Get();
    return camera && camera->Enabled();
}

void GameController::ToggleSpaceCam(bool toggle) {
    engine::VirtualCamera* endGame = _endGameCam.Get();
    engine::VirtualCamera* player = _playerCam.Get();
    if (endGame) endGame->SetEnabled(toggle);
    if (player) player->SetEnabled(!toggle);
    // Raised only on the way back, after the player camera has been enabled, so a listener finds
    // it on.
    if (!toggle) OnPlayerCamEnabled().Raise();
}

void GameController::SetPlayerFollowCamValues(bool toggle) {
    engine::VirtualCamera* camera = _playerCam.Get();
    if (!camera) return;
    // With false, or when no avatar is found, the target is null and the camera follows and looks
    // at nothing. The journey end uses this while the ship sails and passes true again in its
    // reset.
    game::Player* player = toggle ? Player() : nullptr;
    engine::Transform* target = player ? &player->GetTransform() : nullptr;
    camera->SetFollow(target);
    camera->SetLookAt(target);
}

void GameController::ToggleConfettiCam(bool isActive) {
    if (engine::SceneObject* camera = _confettiCam.Get()) camera->SetActive(isActive);
}

void GameController::InitializeRegionalWorkerControllers() {
    for (const auto& [region, controller] : RegionalWorkerControllers)
        if (RegionalWorkerController* workers = controller.Get()) workers->InitializeWorkers();
}

void GameController::ResetRegionalWorkerControllers() {
    for (const auto& [region, controller] : RegionalWorkerControllers)
        if (RegionalWorkerController* workers = controller.Get()) workers->ResetWorkersAndBarn();
}

bool GameController::IsOpenedLandIncludesScooterLand() const {
    const std::string opened = PlayerData::Instance().OpenedGrids();
    for (std::string_view entry : SplitText(opened, ','))
        if (entry == kScooterLand) return true;
    return false;
}

bool GameController::IsFirstSession() const {
    const ZantraGM::ZanGmConfig* config = ZantraGM::ZanGm::Config();
    return config && config->IsFirstSession();
}

// ---- The gate and the flags ---------------------------------------------------------------------------

game::EconomyController& GameController::EconomyController() {
    // Created on first use. Until a provider is set, the count of opened plots reads as 0.
    if (!_economyController) {
        // Asks through this controller, so that a provider set after the first use still counts.
        _economyController = std::make_unique<game::EconomyController>(
            [this] { return _openedGridCount ? _openedGridCount() : 0; });
    }
    return *_economyController;
}

void GameController::SetOpenedGridCountProvider(game::EconomyController::OpenedGridCountProvider provider) {
    _openedGridCount = std::move(provider);
}

void GameController::SetIsInitialized(bool value) {
    // Setting the same value again raises nothing. The flag changes before the event goes out, so
    // a handler that calls DoAfterInitialized has its action run at once.
    if (value == _isInitialized) return;
    _isInitialized = value;
    Initialized().Raise(value);
}

void GameController::DoAfterInitialized(std::function<void()> action) {
    if (_isInitialized) {
        action();
        return;
    }
    // The handler keeps the address of this entry, so the container must not move its elements
    // when others are added or removed.
    PendingAction& pending = _pendingActions.emplace_back();
    pending.action = std::move(action);
    pending.handler =
        engine::Delegate<bool>::Wrap(this, [this, p = &pending](bool) { OnPendingInitialized(p); });
    Initialized().Subscribe(pending.handler);
}

void GameController::OnPendingInitialized(PendingAction* pending) {
    // Initialized also carries false; such a raise leaves the action waiting for the next true.
    if (!_isInitialized) return;
    Initialized().Unsubscribe(pending->handler);
    // The action is moved out before its entry is erased, because erasing destroys the entry. It
    // runs last, when the list is consistent again, so it may queue further actions itself.
    std::function<void()> action = std::move(pending->action);
    _pendingActions.remove_if([pending](const PendingAction& p) { return &p == pending; });
    action();
}

void GameController::SetIsPlayerInGridTrigger(bool value) {
    // Raised on each false, even if the avatar was already outside, and before the field changes,
    // so a listener still reads the previous value.
    if (!value) OnPlayerExitGridTrigger().Raise();
    _isPlayerInGridTrigger = value;
}

void GameController::SetIsRateUsTimeOut(bool value) {
    if (value) return;
    engine::Ref<GameController> self(this);
    CoroutineController::DoAfterGivenTime(kRateUsTimeOut, [self] {
        if (GameController* controller = self.Get()) controller->_isRateUsTimeOut = true;
    });
    OnRateUsTimedOut().Raise();
}

void GameController::InsufficientFunds() {
    InsufficientFundOccured().Raise();
}

void GameController::OnDestroy() {
    // The static events live on after this controller, and a handler left subscribed would call
    // into a destroyed object. Which of the three level subscriptions are active depends on how
    // far the level has got, so all are removed.
    for (const PendingAction& pending : _pendingActions) Initialized().Unsubscribe(pending.handler);
    _pendingActions.clear();
    InGameController::GameStarted().Unsubscribe(this, &GameController::OnGameStarted);
    InGameController::GameEnded().Unsubscribe(this, &GameController::OnGameEnded);
    GridController::GridOpened().Unsubscribe(this, &GameController::OnGridOpened);
}

}  // namespace game
