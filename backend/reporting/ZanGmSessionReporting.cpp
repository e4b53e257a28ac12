// The instance part of session reporting; the static part lives with the backend state in backend/core.
#include "backend/reporting/ZanGmSessionReporting.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/client/ZanGm.h"
#include "backend/core/ImpressionDataContainer.h"
#include "backend/core/SentSessionDataCollection.h"
#include "backend/identity/ZanGmIDFAController.h"
#include "backend/net/ExtensionMethods.h"
#include "backend/net/ZanGmHelper.h"
#include "backend/net/ZanGmRequests.h"
#include "backend/net/ZanGmSecurity.h"
#include "backend/reporting/Stopwatch.h"
#include "backend/reporting/detail/ClientLinks.h"
#include "backend/reporting/detail/ReportingText.h"
#include "engine/prefs/Prefs.h"
#include "foundation/json/JsonDiffPatch.h"
#include "foundation/log/ZanLog.h"
#include "foundation/scheduling/CoroutineController.h"
#include "platform/http/HttpRequest.h"
#include "stats/store/PlayerStats.h"

namespace ZantraGM {

using engine::Prefs;
using ZantraCoroutine::CoroutineController;
using ZantraUtils::Models::AdFormat;
namespace rd = detail;

// Held through a shared pointer so that callbacks and routines can carry a weak one. They capture
// the reporting object as a bare pointer and may outlive it, so each checks the weak pointer
// before touching any member.
struct ZanGmSessionReporting::Impl {
    foundation::json::JsonDiffPatch jsonDiffPatch;
    Stopwatch stopwatch;
    // Impression totals keyed network + "_" + format, in insertion order.
    std::vector<std::pair<std::string, ImpressionData>> impressionDataCollection;
    ZantraLog::ZanLog log{"ZanGmSessionReporting", ZantraLog::DebugLevels::Debug};

    // Set by ReportSession and cleared on every early exit of the upload, on an exception and by
    // the answer. While it is set, further reports only add their seconds to the stored duration.
    bool isSessionDataUpdateInProgress = false;
    bool isAdOnProgress = false;
    // Counted in both upload modes, but sent and zeroed only by the older one.
    int rewardedCountInCurrentSession = 0;
    int interstitialCountInCurrentSession = 0;
    int bannerCountInCurrentSession = 0;
    double estimatedBannerRevenue = 0.0;
    double estimatedInterstitialRevenue = 0.0;
    double estimatedRewardedRevenue = 0.0;

    // The generated key of the running 30 s routine; none while it does not run.
    std::optional<std::string> intervalKey;
    // True once pause and focus are subscribed. It keeps a repeated controller callback from
    // subscribing twice and tells the destructor whether there is anything to unsubscribe.
    bool followsController = false;

    // The queued upload in flight: the queue as read for it, the list it sent and the keys of that list.
    std::shared_ptr<platform::HttpRequest> sessionRequest;
    SentSessionDataContainer sentQueue;
    // The answer handler erases accepted records through this list and then stores sentQueue, so
    // the two must go on sharing it.
    std::shared_ptr<SentSessionDataContainer::List> sentList;
    std::vector<std::string> sentKeys;
    // The last upload of the older mode, kept until the next one replaces it.
    std::shared_ptr<platform::HttpRequest> legacyRequest;

    // The server's copy as the handshake delivered it, and that copy with the deltas still queued on this
    // device applied: the backend applies those deltas before any new one, so a new delta must start
    // from there, not from its bare copy.
    std::optional<std::string> handshakeCopy;
    // Usable only while the backend's player data still equals handshakeCopy. Both are dropped as
    // soon as a record with a new delta is queued.
    std::optional<std::string> replayedBase;
};

namespace {

// Used for log text only. A value outside the enumerators comes out as its number, so 99 gives
// "99".
std::string AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::None:
            return "None";
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::RewardedVideo:
            return "RewardedVideo";
        case AdFormat::Native:
            return "Native";
    }
    return std::to_string(static_cast<int>(format));
}

