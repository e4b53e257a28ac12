#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector2.h"

namespace engine {

// What the event system hands a click handler.
struct PointerEventData {
    Vector2 Position;
};

// Something that takes a pointer click (a button; a text with links).
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// An element the player can operate. It takes input only when it is interactable and no canvas group above
// it switches interaction off.
class Selectable : public Behaviour {
  public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Interactable, and allowed by the canvas groups on the object and its parents.
    bool IsInteractable() const;

  private:
    bool interactable_ = true;
};

// The click listeners of a button, called in the order they were added. Removing a listener removes every
// registration equal to it (the same member function on the same object, the same free function, or a copy
// of the same wrapped callable), so a listener added twice is fully gone after one removal.
class ButtonClickedEvent {
  public:
    using Listener = Delegate<>;

    void AddListener(Listener listener) { event_.Subscribe(std::move(listener)); }
    template <class C, class Base>
    void AddListener(C* target, void (Base::*method)()) {
        AddListener(Listener(target, method));
    }
    void RemoveListener(const Listener& listener) {
        while (event_.Unsubscribe(listener)) {
        }
    }
    template <class C, class Base>
    void RemoveListener(C* target, void (Base::*method)()) {
        RemoveListener(Listener(target, method));
    }
    void RemoveAllListeners() { event_.Clear(); }
    std::size_t ListenerCount() const { return event_.Count(); }
    // Calls the listeners whatever the button's state; an exception from a listener reaches the caller.
    void Invoke() { event_.Raise(); }

  private:
    Event<> event_;
};

class Button : public Selectable, public PointerClickHandler {
  public:
    ButtonClickedEvent& OnClick() { return onClick_; }

    // A click: the listeners run only when the button is active in the hierarchy, enabled and interactable.
    // Returns whether they ran.
    bool Click();
    void OnPointerClick(const PointerEventData& data) override;

  private:
    ButtonClickedEvent onClick_;
};

// A value between a minimum and a maximum, optionally whole numbers only. Setting the value clamps it and
// raises the change event when it moved.
class Slider : public Selectable {
  public:
    float MinValue() const { return minValue_; }
    void SetMinValue(float v);
    float MaxValue() const { return maxValue_; }
    void SetMaxValue(float v);
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);

    float Value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    Event<float>& OnValueChanged() { return onValueChanged_; }

  private:
    float Clamped(float v) const;
    void Set(float v, bool notify);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    Event<float> onValueChanged_;
};

}  // namespace engine
