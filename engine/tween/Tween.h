#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,  // every loop plays from the start again
    Yoyo,     // every other loop plays backwards
    // Every loop goes on from where the one before ended, by the same change (a sequence restarts instead).
    Incremental,
};

// Which clock a tween follows.
enum class UpdateType {
    Scaled,    // the frame's scaled time (stops at time scale 0); the default
    Unscaled,  // the frame's unscaled time (plays on at time scale 0)
    Fixed,     // the fixed step: advanced once per fixed step by the fixed-step length
};

namespace detail {
struct TweenCore;
struct TweenAccess;
}  // namespace detail

// A timeline of tweens (engine/tween/Sequence.h).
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
    friend struct detail::TweenAccess;
    Tween(std::uint32_t index, std::uint64_t generation) : index_(index), generation_(generation) {}
    detail::TweenCore* Live() const;

    std::uint32_t index_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