// A JSON member that is the boolean true; a text "true" does not count.
bool IsTrue(const engine::Json& answer, const char* member) {
    const auto it = answer.find(member);
    return it != answer.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

// The order of the steps matters: the migration must finish before the stored totals are loaded,
// and both come before the handshake callback is registered, because that callback reads the queue
// and the totals.
ZanGmSessionReporting::ZanGmSessionReporting() : impl_(std::make_shared<Impl>()) {
    ZanGmIDFAController::IDFANativeUiAuthorizationInitiated().Subscribe(
        this, &ZanGmSessionReporting::OnIDFANativeUiAuthorizationInitiated);
    ZanGmIDFAController::AuthorizationStatusChanged().Subscribe(
        this, &ZanGmSessionReporting::OnAuthorizationStatusChanged);

    std::weak_ptr<Impl> alive = impl_;
    rd::DoAfterControllerInitialized([this, alive] {
        if (alive.expired() || impl_->followsController) return;
        impl_->followsController = true;
        rd::PauseStateChanged().Subscribe(this, &ZanGmSessionReporting::OnPauseStateChanged);
        rd::FocusStateChanged().Subscribe(this, &ZanGmSessionReporting::OnFocusStateChanged);
        impl_->stopwatch.Start();
    });

    // The migration moves stored totals into the queue and resets them to "{}". If the totals were
    // loaded first, the same impressions would stand both in the queue and in memory and would be
    // counted twice.
    MigrateSessionData();

    // Totals of an earlier run that never made it into a record go on from where they stood, so a new
    // impression before the handshake adds to them instead of writing over them.
    const std::string stored = Prefs::GetString(RawImpressionDataKey, "{}");
    if (stored != "{}") {
        try {
            for (auto& entry : ImpressionDataContainer::FromEngineJson(stored).impressionDataList)
                impl_->impressionDataCollection.emplace_back(entry.n + "_" + entry.f, std::move(entry));
        } catch (const std::exception& e) {
            impl_->log.Error(std::string("The stored impression totals could not be read: ") + e.what());
        }
    }

    ZanGm::DoAfterInitialized([this, alive] {
        if (!alive.expired()) OnZanGmInitialized();
    });
}

// Only the 30 s routine is stopped by hand. Pending retries, the upload's completion handler and
// the acknowledgement routine find their weak pointer expired and return.
ZanGmSessionReporting::~ZanGmSessionReporting() {
    ZanGmIDFAController::IDFANativeUiAuthorizationInitiated().Unsubscribe(
        this, &ZanGmSessionReporting::OnIDFANativeUiAuthorizationInitiated);
    ZanGmIDFAController::AuthorizationStatusChanged().Unsubscribe(
        this, &ZanGmSessionReporting::OnAuthorizationStatusChanged);
    if (impl_->followsController) {
        rd::PauseStateChanged().Unsubscribe(this, &ZanGmSessionReporting::OnPauseStateChanged);
        rd::FocusStateChanged().Unsubscribe(this, &ZanGmSessionReporting::OnFocusStateChanged);
    }
    StopIntervalRoutine();
}

// In the older mode nothing is resent and no 30 s routine starts. Otherwise the queued deltas are
// replayed first, because the report below may already need the result as the base of a delta. If
// the replay throws, replayedBase stays empty and deltas start from the backend's own copy.
void ZanGmSessionReporting::OnZanGmInitialized() {
    const ZanGmGameSettings& settings = ZanGm::GameSettings();
    if (settings.legacyMarketingEnabled) return;

    impl_->handshakeCopy.reset();
    impl_->replayedBase.reset();
    if (settings.remotePlayerDataEnabled) {
        impl_->handshakeCopy = ZanGm::RemotePlayerData();
        try {
            impl_->replayedBase = rd::ReplayQueuedDeltas(impl_->jsonDiffPatch, ZanGm::RemotePlayerData(),
                                                         GetSentSessionDataContainer());
        } catch (const std::exception& e) {
            impl_->log.Error(std::string("The queued player-data deltas could not be replayed: ") + e.what());
        }
    }

    if (!Prefs::GetString(SentSessionDataKey, "{}").empty())
        ReportSession(0, false);
    else if (!Prefs::GetString(UpdatedSessionDataKeysKey).empty())
        NotifyServerWithKeys();
    // Comes after the report, since an upload stops the routine on its way; started earlier, it
    // would be stopped again at once.
    StartIntervalRoutine();
}

// --- stopwatch ---------------------------------------------------------------------------------------

void ZanGmSessionReporting::HandleTimerAndReportSession(bool shouldStop) {
    Stopwatch& stopwatch = impl_->stopwatch;
    if (shouldStop && stopwatch.IsRunning()) {
        stopwatch.Stop();
        ReportSession(Stopwatch::RoundedSeconds(stopwatch.ElapsedSeconds()), true);
    } else if (!shouldStop && !stopwatch.IsRunning()) {
        stopwatch.Restart();
    }
}

void ZanGmSessionReporting::OnPauseStateChanged(bool paused) {
    // A full-screen advert can itself cause pause and focus changes. The facade stops and restarts
    // the stopwatch around the advert, so reacting here as well would interfere with that.
    if (impl_->isAdOnProgress) return;
    HandleTimerAndReportSession(paused);
}

void ZanGmSessionReporting::OnFocusStateChanged(bool focused) {
    if (impl_->isAdOnProgress) return;
    HandleTimerAndReportSession(!focused);
}

void ZanGmSessionReporting::OnIDFANativeUiAuthorizationInitiated(bool atStart, bool, int) {
    // The time the system prompt takes is not play: it is dropped at the next restart.
    if (atStart) impl_->stopwatch.Stop();
}

void ZanGmSessionReporting::OnAuthorizationStatusChanged(IDFAAuthorizationStatus) {
    // Starts the stopwatch again after the prompt stopped it. One that is still running is left
    // alone, so its seconds are kept.
    HandleTimerAndReportSession(false);
}

bool ZanGmSessionReporting::IsAdOnProgress() const {
    return impl_->isAdOnProgress;
}
void ZanGmSessionReporting::SetIsAdOnProgress(bool value) {
    impl_->isAdOnProgress = value;
}
bool ZanGmSessionReporting::IsSessionDataUpdateInProgress() const {
    return impl_->isSessionDataUpdateInProgress;
}
bool ZanGmSessionReporting::IsTimerRunning() const {
    return impl_->stopwatch.IsRunning();
}

// --- interval ----------------------------------------------------------------------------------------

void ZanGmSessionReporting::StartIntervalRoutine() {
    // Stopping the earlier routine first keeps it to one at a time; two would each stop, report
    // and restart the same stopwatch.
    StopIntervalRoutine();
    engine::Routine routine = SendSessionDataInInterval(impl_);
    // The key has to be taken before the routine is moved into the controller, and it is the only
    // handle by which the routine can be stopped later.
    impl_->intervalKey = CoroutineController::GenerateKey(routine);
    CoroutineController::StartCoroutine(std::move(routine), false);
}

void ZanGmSessionReporting::StopIntervalRoutine() {
    if (!impl_->intervalKey) return;
    CoroutineController::StopCoroutine(*impl_->intervalKey);
    impl_->intervalKey.reset();
}

bool ZanGmSessionReporting::IsIntervalRoutineRunning() const {
    return impl_->intervalKey && CoroutineController::IsCoroutineRunning(*impl_->intervalKey);
}

engine::Routine ZanGmSessionReporting::SendSessionDataInInterval(std::weak_ptr<Impl> alive) {
    while (true) {
        engine::Wait wait = engine::WaitForSeconds(_sendSessionDataInterval);
        co_await std::move(wait);
        // The object may have been destroyed during the wait, so impl_ must not be read before
        // this check.
        if (alive.expired()) co_return;
        Stopwatch& stopwatch = impl_->stopwatch;
        // While the game is paused or an advert shows, the stopwatch stands still and its seconds
        // were reported when it stopped. The routine just waits for the next round.
        if (!stopwatch.IsRunning()) continue;
        stopwatch.Stop();
        ReportSession(Stopwatch::RoundedSeconds(stopwatch.ElapsedSeconds()), true);
        // Starting again from zero keeps the seconds just reported out of the next report.
        stopwatch.Restart();
    }
}

// --- reports -----------------------------------------------------------------------------------------

void ZanGmSessionReporting::ReportSession(int duration, bool updateDuration) {
    if (updateDuration) {
        // The sum is formed in 64 bits and clamped, because a 32-bit overflow would be undefined.
        // With 2147483640 stored and 30 added, the result is 2147483647 rather than a negative
        // duration.
        const std::int64_t sum = std::int64_t{Prefs::GetInt(SessionDurationKey, 0)} + duration;
        Prefs::SetInt(SessionDurationKey, static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                              sum, std::numeric_limits<std::int32_t>::min(),
                                              std::numeric_limits<std::int32_t>::max())));
    }
    // Seconds added before the handshake stay in the preferences and go out with the first record
    // made after it.
    if (!ZanGm::IsInitialized()) return;
    if (ZanGm::GameSettings().legacyMarketingEnabled) {
        ReportSessionForLegacyMarketing();
        return;
    }
    // One upload at a time: the answer writes back the queue as it was read for that upload, so a
    // record added meanwhile would be lost. The seconds added above wait for the next record.
    if (impl_->isSessionDataUpdateInProgress) return;
    impl_->isSessionDataUpdateInProgress = true;
    ReportSessionForImpressionBasedMarketing(updateDuration);
}

