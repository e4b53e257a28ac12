#pragma once

#include <any>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "foundation/navigation/ContentBase.h"
#include "foundation/navigation/PopupParams.h"

namespace ZantraNavigation {

// Base of every popup view: the scale-in and scale-out animations (on unscaled time, so they play at time
// scale 0) and the close button, hidden from the start of any opening or closing until the opening
// animation has completed. The view reports opened at the end of the opening animation and closed at the
// end of the closing one.
class PopupView : public ContentBase {
  public:
    using ContentBase::Open;

    // Scene references; the button may be unset.
    engine::Button* CloseButton() const { return closeButton_.Get(); }
    void SetCloseButton(engine::Button* button) { closeButton_ = engine::Ref<engine::Button>(button); }
    // Objects shown and hidden together with the close button.
    std::vector<engine::Ref<engine::SceneObject>>& CloseButtonElements() { return closeButtonElements_; }

    // Open, hide the close button, the opening animation; true.
    virtual bool OpenPopup(std::shared_ptr<PopupParams> params);
    // Restore, hide the close button, the opening animation; true.
    virtual bool RestorePopup(std::any restoreArgs);
    // Activates the view and raises its Opening; the arguments are for subclasses.
    virtual void Restore(std::any restoreArgs);
    // The base open with these parameters.
    virtual void Open(std::shared_ptr<PopupParams> params);
    // The animated close.
    virtual void ClosePopup();
    // Closes without animation and reports closed at once.
    virtual void ClosePopupNow();
    // Asks the popup manager to close this popup while the close button is up.
    virtual void CloseButtonClicked();
    virtual void OpeningAnimation();
    virtual void ClosingAnimation();

    // Hides the close button, then the closing animation.
    void Close() override;

    void SetCloseButtonVisibility(bool show);
    void CleanCloseCallback() { SetCloseCallback(nullptr); }

  protected:
    PopupView() = default;

  private:
    engine::Ref<engine::Button> closeButton_;
    std::vector<engine::Ref<engine::SceneObject>> closeButtonElements_;
};

}  // namespace ZantraNavigation
