#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "game/core/flow/GameController.h"

namespace game {

// Base of the HUD's resource counters. A counter only displays: once the game is initialised it pulses
// its icon, shows its value and follows the value's change events, animating every change. T is the type
// of the old value that the change events carry.
template <class T>
class ResourceContainerElement : public engine::Behaviour {
  public:
    engine::Ref<engine::Image> _resourceIcon;
    engine::Ref<engine::Text> _currentResourceText;
    // The two uniform scales of the pulse.
    engine::Vector2 _scaleTweenMinMax{1.0f, 1.2f};

    engine::Text* CurrentResourceText() const { return _currentResourceText.Get(); }
    const engine::Sequence& ScaleSequence() const { return _scaleSequence; }

    virtual void UpdateText(std::string text) {
        if (engine::Text* t = _currentResourceText.Get()) t->SetText(std::move(text));
    }

  protected:
    void Awake() override {
        if (GameController* game = GameController::Instance()) {
            engine::Ref<ResourceContainerElement> self(this);
            game->DoAfterInitialized([self] {
                if (ResourceContainerElement* counter = self.Get()) counter->OnGameInitialized();
            });
        }
    }
    void OnDestroy() override {
        if (subscribed_) UnSubscribeChangeEvent();
        subscribed_ = false;
    }

    virtual void InitializeValues() = 0;
    virtual void SubscribeChangeEvent() = 0;
    virtual void UnSubscribeChangeEvent() = 0;
    virtual void OnResourceValueChanged(T oldValue) = 0;
    virtual void ResourceValueTween(T oldValue) = 0;

    // The icon pulse; never restarted while one runs.
    void ScaleTween() {
        engine::Image* icon = _resourceIcon.Get();
        if (_scaleTweenActive || !icon) return;
        engine::Transform& t = icon->GetTransform();
        const float low = _scaleTweenMinMax.x;
        const float high = _scaleTweenMinMax.y;
        engine::Ref<ResourceContainerElement> self(this);
        engine::Ref<engine::Image> iconRef(icon);
        _scaleSequence = engine::Tweens::MakeSequence();
        _scaleSequence.Append(engine::Tweens::Scale(t, high, 0.3f))
            .Append(engine::Tweens::Scale(t, low, 0.3f))
            .Append(engine::Tweens::Scale(t, high, 0.3f))
            .OnComplete([self, iconRef, high] {
                if (engine::Image* i = iconRef.Get()) engine::Tweens::Scale(i->GetTransform(), high, 0.3f);
                if (ResourceContainerElement* counter = self.Get()) counter->_scaleTweenActive = false;
            })
            .OnKill([self] {
                if (ResourceContainerElement* counter = self.Get())
                    counter->_scaleSequence = engine::Sequence();
            });
        _scaleTweenActive = true;
    }

  private:
    void OnGameInitialized() {
        ScaleTween();
        InitializeValues();
        if (subscribed_) return;
        SubscribeChangeEvent();
        subscribed_ = true;
    }

    engine::Sequence _scaleSequence;
    bool _scaleTweenActive = false;
    bool subscribed_ = false;
};

}  // namespace game