// Turns the stored seconds, impression totals and player-data delta into one record, appends it to
// the stored queue and then uploads the queued records of one mediation type. Storing comes before
// sending, so a failed request leaves the record in the queue for a later attempt. Each path that
// sends nothing has to clear the in-progress flag, or no later report would get through.
void ZanGmSessionReporting::ReportSessionForImpressionBasedMarketing(bool updateDuration) {
    Impl& impl = *impl_;
    try {
        if (!ZanGm::IsInitialized()) {
            impl.isSessionDataUpdateInProgress = false;
            return;
        }
        const int duration = Prefs::GetInt(SessionDurationKey, 0);
        // A timed report needs at least one whole second. Leaving here, before the 30 s routine is
        // stopped, keeps that routine going. A plain resend passes with 0 seconds.
        if (updateDuration && duration < 1) {
            impl.isSessionDataUpdateInProgress = false;
            return;
        }
        // No timed report is needed while an upload is under way. OnSessionDataAnswer starts the
        // routine again once the server has accepted the records, so it stays stopped through the
        // retries.
        StopIntervalRoutine();

        SentSessionDataContainer queue = rd::ReadQueueForUpload(impl.log);
        const std::string impressions = Prefs::GetString(RawImpressionDataKey, "{}");
        const engine::DateTime now = rd::Now();

        std::optional<std::string> patch;
        std::string json;
        // A plain resend never creates a delta. The player data is fetched last, only when the
        // other two conditions hold.
        if (updateDuration && ZanGm::GameSettings().remotePlayerDataEnabled &&
            YolStats::PlayerStats::TryGetPlayerDataAsJsonString(true, json)) {
            // Picks the state the server will have once the queued deltas are applied. If the
            // handshake delivered gold 5, a queued delta raises it to 8 and the player now has 9,
            // the new delta must go from 8 to 9. When the backend's copy has changed since the
            // handshake, the replayed state no longer belongs to it and the current copy is used.
            const bool fromReplayed =
                impl.replayedBase && impl.handshakeCopy && ZanGm::RemotePlayerData() == *impl.handshakeCopy;
            const std::string& base = fromReplayed ? *impl.replayedBase : ZanGm::RemotePlayerData();
            const auto delta = impl.jsonDiffPatch.Diff(rd::ParsePlayerData(base.empty() ? "{}" : base),
                                                       rd::ParsePlayerData(json));
            // With no difference the record carries no delta and the counter stays where it is.
            // Otherwise the raised count travels in the record's c.
            if (delta) {
                patch = delta->dump();
                SetRemotePlayerDataDiffCount(RemotePlayerDataDiffCount() + 1);
            }
        }

        // A resend with no stored seconds and no totals adds no record; it goes straight on to
        // what is already queued.
        if (duration >= 1 || impressions != "{}" || patch) {
            SentSessionData record;
            // Player 42 at Unix second 1700000000 gives "42_1700000000". Two records made within
            // the same second share a key, which the removal after the upload allows for.
            record.k = std::to_string(ZanGm::PlayerId()) + "_" + std::to_string(rd::ToUnixSeconds(now));
            record.d = duration;
            record.i = impressions;
            if (patch) {
                record.SetRemotePlayerDataDiff(*patch);
                record.c = RemotePlayerDataDiffCount();
                // The queued record now brings the server up to this json, so the next delta
                // starts from it. The replayed base is older than that and must not be used again.
                ZanGm::SetRemotePlayerData(json);
                impl.replayedBase.reset();
                impl.handshakeCopy.reset();
            }
            queue.AddSessionData(rd::ClientMediationType(), std::move(record));
            SetSentSessionData(queue.ToLibraryJson());
            // Also sets the stored duration to 0, since the record has taken it over. Seconds
            // reported during the upload therefore count from zero towards the next record.
            ClearImpressionData();
            // The new record and the totals it took over reach the file together: a kill after this
            // neither loses the record nor counts its impressions twice.
            Prefs::Save();
        }

        // Each upload carries a single mediation type. Records of other types stay in the queue
        // and are sent by later reports.
        const MediationType type = queue.GetFirstOrDefaultMediationType();
        auto list = queue.GetSentSessionDataCollectionByMediationType(type);
        std::vector<std::string> keys;
        keys.reserve(list->size());
        for (const auto& record : *list) keys.push_back(record.k);
        if (keys.empty()) {
            impl.isSessionDataUpdateInProgress = false;
            return;
        }

        const std::string body = SentSessionDataCollection(list).ToEngineJson();
        platform::HttpForm form = rd::CreateRequest();
        form.AddField("playerId", ZanGm::PlayerId());
        form.AddField("mediation", static_cast<int>(type));
        const auto key = rd::SecurityKey();
        form.AddField("sessionData", key ? ZanGmSecurity::Encrypt(body, *key) : body);

        auto request = rd::CreatePost(ZanGmRequests::UpdateSessionData, form);
        // The answer handler works from these members, so they are filled before Send. The keys
        // are copied from the list beforehand because the handler erases records from that list
        // while it walks through the keys.
        impl.sentQueue = std::move(queue);
        impl.sentList = std::move(list);
        impl.sentKeys = std::move(keys);
        impl.sessionRequest = request;
        std::weak_ptr<Impl> alive = impl_;
        // The handler is stored inside the request itself. Capturing a strong pointer there would
        // form a cycle and the request would never be freed; impl.sessionRequest is what keeps it
        // alive until the answer.
        std::weak_ptr<platform::HttpRequest> weakRequest = request;
        request->Completed().Subscribe(engine::Delegate<>::Wrap([this, alive, weakRequest] {
            const auto done = weakRequest.lock();
            if (alive.expired() || !done) return;
            OnSessionDataAnswer(done);
        }));
        request->Send();
    } catch (const std::exception& e) {
        // Clearing the flag lets the next report try again. A record saved before the exception is
        // still in the stored queue and goes out with that attempt.
        impl.isSessionDataUpdateInProgress = false;
        impl.log.Exception(e.what());
    }
}

