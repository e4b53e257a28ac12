/*
 * Opens, queues and closes overlays. Register hands the parameters to the wait list, whose open
 * routine comes back through OpenEntry to the same Open that direct callers use. A close starts at
 * the view, and the manager lets go of it only when the view's report reaches ContentClosed. The
 * black list is looked up by the overlay now shown, so a barred entry is tried again after the
 * next Opening event.
 */
#include "foundation/navigation/OverlayManager.h"

#include <utility>

#include "foundation/navigation/IPanelAnimationsHandler.h"
#include "foundation/navigation/Nav.h"

namespace ZantraNavigation {

OverlayView* OverlayManager::ActiveOverlayView() const {
    return dynamic_cast<OverlayView*>(ActiveView());
}

ContentBase* OverlayManager::Open(const std::string& contentType) {
    // Only this form refuses while an overlay is shown; the one taking parameters replaces the
    // active view.
    if (ActiveView()) return nullptr;
    return Open(std::make_shared<ZantraNavigation::OverlayParams>(contentType));
}

ContentBase* OverlayManager::Open(std::shared_ptr<ZantraNavigation::OverlayParams> params) {
    // The bound view's kind is tested before anything changes, so a refused opening leaves the
    // shown overlay wired and active. The static_cast below relies on this test.
    if (!params || !dynamic_cast<OverlayView*>(BoundView(params->ContentType()))) return nullptr;
    // The overlay it replaces stays on screen, but its later reports belong to no opening of this
    // manager: left wired, its close would clear the new overlay and raise Closed in its name.
    if (ContentBase* replaced = ActiveView()) Unwire(*replaced);
    auto* view = static_cast<OverlayView*>(Initialize(params));
    if (!view) return nullptr;
    view->OpenOverlay(std::move(params));
    return view;
}

void OverlayManager::Register(const std::string& contentType, NavigationType navigationType) {
    // The three flags repeat the constructor's defaults; they are spelled out only to reach the
    // navigation type, its last argument.
    Register(
        std::make_shared<ZantraNavigation::OverlayParams>(contentType, false, true, true, navigationType));
}

void OverlayManager::Register(std::shared_ptr<ZantraNavigation::OverlayParams> params) {
    if (!params || IsDuplicate(params->ContentType())) return;
    Enlist(std::move(params));
}

void OverlayManager::Close() {
    ContentManagerBase::Close();
    // With animation on, the view reports closed only after scaling out, so it is still the active
    // view when this returns.
    if (OverlayView* view = ActiveOverlayView()) view->Close();
}

void OverlayManager::CloseButtonClicked() {
    if (OverlayView* view = ActiveOverlayView()) view->CloseButtonClicked();
}

OverlayView* OverlayManager::GetOverlayView(const std::string& contentType) {
    return DefinitionAs<OverlayView>(contentType);
}

// If the table lists B under A, B is barred while A is shown, but A is not barred while B is shown
// unless B has its own entry. With nothing shown, nothing is barred.
bool OverlayManager::IsBlacklisted(const std::shared_ptr<ZantraNavigation::OverlayParams>& params) const {
    if (!params) return false;
    const ContentBase* shown = ActiveView();
    if (!shown) return false;
    const auto& table = overlayBlackListDictionary_;
    if (!table.ContainsKey(shown->ContentType())) return false;
    return table[shown->ContentType()].Contains(params->ContentType());
}

void OverlayManager::RetryOnNextOpening() {
    Opening.Subscribe(this, &OverlayManager::OverlayOnOpened);
}

void OverlayManager::OverlayOnOpened(const std::string& /*contentType*/) {
    // One subscription serves one retry: without this, each later opening would restart the
    // routine again. If the front is still barred, that run can subscribe anew.
    Opening.Unsubscribe(this, &OverlayManager::OverlayOnOpened);
    RestartOpenRoutine();
}

void OverlayManager::ContentClosed(bool isSuccess) {
    // This must come before the base call, which clears the active view.
    if (OverlayView* shown = ActiveOverlayView()) previousOverlayView_ = engine::Ref<OverlayView>(shown);
    QueuedContentManager::ContentClosed(isSuccess);
}

std::optional<engine::Wait> OverlayManager::WaitForPanelAnimations(IPanelAnimationsHandler& /*animations*/) {
    // The condition holds a Ref instead of a bare pointer, so the wait also ends, without touching
    // the manager, once the manager is destroyed.
    return engine::WaitUntil(
        [self = engine::Ref<OverlayManager>(this)] { return !self || !self->ActiveView(); });
}

}  // namespace ZantraNavigation
