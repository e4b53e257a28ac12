/*
 * Starts an interstitial from either of two buttons and closes the panel when the advert ends or
 * fails. Open raises a counter and hooks both buttons; a click hands the params' start action two
 * callbacks that carry this counter. Both lead to OnAdEnded, which records the outcome and closes.
 */
#include "game/screens/guidance/ProteinPowderPanel.h"

#include <utility>

#include "engine/core/Log.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PanelManager.h"

namespace game {

void ProteinPowderPanel::Open(std::shared_ptr<ZantraNavigation::PanelParams> params) {
    ++opening_;
    open_ = true;
    // Params of another type cast to null, and a click then does nothing.
    _panelParams = std::dynamic_pointer_cast<ProteinPowderPanelParams>(params);
    // One handler per button however the last opening ended.
    RemoveButtonListeners();
    for (engine::Button* button : {_triggerButton.Get(), _beStrongerButton.Get()})
        if (button) button->OnClick().AddListener(this, &ProteinPowderPanel::OnStartButtonClicked);
    ZantraNavigation::PanelView::Open(std::move(params));
}

void ProteinPowderPanel::Close() {
    open_ = false;
    RemoveButtonListeners();
    ZantraNavigation::PanelView::Close();
}

void ProteinPowderPanel::OnStartButtonClicked() {
    if (!_panelParams || !_panelParams->StartInterstitialAction) return;
    const std::uint64_t opening = opening_;
    engine::Ref<ProteinPowderPanel> self(this);
    _panelParams->StartInterstitialAction(
        [self, opening](ZantraUtils::Models::AdFormat, ZantraAds::AdUserResult) {
            if (self) self->OnAdEnded(opening, true);
        },
        [self, opening] {
            if (self) self->OnAdEnded(opening, false);
        });
}

void ProteinPowderPanel::OnAdEnded(std::uint64_t opening, bool watched) {
    // A result from opening 1 that arrives during opening 2 is dropped by the first test.
    if (opening != opening_ || !open_) return;
    SetIsSuccess(watched);
    ZantraNavigation::PanelManager* panels = ZantraNavigation::Nav::Panel();
    // The manager is asked to close only while this panel is its active view, so another panel on
    // top stays open.
    if (panels && panels->ActiveView() == this)
        panels->Close();
    else
        ClosePanel();
    if (watched) engine::Log::Info("Interstitial");
}

void ProteinPowderPanel::RemoveButtonListeners() {
    for (engine::Button* button : {_triggerButton.Get(), _beStrongerButton.Get()})
        if (button) button->OnClick().RemoveAllListeners();
}

}  // namespace game