void ZanGmSessionReporting::OnSessionDataAnswer(const std::shared_ptr<platform::HttpRequest>& request) {
    Impl& impl = *impl_;
    // Cleared before anything can return or throw, so no outcome of the answer blocks later
    // uploads.
    impl.isSessionDataUpdateInProgress = false;
    // The caller holds its own strong pointer for the length of this call, so request stays valid
    // although the stored owner is released here.
    impl.sessionRequest.reset();
    try {
        // The stored queue has not been touched, so after 10 s of real time the same records are
        // sent again. The report uses 0 seconds and no duration update, so the retry itself adds
        // no play time.
        if (request->ResponseCode() != 200) {
            std::weak_ptr<Impl> alive = impl_;
            CoroutineController::DoAfterGivenTime(
                _retryInterval,
                [this, alive] {
                    if (!alive.expired()) ReportSession(0, false);
                },
                std::string(RetrySessionDataKey), false, true);
            return;
        }

        // A key sent twice stands for two records: each occurrence removes the last record with it.
        auto& list = *impl.sentList;
        for (const auto& key : impl.sentKeys) {
            const auto found =
                std::find_if(list.rbegin(), list.rend(),
                             [&key](const SentSessionData& record) { return record.k == key; });
            // Converts the reverse iterator into the forward one that erase needs. With three
            // records and a match on the last, found is rbegin, and next(found).base() points at
            // index 2, the matching record.
            if (found != list.rend()) list.erase(std::next(found).base());
        }
        // Erasing can leave a mediation type without records. Writing this queue over the stored
        // one loses nothing, because ReportSession adds no record while an upload is in flight.
        impl.sentQueue.ClearEmptySessions();
        SetSentSessionData(impl.sentQueue.ToLibraryJson());

        std::string waiting = Prefs::GetString(UpdatedSessionDataKeysKey);
        const std::string sent = rd::JoinKeys(impl.sentKeys);
        // Keys whose acknowledgement is still outstanding are kept: "a" waiting and "b,c" just
        // sent become "a,b,c".
        Prefs::SetString(UpdatedSessionDataKeysKey, waiting.empty() ? sent : waiting + "," + sent);
        // The queue without the accepted records, and their keys to confirm, in one commit.
        Prefs::Save();
        NotifyServerWithKeys();

        engine::Json answer;
        ZanGmHelper::TryGetServerResult(request->Text(), answer);
        // The records are already removed at this point. The body only carries extra flags, so an
        // unreadable one is logged and does not cause a resend.
        if (answer.is_object()) {
            if (IsTrue(answer, "isMaintenance")) MaintenanceActivated().Raise();
            // Only a true flag hands the player data over to the server's copy: the store stops saving
            // on it, so a false or malformed member must not set that off.
            if (IsTrue(answer, "gmPlayerDataIsDirty")) PlayerDataIsDirty().Raise();
        } else {
            impl.log.Error("The session upload was accepted with an answer that is no JSON object.");
        }
        StartIntervalRoutine();
    } catch (const std::exception& e) {
        impl.log.Exception(e.what());
    }
}

