#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens and callbacks, played as one tween. Tweens placed in it are taken over: they play
// at their place in the timeline (their delay and finite loops count in their length; endless loops play
// once). Build the sequence in the frame it is made, before it starts.
class Sequence : public Tween {
  public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence Append(Tween tween);
    // At the start of the item placed last.
    Sequence Join(Tween tween);
    // At a time from the start.
    Sequence Insert(float atSeconds, Tween tween);
    // At the start, moving everything else later.
    Sequence Prepend(Tween tween);
    Sequence AppendInterval(float seconds);
    Sequence PrependInterval(float seconds);
    Sequence AppendCallback(std::function<void()> callback);
    Sequence InsertCallback(float atSeconds, std::function<void()> callback);

    Sequence SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    Sequence SetDelay(float seconds);
    Sequence SetLoops(int loops, LoopType type = LoopType::Restart);
    Sequence SetUpdate(UpdateType type);
    Sequence SetTarget(const Object& target);
    Sequence SetTarget(const void* id);
    Sequence OnStart(std::function<void()> callback);
    Sequence OnUpdate(std::function<void()> callback);
    Sequence OnComplete(std::function<void()> callback);
    Sequence OnKill(std::function<void()> callback);

  private:
    friend struct detail::TweenAccess;
    Sequence(std::uint32_t index, std::uint64_t generation) : Tween(index, generation) {}
    explicit Sequence(Tween t) : Tween(t) {}
};

}  // namespace engine
