#pragma once

#include <any>
#include <memory>
#include <string>

#include "foundation/navigation/OverlayParams.h"

namespace ZantraNavigation {

// An entry of the overlay wait list (OverlayManager::ViewInfo); it holds only the parameters, since no
// operation of the manager restores overlays.
class OverlayManagerViewInfo {
  public:
    std::shared_ptr<ZantraNavigation::OverlayParams> Params;

    static std::shared_ptr<OverlayManagerViewInfo> CreateOpenInfo(
        std::shared_ptr<ZantraNavigation::OverlayParams> params);
    // With the parameters the overlay's view was last opened with (null when it has none); the arguments
    // are not kept.
    static std::shared_ptr<OverlayManagerViewInfo> CreateRestoreInfo(const std::string& contentType,
                                                                     std::any restoreArgs);
};

}  // namespace ZantraNavigation
