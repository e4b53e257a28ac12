/*
 * Runs the client's life inside the scene: waking builds the facade and subscribes to its signals,
 * the start step registers the gate and begins the handshake, and the gate callback then either
 * opens the gate or reports a required update. The events and the gate flag live in one shared
 * state behind static accessors, so other code can subscribe without holding a controller. Waking
 * must come first, because the start, pause, focus and quit steps return early without it.
 * Callbacks that may run later hold a checked reference to the controller rather than a bare
 * pointer.
 */
#include "backend/client/ZanGmControllerBase.h"

#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

#include "backend/identity/ZanGmConfig.h"
#include "backend/identity/ZanGmIDFAController.h"
#include "backend/remote/ZanRemoteSettingsProvider.h"
#include "backend/reporting/ZanGmSessionReporting.h"
#include "backend/tuning/ZanGmLiveTune.h"
#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/display/Display.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/Prefs.h"
#include "foundation/device/InternetConnectionController.h"
#include "foundation/scheduling/CoroutineController.h"

namespace ZantraGM {
namespace {

constexpr std::string_view kIsCustomBuildNumberUsageForcedKey = "IsCustomBuildNumberUsageForced";
constexpr std::string_view kCustomBuildNumberKey = "CustomBuildNumber";

// Kept apart from the controller object, so that subscriptions, waits and the gate flag do not
// depend on one being alive.
struct ControllerState {
    bool isInitialized = false;
    engine::Event<> initialized;
    engine::Event<> updateRequired;
    engine::Event<bool> pauseStateChanged;
    engine::Event<bool> focusStateChanged;
    engine::Event<> applicationQuit;
    engine::Event<> badConnectionOnInitialize;
    engine::Event<int, int> resolutionChanged;
    engine::Event<> forcePlayerToCloseGame;
    // The one-shot waits on `initialized`, held here so that a wait that never runs does not keep itself.
    std::vector<std::shared_ptr<engine::Event<>::Handler>> pendingWaits;
};

// The static is built on the first call, so an accessor can be used before any controller has
// woken.
ControllerState& State() {
    static engine::ProcessLocal<ControllerState> state;
    return *state;
}

// The class's own name, without its namespaces.
std::string SimpleTypeName(const std::type_info& type) {
    // Keeps what follows the last dot: "ZantraGM.ZanGmController" gives "ZanGmController", and a
    // name without a dot stays whole.
    std::string name = ZantraUtils::detail::DottedTypeName(type);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace

ZanGmControllerBase::ZanGmControllerBase() = default;
ZanGmControllerBase::~ZanGmControllerBase() = default;

engine::Event<>& ZanGmControllerBase::Initialized() {
    return State().initialized;
}
engine::Event<>& ZanGmControllerBase::UpdateRequired() {
    return State().updateRequired;
}
engine::Event<bool>& ZanGmControllerBase::PauseStateChanged() {
    return State().pauseStateChanged;
}
engine::Event<bool>& ZanGmControllerBase::FocusStateChanged() {
    return State().focusStateChanged;
}
engine::Event<>& ZanGmControllerBase::ApplicationQuit() {
    return State().applicationQuit;
}
engine::Event<>& ZanGmControllerBase::BadConnectionOnInitialize() {
    return State().badConnectionOnInitialize;
}
engine::Event<int, int>& ZanGmControllerBase::ResolutionChanged() {
    return State().resolutionChanged;
}
engine::Event<>& ZanGmControllerBase::ForcePlayerToCloseGame() {
    return State().forcePlayerToCloseGame;
}

bool ZanGmControllerBase::IsInitialized() {
    return State().isInitialized;
}

// The flag is stored before the event is raised, because the waiting handlers read it back through
// IsInitialized. Going from true to false raises the event too, so a subscriber that cares about
// the direction has to check the flag.
void ZanGmControllerBase::SetIsInitialized(bool value) {
    auto& state = State();
    if (state.isInitialized == value) return;
    state.isInitialized = value;
    state.initialized.Raise();
}

// An empty action is dropped at once, so nothing later has to test for one. While the gate is
// shut, the action is wrapped in a handler that is both listed in pendingWaits and subscribed to
// the event.
void ZanGmControllerBase::DoAfterInitialized(Action action) {
    if (!action) return;
    if (IsInitialized()) {
        action();
        return;
    }
    auto handler = std::make_shared<engine::Event<>::Handler>();
    // The handler's closure holds only a weak pointer to itself; a shared one would form a cycle
    // and the handler could never be freed.
    std::weak_ptr<engine::Event<>::Handler> self = handler;
    *handler = engine::Event<>::Handler::Wrap([self, action = std::move(action)] {
        // The event is also raised when the flag falls back to false; the wait then stays
        // subscribed for the next opening.
        if (!IsInitialized()) return;
        if (const auto me = self.lock()) {
            auto& state = State();
            state.initialized.Unsubscribe(*me);
            std::erase(state.pendingWaits, me);
        }
        action();
    });
    State().pendingWaits.push_back(handler);
    State().initialized.Subscribe(*handler);
}

bool ZanGmControllerBase::IsCustomBuildNumberUsageForced() {
    // A missing entry reads as 0, so the option is off by default, and a stored number other than
    // 1 also counts as off.
    return engine::Prefs::GetInt(kIsCustomBuildNumberUsageForcedKey, 0) == 1;
}
void ZanGmControllerBase::SetIsCustomBuildNumberUsageForced(bool value) {
    engine::Prefs::SetInt(kIsCustomBuildNumberUsageForcedKey, value ? 1 : 0);
}
float ZanGmControllerBase::CustomBuildNumber() {
    return engine::Prefs::GetFloat(kCustomBuildNumberKey, 0.0f);
}
void ZanGmControllerBase::SetCustomBuildNumber(float value) {
    engine::Prefs::SetFloat(kCustomBuildNumberKey, value);
}

void ZanGmControllerBase::OnAwake() {
    // Marks this object as the one that woke; the start, pause, focus and quit steps test it
    // before they do anything.
    awoken_ = true;
    engine::SceneObject::DontDestroyOnLoad(Object());
    _firstFrame = true;
    // typeid looks at the object's real class, so a derived controller logs under its own name
    // instead of the base's.
    Log_ = ZantraLog::ZanLog(SimpleTypeName(typeid(*this)), ZantraLog::DebugLevels::Debug);

    // The delayed callback may run after the controller is gone, so it goes through a reference
    // that is checked before use.
    engine::Ref<ZanGmControllerBase> self(this);
    ZantraCoroutine::CoroutineController::DoAfterFixedUpdate([self] {
        if (auto* controller = self.Get()) controller->_firstFrame = false;
    });

    ZanGmSessionReporting::PlayerDataIsDirty().Subscribe(this, &ZanGmControllerBase::OnPlayerDataIsDirty);
    ZanGmSessionReporting::MaintenanceActivated().Subscribe(this,
                                                            &ZanGmControllerBase::OnMaintenanceActivated);

    ZantraUtils::InternetConnectionController::Initialize();

    // Android identifies the store entry by the application's own identifier, while iOS needs the
    // id from the scene settings; on other platforms the text stays empty.
    std::string storeId;
    switch (engine::Application::Platform()) {
        case engine::RuntimePlatform::Android:
            storeId = engine::Application::Identifier();
            break;
        case engine::RuntimePlatform::IPhonePlayer:
            storeId = _gameSettings.AppStoreId;
            break;
        default:
            break;
    }
    ZanGmGameSettings gameSettings;
    gameSettings.appStoreId = storeId;
    gameSettings.legacyMarketingEnabled = _gameSettings.LegacyMarketingEnabled;
    gameSettings.PersistentProgressEnabled = _gameSettings.PersistentProgressEnabled;
    gameSettings.remotePlayerDataEnabled = _gameSettings.RemotePlayerDataEnabled;

    // Built from the finished settings and before the live tuner is asked for below; the
    // controller owns the facade through client_.
    client_ = std::make_unique<ZanGm>(gameSettings);

    if (ZanGmLiveTune* liveTune = ZanGm::LiveTune()) {
        // The delegate is kept in a member so that OnDestroy can unsubscribe the same one. It
        // reaches the virtual method, so a derived class's override runs.
        qualityHandler_ = engine::Delegate<int>(this, &ZanGmControllerBase::OnQualitySettingsApplied);
        liveTune->QualitySettingsApplied().Subscribe(qualityHandler_);
    }
}

void ZanGmControllerBase::Start() {
    // An object that never woke has built no facade, so it must not start a handshake.
    if (!awoken_) return;
    Initialize();
}

// Both the gate callback and the status subscription are in place before ZanGm::Initialize is
// called, so an outcome that arrives during that call is not missed.
void ZanGmControllerBase::Initialize() {
    auto config = std::make_shared<ZanGmConfig>(_gameId, _secretKey);

    engine::Ref<ZanGmControllerBase> self(this);
    auto gate = [self] {
        if (auto* controller = self.Get()) controller->OpenGate();
    };
    // Only this road listens to status changes, which is why BadConnectionOnInitialize stays quiet
    // when remote player data is off.
    if (ZanGm::GameSettings().remotePlayerDataEnabled) {
        ZanGm::DoAfterInitialized(std::function<void()>(gate));
        ZanGm::StatusChanged().Subscribe(this, &ZanGmControllerBase::OnZanGmStatusChanged);
    } else {
        ZanGm::RemoteSettings().DoAfterInitialized(gate);
    }

    ZanGm::SetConfig(config);
    ZanGm::SetInitializeAutomatically(_gameSettings.InitializeAutomatically);
    // With automatic start off, the configuration is still stored, but the handshake is left to
    // another caller.
    if (_gameSettings.InitializeAutomatically) ZanGm::Initialize(config);
}

// A required update leaves the flag untouched, so actions waiting in DoAfterInitialized stay
// pending.
void ZanGmControllerBase::OpenGate() {
    if (TryAuthorizeClient()) SetIsInitialized(true);
}

bool ZanGmControllerBase::TryAuthorizeClient() {
    if (_idfaAuthenticationOnInitialize.Value())
        ZanGmIDFAController::TryToInitiateAuthorization(/*overrideInterval=*/true, /*atStart=*/true, {});
    // An empty result means that the server's minimum is not known yet. It counts as no update, so
    // a start without a connection can still open the gate.
    const std::optional<bool> updateRequired = IsUpdateRequired();
    if (updateRequired && *updateRequired) {
        UpdateRequired().Raise();
        return false;
    }
    return true;
}

std::optional<bool> ZanGmControllerBase::IsUpdateRequired() const {
    if (!ZanGm::IsInitialized()) return std::nullopt;
    const ZanGmConfig* config = ZanGm::Config();
    if (config == nullptr) return std::nullopt;
    // The comparison is strict: with a minimum of 12, client 12 passes and client 11 needs an
    // update.
    return ZanGm::GameSettings().minClientVersion > config->ClientVersion();
}

// A failure keeps the subscription, so a later attempt can report a bad connection again. Success
// ends it, and a connection lost afterwards no longer counts as a start-up problem.
void ZanGmControllerBase::OnZanGmStatusChanged(InitializationStatus status) {
    switch (status) {
        case InitializationStatus::WaitingToConnectInternet:
        case InitializationStatus::Failed:
            BadConnectionOnInitialize().Raise();
            break;
        case InitializationStatus::Initialized:
            ZanGm::StatusChanged().Unsubscribe(this, &ZanGmControllerBase::OnZanGmStatusChanged);
            break;
        default:
            break;
    }
}

void ZanGmControllerBase::OnPlayerDataIsDirty() {
    ForcePlayerToCloseGame().Raise();
}
void ZanGmControllerBase::OnMaintenanceActivated() {
    ForcePlayerToCloseGame().Raise();
}

void ZanGmControllerBase::OnApplicationPause(bool pauseStatus) {
    // Pause changes during the first frame are swallowed, so subscribers see neither them nor a
    // new last-active time.
    if (!awoken_ || _firstFrame) return;
    // Stamped only on the way into the pause, and before the event, so subscribers run with the
    // new time already set.
    if (pauseStatus) ZanGmConfig::SetLastActiveAt(engine::Time::UtcNow());
    PauseStateChanged().Raise(pauseStatus);
}

void ZanGmControllerBase::OnApplicationFocus(bool hasFocus) {
    if (!awoken_ || _firstFrame) return;
    FocusStateChanged().Raise(hasFocus);
}

void ZanGmControllerBase::OnApplicationQuit() {
    if (!awoken_) return;
    // Quitting can come before Initialize has set a configuration; then no time is stored, but the
    // event is still raised. Unlike pause and focus, quitting is relayed during the first frame
    // too.
    if (ZanGm::Config() != nullptr) ZanGmConfig::SetLastActiveAt(engine::Time::UtcNow());
    ApplicationQuit().Raise();
}

void ZanGmControllerBase::OnDestroy() {
    // The delegate is valid only if waking found a live tuner, and the tuner may be gone by now,
    // so both are checked.
    if (ZanGmLiveTune* liveTune = ZanGm::LiveTune(); liveTune != nullptr && qualityHandler_.IsValid())
        liveTune->QualitySettingsApplied().Unsubscribe(qualityHandler_);
}

std::pair<int, int> ZanGmControllerBase::ResolutionForQuality(int qualitySetting, int initialWidth,
                                                              int initialHeight) {
    // For 1920 by 1080, level 1 gives 9 / 18, so 960 by 540; level 5 gives 13 / 18, so 1387 by
    // 780. The level is not checked here, so callers must keep it within range.
    const float factor = static_cast<float>(qualitySetting + 8) / 18.0f;
    return {engine::Mathf::RoundToInt(factor * static_cast<float>(initialWidth)),
            engine::Mathf::RoundToInt(factor * static_cast<float>(initialHeight))};
}

void ZanGmControllerBase::OnQualitySettingsApplied(int qualitySetting) {
    if (qualitySetting < ZanGmLiveTune::MinQualitySetting ||
        qualitySetting > ZanGmLiveTune::MaxQualitySetting) {
        Log_.Error("Quality setting " + std::to_string(qualitySetting) +
                   " is outside 1 to 10; the resolution stays.");
        return;
    }
    const ZanGmLiveTune* liveTune = ZanGm::LiveTune();
    if (liveTune == nullptr) return;
    // Scaling starts from the initial size, not the current one, so repeated changes do not
    // compound.
    const int initialWidth = liveTune->InitialWidth();
    const int initialHeight = liveTune->InitialHeight();
    const auto [width, height] = ResolutionForQuality(qualitySetting, initialWidth, initialHeight);
    engine::Display::SetResolution(width, height, /*fullScreen=*/true);
    // The display is set in either case, but a result equal to the initial size, as at level 10,
    // raises no event.
    if (width != initialWidth || height != initialHeight) ResolutionChanged().Raise(width, height);
}

}  // namespace ZantraGM
