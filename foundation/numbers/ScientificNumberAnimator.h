#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Graphic.h"
#include "foundation/numbers/ScientificFloat.h"

namespace Tamvira::FloatingPoint {

// Turns a value into its display text.
using ScientificFloatFormatter = std::function<std::string(const ScientificFloatPtr&)>;

// A counter that moves a shown big number towards a target over some seconds of game time, writing each
// step into a text element. The run is a routine on the text element, so it ends with that element.
class ScientificNumberAnimator {
  public:
    // Beautify(value, 2).
    static const ScientificFloatFormatter& DefaultFormatter();

    // Shows `value` (the object itself, not a copy) at once, through `formatter` or the default one.
    // std::invalid_argument when the text element is absent.
    ScientificNumberAnimator(engine::Text* text, ScientificFloatPtr value,
                             ScientificFloatFormatter formatter = {});
    // Stops a run in progress, which would otherwise step an animator that no longer exists; raises nothing.
    ~ScientificNumberAnimator();
    ScientificNumberAnimator(const ScientificNumberAnimator&) = delete;
    ScientificNumberAnimator& operator=(const ScientificNumberAnimator&) = delete;

    engine::Event<>& UpdateComplete() { return updateComplete_; }

    engine::Behaviour* Behaviour() const { return behaviour_.Get(); }
    void SetBehaviour(engine::Behaviour* host) { behaviour_ = host; }
    const ScientificFloatFormatter& Formatter() const { return formatter_; }
    void SetFormatter(ScientificFloatFormatter formatter) { formatter_ = std::move(formatter); }
    const std::function<void(std::string)>& SetText() const { return setText_; }
    void SetSetText(std::function<void(std::string)> setText) { setText_ = std::move(setText); }
    const ScientificFloatPtr& Value() const { return value_; }
    void SetValue(ScientificFloatPtr value) { value_ = std::move(value); }

    // Stores the formatter and shows the value through it.
    void SetFormat(ScientificFloatFormatter formatter);
    const ScientificFloatPtr& GetValue() const { return value_; }

    // Moves the shown value to `to` over `timer` seconds of game time, replacing a run in progress.
    // `onComplete` runs once, when this run or a later one reaches its target, or at Dispose; with a timer
    // of 0 or less the target is shown, and `onComplete` called, before this returns.
    void UpdateValue(ScientificFloatPtr to, float timer = 0.5f, std::function<void()> onComplete = {});

    // Raises UpdateComplete; a run in progress goes on.
    void Dispose();

  private:
    engine::Routine UpdateRoutine(ScientificFloatPtr to, float timer, ScientificFloatPtr difference);
    void Show();
    void CompleteRun(std::uint64_t run);

    engine::Event<> updateComplete_;
    engine::RoutineHandle _updateRoutine;
    engine::Ref<engine::Behaviour> behaviour_;
    ScientificFloatFormatter formatter_;
    std::function<void(std::string)> setText_;
    ScientificFloatPtr value_;
    // The completion handler of every run that has not completed yet, by run number.
    std::map<std::uint64_t, engine::Delegate<>> pending_;
    std::uint64_t nextRun_ = 0;
};

}  // namespace Tamvira::FloatingPoint
