/*
 * Opens, closes and swaps panels. ChangePanel is the way from one panel to the next: it closes the
 * shown one and hands Open to CloseAndDo as the step to run afterwards. Closing ends in
 * ContentClosed, which notes the previous panel and frees the manager for that Open.
 */
#include "foundation/navigation/PanelManager.h"

#include <stdexcept>

namespace ZantraNavigation {

PanelView* PanelManager::ActivePanelView() const {
    return dynamic_cast<PanelView*>(ActiveView());
}

ContentBase* PanelManager::Open(const std::string& contentType) {
    return Open(std::make_shared<PanelParams>(contentType));
}

ContentBase* PanelManager::Open(std::shared_ptr<PanelParams> params) {
    if (ActiveView()) return nullptr;
    ContentBase* view = Initialize(params);
    if (!view) return nullptr;
    // A bound view of another kind still opens, through the base Open, but ActivePanelView then
    // gives null for it.
    if (auto* panel = dynamic_cast<PanelView*>(view))
        panel->OpenPanel(std::move(params));
    else
        view->Open(std::shared_ptr<ContentParams>(std::move(params)));
    return view;
}

void PanelManager::ChangePanel(const std::string& contentType) {
    ChangePanel(std::make_shared<PanelParams>(contentType));
}

void PanelManager::ChangePanel(std::shared_ptr<PanelParams> params) {
    if (!params) return;
    if (CompareActiveContentType(params->ContentType())) return;
    // The parameters are captured by value so they outlive the delay. If another panel has opened
    // by the time this runs, Open returns null and the change is dropped.
    CloseAndDo([self = engine::Ref<PanelManager>(this), params] {
        if (self) self->Open(params);
    });
}

PanelView* PanelManager::GetPanelView(const std::string& contentType) {
    if (!Definitions().ContainsKey(contentType))
        throw std::invalid_argument("Content type " + contentType + " is not defined as a panel!");
    return dynamic_cast<PanelView*>(Definitions()[contentType].Get());
}

void PanelManager::Close() {
    ContentManagerBase::Close();
    if (ContentBase* view = ActiveView()) {
        // The view is held in a local because the closed report clears the manager's active view.
        view->Close();
        view->OnClosed();
    }
}

void PanelManager::ContentClosed(bool isSuccess) {
    // When the closing view is not a panel view, the earlier previous panel stays recorded.
    if (PanelView* shown = ActivePanelView()) previousPanelView_ = engine::Ref<PanelView>(shown);
    ContentManagerBase::ContentClosed(isSuccess);
}

}  // namespace ZantraNavigation