// Sends the stored duration, watch counters and revenue estimates as plain form fields, without a
// queue. The totals are cleared right after Send, without waiting for the answer.
void ZanGmSessionReporting::ReportSessionForLegacyMarketing() {
    Impl& impl = *impl_;
    if (!ZanGm::IsInitialized()) return;
    const int duration = Prefs::GetInt(SessionDurationKey, 0);
    if (duration <= 0) {
        impl.log.Error("Duration can NOT be lower than 1!");
        return;
    }
    try {
        platform::HttpForm form = rd::CreateRequest();
        form.AddField("playerId", ZanGm::PlayerId());
        form.AddField("duration", duration);
        form.AddField("rewardedWatched", impl.rewardedCountInCurrentSession);
        form.AddField("interstitialWatched", impl.interstitialCountInCurrentSession);
        form.AddField("bannerWatched", impl.bannerCountInCurrentSession);
        form.AddField("estBannerRevenue", rd::TruncatedRevenue(impl.estimatedBannerRevenue));
        form.AddField("estInterstitialRevenue", rd::TruncatedRevenue(impl.estimatedInterstitialRevenue));
        form.AddField("estRewardedRevenue", rd::TruncatedRevenue(impl.estimatedRewardedRevenue));
        impl.legacyRequest = rd::CreatePost(ZanGmRequests::UpdateSession, form);
        impl.legacyRequest->Send();
    } catch (const std::exception& e) {
        impl.log.Exception(e.what());
        // Returning before the resets keeps counters, estimates and duration for the next report
        // when the request could not be built or sent.
        return;
    }
    impl.rewardedCountInCurrentSession = 0;
    impl.interstitialCountInCurrentSession = 0;
    impl.bannerCountInCurrentSession = 0;
    impl.estimatedBannerRevenue = 0.0;
    impl.estimatedInterstitialRevenue = 0.0;
    impl.estimatedRewardedRevenue = 0.0;
    ClearImpressionData();
}

