#pragma once

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "foundation/navigation/ContentBase.h"
#include "foundation/navigation/OverlayParams.h"

namespace ZantraNavigation {

// Base of every overlay view. With animation it scales in and out on unscaled time and reports at the end
// of each animation; without, it reports opened and closed within the call.
class OverlayView : public ContentBase {
  public:
    using ContentBase::Open;

    engine::Button* CloseButton() const { return closeButton_.Get(); }
    void SetCloseButton(engine::Button* button) { closeButton_ = engine::Ref<engine::Button>(button); }
    std::vector<engine::Ref<engine::SceneObject>>& CloseButtonElements() { return closeButtonElements_; }
    // The parameters of the current opening (null before the first OpenOverlay).
    const std::shared_ptr<ZantraNavigation::OverlayParams>& OverlayParams() const { return overlayParams_; }

    // The base open with these parameters.
    virtual void Open(std::shared_ptr<ZantraNavigation::OverlayParams> params);
    // Asks the overlay manager to close this overlay while the close button is up.
    virtual void CloseButtonClicked();
    virtual void SetCloseButtonVisibility(bool show);

    void Close() override;

    // Stores the parameters, opens, and scales in (or reports opened at once without animation).
    void OpenOverlay(std::shared_ptr<ZantraNavigation::OverlayParams> params);
    // The virtual Close; the game's overlays close themselves with it.
    void CloseOverlay() { Close(); }

  protected:
    OverlayView() = default;

  private:
    bool Animated() const { return !overlayParams_ || overlayParams_->AnimationEnabled(); }

    engine::Ref<engine::Button> closeButton_;
    std::vector<engine::Ref<engine::SceneObject>> closeButtonElements_;
    std::shared_ptr<ZantraNavigation::OverlayParams> overlayParams_;
};

}  // namespace ZantraNavigation
