#include "foundation/navigation/PopupView.h"

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tweens.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PopupManager.h"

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
    if (!button || !button->Object().ActiveSelf()) return;
    if (PopupManager* popups = Nav::Popup()) popups->Close();
}

void PopupView::OpeningAnimation() {
    engine::Transform& t = GetTransform();
    engine::Tweens::Kill(t);
    t.SetLocalScale(engine::Vector3::One() * kHiddenScale);
    engine::Tweens::Scale(t, engine::Vector3::One(), kOpeningDuration)
        .SetEase(engine::Ease::OutBack)
        .SetUpdate(engine::UpdateType::Unscaled)
        .OnComplete([self = engine::Ref<PopupView>(this)] {
            if (!self) return;
            self->OnOpened();
            self->SetCloseButtonVisibility(true);
        });
}

void PopupView::ClosingAnimation() {
    engine::Transform& t = GetTransform();
    engine::Tweens::Kill(t);
    t.SetLocalScale(engine::Vector3::One());
    engine::Tweens::Scale(t, kHiddenScale, kClosingDuration)
        .SetEase(engine::Ease::InBack)
        .SetUpdate(engine::UpdateType::Unscaled)
        .OnComplete([self = engine::Ref<PopupView>(this)] {
            if (!self) return;
            self->ContentBase::Close();
            self->OnClosed();
        });
}

void PopupView::SetCloseButtonVisibility(bool show) {
    engine::Button* button = CloseButton();
    if (!button) return;
    for (auto& element : closeButtonElements_)
        if (element) element->SetActive(show);
    button->Object().SetActive(show);
    if (show)
        button->OnClick().AddListener(this, &PopupView::CloseButtonClicked);
    else
        button->OnClick().RemoveListener(this, &PopupView::CloseButtonClicked);
}

}  // namespace ZantraNavigation
