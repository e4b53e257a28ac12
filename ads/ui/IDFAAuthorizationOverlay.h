#pragma once

#include <memory>
#include <string>

#include "ads/engine/AdResults.h"
#include "ads/ui/IDFAAuthorizationOverlayParams.h"
#include "backend/identity/IDFAAuthorizationStatus.h"
#include "backend/remote/RemoteString.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "foundation/device/AdFormat.h"
#include "foundation/log/ZanLog.h"
#include "foundation/navigation/OverlayView.h"

namespace ZantraAds {

// The game's own pre-prompt before the system's tracking-permission request. While it is up a visible
// banner is kept hidden (the prompt must not sit under an advert), and it glows to draw the eye. Allow
// hands on to the tracking controller's request; Later closes it. Each decision is reported with how often
// the prompt has been shown on this install.
class IDFAAuthorizationOverlay : public ZantraNavigation::OverlayView {
  public:
    using AdFormat = ZantraUtils::Models::AdFormat;

    static constexpr const char* DefaultHeader =
        "<b><color=#02CE55>Allow now</color></b>, so you will not be distracted by random ads later!";
    static constexpr const char* DefaultDescription = "97% of users want to see tailored ads.";
    // Seconds between two hidings of the banner.
    static constexpr float BannerHideInterval = 0.1f;
    static constexpr float GlowDuration = 0.6f;

    IDFAAuthorizationOverlay();

    // Scene references.
    engine::Text* HeaderText() const { return _headerText.Get(); }
    void SetHeaderText(engine::Text* text) { _headerText = engine::Ref<engine::Text>(text); }
    engine::Text* DescriptionText() const { return _descriptionText.Get(); }
    void SetDescriptionText(engine::Text* text) { _descriptionText = engine::Ref<engine::Text>(text); }
    engine::Image* GlowImage() const { return _glowImage.Get(); }
    void SetGlowImage(engine::Image* image) { _glowImage = engine::Ref<engine::Image>(image); }

    // The preference int under "attOverlayTotalShowCountKey": how often the prompt has opened.
    int TotalShowCount() const;
    void SetTotalShowCount(int count);
    // The parameters of the current opening when they were pre-prompt parameters, else null.
    const std::shared_ptr<IDFAAuthorizationOverlayParams>& Params() const { return _params; }
    // Whether a banner was visible at the opening (or showed up while the prompt was up).
    bool LastBannerVisibility() const { return _lastBannerVisibility; }
    bool IsHidingBanner() const;

    using ZantraNavigation::OverlayView::Open;
    void Open(std::shared_ptr<ZantraNavigation::OverlayParams> params) override;
    void Close() override;

    // Bound in the scene to the two buttons.
    void AllowClicked();
    void LaterClicked();

    void Awake() override;
    void OnDestroy() override;

    const ZantraLog::ZanLog& Log() const { return _log; }

  private:
    void OnAuthorizationStatusChanged(ZantraGM::IDFAAuthorizationStatus status);
    void OnBannerVisibilityStateChanged(bool visible);
    void OnAdRequestResult(AdFormat format, AdNetworkResult result);
    void OnBannerShown();
    void StartHidingBanner();
    void StopHidingBanner();
    void StopGlow();
    void ReportDecision(const std::string& decision);
    void UnsubscribeAll();

    engine::Routine ToggleBannerVisibilityFalse(engine::Ref<IDFAAuthorizationOverlay> self);

    std::string _totalShowCountKey = "attOverlayTotalShowCountKey";
    engine::Ref<engine::Text> _headerText;
    engine::Ref<engine::Text> _descriptionText;
    engine::Ref<engine::Image> _glowImage;
    std::unique_ptr<ZantraGM::RemoteString> _headerString;
    std::unique_ptr<ZantraGM::RemoteString> _descriptionString;
    std::shared_ptr<IDFAAuthorizationOverlayParams> _params;
    engine::Tween _glowTween;
    bool _lastBannerVisibility = false;
    engine::Color _initialGlowColor = engine::Color::White();
    // The scheduler key of the running banner-hiding routine; empty when none runs.
    std::string _toggleBannerEnumerator;
    // Between an opening and its close: what a destruction in between must undo.
    bool _isShown = false;
    ZantraLog::ZanLog _log;
};

}  // namespace ZantraAds
