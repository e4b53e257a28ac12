/*
 * Builds the overlay wait list's entries, either from given parameters or from those the bound
 * view still holds.
 */
#include "foundation/navigation/OverlayManagerViewInfo.h"

#include <utility>

#include "foundation/navigation/Nav.h"
#include "foundation/navigation/OverlayManager.h"

namespace ZantraNavigation {

std::shared_ptr<OverlayManagerViewInfo> OverlayManagerViewInfo::CreateOpenInfo(
    std::shared_ptr<ZantraNavigation::OverlayParams> params) {
    auto info = std::make_shared<OverlayManagerViewInfo>();
    info->Params = std::move(params);
    return info;
}

std::shared_ptr<OverlayManagerViewInfo> OverlayManagerViewInfo::CreateRestoreInfo(
    const std::string& contentType, std::any /*restoreArgs*/) {
    auto info = std::make_shared<OverlayManagerViewInfo>();
    // Without an overlay manager the entry is still returned, with null Params, and the same
    // happens when the view's parameters are not overlay parameters. An unbound content type
    // raises the error of GetOverlayView instead.
    if (OverlayManager* overlays = Nav::Overlay())
        if (OverlayView* view = overlays->GetOverlayView(contentType))
            info->Params = std::dynamic_pointer_cast<ZantraNavigation::OverlayParams>(view->Params());
    return info;
}

}  // namespace ZantraNavigation
