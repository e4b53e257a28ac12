/*
 * Decides whether a control accepts input and carries out button clicks and slider changes.
 * Pointer clicks and direct calls share Click and its checks, and slider setters end in Set, which
 * limits the value and reports real changes.
 */
#include "engine/ui/Selectable.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(Object());
}

bool Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    onClick_.Invoke();
    return true;
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

float Slider::Clamped(float v) const {
    // NaN would pass both comparisons below unchanged, so it becomes the minimum first.
    if (std::isnan(v)) v = minValue_;
    // The bounds are ordered here, so a slider whose minimum exceeds its maximum still clamps.
    float lo = minValue_ < maxValue_ ? minValue_ : maxValue_;
    float hi = minValue_ < maxValue_ ? maxValue_ : minValue_;
    v = v < lo ? lo : (v > hi ? hi : v);
    if (wholeNumbers_) v = std::nearbyint(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float next = Clamped(v);
    if (next == value_) return;
    // Stored before the event, so a listener reading Value sees the new one.
    value_ = next;
    if (notify) onValueChanged_.Raise(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    // Raising the minimum from 0 to 0.5 moves a value of 0.2 to 0.5 and notifies.
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
}

float Slider::NormalizedValue() const {
    if (minValue_ == maxValue_) return 0.0f;
    return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue_ + (maxValue_ - minValue_) * t);
}

}  // namespace engine
