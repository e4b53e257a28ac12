#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAccessor.h"

namespace engine {

class Transform;
class RectTransform;
class Graphic;
class Image;
class Slider;

// A physics body that a move tween can drive: readable position, moved through the physics step's
// move-to-position. The rigid body of the physics service meets it; any engine object with these two
// members does.
template <class Body>
concept MovableBody = std::is_base_of_v<Object, Body> && requires(Body& b, Vector3 p) {
    { b.Position() } -> std::convertible_to<Vector3>;
    b.MovePosition(p);
};

// An engine object with a colour (a material, an interface graphic) that a colour tween can drive.
template <class T>
concept ColoredObject = std::is_base_of_v<Object, T> && requires(T& o, const engine::Color& c) {
    { o.GetColor() } -> std::convertible_to<engine::Color>;
    o.SetColor(c);
};

// Makes and controls tweens. A tween starts playing in the first tween update after it was made (scaled
// and unscaled tweens after the frame's routines, fixed-time tweens in each fixed step), reads its start
// value when it starts (after its delay) and runs whether its target's object is active or not. Tweens on
// an engine object (a transform, a graphic, a slider, a body) take it as their target: they end without
// callbacks once it is destroyed, and the kills per target reach them.
class Tweens {
  public:
    // Value tweens through a getter and a setter (no target unless one is set).
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    // Whole numbers: the tweened value is rounded to the nearest, halves to even.
    static Tween To(std::function<int()> getter, std::function<void(int)> setter, int end, float duration);
    static Tween To(std::function<std::int64_t()> getter, std::function<void(std::int64_t)> setter,
                    std::int64_t end, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                    float duration);
    static Tween To(std::function<engine::Color()> getter, std::function<void(engine::Color)> setter,
                    engine::Color end, float duration);
    // A value from `from` to `to` handed to `onValue` (no getter: nothing is read at the start).
    static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

    // Transforms.
    static Tween Move(Transform& t, Vector3 end, float duration, bool snapping = false);
    static Tween MoveX(Transform& t, float end, float duration, bool snapping = false);
    static Tween MoveY(Transform& t, float end, float duration, bool snapping = false);
    static Tween MoveZ(Transform& t, float end, float duration, bool snapping = false);
    static Tween LocalMove(Transform& t, Vector3 end, float duration, bool snapping = false);
    static Tween LocalMoveX(Transform& t, float end, float duration, bool snapping = false);
    static Tween LocalMoveY(Transform& t, float end, float duration, bool snapping = false);
    static Tween LocalMoveZ(Transform& t, float end, float duration, bool snapping = false);
    static Tween Scale(Transform& t, Vector3 end, float duration);
    // To the same scale on every axis.
    static Tween Scale(Transform& t, float end, float duration);
    // World and local rotation to Euler angles in degrees, the short way round.
    static Tween Rotate(Transform& t, Vector3 endEuler, float duration);
    static Tween LocalRotate(Transform& t, Vector3 endEuler, float duration);

    // Shakes of the local position and the local scale: the value leaves its start for `vibrato` random
    // offsets per second (at least one), each up to `strength` on each axis and heading back the way the
    // last one came, turned aside by up to `randomness` degrees (0 to 180); it ends on the start again.
    // With `fadeOut` the offsets shrink evenly to nothing over the shake. The offsets are drawn when the
    // tween is made, from a seed taken from the engine's random source, so a fixed seed shakes the same
    // way. Shakes play linearly unless an ease is set.
    static Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakePosition(Transform& t, float duration, float strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(Transform& t, float duration, float strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    // The world position along straight segments through `points` (world points), from the first to the
    // last at an even speed along the length (eases outside [0, 1] stop at the ends). With relative set
    // the points count from the position at the start. No points: nothing moves.
    static Tween Path(Transform& t, std::vector<Vector3> points, float duration);

    // The colour of any coloured engine object: interface graphics, materials.
    template <ColoredObject T>
    static Tween Color(T& target, engine::Color end, float duration) {
        TweenAccessor<engine::Color> a{
            [](void* o) -> engine::Color { return static_cast<T*>(o)->GetColor(); },
            [](void* o, engine::Color c) { static_cast<T*>(o)->SetColor(c); }, &target};
        return Accessor(static_cast<const Object&>(target), a, end, duration);
    }

    // Interface elements.
    static Tween AnchorPos(RectTransform& t, Vector2 end, float duration, bool snapping = false);
    static Tween AnchorPosX(RectTransform& t, float end, float duration, bool snapping = false);
    static Tween AnchorPosY(RectTransform& t, float end, float duration, bool snapping = false);
    // The alpha alone.
    static Tween Fade(Graphic& g, float endAlpha, float duration);
    static Tween FillAmount(Image& image, float end, float duration);
    // Through the slider's value setter, so its change event is raised.
    static Tween Value(Slider& slider, float end, float duration, bool snapping = false);

    // A physics body moved through its move-to-position.
    template <MovableBody Body>
    static Tween BodyMove(Body& body, Vector3 end, float duration, bool snapping = false) {
        TweenAccessor<Vector3> a{[](void* o) -> Vector3 { return static_cast<Body*>(o)->Position(); },
                                 [](void* o, Vector3 v) { static_cast<Body*>(o)->MovePosition(v); }, &body};
        return Accessor(static_cast<const Object&>(body), a, end, duration).SetSnapping(snapping);
    }

    // A tween of any value on an engine object, read and written through plain functions.
    static Tween Accessor(const Object& target, TweenAccessor<float> a, float end, float duration);
    static Tween Accessor(const Object& target, TweenAccessor<Vector2> a, Vector2 end, float duration);
    static Tween Accessor(const Object& target, TweenAccessor<Vector3> a, Vector3 end, float duration);
    static Tween Accessor(const Object& target, TweenAccessor<engine::Color> a, engine::Color end,
                          float duration);

    static Sequence MakeSequence();

    // Kills every tween (not the tweens inside sequences) whose target is the given one; with `complete`
    // each jumps to its end and runs its complete callback first. Returns how many were killed.
    template <class T>
    requires std::is_base_of_v<Object, T>
    static int Kill(const T& target, bool complete = false) {
        return KillTarget(static_cast<const Object*>(&target), complete);
    }
    static int Kill(const void* targetId, bool complete = false) { return KillTarget(targetId, complete); }
    // Completes every tween of the target (see Tween::Complete); returns how many.
    template <class T>
    requires std::is_base_of_v<Object, T>
    static int Complete(const T& target) { return CompleteTarget(static_cast<const Object*>(&target)); }
    static int Complete(const void* targetId) { return CompleteTarget(targetId); }
    template <class T>
    requires std::is_base_of_v<Object, T>
    static bool IsTweening(const T& target) { return IsTweeningTarget(static_cast<const Object*>(&target)); }
    static bool IsTweening(const void* targetId) { return IsTweeningTarget(targetId); }

    static int KillAll(bool complete = false);
    // Kills everything without callbacks and forgets all state.
    static void Clear();
    // Tweens and sequences alive at the top level (not counting the tweens inside sequences).
    static std::size_t ActiveCount();

  private:
    static int KillTarget(const void* id, bool complete);
    static int CompleteTarget(const void* id);
    static bool IsTweeningTarget(const void* id);
};

}  // namespace engine
