/*
 * Builds popup wait-list entries: an open entry shares the caller's own parameters object, while a
 * restore entry takes its parameters from the popup's view.
 */
#include "foundation/navigation/ViewInfo.h"

#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PopupManager.h"

namespace ZantraNavigation {

std::shared_ptr<ViewInfo> ViewInfo::CreateOpenInfo(std::shared_ptr<PopupParams> params) {
    auto info = std::make_shared<ViewInfo>();
    info->Params = std::move(params);
    return info;
}

std::shared_ptr<ViewInfo> ViewInfo::CreateRestoreInfo(const std::string& contentType, std::any restoreArgs) {
    auto info = std::make_shared<ViewInfo>();
    info->Restore = true;
    info->RestoreArgs = std::move(restoreArgs);
    // With no popup manager or no view, Params stays null while Restore and RestoreArgs are still
    // set.
    if (PopupManager* popups = Nav::Popup())
        if (PopupView* view = popups->GetPopupView(contentType))
            info->Params = std::dynamic_pointer_cast<PopupParams>(view->Params());
    return info;
}

}  // namespace ZantraNavigation
