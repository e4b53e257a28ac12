#include "foundation/navigation/PopupManager.h"

#include <typeinfo>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "foundation/navigation/IPanelAnimationsHandler.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PanelManager.h"
#include "foundation/scheduling/CoroutineController.h"

namespace ZantraNavigation {

using ZantraCoroutine::CoroutineController;

PopupView* PopupManager::ActivePopupView() const {
    return dynamic_cast<PopupView*>(ActiveView());
}

void PopupManager::Start() {
    ContentManagerBase::Start();
    if (auto* canvas = Object().GetComponent<engine::Canvas>()) parentOrder_ = canvas->SortingOrder();
}

void PopupManager::OnDestroy() {
    StopOpenRoutine();
}

bool PopupManager::IsBlacklisted(const std::shared_ptr<PopupParams>& params) const {
    if (!params) return false;
    PanelManager* panels = Nav::Panel();
    PanelView* panel = panels ? panels->ActivePanelView() : nullptr;
    if (!panel) return false;
    const auto& table = panelBlackListDictionary_;
    if (!table.ContainsKey(panel->ContentType())) return false;
    return table[panel->ContentType()].Contains(params->ContentType());
}

bool PopupManager::ShouldOpen(bool shouldRegisterForPanelOpen) {
    const std::shared_ptr<ViewInfo> front = waitStackQueue_.PeekStack();
    if (shouldOpenPopup_ && front && front->Params && front->Params->ForceShow()) return true;

    bool registerForPanelOpen = false;
    if (ContentBase* shown = ActiveView();
        shown && IsBlacklisted(std::make_shared<PopupParams>(shown->ContentType()))) {
        if (!shouldRegisterForPanelOpen) return false;
        registerForPanelOpen = true;
    }
    if (!registerForPanelOpen) {
        if (!front) return shouldOpenPopup_;
        const bool barred = IsBlacklisted(front->Params);
        if (!shouldRegisterForPanelOpen || !barred) return shouldOpenPopup_ && !barred;
    }
    if (PanelManager* panels = Nav::Panel()) panels->Opening.Subscribe(this, &PopupManager::PanelOnOpened);
    StopOpenRoutine();
    return false;
}

void PopupManager::Register(const std::string& contentType, NavigationType navigationType) {
    Register(std::make_shared<PopupParams>(contentType, navigationType, false));
}

void PopupManager::Register(std::shared_ptr<PopupParams> params) {
    if (!params) return;
    auto entry = ViewInfo::CreateOpenInfo(params);
    const std::string& contentType = params->ContentType();
    if (noDuplicateList_.Contains(contentType) &&
        (CompareActiveContentType(contentType) || ExistsInQueue(contentType)))
        return;
    IncomingPopupScreen.Raise();
    if (IsBlacklisted(params) || !ShouldOpen(false)) params->SetNavigationType(NavigationType::Stack);
    if (params->NavigationType() == NavigationType::Stack)
        waitStackQueue_.Push(std::move(entry));
    else
        waitStackQueue_.Enqueue(std::move(entry));
    RestartOpenRoutine();
}

bool PopupManager::Restore(const std::string& contentType, std::any restoreArgs) {
    auto entry = ViewInfo::CreateRestoreInfo(contentType, std::move(restoreArgs));
    if (!entry->Params) return false;
    IncomingPopupScreen.Raise();
    waitStackQueue_.Push(std::move(entry));
    RestartOpenRoutine();
    return true;
}

PopupView* PopupManager::Open(const std::string& contentType, NavigationType navigationType) {
    return Open(std::make_shared<PopupParams>(contentType, navigationType, false));
}

PopupView* PopupManager::Open(std::shared_ptr<PopupParams> params) {
    // A view of another kind bound here cannot open as a popup; the manager stays as it is.
    if (!params || !dynamic_cast<PopupView*>(BoundView(params->ContentType()))) return nullptr;
    auto* view = static_cast<PopupView*>(Initialize(params));
    if (!view) return nullptr;
    params->SetSortingOrder(CurrentOrder());
    return view->OpenPopup(std::move(params)) ? view : nullptr;
}

PopupView* PopupManager::Restore(const std::shared_ptr<ViewInfo>& info) {
    if (!info || !info->Params || !dynamic_cast<PopupView*>(BoundView(info->Params->ContentType())))
        return nullptr;
    auto* view = static_cast<PopupView*>(Initialize(info->Params));
    if (!view) return nullptr;
    info->Params->SetSortingOrder(CurrentOrder());
    return view->RestorePopup(info->RestoreArgs) ? view : nullptr;
}

void PopupManager::Close() {
    ContentManagerBase::Close();
    if (PopupView* view = ActivePopupView()) view->ClosePopup();
}

void PopupManager::Close(const std::string& contentType) {
    if (CompareActiveContentType(contentType)) Close();
}

void PopupManager::CloseNow() {
    ContentManagerBase::Close();
    if (PopupView* view = ActivePopupView()) view->ClosePopupNow();
}

void PopupManager::CloseNow(const std::string& contentType) {
    if (CompareActiveContentType(contentType)) CloseNow();
}

void PopupManager::CloseButtonClicked() {
    if (PopupView* view = ActivePopupView()) view->CloseButtonClicked();
}

PopupView* PopupManager::GetPopupView(const std::string& contentType) {
    ContentBase* view = Definitions()[contentType].Get();
    if (!view) return nullptr;
    auto* popup = dynamic_cast<PopupView*>(view);
    if (!popup) throw std::bad_cast();
    return popup;
}

bool PopupManager::ExistsInQueue(const std::string& contentType) const {
    const StackQueue<std::shared_ptr<ViewInfo>> copy = waitStackQueue_;
    for (const auto& entry : copy)
        if (entry && entry->Params && entry->Params->ContentType() == contentType) return true;
    return false;
}

void PopupManager::ContentClosed(bool isSuccess) {
    ContentManagerBase::ContentClosed(isSuccess);
    CoroutineController::DoAfterFixedUpdate([self = engine::Ref<PopupManager>(this)] {
        if (self) self->RestartOpenRoutine();
    });
}

void PopupManager::PanelOnOpened(const std::string& /*contentType*/) {
    if (PanelManager* panels = Nav::Panel()) panels->Opening.Unsubscribe(this, &PopupManager::PanelOnOpened);
    RestartOpenRoutine();
}

void PopupManager::OnAllPanelAnimationsFinished(bool /*isSkipped*/) {
    if (IPanelAnimationsHandler* handler = ShownPanelAnimations())
        handler->AllAnimationsFinished().Unsubscribe(this, &PopupManager::OnAllPanelAnimationsFinished);
    RestartOpenRoutine(true);
}

void PopupManager::RestartOpenRoutine(bool skipAnimations) {
    engine::Routine run = OpenFromQueue(skipAnimations);
    openFromQueueKey_ = CoroutineController::GenerateKey(run);
    CoroutineController::StartCoroutine(std::move(run), true);
}

void PopupManager::StopOpenRoutine() {
    if (!openFromQueueKey_.empty()) CoroutineController::StopCoroutine(openFromQueueKey_);
}

IPanelAnimationsHandler* PopupManager::ShownPanelAnimations() const {
    PanelManager* panels = Nav::Panel();
    return panels ? dynamic_cast<IPanelAnimationsHandler*>(panels->ActivePanelView()) : nullptr;
}

engine::Routine PopupManager::OpenFromQueue(bool skipAnimations) {
    // The run is first stepped a frame later; the manager may be gone by then.
    return OpenFromQueue(engine::Ref<PopupManager>(this), skipAnimations);
}

engine::Routine PopupManager::OpenFromQueue(engine::Ref<PopupManager> self, bool skipAnimations) {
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
            handler->AllAnimationsFinished().Subscribe(self.Get(),
                                                       &PopupManager::OnAllPanelAnimationsFinished);
            co_return;
        }
    }
    self->OpenNextWaiting(skipAnimations);
}

void PopupManager::OpenNextWaiting(bool skipAnimations) {
    if (IsQueueStackEmpty()) {
        AllPopupsClosed.Raise();
        return;
    }
    std::shared_ptr<ViewInfo> entry = waitStackQueue_.Pop();
    if (entry->Restore)
        Restore(entry);
    else
        Open(entry->Params);
    // An entry that showed nothing at all (an unbound content type) must not hold back the ones behind it:
    // a fresh run checks the next front entry as any run does.
    if (!ActiveView()) RestartOpenRoutine(skipAnimations);
}

}  // namespace ZantraNavigation
