/*
 * Animates a value and its capacity on one bar. A derived counter supplies both numbers; a value
 * change counts the shown number from old to new, while a capacity upgrade counts the shown
 * capacity instead. Both use the same tween handle, and each completes the other's running
 * animation before it starts, so two animations do not write the fill and text at once. When a
 * value count ends, the live numbers decide whether the full label flashes. Animation callbacks
 * hold a Ref to the counter and do nothing once it is gone.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "foundation/numbers/KiloFormatter.h"
#include "game/screens/hud/ResourceContainerElement.h"

namespace game {

namespace detail {
// The 32-bit whole number nearest to the value (halves to even), held inside the 32-bit range so that a
// runaway value cannot overflow the conversion.
inline std::int32_t NearestInt32(float value) {
    // NaN would pass through the clamp unchanged, and converting it to an integer is undefined.
    if (std::isnan(value)) return 0;
    // Works in double because a float cannot hold 2147483647 exactly. With the default rounding
    // mode 2.5 gives 2 and 3.5 gives 4, while 3e9 is held at 2147483647.
    const double rounded = std::nearbyint(static_cast<double>(value));
    return static_cast<std::int32_t>(
        std::clamp(rounded, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                   static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}
}  // namespace detail

// A bar counter: a value against a capacity, a fill, the value-over-capacity text and a full label that
// flashes when the value reaches the capacity. Both bars carry float values, whatever T says.
template <class T>
class ResourceWithCapacityContainerElement : public ResourceContainerElement<float> {
  public:
    engine::Ref<engine::Image> _fillImage;
    engine::Ref<engine::Text> _resourceFullText;

    virtual std::int64_t Capacity() const = 0;
    virtual float Current() const = 0;
    virtual void OnCapacityUpgrade() = 0;

    bool IsFullFlashActive() const { return _isFilledTweenActive; }
    std::int64_t ShownCapacity() const { return _lastCapacityValueBeforeUpgrade; }

  protected:
    void Awake() override {
        ResourceContainerElement<float>::Awake();
        // The first upgrade animation counts up from this value.
        _lastCapacityValueBeforeUpgrade = Capacity();
    }

    void InitializeValues() override {
        UpdateText(CreateResourceTextString(Current(), Capacity()));
        // Passing the current value as the old one makes the difference 0, so the fill is set at
        // once with no count.
        ResourceValueTween(Current());
    }

    void ResourceValueTween(float oldValue) override {
        const float current = Current();
        const std::int64_t capacity = Capacity();
        // A change too small to count is shown at once.
        if (std::fabs(oldValue - current) < 0.2f) {
            SetFill(Share(current, capacity));
            UpdateText(CreateResourceTextString(current, capacity));
            return;
        }
        // Completes the earlier count rather than just stopping it, so its completion handler
        // still runs before the new count begins.
        _valueTween.Kill(true);
        ScaleTween();
        engine::Ref<ResourceWithCapacityContainerElement> self(this);
        const std::string capacityText =
            Game::Scripts::Helpers::Extensions::KiloFormatter::KiloFormat(capacity);
        // The duration grows with the new value, within limits: 20 takes 0.1 s, 250 takes 0.5 s,
        // and 500 or more takes 1 s.
        _valueTween = engine::Tweens::Float(
                          oldValue, current, std::clamp(current / 500.0f, 0.1f, 1.0f),
                          [self, capacity, capacityText](float shown) {
                              ResourceWithCapacityContainerElement* c = self.Get();
                              if (!c) return;
                              // Compares the formatted texts, not the numbers, so the bar looks
                              // full as soon as both sides of the slash read the same.
                              const bool full = Game::Scripts::Helpers::Extensions::KiloFormatter::KiloFormat(
                                                    detail::NearestInt32(shown)) == capacityText;
                              c->SetFill(full ? 1.0f : Share(shown, capacity));
                              c->UpdateText(c->CreateResourceTextString(shown, capacity));
                          })
                          .SetUpdate(engine::UpdateType::Fixed)
                          .OnComplete([self] {
                              ResourceWithCapacityContainerElement* c = self.Get();
                              if (!c) return;
                              // Reads the values afresh, as either may have changed since the
                              // count captured its own.
                              c->CheckForResourceState(c->Current(), static_cast<float>(c->Capacity()));
                              c->UpdateText(c->CreateResourceTextString(c->Current(), c->Capacity()));
                          });
    }

    // Counts the shown capacity to the new one over a second while the value stays live. With a
    // value of 100 and a capacity going from 100 to 200, the fill sinks from 1 to 0.5.
    void CapacityUpgradeTween() {
        _valueTween.Kill(true);
        engine::Ref<ResourceWithCapacityContainerElement> self(this);
        _valueTween = engine::Tweens::To(
                          [self]() -> std::int64_t {
                              ResourceWithCapacityContainerElement* c = self.Get();
                              return c ? c->_lastCapacityValueBeforeUpgrade : 0;
                          },
                          [self](std::int64_t shown) {
                              ResourceWithCapacityContainerElement* c = self.Get();
                              if (!c) return;
                              // Stored at every step, so ShownCapacity follows the animation and
                              // the next upgrade starts from the figure last shown.
                              c->_lastCapacityValueBeforeUpgrade = shown;
                              c->SetFill(Share(c->Current(), shown));
                              c->UpdateText(c->CreateResourceTextString(c->Current(), shown));
                          },
                          Capacity(), 1.0f)
                          .SetUpdate(engine::UpdateType::Fixed)
                          .OnComplete([self] {
                              if (ResourceWithCapacityContainerElement* c = self.Get())
                                  c->UpdateText(c->CreateResourceTextString(c->Current(), c->Capacity()));
                          });
    }

    void OnDestroy() override {
        // Stopped without completing, unlike the kills elsewhere, so that no final text or full
        // check runs on a counter being destroyed.
        _valueTween.Kill();
        _resourceFullSequence.Kill();
        ResourceContainerElement<float>::OnDestroy();
    }

  private:
    // A capacity of 0 or less shows an empty bar rather than a division by zero.
    static float Share(float value, std::int64_t capacity) {
        return capacity > 0 ? value / static_cast<float>(capacity) : 0.0f;
    }

    void SetFill(float amount) {
        if (engine::Image* fill = _fillImage.Get()) fill->SetFillAmount(amount);
    }

    // Returns the shared buffer, which the next call overwrites; UpdateText takes its argument by
    // value and so gets its own copy.
    const std::string& CreateResourceTextString(float current, std::int64_t capacity) {
        _stringBuilder.clear();
        _stringBuilder +=
            Game::Scripts::Helpers::Extensions::KiloFormatter::KiloFormat(detail::NearestInt32(current));
        _stringBuilder += '/';
        _stringBuilder += Game::Scripts::Helpers::Extensions::KiloFormatter::KiloFormat(capacity);
        return _stringBuilder;
    }

    void CheckForResourceState(float current, float capacity) {
        // The tolerance scales with the numbers: near 1000 it is about 0.001. The tiny second term
        // keeps it above zero, so that 0 against 0 still passes the strict comparison and counts
        // as full.
        const float tolerance = std::max(1e-6f * std::max(std::fabs(current), std::fabs(capacity)),
                                         8.0f * std::numeric_limits<float>::min());
        if (std::fabs(capacity - current) < tolerance) {
            ResourceFullTween();
            return;
        }
        ToggleResourceFullText(false);
        // Completing matters here: the completion handler clears _isFilledTweenActive, whereas
        // OnKill only drops the handle. With a plain kill the flag would stay set and block later
        // flashes.
        _resourceFullSequence.Kill(true);
    }

    // One flash turns the label red and then white in a second, after which the value text returns
    // even if the bar is still full.
    void ResourceFullTween() {
        engine::Text* label = _resourceFullText.Get();
        if (_isFilledTweenActive || !label) return;
        engine::Ref<ResourceWithCapacityContainerElement> self(this);
        _resourceFullSequence = engine::Tweens::MakeSequence();
        _resourceFullSequence.Append(engine::Tweens::Color(*label, engine::Color{1, 0, 0, 1}, 0.5f))
            .Append(engine::Tweens::Color(*label, engine::Color{1, 1, 1, 1}, 0.5f))
            .OnStart([self] {
                if (ResourceWithCapacityContainerElement* c = self.Get()) {
                    c->_isFilledTweenActive = true;
                    c->ToggleResourceFullText(true);
                }
            })
            .OnComplete([self] {
                if (ResourceWithCapacityContainerElement* c = self.Get()) {
                    c->ToggleResourceFullText(false);
                    c->_isFilledTweenActive = false;
                }
            })
            .OnKill([self] {
                if (ResourceWithCapacityContainerElement* c = self.Get())
                    c->_resourceFullSequence = engine::Sequence();
            });
        // Set at once as well, so that a second full check before the first step does not start another.
        _isFilledTweenActive = true;
        ToggleResourceFullText(true);
    }

    // The label and the value text take turns; exactly one of them is meant to be active.
    void ToggleResourceFullText(bool showFull) {
        if (engine::Text* label = _resourceFullText.Get()) label->Object().SetActive(showFull);
        if (engine::Text* value = _currentResourceText.Get()) value->Object().SetActive(!showFull);
    }

    std::string _stringBuilder;
    engine::Tween _valueTween;
    engine::Sequence _resourceFullSequence;
    // The capacity currently on display, which trails Capacity() while an upgrade is being
    // counted.
    std::int64_t _lastCapacityValueBeforeUpgrade = 0;
    bool _isFilledTweenActive = false;
};

}  // namespace game
