#pragma once

#include <memory>

#include "foundation/navigation/PopupView.h"

namespace game {

// Offered at the finish place of the map ("FinishPopup"): its one button starts the journey's end.
class FinishPopup : public ZantraNavigation::PopupView {
  public:
    using ZantraNavigation::PopupView::Open;

    void Open(std::shared_ptr<ZantraNavigation::PopupParams> params) override;
    void Close() override;

    // Closes the popup first, then sends the avatar to the ship.
    void OnContinueToJourneyButtonClicked();
};

}  // namespace game
