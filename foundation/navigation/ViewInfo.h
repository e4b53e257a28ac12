#pragma once

#include <any>
#include <memory>
#include <string>

#include "foundation/navigation/PopupParams.h"

namespace ZantraNavigation {

// An entry of the popup wait list: a popup to open, or one to restore with arguments for its view.
class ViewInfo {
  public:
    std::shared_ptr<PopupParams> Params;
    bool Restore = false;
    std::any RestoreArgs;

    static std::shared_ptr<ViewInfo> CreateOpenInfo(std::shared_ptr<PopupParams> params);
    // With the parameters the popup's view was last opened with (null when they are not popup parameters,
    // as for a view never opened). An unbound content type is the popup manager's missing-key error.
    static std::shared_ptr<ViewInfo> CreateRestoreInfo(const std::string& contentType, std::any restoreArgs);
};

}  // namespace ZantraNavigation
