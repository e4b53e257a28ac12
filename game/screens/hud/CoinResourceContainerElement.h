#pragma once

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "foundation/numbers/ScientificFloat.h"
#include "game/screens/hud/ResourceContainerElement.h"

namespace game {

// The HUD's coin counter: every coin change counts the text from the old amount to the new one in one
// second of fixed steps, one step per rendered frame. Any code may pause every coin counter (changes then
// leave the text as it is) and resume them, which shows the amount at once.
class CoinResourceContainerElement
    : public ResourceContainerElement<Tamvira::FloatingPoint::ScientificFloatPtr> {
  public:
    using ScientificFloatPtr = Tamvira::FloatingPoint::ScientificFloatPtr;

    static engine::Event<>& PauseTracking();
    static engine::Event<>& ResumeTracking();

    // Shows the coin amount at once, without a count.
    void RefreshView();

    bool IsTracking() const { return _tracking; }
    bool IsCounting() const { return static_cast<bool>(_valueRoutine); }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void InitializeValues() override;
    void SubscribeChangeEvent() override;
    void UnSubscribeChangeEvent() override;
    void OnResourceValueChanged(ScientificFloatPtr oldValue) override;
    void ResourceValueTween(ScientificFloatPtr oldValue) override;

  private:
    void OnPauseTracking();
    void OnResumeTracking();
    void RemoveTrackingHandlers();
    engine::Routine Count(ScientificFloatPtr from);

    bool _tracking = false;
    engine::RoutineHandle _valueRoutine;
};

}  // namespace game