// --- acknowledgement ---------------------------------------------------------------------------------

void ZanGmSessionReporting::NotifyServerWithKeys() {
    if (Prefs::GetString(UpdatedSessionDataKeysKey).empty()) return;
    CoroutineController::StartCoroutine(NotifyServerWithKeysRoutine(impl_), false);
}

// Tells the server which accepted records this device has removed from its queue, and repeats
// after 10 s of real time until that succeeds. The keys are stored, so an acknowledgement cut
// short by a restart can be taken up again.
engine::Routine ZanGmSessionReporting::NotifyServerWithKeysRoutine(std::weak_ptr<Impl> alive) {
    if (alive.expired() || !ZanGm::IsInitialized()) co_return;
    // This copy fixes what the request confirms. If "a,b" is carried and an upload adds "c" during
    // the wait, the stored text is "a,b,c" and only "a,b" may be removed; clearing it all would
    // leave "c" unconfirmed.
    const std::string carried = Prefs::GetString(UpdatedSessionDataKeysKey);
    platform::HttpForm form = rd::CreateRequest();
    form.AddField("keys", carried);
    auto request = rd::CreatePost(ZanGmRequests::UpdateSessionDataSuccess, form);
    engine::Wait done = ExtensionMethods::GetAwaiter(request);
    co_await std::move(done);
    // The object may have gone during the request, so this is checked again before the preferences
    // or this are used.
    if (alive.expired()) co_return;

    if (request->ResponseCode() == 200) {
        Prefs::SetString(UpdatedSessionDataKeysKey,
                         rd::RemoveKeys(Prefs::GetString(UpdatedSessionDataKeysKey), carried));
    } else {
        CoroutineController::DoAfterGivenTime(
            _retryInterval,
            [this, alive] {
                if (!alive.expired()) NotifyServerWithKeys();
            },
            std::string(RetrySessionSuccessKey), false, true);
    }
}

