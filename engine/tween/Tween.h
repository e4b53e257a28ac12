#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,  // every loop plays from the start again
    Yoyo,     // every other loop plays backwards
};

// Which clock a tween follows.
enum class UpdateType {
    Scaled,    // the frame's scaled time (stops at time scale 0); the default
    Unscaled,  // the frame's unscaled time (plays on at time scale 0)
    Fixed,     // the fixed step: advanced once per fixed step by the fixed-step length
};

namespace tweendetail {
struct Core;
struct Access;
}  // namespace tweendetail

class Sequence;

// A handle to a tween (or a sequence). Handles are cheap values; a handle whose tween has completed or been
// killed reads as inactive, and every operation on it does nothing. Settings are made before the tween
// starts (setters return the handle so that they chain); timing settings of a tween already started or
// placed in a sequence are ignored. A tween placed in a sequence is played by its sequence and cannot be
// controlled on its own.
class Tween {
  public:
    Tween() = default;

    // Not yet completed or killed.
    bool IsActive() const;
    // Active, not paused and not complete (a tween waiting out its delay is playing).
    bool IsPlaying() const;
    // One loop's length (with `includeLoops`, every loop and the delay; -1 for endless loops).
    float Duration(bool includeLoops = true) const;

    // Kills the tween; with `complete` it first jumps to its end value and runs its complete callback.
    // The kill callback runs either way.
    void Kill(bool complete = false);
    // Jumps to the end value, runs the update and complete callbacks and kills the tween. Nothing for a
    // tween that loops without end (it has no end).
    void Complete();
    void Pause();
    void Play();

    Tween SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    Tween SetDelay(float seconds);
    // -1 loops without end.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween SetUpdate(UpdateType type);
    // Rounds the tweened values to whole numbers.
    Tween SetSnapping(bool snapping = true);
    // The end value counts from the start value (start + end).
    Tween SetRelative(bool relative = true);
    // What a kill per target matches. Engine objects also end the tween, without callbacks, once destroyed.
    Tween SetTarget(const Object& target);
    Tween SetTarget(const void* id);

    // Callbacks. Start: once, when the tween starts after its delay (its start value is read then).
    // Update: after every change of the value. Complete: once, at the end of the last loop. Kill: once,
    // when the tween ends by a kill or by completing (not when its target was destroyed).
    Tween OnStart(std::function<void()> callback);
    Tween OnUpdate(std::function<void()> callback);
    Tween OnComplete(std::function<void()> callback);
    Tween OnKill(std::function<void()> callback);

    bool operator==(const Tween& o) const { return index_ == o.index_ && generation_ == o.generation_; }

  protected:
    friend struct tweendetail::Access;
    Tween(std::uint32_t index, std::uint64_t generation) : index_(index), generation_(generation) {}
    tweendetail::Core* Live() const;

    std::uint32_t index_ = 0;
    std::uint64_t generation_ = 0;
};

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
    friend struct tweendetail::Access;
    Sequence(std::uint32_t index, std::uint64_t generation) : Tween(index, generation) {}
    explicit Sequence(Tween t) : Tween(t) {}
};

}  // namespace engine
