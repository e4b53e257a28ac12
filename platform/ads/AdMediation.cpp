/*
 * Answers advert SDK calls from memory, with no network behind them. Load and Show note the call
 * and choose the outcome at once, then pass the event to Later, so a caller never gets its answer
 * inside its own call. The test actions skip Later and raise events directly. Both paths share one
 * record per ad unit id, which holds readiness, what is on screen and the count of held loads. A
 * full-screen advert goes from load to fill, show and close, and needs a new fill before the next
 * show.
 */
#include "platform/ads/AdMediation.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "platform/ServiceSlot.h"

namespace platform {
namespace {
using Slot = detail::ServiceSlot<AdMediation, DefaultAdMediation>;

const char* FormatText(MediatedAdType type) {
    switch (type) {
        case MediatedAdType::Banner:
            return "BANNER";
        case MediatedAdType::Interstitial:
            return "INTER";
        case MediatedAdType::Rewarded:
            return "REWARDED";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new format lacks a case.
    return "";
}
}  // namespace

AdMediation& AdMediation::Get() {
    return Slot::Get();
}
void AdMediation::Install(std::shared_ptr<AdMediation> mediation) {
    Slot::Install(std::move(mediation));
}

DefaultAdMediation& DefaultAdMediation::Instance() {
    return Slot::DefaultInstance();
}

DefaultAdMediation::DefaultAdMediation() : alive_(std::make_shared<bool>(true)) {}

void DefaultAdMediation::Record(const std::string& method, const std::string& adUnitId) {
    calls_.push_back({method, adUnitId, engine::Time::RealtimeSinceStartup()});
}

void DefaultAdMediation::Later(std::function<void(DefaultAdMediation&)> work) {
    std::weak_ptr<bool> alive = alive_;
    // The lambda holds a bare this, so it also carries a weak reference to alive_, which the
    // object itself owns. Once the object is destroyed, lock() yields null and the work is dropped
    // instead of running on a dead object.
    engine::Engine::Post([this, alive, work = std::move(work)] {
        if (alive.lock()) work(*this);
    });
}

DefaultAdMediation::Unit& DefaultAdMediation::UnitOf(const std::string& adUnitId, MediatedAdType type) {
    // The first call that names a unit fixes its type; later calls with another type find the old
    // record and leave it alone. A unit first loaded as an interstitial therefore stays one for
    // CloseAd, GrantReward and ClickAd.
    auto [it, added] = units_.try_emplace(adUnitId);
    if (added) it->second.type = type;
    return it->second;
}

AdInfo DefaultAdMediation::InfoOf(const std::string& adUnitId, MediatedAdType type) const {
    AdInfo info;
    if (auto it = infos_.find(adUnitId); it != infos_.end()) {
        // A scripted info is used whole: fields the script left blank stay blank, and the format
        // text and network name below are not filled in.
        info = it->second;
    } else {
        info.AdFormat = FormatText(type);
        info.NetworkName = "Test Network";
    }
    // Written after either branch, so a script made with a different id still reports the unit
    // that was asked about.
    info.AdUnitIdentifier = adUnitId;
    return info;
}

void DefaultAdMediation::ScriptAdInfo(const std::string& adUnitId, AdInfo info) {
    infos_[adUnitId] = std::move(info);
}

// The interstitial and rewarded event sets derive from AdLoadEvents, so a reference to the shared
// base part is enough for loads and revenue.
AdLoadEvents& DefaultAdMediation::EventsOf(MediatedAdType type) {
    switch (type) {
        case MediatedAdType::Banner:
            return Banner();
        case MediatedAdType::Interstitial:
            return Interstitial();
        case MediatedAdType::Rewarded:
            return Rewarded();
    }
    return Banner();
}

FullscreenAdEvents& DefaultAdMediation::FullscreenEventsOf(MediatedAdType type) {
    // Every type but Rewarded lands on the interstitial events, including a unit whose record
    // began as a banner.
    if (type == MediatedAdType::Rewarded) return Rewarded();
    return Interstitial();
}

// ---------------------------------------------------------------- set-up and privacy

void DefaultAdMediation::SetInvokeEventsOnMainThread(bool onMainThread) {
    Record("SetInvokeEventsOnMainThread");
    // Only stored for InvokeEventsOnMainThread(); how events are delivered does not depend on it.
    onMainThread_ = onMainThread;
}

void DefaultAdMediation::SetUserId(const std::string& userId) {
    Record("SetUserId");
    userId_ = userId;
}

void DefaultAdMediation::Initialize(const std::optional<std::vector<std::string>>& adUnitIds) {
    Record("Initialize");
    initializations_.push_back(adUnitIds);
    if (holdInitialization_) {
        // Held starts are counted, so two of them need two CompleteInitialization calls. Turning
        // the hold off later does not release those already waiting.
        ++heldInitializations_;
        return;
    }
    // The configuration is read when the work runs, so a script set after this call but before the
    // next frame is still reported.
    Later([](DefaultAdMediation& self) { self.SdkInitialized().Raise(self.configuration_); });
}

bool DefaultAdMediation::CompleteInitialization() {
    if (heldInitializations_ == 0) return false;
    // Counted down before the event, so a handler that calls back in here cannot complete the same
    // start twice.
    --heldInitializations_;
    SdkInitialized().Raise(configuration_);
    return true;
}

AdSdkConfiguration DefaultAdMediation::GetSdkConfiguration() {
    Record("GetSdkConfiguration");
    // Answers even before SdkInitialized has been raised.
    return configuration_;
}

void DefaultAdMediation::SetCreativeDebuggerEnabled(bool enabled) {
    Record("SetCreativeDebuggerEnabled");
    creativeDebugger_ = enabled;
}

void DefaultAdMediation::SetVerboseLogging(bool enabled) {
    Record("SetVerboseLogging");
    verboseLogging_ = enabled;
}

void DefaultAdMediation::SetHasUserConsent(bool hasUserConsent) {
    Record("SetHasUserConsent");
    hasUserConsent_ = hasUserConsent;
}

void DefaultAdMediation::SetDoNotSell(bool doNotSell) {
    Record("SetDoNotSell");
    doNotSell_ = doNotSell;
}

void DefaultAdMediation::SetIsAgeRestrictedUser(bool isAgeRestricted) {
    Record("SetIsAgeRestrictedUser");
    ageRestricted_ = isAgeRestricted;
}

// ---------------------------------------------------------------- loads

void DefaultAdMediation::Load(const std::string& adUnitId, MediatedAdType type, const std::string& method) {
    Record(method, adUnitId);
    UnitOf(adUnitId, type);
    // The outcome is settled at the call, not at delivery. With one scripted Fail(204) and two
    // loads in a row, the first takes the 204 and empties the queue, and the second gets the
    // default outcome as it stands then.
    LoadOutcome outcome = defaultOutcome_;
    if (auto it = scripted_.find(adUnitId); it != scripted_.end() && !it->second.empty()) {
        outcome = it->second.front();
        it->second.pop_front();
    }
    if (outcome.Result == LoadOutcome::Kind::Hold) {
        // Only a count is kept, since the answer comes later from CompleteLoad. UnitOf above has
        // already created the record with its type, which a bare operator[] would leave at Banner.
        ++units_[adUnitId].held;
        return;
    }
    Later([adUnitId, type, outcome](DefaultAdMediation& self) { self.Deliver(adUnitId, type, outcome); });
}

void DefaultAdMediation::Deliver(const std::string& adUnitId, MediatedAdType type, LoadOutcome outcome) {
    Unit& unit = UnitOf(adUnitId, type);
    if (outcome.Result == LoadOutcome::Kind::Fill) {
        // Set before the event, so a Loaded handler that asks for readiness or shows the advert
        // straight away finds it ready.
        unit.ready = true;
        EventsOf(type).Loaded.Raise(adUnitId, InfoOf(adUnitId, type));
    } else {
        // A failed load also takes away the readiness left by an earlier fill.
        unit.ready = false;
        EventsOf(type).LoadFailed.Raise(adUnitId, AdErrorInfo{outcome.ErrorCode});
    }
}

bool DefaultAdMediation::CompleteLoad(const std::string& adUnitId, LoadOutcome outcome) {
    auto it = units_.find(adUnitId);
    // Hold is refused as an answer because it answers nothing: Deliver would treat it as a
    // failure.
    if (it == units_.end() || it->second.held == 0 || outcome.Result == LoadOutcome::Kind::Hold) return false;
    --it->second.held;
    Deliver(adUnitId, it->second.type, outcome);
    return true;
}

// ---------------------------------------------------------------- banner

void DefaultAdMediation::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    Record("CreateBanner", adUnitId);
    // Makes the record if needed; the banner calls work in any order and do not require a load
    // first.
    UnitOf(adUnitId, MediatedAdType::Banner).position = position;
}

void DefaultAdMediation::SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) {
    Record("SetBannerBackgroundColor", adUnitId);
    UnitOf(adUnitId, MediatedAdType::Banner).background = color;
}