// --- impressions -------------------------------------------------------------------------------------

void ZanGmSessionReporting::SaveAdWatched(const ImpressionData& impressionData) {
    auto& totals = impl_->impressionDataCollection;
    const std::string key = impressionData.n + "_" + impressionData.f;
    const auto found =
        std::find_if(totals.begin(), totals.end(), [&key](const auto& entry) { return entry.first == key; });
    if (found == totals.end()) {
        totals.emplace_back(key, impressionData);
    } else {
        ImpressionData& stored = found->second;
        const std::int64_t count = std::int64_t{stored.c} + impressionData.c;
        stored.c = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            count, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        stored.r += impressionData.r;
    }
    ImpressionDataContainer container;
    container.impressionDataList.reserve(totals.size());
    for (const auto& entry : totals) container.impressionDataList.push_back(entry.second);
    Prefs::SetString(RawImpressionDataKey, container.ToEngineJson());
}

// For adverts reported without network details. They share one total per format under the network
// text "NaN" with zero revenue: two banners give the key "NaN_BANNER" with count 2.
void ZanGmSessionReporting::SaveAdWatched(AdFormat adFormat) {
    std::string formatText;
    switch (adFormat) {
        case AdFormat::Banner:
            ++impl_->bannerCountInCurrentSession;
            formatText = "BANNER";
            break;
        case AdFormat::RewardedVideo:
            ++impl_->rewardedCountInCurrentSession;
            formatText = "REWARDED";
            break;
        case AdFormat::Interstitial:
            ++impl_->interstitialCountInCurrentSession;
            formatText = "INTER";
            break;
        // Returns before a record is built, so other formats change neither a counter nor the
        // totals.
        default:
            impl_->log.Error("Enter a valid AdFormat! Current AdFormat: " + AdFormatName(adFormat));
            return;
    }
    ImpressionData record;
    record.n = "NaN";
    record.f = std::move(formatText);
    record.c = 1;
    record.r = 0.0;
    SaveAdWatched(record);
}

