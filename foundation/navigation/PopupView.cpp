/*
 * Takes a popup view through opening, restoring and closing. Opening and restoring hide the close
 * button and start a scale tween; when it completes, the view reports opened and the button
 * appears. Closing hides the button and shrinks the view, and the base close and the closed report
 * wait for that tween's end. Both animations drive the same transform, so each kills the running
 * tween first.
 */
#include "foundation/navigation/PopupView.h"

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweens.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PopupManager.h"
#include "foundation/navigation/detail/ViewAnimation.h"

namespace ZantraNavigation {

bool PopupView::OpenPopup(std::shared_ptr<PopupParams> params) {
    Open(std::move(params));
    SetCloseButtonVisibility(false);
    OpeningAnimation();
    return true;
}

bool PopupView::RestorePopup(std::any restoreArgs) {
    Restore(std::move(restoreArgs));
    SetCloseButtonVisibility(false);
    OpeningAnimation();
    return true;
}

void PopupView::Restore(std::any /*restoreArgs*/) {
    InternalActivateContent();
}

void PopupView::Open(std::shared_ptr<PopupParams> params) {
    ContentBase::Open(std::shared_ptr<ContentParams>(std::move(params)));
}

void PopupView::ClosePopup() {
    Close();
}

void PopupView::Close() {
    SetCloseButtonVisibility(false);
    ClosingAnimation();
}

void PopupView::ClosePopupNow() {
    // An animation still running would report this closing (or its opening) again when it ends.
    engine::Tweens::Kill(GetTransform());
    SetCloseButtonVisibility(false);
    ContentBase::Close();
    OnClosed();
}

void PopupView::CloseButtonClicked() {
    engine::Button* button = CloseButton();
    // A click that arrives while the button is hidden, as during an animation, is dropped.
    if (!button || !button->Object().ActiveSelf()) return;
    if (PopupManager* popups = Nav::Popup()) popups->Close();
}

void PopupView::OpeningAnimation() {
    engine::Transform& t = GetTransform();
    engine::Tweens::Kill(t);
    // The view may be destroyed before the tween ends, so the callback tests its reference first.
    detail::ScaleIn(t, [self = engine::Ref<PopupView>(this)] {
        if (!self) return;
        self->OnOpened();
        self->SetCloseButtonVisibility(true);
    });
}

void PopupView::ClosingAnimation() {
    engine::Transform& t = GetTransform();
    engine::Tweens::Kill(t);
    // A killed opening leaves the view partly scaled and ScaleOut starts from the current scale,
    // so full size is restored first.
    t.SetLocalScale(engine::Vector3::One());
    detail::ScaleOut(t, [self = engine::Ref<PopupView>(this)] {
        if (!self) return;
        // The qualified call matters: plain Close() would reach the override and start another
        // closing animation.
        self->ContentBase::Close();
        self->OnClosed();
    });
}

void PopupView::SetCloseButtonVisibility(bool show) {
    detail::SetCloseButtonVisibility(*this, CloseButton(), closeButtonElements_, show,
                                     &PopupView::CloseButtonClicked);
}

}  // namespace ZantraNavigation