void DefaultAdMediation::LoadBanner(const std::string& adUnitId) {
    Load(adUnitId, MediatedAdType::Banner, "LoadBanner");
}

void DefaultAdMediation::ShowBanner(const std::string& adUnitId) {
    Record("ShowBanner", adUnitId);
    // A flag for IsBannerShown only: showing or hiding raises no event and leaves readiness as it
    // was.
    UnitOf(adUnitId, MediatedAdType::Banner).bannerShown = true;
}

void DefaultAdMediation::HideBanner(const std::string& adUnitId) {
    Record("HideBanner", adUnitId);
    UnitOf(adUnitId, MediatedAdType::Banner).bannerShown = false;
}

// ---------------------------------------------------------------- full-screen adverts

void DefaultAdMediation::LoadInterstitial(const std::string& adUnitId) {
    Load(adUnitId, MediatedAdType::Interstitial, "LoadInterstitial");
}

bool DefaultAdMediation::IsInterstitialReady(const std::string& adUnitId) {
    Record("IsInterstitialReady", adUnitId);
    // Uses find rather than UnitOf, so asking about an unknown unit neither creates it nor fixes
    // its type.
    auto it = units_.find(adUnitId);
    return it != units_.end() && it->second.ready;
}

void DefaultAdMediation::ShowInterstitial(const std::string& adUnitId) {
    Show(adUnitId, MediatedAdType::Interstitial, "ShowInterstitial");
}

