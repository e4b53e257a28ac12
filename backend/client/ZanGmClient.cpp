// The members of the backend client's facade that need the rest of the client: the identity record,
// the handshake and its answer, the senders and the parts the client builds.
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "backend/client/ZanGm.h"
#include "backend/client/detail/HandshakeAnswer.h"
#include "backend/identity/ZanGmConfig.h"
#include "backend/identity/ZanGmPlayerProperties.h"
#include "backend/net/ExtensionMethods.h"
#include "backend/net/ZanGmHelper.h"
#include "backend/net/ZanGmRequests.h"
#include "backend/net/ZanGmSecurity.h"
#include "backend/remote/ZanGmRemoteSettings.h"
#include "backend/reporting/ZanGmPlayerProgress.h"
#include "backend/reporting/ZanGmReporting.h"
#include "backend/reporting/ZanGmSessionReporting.h"
#include "backend/tuning/ZanGmLiveTune.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/text/NumberFormat.h"
#include "foundation/device/DateTimeExtensions.h"
#include "foundation/device/InternetConnectionController.h"
#include "foundation/scheduling/CoroutineController.h"

namespace ZantraGM {
namespace {

using ZantraCoroutine::CoroutineController;
using ZantraUtils::InternetConnectionController;

// The store pages the game links to.
constexpr std::string_view kPlayStoreDetailsUrl = "https://play.google.com/store/apps/details?id=";
constexpr std::string_view kAppStoreAppUrl = "https://apps.apple.com/app/id";

// Seconds the handshake waits for its answer, and for the advertising id on iOS.
constexpr int kHandshakeTimeoutSeconds = ZanGmRequests::Initialize.TimeoutSeconds;
constexpr float kAdvertisingIdWaitSeconds = 5.0f;

struct ClientState {
    std::shared_ptr<ZanGmConfig> config;
    std::unique_ptr<ZanGmPlayerProperties> playerProperties;
    std::unique_ptr<ZanGmReporting> reporting;
    std::unique_ptr<ZanGmLiveTune> liveTune;
    std::unique_ptr<ZanGmPlayerProgress> playerProgress;
};

ClientState& State() {
    static engine::ProcessLocal<ClientState> state;
    return *state;
}

// Opens an answer's text with the identity record's payload key when it holds one.
std::string OpenWithPayloadKey(const std::string& text) {
    // Looked up on each call, so a key that arrives after the constructor registered this decoder
    // is used without registering it again.
    const ZanGmConfig* config = ZanGm::Config();
    if (config == nullptr || !config->SecurityKey()) return text;
    return ZanGmSecurity::Decrypt(text, *config->SecurityKey());
}

// Guards shared by both ways into the handshake; false when it must not go on.
bool CanStart(const ZanGmConfig* config) {
    if (config == nullptr) {
        ZanGm::Log().Error("The backend client has no identity record; the handshake does not start.");
        return false;
    }
    if (config->GameId() == 0) {
        ZanGm::Log().Error("Please change default gameId to a valid value!");
        return false;
    }
    // A missing connection is no refusal: the status shows the wait, and both callers go on to
    // DoAfterConnectionAvailable, which holds their work back until there is one.
    if (!InternetConnectionController::HasConnection())
        ZanGm::SetStatus(InitializationStatus::WaitingToConnectInternet);
    return true;
}

}  // namespace

ZanGm::ZanGm(const ZanGmGameSettings& gameSettings) {
    SetPlayerId(0);
    ParametersRef() = Parameters::object();
    SetStatusWithoutEvent(InitializationStatus::NotStarted);
    CoroutineController::Reset();
    SetGameSettings(gameSettings);

    ZanGmRemoteSettings::SetSettingsTextDecoder(&OpenWithPayloadKey);
    // Each assignment below destroys the part an earlier construction made, so pointers taken from
    // the accessors before this must not be kept. The identity record is left as it is.
    auto& state = State();
    state.playerProperties = std::make_unique<ZanGmPlayerProperties>(&SendPlayerProperty);
    state.reporting = std::make_unique<ZanGmReporting>();
    state.liveTune = std::make_unique<ZanGmLiveTune>();
    state.playerProgress = std::make_unique<ZanGmPlayerProgress>(gameSettings.PersistentProgressEnabled);
}

// Uses the private default constructor, which resets nothing; the public one would wipe the player
// id, the parameters and the status.
ZanGm& ZanGm::Self() {
    static ZanGm instance;
    return instance;
}

void ZanGm::SetConfig(std::shared_ptr<ZanGmConfig> config) {
    State().config = std::move(config);
}

ZanGmConfig* ZanGm::Config() {
    return State().config.get();
}

ZanGmPlayerProperties* ZanGm::PlayerProperties() {
    return State().playerProperties.get();
}

ZanGmReporting* ZanGm::Reporting() {
    return State().reporting.get();
}

ZanGmLiveTune* ZanGm::LiveTune() {
    return State().liveTune.get();
}

ZanGmPlayerProgress* ZanGm::PlayerProgress() {
    return State().playerProgress.get();
}

platform::HttpForm ZanGm::CreateRequest() {
    const ZanGmConfig* config = Config();
    if (config == nullptr) return ZanGmRequests::CreateRequest({}, 0);
    return ZanGmRequests::CreateRequest(config->SecretKey(), config->GameId());
}

void ZanGm::Initialize(std::shared_ptr<ZanGmConfig> config) {
    if (IsInitialized()) return;
    // A null argument leaves the stored record in place and the handshake goes on with that;
    // CanStart refuses only when none is stored at all.
    if (config) State().config = std::move(config);
    if (!CanStart(Config())) return;
    InternetConnectionController::DoAfterConnectionAvailable([] {
        // Asked again because the connection may come much later, and an answer may have been
        // applied by another call in the meantime.
        if (IsInitialized()) return;
        SetStatus(InitializationStatus::Initializing);
        StartHandshake();
    });
}

void ZanGm::InitializeWithPackageInitializationData(const Parameters& parameters) {
    if (IsInitialized()) return;
    if (!CanStart(Config())) return;
    // A retry hands the held parameters back in; copy before replacing them.
    Parameters copy = parameters;
    ParametersRef() = std::move(copy);
    InternetConnectionController::DoAfterConnectionAvailable([] {
        if (IsInitialized()) return;
        SetStatus(InitializationStatus::Initializing);
        // No request is sent on this way in: the held parameters are applied directly. Whether an
        // advertising id is known is judged now, after the wait for the connection, and decides if
        // it gets marked as updated.
        if (!InitializeUsingParameters(!ZanGmConfig::AdvertisingId().empty())) OnInitializationFailed();
    });
}

void ZanGm::StartHandshake() {
    // Under the routine's generated key: a second start while one runs is dropped.
    CoroutineController::StartCoroutine(Self().InitializeRoutine());
}

// Waits for the advertising id where needed, posts the identity record, and on a 200 response lets
// TryGetServerResult fill ParametersRef(), from which InitializeUsingParameters then works. An
// answer that is not accepted ends in OnInitializationFailed, which books the next attempt; the
// early returns book none.
engine::Routine ZanGm::InitializeRoutine() {
    if (IsInitialized()) co_return;
    if (Config() == nullptr) co_return;

    if (engine::Application::Platform() == engine::RuntimePlatform::IPhonePlayer) {
        float timeout = kAdvertisingIdWaitSeconds;
        // Unscaled time keeps a paused or slowed game from stretching the wait: at 60 frames a
        // second it ends after about 300 frames. When it runs out, the handshake goes on with
        // whatever id is there. The record is fetched anew each time because SetConfig may replace
        // it between frames.
        while (timeout > 0.0f && Config() != nullptr && !Config()->IsAdvertisingIdReceived()) {
            co_await engine::NextFrame();
            timeout -= engine::Time::UnscaledDeltaTime();
        }
        if (Config() == nullptr) co_return;
    }

    // This reference must not be used after the co_await below, since the record it points to can
    // be replaced while the routine is suspended.
    const ZanGmConfig& config = *Config();
    platform::HttpForm form = CreateRequest();
    form.AddField("platform", config.PlatformId());
    form.AddField("environment", static_cast<int>(config.Environment()));
    form.AddField("deviceId", config.DeviceId());
    form.AddField("userAge", config.UserAge());
    form.AddField("lang", config.Language());
    form.AddField("deviceModel", config.DeviceModel());
    form.AddField("deviceOs", config.DeviceOs());
    form.AddField("clientVersion", engine::NumberFormat::ShortestRoundTrip(config.ClientVersion()));
    form.AddField("locale", config.Locale());
    const std::string advertisingId = ZanGmConfig::AdvertisingId();
    // Remembered now because the id may change while the request runs; only an id this request
    // carried may be marked as updated later.
    const bool advertiserIdSent = !advertisingId.empty();
    if (advertiserIdSent) form.AddField("advertiserId", advertisingId);

    int timeout = kHandshakeTimeoutSeconds;
    // After a failed attempt this status takes the place of the Initializing that was set just
    // before the routine started, and the request gets the retry timeout.
    if (FailedOnce()) {
        SetStatus(InitializationStatus::RetryingToSolveConnectionProblems);
        timeout = ZanGmRequests::InitializeRetryTimeoutSeconds;
    }
    auto request = ZanGmRequests::CreatePost(ZanGmTrackerUrl(), ZanGmRequests::Initialize, form, timeout);

    engine::Wait done = ExtensionMethods::GetAwaiter(request);
    co_await std::move(done);

    bool accepted = false;
    if (request->ResponseCode() == 200) {
        accepted = ZanGmHelper::TryGetServerResult(request->Text(), ParametersRef());
    } else {
        Log().Error("The handshake got no answer (" + std::string(platform::ToString(request->Result())) +
                    ", response code " + std::to_string(request->ResponseCode()) + "): " + request->Error());
    }
    if (accepted) accepted = InitializeUsingParameters(advertiserIdSent);
    if (!accepted) OnInitializationFailed();
}

// Gives false before anything is applied when there is no record or the answer is malformed. After
// that the fields are applied in a fixed order, and the listeners of Initialized run last, so that
// they find the new player id, settings and server time in place.
bool ZanGm::InitializeUsingParameters(bool advertisingIdWillBeUpdated) {
    ZanGmConfig* config = Config();
    if (config == nullptr) return false;

    // Read and check the whole answer first: an answer that cannot be applied whole changes nothing, so
    // the retry starts from the same identity.
    detail::HandshakeAnswer answer;
    try {
        answer = detail::ReadHandshakeAnswer(ParametersRef(), config->SecurityKey(), PlayerProperties(),
                                             GameSettings());
    } catch (const detail::MalformedAnswer& e) {
        Log().Error(std::string("The handshake answer cannot be applied: ") + e.what());
        return false;
    }

    SetPlayerId(answer.PlayerId);
    // An optional field the answer leaves out keeps its present value, here and in the steps
    // below.
    if (answer.IsMaintenance) SetIsMaintenance(*answer.IsMaintenance);
    if (answer.ExperimentId) {
        // The variant is taken only together with an id, so the two stay a pair; an answer without
        // an experiment leaves both alone.
        config->SetExperimentId(*answer.ExperimentId);
        config->SetExperimentVariant(answer.ExperimentVariant);
    }
    // The answer was read with the key held before this call; requests built afterwards take their
    // keys from the record as it then stands.
    if (answer.Token) config->UpdateSecretKeyAndGenerateSecurityKey(*answer.Token);
    if (answer.IsTestDevice) ZanGmConfig::SetIsTestDevice(*answer.IsTestDevice);
    if (answer.PlayerProperties && PlayerProperties() != nullptr)
        PlayerProperties()->CopyFrom(answer.PlayerProperties->available, answer.PlayerProperties->current);
    if (advertisingIdWillBeUpdated) ZanGmConfig::SetIsAdvertisingIdUpdated(true);
    // Has to come before the remote player data below, which goes by the setting this answer
    // brought and not by the earlier one.
    GameSettings().CopyFrom(answer.GameSettings);
    if (answer.ServerTime) {
        SetServerTime(*answer.ServerTime);
        SetFetchServerTimeStatus(ServerTimeStatus::Initialized);
    }

    // With remote data off the count goes back to 0. With it on, a dirty answer's count replaces
    // the local one, while a clean answer's count is taken only when the local one is 0. With 5
    // here and 3 in the answer, dirty gives 3 and clean keeps 5.
    if (!GameSettings().remotePlayerDataEnabled) {
        ZanGmSessionReporting::SetRemotePlayerDataDiffCount(0);
    } else if (answer.RemotePlayerData) {
        SetRemotePlayerData(answer.RemotePlayerData->Data);
        const std::uint64_t count = answer.RemotePlayerData->DiffCount;
        if (answer.RemotePlayerData->IsDirty) {
            // The server's copy takes over: the queued deltas were made against an older copy.
            try {
                SentSessionDataContainer queue = ZanGmSessionReporting::GetSentSessionDataContainer();
                queue.ClearRemoteData();
                ZanGmSessionReporting::SetSentSessionData(queue.ToLibraryJson());
            } catch (const std::exception& e) {
                // The stored queue is not this answer's fault; the session reporting deals with it.
                Log().Error(std::string("The queued session records could not be read: ") + e.what());
            }
            // Set even when the queue could not be read, since the player data taken over above
            // belongs to this count.
            ZanGmSessionReporting::SetRemotePlayerDataDiffCount(count);
        } else if (ZanGmSessionReporting::RemotePlayerDataDiffCount() == 0) {
            ZanGmSessionReporting::SetRemotePlayerDataDiffCount(count);
        }
    }

    // The status follows the event even when a listener throws, so that the rest of the client never
    // sees an applied answer stuck at Initializing; the listener's exception then goes on to the caller.
    try {
        Initialized().Raise(ParametersRef(), GameSettings());
    } catch (...) {
        SetStatus(InitializationStatus::Initialized);
        throw;
    }
    SetStatus(InitializationStatus::Initialized);
    return true;
}

// Books one retry by the way in that InitializeAutomatically() selects. A retry that fails comes
// back here, so the attempts go on at this interval until an answer is applied.
void ZanGm::OnInitializationFailed() {
    FailedOnce() = true;
    CoroutineController::DoAfterGivenTime(
        static_cast<float>(RetryIntervalInSeconds),
        [] {
            // Both the record and the parameters are read when the timer fires, so a change made
            // during the wait counts. The timer ignores the time scale and so runs on in a paused
            // game.
            if (InitializeAutomatically())
                Initialize(State().config);
            else
                InitializeWithPackageInitializationData(ParametersRef());
        },
        std::nullopt, false, /*ignoreTimeScale=*/true);
    SetStatus(InitializationStatus::Failed);
}

std::string ZanGm::StorePageUrl() {
    const std::string id = GameSettings().AppStoreId();
    if (engine::Application::Platform() == engine::RuntimePlatform::Android)
        return std::string(kPlayStoreDetailsUrl) + platform::PercentEncode(id);
    // In a path a blank is %20; the form encoding writes it as '+' (and a real '+' as %2B).
    std::string path = platform::PercentEncode(id);
    // For the id "a b+c" the form encoding gives "a+b%2Bc" and this loop makes it "a%20b%2Bc". A
    // real plus is already %2B by now, so each '+' found stands for a blank.
    for (std::size_t at = path.find('+'); at != std::string::npos; at = path.find('+', at))
        path.replace(at, 1, "%20");
    return std::string(kAppStoreAppUrl) + path;
}

void ZanGm::OpenStorePage() {
    engine::Application::OpenURL(StorePageUrl());
}

void ZanGm::SendPlayerProperty(int id, const std::string& value) {
    if (!IsInitialized()) return;
    platform::HttpForm form = CreateRequest();
    form.AddField("playerId", PlayerId());
    // The id goes in as a number and the value as text: id 7 with value "3" keeps the 3 in quotes.
    // Encryption, when there is a key, covers this whole object and not the other form fields.
    engine::Json property = engine::Json::object();
    property["propertyId"] = id;
    property["propertyValue"] = value;
    std::string text = property.dump();
    const ZanGmConfig* config = Config();
    if (config != nullptr && config->SecurityKey())
        text = ZanGmSecurity::Encrypt(text, *config->SecurityKey());
    form.AddField("property", std::move(text));

    auto request = ZanGmRequests::CreatePost(ZanGmTrackerUrl(), ZanGmRequests::SetPlayerProperty, form);
    // The handler is held by the request's own event; a shared pointer in it would make the
    // request keep itself alive for good.
    std::weak_ptr<platform::HttpRequest> weak = request;
    request->Completed().Subscribe(engine::Event<>::Handler::Wrap([weak] {
        const auto done = weak.lock();
        if (done && done->Result() == platform::HttpResult::Success) SentPlayerPropertyToGameMaster().Raise();
    }));
    // Sent only after the handler is attached, so that a quick completion is not missed.
    request->Send();
}

engine::Routine ZanGm::SendDeletePlayerDataRequest() {
    if (!GameSettings().remotePlayerDataEnabled) co_return;
    platform::HttpForm form = CreateRequest();
    form.AddField("playerId", PlayerId());
    auto request = ZanGmRequests::CreatePost(ZanGmTrackerUrl(), ZanGmRequests::DeleteRemotePlayerData, form);
    engine::Wait done = ExtensionMethods::GetAwaiter(request);
    co_await std::move(done);
    // Forgetting the copy is only right once the backend has really deleted its own.
    engine::Json result;
    // Only the acceptance matters, the result itself is dropped. After any other response the
    // local copy stays and the call can be made again.
    if (request->ResponseCode() == 200 && ZanGmHelper::TryGetServerResult(request->Text(), result))
        SetRemotePlayerData(std::string(EmptyRemotePlayerData));
}

// The status doubles as the lock: it becomes Initializing before the routine first suspends, so a
// second call meanwhile ends at once, even with forceFetch. Each way out of the try block sets
// Initialized or Failed, which opens it again. A forced query that fails turns an earlier
// Initialized into Failed.
engine::Routine ZanGm::FetchServerDateTimeAsync(int timeOut, bool forceFetch) {
    const ServerTimeStatus status = FetchServerTimeStatus();
    if (status == ServerTimeStatus::Initializing) co_return;
    if (status == ServerTimeStatus::Initialized && !forceFetch) co_return;
    SetFetchServerTimeStatus(ServerTimeStatus::Initializing);

    auto request = ZanGmRequests::CreateServerTimeRequest(ZanGmBaseUrl(), timeOut);
    engine::Wait done = ExtensionMethods::GetAwaiter(request);
    co_await std::move(done);
    try {
        if (request->Result() != platform::HttpResult::Success) {
            Log().Error("Failed to connect server time endpoint " + request->Error());
            SetFetchServerTimeStatus(ServerTimeStatus::Failed);
            co_return;
        }
        std::optional<std::int64_t> milliseconds;
        const engine::Json body = engine::Json::parse(request->Text(), nullptr, /*allow_exceptions=*/false);
        // The timestamp must be a JSON string that is a number to its last character:
        // "1700000000000" is taken, while the bare number 1700000000000 is not.
        if (body.is_object()) {
            const auto it = body.find("timestamp");
            if (it != body.end() && it->is_string()) {
                const std::string& text = it->get_ref<const std::string&>();
                std::size_t used = 0;
                try {
                    const long long value = std::stoll(text, &used);
                    // For "17x" stoll reads two of three characters, so the value is dropped. Text
                    // without digits or beyond the range throws, which the empty catch turns into
                    // the same missing value, reported below.
                    if (used == text.size()) milliseconds = value;
                } catch (const std::exception&) {
                }
            }
        }
        if (!milliseconds) {
            Log().Error("Failed to parse unix millie seconds while trying to get date time from server!");
            SetFetchServerTimeStatus(ServerTimeStatus::Failed);
            co_return;
        }
        SetServerTime(ZantraUtils::DateTimeExtensions::FromUnixTimestamp(*milliseconds));
        SetFetchServerTimeStatus(ServerTimeStatus::Initialized);
    } catch (const std::exception& e) {
        Log().Exception(std::string("Error while fetching time from server. Reason: ") + e.what());
        // Otherwise the query would read as running for good and no later one could start.
        SetFetchServerTimeStatus(ServerTimeStatus::Failed);
    }
}

}  // namespace ZantraGM
