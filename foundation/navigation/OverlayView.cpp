/*
 * Runs an overlay through opening and closing, with or without scaling. Both directions take the
 * close button away first, and opening brings it back only after OnOpened. A click on the button
 * goes through the overlay manager, which then calls Close on its active overlay.
 */
#include "foundation/navigation/OverlayView.h"

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweens.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/OverlayManager.h"
#include "foundation/navigation/detail/ViewAnimation.h"

namespace ZantraNavigation {

void OverlayView::Open(std::shared_ptr<ZantraNavigation::OverlayParams> params) {
    ContentBase::Open(std::shared_ptr<ContentParams>(std::move(params)));
}

void OverlayView::OpenOverlay(std::shared_ptr<ZantraNavigation::OverlayParams> params) {
    // Stored before anything else because Animated reads it; the copy is taken here since the next
    // line moves the argument away.
    overlayParams_ = params;
    Open(std::move(params));
    SetCloseButtonVisibility(false);
    engine::Transform& t = GetTransform();
    // The same view can open again after an earlier ScaleOut, and an opening without animation
    // sets the scale nowhere else here.
    t.SetLocalScale(engine::Vector3::One());
    if (!Animated()) {
        OnOpened();
        SetCloseButtonVisibility(true);
        return;
    }
    // The view may be destroyed while the tween runs; the Ref then tests false and the callback
    // does nothing.
    detail::ScaleIn(t, [self = engine::Ref<OverlayView>(this)] {
        if (!self) return;
        self->OnOpened();
        self->SetCloseButtonVisibility(true);
    });
}

void OverlayView::Close() {
    SetCloseButtonVisibility(false);
    if (!Animated()) {
        // The base is named explicitly, since a plain Close() would call this override again
        // without end.
        ContentBase::Close();
        OnClosed();
        return;
    }
    detail::ScaleOut(GetTransform(), [self = engine::Ref<OverlayView>(this)] {
        if (!self) return;
        self->ContentBase::Close();
        self->OnClosed();
    });
}

void OverlayView::CloseButtonClicked() {
    engine::Button* button = CloseButton();
    // A click that arrives while the button is hidden, as during scaling, is ignored.
    if (!button || !button->Object().ActiveSelf()) return;
    // Going through the manager raises its Closing event before the view starts to close.
    if (OverlayManager* overlays = Nav::Overlay()) overlays->Close();
}

void OverlayView::SetCloseButtonVisibility(bool show) {
    detail::SetCloseButtonVisibility(*this, CloseButton(), closeButtonElements_, show,
                                     &OverlayView::CloseButtonClicked);
}

}  // namespace ZantraNavigation
