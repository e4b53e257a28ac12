/*
 * Queues, opens, restores and closes popups. Register and the Restore taking a content type only
 * fill the wait list and start the open routine, which later calls OpenEntry; the Open methods and
 * the Restore taking an entry show the view at once. Unlike overlays, popups are barred by the
 * shown panel, so retries hang on the panel manager's Opening event. Events of the panel side are
 * subscribed for one use and dropped in their handlers before the routine restarts.
 */
#include "foundation/navigation/PopupManager.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "foundation/navigation/IPanelAnimationsHandler.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PanelManager.h"

namespace ZantraNavigation {

PopupView* PopupManager::ActivePopupView() const {
    return dynamic_cast<PopupView*>(ActiveView());
}

void PopupManager::Start() {
    ContentManagerBase::Start();
    // Popups sort 5 above this canvas: an order of 10 gives a CurrentOrder of 15. Without a canvas
    // the base stays 0, so popups get 5.
    if (auto* canvas = Object().GetComponent<engine::Canvas>()) parentOrder_ = canvas->SortingOrder();
}

// If the table lists P under panel A, P is barred while A is shown and free under a panel with no
// entry. With no panel shown, as between two panels, nothing is barred.
bool PopupManager::IsBlacklisted(const std::shared_ptr<PopupParams>& params) const {
    if (!params) return false;
    PanelManager* panels = Nav::Panel();
    PanelView* panel = panels ? panels->ActivePanelView() : nullptr;
    if (!panel) return false;
    const auto& table = panelBlackListDictionary_;
    if (!table.ContainsKey(panel->ContentType())) return false;
    return table[panel->ContentType()].Contains(params->ContentType());
}

bool PopupManager::OpensPastBlacklist(const ViewInfo& front) const {
    return front.Params && front.Params->ForceShow();
}

void PopupManager::RetryOnNextOpening() {
    if (PanelManager* panels = Nav::Panel()) panels->Opening.Subscribe(this, &PopupManager::PanelOnOpened);
}

void PopupManager::Register(const std::string& contentType, NavigationType navigationType) {
    Register(std::make_shared<PopupParams>(contentType, navigationType, false));
}

void PopupManager::Register(std::shared_ptr<PopupParams> params) {
    // The duplicate test comes before the event, so a dropped popup does not announce itself
    // through IncomingPopupScreen.
    if (!params || IsDuplicate(params->ContentType())) return;
    IncomingPopupScreen.Raise();
    Enlist(std::move(params));
}

bool PopupManager::Restore(const std::string& contentType, std::any restoreArgs) {
    auto entry = ViewInfo::CreateRestoreInfo(contentType, std::move(restoreArgs));
    // Tested before the event and the push, so a failed restore leaves the wait list untouched and
    // raises nothing.
    if (!entry->Params) return false;
    IncomingPopupScreen.Raise();
    // Pushed directly instead of through Enlist, so the duplicate test of Register does not apply
    // to restored popups.
    Queue().Push(std::move(entry));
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
    // The order must be in the parameters before OpenPopup receives them, and the pointer is moved
    // away in the next line.
    params->SetSortingOrder(CurrentOrder());
    return view->OpenPopup(std::move(params)) ? view : nullptr;
}

// Shows a restore entry at once. It takes the same steps as Open, but hands the view only the
// restore arguments; the entry's parameters serve to find the view and carry the sorting order.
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
    // Acts only on the shown popup; an entry of this type that is still waiting stays in the list.
    if (CompareActiveContentType(contentType)) Close();
}

void PopupManager::CloseNow() {
    // The base version is called by name because this class's own Close would start the animated
    // close as well.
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
    return DefinitionAs<PopupView>(contentType);
}

void PopupManager::PanelOnOpened(const std::string& /*contentType*/) {
    // Dropped before the restart, so that a popup still barred under the new panel can subscribe
    // afresh for the opening after it.
    if (PanelManager* panels = Nav::Panel()) panels->Opening.Unsubscribe(this, &PopupManager::PanelOnOpened);
    RestartOpenRoutine();
}

void PopupManager::OnAllPanelAnimationsFinished(bool /*isSkipped*/) {
    if (IPanelAnimationsHandler* handler = ShownPanelAnimations())
        handler->AllAnimationsFinished().Unsubscribe(this, &PopupManager::OnAllPanelAnimationsFinished);
    // The argument true skips the animation wait; otherwise the new run could subscribe here again
    // instead of opening the front popup.
    RestartOpenRoutine(true);
}

std::optional<engine::Wait> PopupManager::WaitForPanelAnimations(IPanelAnimationsHandler& animations) {
    animations.AllAnimationsFinished().Subscribe(this, &PopupManager::OnAllPanelAnimationsFinished);
    // No wait object is returned, so this run ends, and the handler subscribed above is what
    // continues the work.
    return std::nullopt;
}

void PopupManager::OpenEntry(const std::shared_ptr<ViewInfo>& entry) {
    // Passing the entry picks the overload that shows the popup now; the one taking a content type
    // would put it back into the wait list.
    if (entry->Restore)
        Restore(entry);
    else
        Open(entry->Params);
}

}  // namespace ZantraNavigation