void DefaultAdMediation::LoadRewardedAd(const std::string& adUnitId) {
    Load(adUnitId, MediatedAdType::Rewarded, "LoadRewardedAd");
}

bool DefaultAdMediation::IsRewardedAdReady(const std::string& adUnitId) {
    Record("IsRewardedAdReady", adUnitId);
    auto it = units_.find(adUnitId);
    return it != units_.end() && it->second.ready;
}

void DefaultAdMediation::ShowRewardedAd(const std::string& adUnitId) {
    Show(adUnitId, MediatedAdType::Rewarded, "ShowRewardedAd");
}

void DefaultAdMediation::Show(const std::string& adUnitId, MediatedAdType type, const std::string& method) {
    Record(method, adUnitId);
    Unit& unit = UnitOf(adUnitId, type);
    std::optional<int> failure;
    // A scripted failure wins even over a ready advert and is erased here, so it spoils one show.
    // Without a script, a show fails when nothing is loaded or the unit's advert is still on
    // screen. For example, load, show, load, show without a close gives AdNotReady (-24) on the
    // second show and uses up the second fill.
    if (auto it = displayFailures_.find(adUnitId); it != displayFailures_.end()) {
        failure = it->second;
        displayFailures_.erase(it);
    } else if (!unit.ready || unit.showing) {
        failure = AdErrorCodes::AdNotReady;
    }
    // A shown advert is used up, whether it displayed or not.
    unit.ready = false;
    if (failure) {
        // The showing flag is left alone on this path, so an advert already on screen stays there
        // until CloseAd.
        Later([adUnitId, type, code = *failure](DefaultAdMediation& self) {
            self.FullscreenEventsOf(type).DisplayFailed.Raise(adUnitId, AdErrorInfo{code},
                                                              self.InfoOf(adUnitId, type));
        });
        return;
    }
    // Set at once while Displayed waits for Later, so IsShowing is true as soon as the call
    // returns.
    unit.showing = true;
    Later([adUnitId, type](DefaultAdMediation& self) {
        self.FullscreenEventsOf(type).Displayed.Raise(adUnitId, self.InfoOf(adUnitId, type));
    });
}