void ZanGmSessionReporting::UpdateEstimatedAdRevenue(double revenue, AdFormat adFormat) {
    // Estimates are sent only by the older mode, so in the other mode they are not collected at
    // all.
    if (!ZanGm::GameSettings().legacyMarketingEnabled) return;
    switch (adFormat) {
        case AdFormat::Banner:
            impl_->estimatedBannerRevenue += revenue;
            break;
        case AdFormat::Interstitial:
            impl_->estimatedInterstitialRevenue += revenue;
            break;
        case AdFormat::RewardedVideo:
            impl_->estimatedRewardedRevenue += revenue;
            break;
        default:
            break;
    }
}

// Resets what a record or an older-mode report has just taken over: totals in memory, totals in
// the preferences and stored seconds. Memory and preferences must go together, or the next
// impression would write the old totals back.
void ZanGmSessionReporting::ClearImpressionData() {
    impl_->impressionDataCollection.clear();
    Prefs::SetString(RawImpressionDataKey, "{}");
    Prefs::SetInt(SessionDurationKey, 0);
}

int ZanGmSessionReporting::RewardedCountInCurrentSession() const {
    return impl_->rewardedCountInCurrentSession;
}
int ZanGmSessionReporting::InterstitialCountInCurrentSession() const {
    return impl_->interstitialCountInCurrentSession;
}
int ZanGmSessionReporting::BannerCountInCurrentSession() const {
    return impl_->bannerCountInCurrentSession;
}
double ZanGmSessionReporting::EstimatedBannerRevenue() const {
    return impl_->estimatedBannerRevenue;
}
double ZanGmSessionReporting::EstimatedInterstitialRevenue() const {
    return impl_->estimatedInterstitialRevenue;
}
double ZanGmSessionReporting::EstimatedRewardedRevenue() const {
    return impl_->estimatedRewardedRevenue;
}

// --- migration ---------------------------------------------------------------------------------------

void ZanGmSessionReporting::MigrateSessionData() {
    // The queue below starts empty and replaces the stored one, so a second run would discard
    // records queued since. The flag prevents that.
    if (Prefs::GetInt(SessionMigrationCompletedKey, 0) == 1) return;
    try {
        SentSessionDataContainer queue;
        const auto older =
            SentSessionDataCollection::FromEngineJson(Prefs::GetString(SentImpressionDataKey, "{}"));
        if (older.impressionDataList && !older.impressionDataList->empty())
            queue.AddSessionDataList(MediationType::IronSource, older.impressionDataList);

        const std::string impressions = Prefs::GetString(RawImpressionDataKey, "{}");
        if (impressions != "{}") {
            SentSessionData record;
            record.k = std::to_string(ZanGm::PlayerId()) + "_" + std::to_string(rd::ToUnixSeconds(rd::Now()));
            // These totals get a fixed duration of 1. The stored session seconds are neither read
            // nor reset here and go into the next regular record.
            record.d = 1;
            record.i = impressions;
            queue.AddSessionData(MediationType::IronSource, std::move(record));
            Prefs::SetString(RawImpressionDataKey, "{}");
        }
        SetSentSessionData(queue.ToLibraryJson());
        // Set only after the queue was written, so an exception before this point lets the
        // migration run again at the next start. The queue, the emptied totals and the flag are
        // then saved together.
        Prefs::SetInt(SessionMigrationCompletedKey, 1);
        Prefs::Save();
    } catch (const std::exception& e) {
        impl_->log.Error(std::string("Unexpected error during session data migration: ") + e.what());
    }
}

}  // namespace ZantraGM
