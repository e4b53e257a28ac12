/*
 * Links drawn elements to their rectangle and canvas, and tells layouts what size they would like:
 * the sprite's size for an image, the measured text for a text.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLinks.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
    return dynamic_cast<RectTransform*>(&GetTransform());
}

Canvas* Graphic::GetCanvas() const {
    return Object().GetComponentInParent<Canvas>(true);
}

void Image::SetFillAmount(float amount) {
    // NaN fails the comparison and becomes 0.
    fillAmount_ = !(amount > 0.0f) ? 0.0f : (amount > 1.0f ? 1.0f : amount);
}

void Image::SetNativeSize() {
    RectTransform* rt = GetRectTransform();
    if (!sprite_ || !rt) return;
    // Anchors that stretch would add the parent's span; collapse them so the rectangle is the sprite's size.
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(sprite_->Size);
}

float Image::PreferredSize(int axis) const {
    // An image without a sprite asks for no room.
    if (!sprite_) return 0.0f;
    return axis == 0 ? sprite_->Size.x : sprite_->Size.y;
}

float Text::PreferredSize(int axis) const {
    // Measures with the set font size, whether or not auto sizing is on.
    Vector2 size = TextUtilities::GetPreferredValues(text_, fontSize_);
    return axis == 0 ? size.x : size.y;
}

}  // namespace engine
