/*
 * Moves a displayed number to a target by adding, frame by frame, the share of the difference that
 * the elapsed time represents, then setting the exact target. Starting a run stops the previous
 * routine but leaves its completion handler subscribed, so one UpdateComplete settles the replaced
 * runs as well. The run number ties a handler to its entry in pending_.
 */
#include "foundation/numbers/ScientificNumberAnimator.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Time.h"
#include "foundation/numbers/Extensions.h"

namespace Tamvira::FloatingPoint {

const ScientificFloatFormatter& ScientificNumberAnimator::DefaultFormatter() {
    static const ScientificFloatFormatter formatter = [](const ScientificFloatPtr& v) {
        return Extensions::Beautify(v, 2);
    };
    return formatter;
}

ScientificNumberAnimator::ScientificNumberAnimator(engine::Text* text, ScientificFloatPtr value,
                                                   ScientificFloatFormatter formatter)
    : behaviour_(text), value_(std::move(value)) {
    engine::Ref<engine::Text> element(text);
    setText_ = [element](std::string s) {
        engine::Text* t = element.Get();
        if (!t) throw std::invalid_argument("The counter's text element is absent.");
        t->SetText(std::move(s));
    };
    // Shows the value at once, so setText_ has to be in place by now.
    SetFormat(formatter ? std::move(formatter) : DefaultFormatter());
}

ScientificNumberAnimator::~ScientificNumberAnimator() {
    _updateRoutine.Stop();
}

void ScientificNumberAnimator::SetFormat(ScientificFloatFormatter formatter) {
    formatter_ = std::move(formatter);
    Show();
}

void ScientificNumberAnimator::Show() {
    setText_(formatter_(value_));
}

void ScientificNumberAnimator::UpdateValue(ScientificFloatPtr to, float timer,
                                           std::function<void()> onComplete) {
    ScientificFloatPtr difference = to - value_;
    const std::uint64_t run = nextRun_++;
    engine::Delegate<> handler = engine::Delegate<>::Wrap([this, run, onComplete = std::move(onComplete)] {
        // Unsubscribed before the callback runs, so raising the event again from inside it does
        // not call it twice.
        CompleteRun(run);
        if (onComplete) onComplete();
    });
    pending_.emplace(run, handler);
    // Subscribed before the routine starts, because a timer of 0 or less completes during Start.
    updateComplete_.Subscribe(handler);
    _updateRoutine.Stop();
    engine::Behaviour* host = behaviour_.Get();
    if (!host) throw std::invalid_argument("The counter's text element is absent.");
    _updateRoutine =
        engine::Routines::Start(*host, UpdateRoutine(std::move(to), timer, std::move(difference)));
}

void ScientificNumberAnimator::CompleteRun(std::uint64_t run) {
    auto it = pending_.find(run);
    if (it == pending_.end()) return;
    updateComplete_.Unsubscribe(it->second);
    pending_.erase(it);
}

engine::Routine ScientificNumberAnimator::UpdateRoutine(ScientificFloatPtr to, float timer,
                                                        ScientificFloatPtr difference) {
    const float total = timer;
    float remaining = timer;
    while (remaining > 0.0f) {
        co_await engine::NextFrame();
        const float f = engine::Time::DeltaTime();
        remaining -= f;
        // The steps can overshoot: a timer of 0.5 with frames of 0.2 takes three steps, 1.2 times
        // the difference, which the assignments after the loop correct.
        value_ = value_ + difference * Extensions::Scientify(f) / Extensions::Scientify(total);
        Show();
    }
    // Copying the fields keeps value_ from sharing the target object. If no step ran, this changes
    // the object the caller supplied, and its listeners are notified.
    value_->SetPrefix(to->Prefix());
    value_->SetPower(to->Power());
    Show();
    updateComplete_.Raise();
    _updateRoutine = {};
}

void ScientificNumberAnimator::Dispose() {
    updateComplete_.Raise();
}

}  // namespace Tamvira::FloatingPoint
