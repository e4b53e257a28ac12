#pragma once

#include <memory>

#include "foundation/navigation/PanelView.h"

namespace game {

// The first panel of the main scene: it covers the start-up until the change to the in-game panel
// closes it. It never reports success.
class LoadingPanel : public ZantraNavigation::PanelView {
  public:
    using ZantraNavigation::PanelView::Open;

    void Open(std::shared_ptr<ZantraNavigation::PanelParams> params) override;
    void Close() override;
};

}  // namespace game
