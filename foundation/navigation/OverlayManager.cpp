#include "foundation/navigation/OverlayManager.h"

#include <typeinfo>
#include <utility>

#include "foundation/navigation/IPanelAnimationsHandler.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PanelManager.h"
#include "foundation/scheduling/CoroutineController.h"

namespace ZantraNavigation {

using ZantraCoroutine::CoroutineController;

std::shared_ptr<OverlayManager::ViewInfo> OverlayManager::ViewInfo::CreateOpenInfo(
    std::shared_ptr<ZantraNavigation::OverlayParams> params) {
    auto info = std::make_shared<ViewInfo>();
    info->Params = std::move(params);
    return info;
}

std::shared_ptr<OverlayManager::ViewInfo> OverlayManager::ViewInfo::CreateRestoreInfo(
    const std::string& contentType, std::any /*restoreArgs*/) {
    auto info = std::make_shared<ViewInfo>();
    if (OverlayManager* overlays = Nav::Overlay())
        if (OverlayView* view = overlays->GetOverlayView(contentType))
            info->Params = std::dynamic_pointer_cast<ZantraNavigation::OverlayParams>(view->Params());
    return info;
}

OverlayView* OverlayManager::ActiveOverlayView() const {
    return dynamic_cast<OverlayView*>(ActiveView());
}

void OverlayManager::OnDestroy() {
    StopOpenRoutine();
}

ContentBase* OverlayManager::Open(const std::string& contentType) {
    if (ActiveView()) return nullptr;
    return Open(std::make_shared<ZantraNavigation::OverlayParams>(contentType));
}

ContentBase* OverlayManager::Open(std::shared_ptr<ZantraNavigation::OverlayParams> params) {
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
    Register(
        std::make_shared<ZantraNavigation::OverlayParams>(contentType, false, true, true, navigationType));
}

void OverlayManager::Register(std::shared_ptr<ZantraNavigation::OverlayParams> params) {
    if (!params) return;
    auto entry = ViewInfo::CreateOpenInfo(params);
    const std::string& contentType = params->ContentType();
    if (noDuplicateList_.Contains(contentType) &&
        (CompareActiveContentType(contentType) || ExistsInQueue(contentType)))
        return;
    if (IsBlacklisted(params) || !ShouldOpen(false)) params->SetNavigationType(NavigationType::Stack);
    if (params->NavigationType() == NavigationType::Stack)
        waitStackQueue_.Push(std::move(entry));
    else
        waitStackQueue_.Enqueue(std::move(entry));
    RestartOpenRoutine();
}

void OverlayManager::Close() {
    ContentManagerBase::Close();
    if (OverlayView* view = ActiveOverlayView()) view->Close();
}

void OverlayManager::CloseButtonClicked() {
    if (OverlayView* view = ActiveOverlayView()) view->CloseButtonClicked();
}

OverlayView* OverlayManager::GetOverlayView(const std::string& contentType) {
    ContentBase* view = Definitions()[contentType].Get();
    if (!view) return nullptr;
    auto* overlay = dynamic_cast<OverlayView*>(view);
    if (!overlay) throw std::bad_cast();
    return overlay;
}

bool OverlayManager::ExistsInQueue(const std::string& contentType) const {
    const StackQueue<std::shared_ptr<ViewInfo>> copy = waitStackQueue_;
    for (const auto& entry : copy)
        if (entry && entry->Params && entry->Params->ContentType() == contentType) return true;
    return false;
}

bool OverlayManager::IsBlacklisted(const std::shared_ptr<ZantraNavigation::OverlayParams>& params) const {
    if (!params) return false;
    const ContentBase* shown = ActiveView();
    if (!shown) return false;
    const auto& table = overlayBlackListDictionary_;
    if (!table.ContainsKey(shown->ContentType())) return false;
    return table[shown->ContentType()].Contains(params->ContentType());
}

bool OverlayManager::ShouldOpen(bool shouldRegisterForPanelOpen) {
    const std::shared_ptr<ViewInfo> front = waitStackQueue_.PeekStack();
    if (shouldOpenOverlay_ && front) return true;

    bool registerForRetry = false;
    if (ContentBase* shown = ActiveView();
        shown && IsBlacklisted(std::make_shared<ZantraNavigation::OverlayParams>(shown->ContentType()))) {
        if (!shouldRegisterForPanelOpen) return false;
        registerForRetry = true;
    }
    if (!registerForRetry) {
        if (!front) return shouldOpenOverlay_;
        const bool barred = IsBlacklisted(front->Params);
        if (!shouldRegisterForPanelOpen || !barred) return shouldOpenOverlay_ && !barred;
    }
    Opening.Subscribe(this, &OverlayManager::OverlayOnOpened);
    StopOpenRoutine();
    return false;
}

void OverlayManager::OverlayOnOpened(const std::string& /*contentType*/) {
    Opening.Unsubscribe(this, &OverlayManager::OverlayOnOpened);
    RestartOpenRoutine();
}

void OverlayManager::ContentClosed(bool isSuccess) {
    if (OverlayView* shown = ActiveOverlayView()) previousOverlayView_ = engine::Ref<OverlayView>(shown);
    ContentManagerBase::ContentClosed(isSuccess);
    CoroutineController::DoAfterFixedUpdate([self = engine::Ref<OverlayManager>(this)] {
        if (self) self->RestartOpenRoutine();
    });
}

void OverlayManager::RestartOpenRoutine(bool skipAnimations) {
    engine::Routine run = OpenFromQueue(skipAnimations);
    openFromQueueKey_ = CoroutineController::GenerateKey(run);
    CoroutineController::StartCoroutine(std::move(run), true);
}

void OverlayManager::StopOpenRoutine() {
    if (!openFromQueueKey_.empty()) CoroutineController::StopCoroutine(openFromQueueKey_);
}

IPanelAnimationsHandler* OverlayManager::ShownPanelAnimations() const {
    PanelManager* panels = Nav::Panel();
    return panels ? dynamic_cast<IPanelAnimationsHandler*>(panels->ActivePanelView()) : nullptr;
}

engine::Routine OverlayManager::OpenFromQueue(bool skipAnimations) {
    // The run is first stepped a frame later; the manager may be gone by then.
    return OpenFromQueue(engine::Ref<OverlayManager>(this), skipAnimations);
}

engine::Routine OverlayManager::OpenFromQueue(engine::Ref<OverlayManager> self, bool skipAnimations) {
    for (;;) {
        if (!self) co_return;
        const bool shouldOpen = self->ShouldOpen(true);
        co_await engine::WaitForEndOfFrame();
        if (!self) co_return;
        if (shouldOpen) break;
    }
    if (self->ActiveView()) co_return;
    if (!skipAnimations) {
        if (IPanelAnimationsHandler* handler = self->ShownPanelAnimations();
            handler && !handler->IsAnimationsFinished()) {
            // A wait that carries a predicate is built as a named local: the compiler mishandles such a
            // temporary inside the co_await and destroys its captures twice.
            engine::Wait noOverlayShown = engine::WaitUntil([self] { return !self || !self->ActiveView(); });
            co_await std::move(noOverlayShown);
            if (!self) co_return;
        }
    }
    self->OpenNextWaiting(skipAnimations);
}

void OverlayManager::OpenNextWaiting(bool skipAnimations) {
    if (IsQueueStackEmpty()) {
        AllOverlaysClosed.Raise();
        return;
    }
    std::shared_ptr<ViewInfo> entry = waitStackQueue_.Pop();
    Open(entry->Params);
    // An entry that showed nothing at all (an unbound content type) must not hold back the ones behind it.
    if (!ActiveView()) RestartOpenRoutine(skipAnimations);
}

}  // namespace ZantraNavigation
