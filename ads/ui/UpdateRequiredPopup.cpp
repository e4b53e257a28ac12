/*
 * Opens the store page on OK, without closing the popup.
 */
#include "ads/ui/UpdateRequiredPopup.h"

#include "backend/client/ZanGm.h"

namespace ZantraAds {

void UpdateRequiredPopup::OnOkButtonClicked() {
    ZantraGM::ZanGm::OpenStorePage();
}

}  // namespace ZantraAds