bool DefaultAdMediation::CloseAd(const std::string& adUnitId) {
    auto it = units_.find(adUnitId);
    if (it == units_.end() || !it->second.showing) return false;
    // Cleared before the event, so a Hidden handler can show the unit again if a new fill is
    // ready.
    it->second.showing = false;
    FullscreenEventsOf(it->second.type).Hidden.Raise(adUnitId, InfoOf(adUnitId, it->second.type));
    return true;
}

bool DefaultAdMediation::GrantReward(const std::string& adUnitId) {
    auto it = units_.find(adUnitId);
    if (it == units_.end() || !it->second.showing || it->second.type != MediatedAdType::Rewarded)
        return false;
    // The advert stays on screen, so the reward can be granted again until CloseAd; the amount is
    // fixed at one.
    Rewarded().RewardReceived.Raise(adUnitId, AdReward{"coins", 1},
                                    InfoOf(adUnitId, MediatedAdType::Rewarded));
    return true;
}

bool DefaultAdMediation::ClickAd(const std::string& adUnitId) {
    auto it = units_.find(adUnitId);
    // Clicks are limited to rewarded units because only their event set has Clicked.
    if (it == units_.end() || !it->second.showing || it->second.type != MediatedAdType::Rewarded)
        return false;
    Rewarded().Clicked.Raise(adUnitId, InfoOf(adUnitId, MediatedAdType::Rewarded));
    return true;
}

void DefaultAdMediation::PayRevenue(MediatedAdType type, const std::string& adUnitId, const AdInfo& info) {
    // The info goes out exactly as given, without InfoOf, and the unit need not have been loaded
    // or shown.
    EventsOf(type).RevenuePaid.Raise(adUnitId, info);
}

// ---------------------------------------------------------------- records

std::vector<DefaultAdMediation::Call> DefaultAdMediation::CallsOf(
    const std::string& method, const std::optional<std::string>& adUnitId) const {
    std::vector<Call> out;
    for (const auto& c : calls_)
        if (c.Method == method && (!adUnitId || c.AdUnitId == *adUnitId)) out.push_back(c);
    return out;
}

std::optional<std::size_t> DefaultAdMediation::IndexOf(const std::string& method) const {
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (calls_[i].Method == method) return i;
    return std::nullopt;
}

std::optional<BannerPosition> DefaultAdMediation::BannerPositionOf(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    // None means either an unknown unit or one that was used, say by LoadBanner, without
    // CreateBanner.
    return it == units_.end() ? std::nullopt : it->second.position;
}

std::optional<engine::Color> DefaultAdMediation::BannerBackgroundOf(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    return it == units_.end() ? std::nullopt : it->second.background;
}

bool DefaultAdMediation::IsBannerShown(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    return it != units_.end() && it->second.bannerShown;
}

bool DefaultAdMediation::IsShowing(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    return it != units_.end() && it->second.showing;
}

std::vector<std::string> DefaultAdMediation::ShowingAdUnits() const {
    std::vector<std::string> showing;
    // The map iterates in key order, which gives the sorted ids.
    for (const auto& [id, unit] : units_)
        if (unit.showing) showing.push_back(id);
    return showing;
}

}  // namespace platform
