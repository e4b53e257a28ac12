/*
 * Ties listening for connectivity changes to the time the overlay is up: the subscription is made
 * after the base open and dropped after the base close. A change to connected asks the overlay to
 * close, while a change to offline leaves it as it is.
 */
#include "ads/ui/NoInternetOverlay.h"

#include "foundation/device/InternetConnectionController.h"

namespace ZantraAds {

using ZantraUtils::InternetConnectionController;

void NoInternetOverlay::Open(std::shared_ptr<ZantraNavigation::OverlayParams> params) {
    // The pointer is moved into the base, so params is empty below.
    OverlayView::Open(std::move(params));
    // Opened again while shown, it still listens once.
    InternetConnectionController::StatusChanged().Unsubscribe(this,
                                                              &NoInternetOverlay::OnConnectionStatusChanged);
    InternetConnectionController::StatusChanged().Subscribe(this,
                                                            &NoInternetOverlay::OnConnectionStatusChanged);
}

void NoInternetOverlay::Close() {
    OverlayView::Close();
    InternetConnectionController::StatusChanged().Unsubscribe(this,
                                                              &NoInternetOverlay::OnConnectionStatusChanged);
}

void NoInternetOverlay::OnConnectionStatusChanged(bool hasConnection) {
    if (hasConnection) CloseOverlay();
}

}  // namespace ZantraAds
