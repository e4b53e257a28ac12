#pragma once

#include <memory>

#include "foundation/navigation/OverlayView.h"

namespace ZantraAds {

// Tells the player that the action needs a connection, and closes itself as soon as one is back.
class NoInternetOverlay : public ZantraNavigation::OverlayView {
  public:
    using ZantraNavigation::OverlayView::Open;
    // The base open, then listens to the connectivity watch.
    void Open(std::shared_ptr<ZantraNavigation::OverlayParams> params) override;
    // The base close, then stops listening.
    void Close() override;

  private:
    void OnConnectionStatusChanged(bool hasConnection);
};

}  // namespace ZantraAds
