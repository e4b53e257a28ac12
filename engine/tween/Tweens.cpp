/*
 * Builds tweens by pairing a plugin, which reads the start value and writes the values in between,
 * with a core from the pool. Tweens on getters and setters wrap them in a function plugin and get
 * no target. Tweens on engine objects go through an accessor, two plain functions and an owner
 * pointer, and bind the object as their target. Settings are then chained on the returned handle.
 * The calls per target and for all tweens gather matching roots from the pool first and then count
 * them or pass them to the playback functions.
 */
#include "engine/tween/Tweens.h"

#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/detail/AccessorPlugin.h"
#include "engine/tween/detail/FunctionPlugin.h"
#include "engine/tween/detail/NewTween.h"
#include "engine/tween/detail/PathPlugin.h"
#include "engine/tween/detail/Playback.h"
#include "engine/tween/detail/RotationPlugin.h"
#include "engine/tween/detail/ShakePlugin.h"
#include "engine/tween/detail/TweenAccess.h"
#include "engine/tween/detail/TweenPool.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

using namespace detail;

namespace {
// Nothing is bound here, so the kills per target miss this tween until SetTarget gives it one.
// Whatever the two functions capture by reference must outlive the tween, or the caller has to
// kill it first.
template <class T>
Tween FunctionTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    return Handle(
        NewTweener(std::make_unique<FunctionPlugin<T>>(std::move(getter), std::move(setter), end), duration));
}

// A tween of the plugin's value on `owner`, which is its target too.
Tween PluginTween(const Object& owner, std::unique_ptr<TweenPlugin> plugin, float duration) {
    TweenCore& c = NewTweener(std::move(plugin), duration);
    // The plugin's accessor holds a bare pointer to the object. Binding the owner ties the tween
    // to the object's life, so that the pointer is not used after the object is destroyed.
    BindOwner(c, owner);
    return Handle(c);
}

template <class T>
Tween AccessorTween(const Object& target, TweenAccessor<T> a, T end, float duration) {
    return PluginTween(target, std::make_unique<AccessorPlugin<T>>(a, end), duration);
}

Tween Snapped(Tween t, bool snapping) {
    return snapping ? t.SetSnapping(true) : t;
}

// A void pointer forgets its type, so O must be exactly the type whose address went into the
// accessor. Storing an Image* and reading it back as a base class could give a wrong address,
// because no base offset is applied.
template <class O>
O& Of(void* o) {
    return *static_cast<O*>(o);
}

TweenAccessor<Vector3> LocalPositionOf(Transform& t) {
    // The lambdas capture nothing, which lets them turn into the plain function pointers an
    // accessor holds. The transform reaches them through the owner argument instead.
    return {[](void* o) { return Of<Transform>(o).LocalPosition(); },
            [](void* o, Vector3 v) { Of<Transform>(o).SetLocalPosition(v); }, &t};
}

TweenAccessor<Vector3> LocalScaleOf(Transform& t) {
    return {[](void* o) { return Of<Transform>(o).LocalScale(); },
            [](void* o, Vector3 v) { Of<Transform>(o).SetLocalScale(v); }, &t};
}
}  // namespace

Tween Tweens::To(std::function<float()> g, std::function<void(float)> s, float end, float d) {
    return FunctionTween<float>(std::move(g), std::move(s), end, d);
}
Tween Tweens::To(std::function<int()> g, std::function<void(int)> s, int end, float d) {
    return FunctionTween<int>(std::move(g), std::move(s), end, d);
}
Tween Tweens::To(std::function<std::int64_t()> g, std::function<void(std::int64_t)> s, std::int64_t end,
                 float d) {
    return FunctionTween<std::int64_t>(std::move(g), std::move(s), end, d);
}
Tween Tweens::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float d) {
    return FunctionTween<Vector2>(std::move(g), std::move(s), end, d);
}
Tween Tweens::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float d) {
    return FunctionTween<Vector3>(std::move(g), std::move(s), end, d);
}
Tween Tweens::To(std::function<engine::Color()> g, std::function<void(engine::Color)> s, engine::Color end,
                 float d) {
    return FunctionTween<engine::Color>(std::move(g), std::move(s), end, d);
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    // The start value is the captured number, so with SetRelative the end counts from it: from 2
    // to 3 then ends at 5.
    return FunctionTween<float>([from] { return from; }, std::move(onValue), to, duration);
}

// The tween follows the life of `target`, not of `a.Owner`. If the two differ, the owner must live
// at least as long as the target.
Tween Tweens::Accessor(const Object& target, TweenAccessor<float> a, float end, float d) {
    return AccessorTween(target, a, end, d);
}
Tween Tweens::Accessor(const Object& target, TweenAccessor<Vector2> a, Vector2 end, float d) {
    return AccessorTween(target, a, end, d);
}
Tween Tweens::Accessor(const Object& target, TweenAccessor<Vector3> a, Vector3 end, float d) {
    return AccessorTween(target, a, end, d);
}
Tween Tweens::Accessor(const Object& target, TweenAccessor<engine::Color> a, engine::Color end, float d) {
    return AccessorTween(target, a, end, d);
}

Tween Tweens::Move(Transform& t, Vector3 end, float d, bool snapping) {
    TweenAccessor<Vector3> a{[](void* o) { return Of<Transform>(o).Position(); },
                             [](void* o, Vector3 v) { Of<Transform>(o).SetPosition(v); }, &t};
    return Snapped(AccessorTween(t, a, end, d), snapping);
}

namespace {
// The axis is a template argument because an accessor's functions cannot capture; an axis chosen
// at run time would have no place beside the owner pointer.
enum Axis { X, Y, Z };
template <Axis A>
float Pick(Vector3 v) {
    return A == X ? v.x : (A == Y ? v.y : v.z);
}
// The vector comes in by value, so the caller's copy stays as it was. The conditional yields the
// member itself, which is what makes it assignable: With<Y>({1, 2, 3}, 9) returns {1, 9, 3}.
template <Axis A>
Vector3 With(Vector3 v, float f) {
    (A == X ? v.x : (A == Y ? v.y : v.z)) = f;
    return v;
}
template <Axis A>
Tween WorldAxis(Transform& t, float end, float d, bool snapping) {
    TweenAccessor<float> a{[](void* o) { return Pick<A>(Of<Transform>(o).Position()); },
                           [](void* o, float v) {
                               Transform& tr = Of<Transform>(o);
                               // The position is read again at each write and one component
                               // replaced, so MoveX and MoveY can run together on one transform.
                               // Writing back a vector kept from the start would undo the other
                               // tween's progress.
                               tr.SetPosition(With<A>(tr.Position(), v));
                           },
                           &t};
    return Snapped(AccessorTween(t, a, end, d), snapping);
}
template <Axis A>
Tween LocalAxis(Transform& t, float end, float d, bool snapping) {
    TweenAccessor<float> a{[](void* o) { return Pick<A>(Of<Transform>(o).LocalPosition()); },
                           [](void* o, float v) {
                               Transform& tr = Of<Transform>(o);
                               // The same read and replace as for the world axes, but on the local
                               // position, so a parent that moves meanwhile still carries the
                               // object.
                               tr.SetLocalPosition(With<A>(tr.LocalPosition(), v));
                           },
                           &t};
    return Snapped(AccessorTween(t, a, end, d), snapping);
}
}  // namespace

Tween Tweens::MoveX(Transform& t, float end, float d, bool s) {
    return WorldAxis<X>(t, end, d, s);
}
Tween Tweens::MoveY(Transform& t, float end, float d, bool s) {
    return WorldAxis<Y>(t, end, d, s);
}
Tween Tweens::MoveZ(Transform& t, float end, float d, bool s) {
    return WorldAxis<Z>(t, end, d, s);
}
Tween Tweens::LocalMoveX(Transform& t, float end, float d, bool s) {
    return LocalAxis<X>(t, end, d, s);
}
Tween Tweens::LocalMoveY(Transform& t, float end, float d, bool s) {
    return LocalAxis<Y>(t, end, d, s);
}
Tween Tweens::LocalMoveZ(Transform& t, float end, float d, bool s) {
    return LocalAxis<Z>(t, end, d, s);
}

Tween Tweens::LocalMove(Transform& t, Vector3 end, float d, bool snapping) {
    return Snapped(AccessorTween(t, LocalPositionOf(t), end, d), snapping);
}

Tween Tweens::Scale(Transform& t, Vector3 end, float d) {
    return AccessorTween(t, LocalScaleOf(t), end, d);
}

Tween Tweens::Scale(Transform& t, float end, float d) {
    // Each axis runs from its own start to the shared end, so proportions are not kept on the way:
    // {1, 2, 4} scaled to 2 ends at {2, 2, 2}.
    return Scale(t, Vector3{end, end, end}, d);
}

Tween Tweens::Rotate(Transform& t, Vector3 endEuler, float d) {
    TweenAccessor<Quaternion> a{[](void* o) { return Of<Transform>(o).Rotation(); },
                                [](void* o, Quaternion q) { Of<Transform>(o).SetRotation(q); }, &t};
    // The accessor deals in quaternions while the end arrives as Euler angles, so the generic
    // accessor plugin, which needs one type for both, does not fit here.
    return PluginTween(t, std::make_unique<RotationPlugin>(a, endEuler), d);
}

Tween Tweens::LocalRotate(Transform& t, Vector3 endEuler, float d) {
    TweenAccessor<Quaternion> a{[](void* o) { return Of<Transform>(o).LocalRotation(); },
                                [](void* o, Quaternion q) { Of<Transform>(o).SetLocalRotation(q); }, &t};
    return PluginTween(t, std::make_unique<RotationPlugin>(a, endEuler), d);
}

namespace {
Tween Shake(Transform& t, TweenAccessor<Vector3> a, float d, Vector3 strength, int vibrato, float randomness,
            bool fadeOut) {
    // The duration goes to the plugin as well as to the tween, because vibrato is a rate: 10 per
    // second over half a second makes about 5 offsets. Each shake draws one seed from the engine's
    // random source, so under a fixed seed the order in which shakes are made decides which one
    // gets which offsets.
    auto plugin =
        std::make_unique<ShakePlugin>(a, d, strength, vibrato, randomness, fadeOut, Random::NextUInt());
    // The ease is set before the handle is returned, so a SetEase chained by the caller comes
    // later and wins.
    return PluginTween(t, std::move(plugin), d).SetEase(Ease::Linear);
}
}  // namespace

Tween Tweens::ShakePosition(Transform& t, float d, Vector3 strength, int vibrato, float randomness,
                            bool fadeOut) {
    return Shake(t, LocalPositionOf(t), d, strength, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakePosition(Transform& t, float d, float strength, int vibrato, float randomness,
                            bool fadeOut) {
    return ShakePosition(t, d, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeScale(Transform& t, float d, Vector3 strength, int vibrato, float randomness,
                         bool fadeOut) {
    return Shake(t, LocalScaleOf(t), d, strength, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeScale(Transform& t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeScale(t, d, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
}

Tween Tweens::Path(Transform& t, std::vector<Vector3> points, float d) {
    // Only a warning: the tween is still made, so the caller can go on chaining and its callbacks
    // still run. The check has to come before the points are moved into the plugin, as the
    // vector's content is not to be relied on afterwards.
    if (points.empty()) Log::Warning("A path tween got no points; nothing moves.");
    TweenAccessor<Vector3> a{[](void* o) { return Of<Transform>(o).Position(); },
                             [](void* o, Vector3 v) { Of<Transform>(o).SetPosition(v); }, &t};
    return PluginTween(t, std::make_unique<PathPlugin>(a, std::move(points)), d);
}

Tween Tweens::AnchorPos(RectTransform& t, Vector2 end, float d, bool snapping) {
    TweenAccessor<Vector2> a{[](void* o) { return Of<RectTransform>(o).AnchoredPosition(); },
                             [](void* o, Vector2 v) { Of<RectTransform>(o).SetAnchoredPosition(v); }, &t};
    return Snapped(AccessorTween(t, a, end, d), snapping);
}

Tween Tweens::AnchorPosX(RectTransform& t, float end, float d, bool snapping) {
    TweenAccessor<float> a{[](void* o) { return Of<RectTransform>(o).AnchoredPosition().x; },
                           [](void* o, float v) {
                               RectTransform& r = Of<RectTransform>(o);
                               // The y written back is the current one, so a tween of the other
                               // coordinate can run on the same element.
                               r.SetAnchoredPosition({v, r.AnchoredPosition().y});
                           },
                           &t};
    return Snapped(AccessorTween(t, a, end, d), snapping);
}

Tween Tweens::AnchorPosY(RectTransform& t, float end, float d, bool snapping) {
    TweenAccessor<float> a{[](void* o) { return Of<RectTransform>(o).AnchoredPosition().y; },
                           [](void* o, float v) {
                               RectTransform& r = Of<RectTransform>(o);
                               r.SetAnchoredPosition({r.AnchoredPosition().x, v});
                           },
                           &t};
    return Snapped(AccessorTween(t, a, end, d), snapping);
}

Tween Tweens::Fade(Graphic& g, float endAlpha, float d) {
    TweenAccessor<float> a{[](void* o) { return Of<Graphic>(o).GetColor().a; },
                           [](void* o, float v) {
                               Graphic& gr = Of<Graphic>(o);
                               // Red, green and blue are taken from the current colour, so a
                               // change made to them during the fade is kept. A Color tween on the
                               // same graphic writes the alpha too, and whichever of the two is
                               // applied last wins.
                               gr.SetColor(gr.GetColor().WithAlpha(v));
                           },
                           &g};
    return AccessorTween(g, a, endAlpha, d);
}

Tween Tweens::FillAmount(Image& image, float end, float d) {
    TweenAccessor<float> a{[](void* o) { return Of<Image>(o).FillAmount(); },
                           [](void* o, float v) { Of<Image>(o).SetFillAmount(v); }, &image};
    return AccessorTween(image, a, end, d);
}

Tween Tweens::Value(Slider& slider, float end, float d, bool snapping) {
    TweenAccessor<float> a{[](void* o) { return Of<Slider>(o).Value(); },
                           [](void* o, float v) { Of<Slider>(o).SetValue(v); }, &slider};
    // Snapping rounds to whole numbers, so it suits sliders with whole steps; on a range of 0 to 1
    // the slider would just jump from one end to the other.
    return Snapped(AccessorTween(slider, a, end, d), snapping);
}

Sequence Tweens::MakeSequence() {
    // Taken straight from the pool and not through NewTweener, since a sequence has no plugin and
    // no value of its own to write.
    TweenCore& c = TweenPool::Instance().New();
    c.isSequence = true;
    c.ease = Ease::Linear;
    return TweenAccess::MakeSequence(c);
}

// ---------------------------------------------------------------- per target

int Tweens::KillTarget(const void* id, bool complete) {
    // A null id stands for no target. Without this check it would match tweens whose target id is
    // null, and so end tweens that have nothing to do with each other.
    if (!id) return 0;
    // The matches are gathered before the first one is killed, so callbacks that make or end
    // tweens do not disturb the search. Ids are compared as addresses, which is why the public
    // templates cast to Object first: one object then gives the same address whatever type the
    // caller holds.
    return KillRoots(TweenPool::Instance().RootsWhere([id](const TweenCore& c) { return c.targetId == id; }),
                     complete);
}

int Tweens::CompleteTarget(const void* id) {
    if (!id) return 0;
    // Endless tweens are left out because they have no end to jump to. They go on playing and are
    // not in the returned count.
    auto roots = TweenPool::Instance().RootsWhere(
        [id](const TweenCore& c) { return c.targetId == id && c.loops >= 0; });
    return KillRoots(roots, true);
}

bool Tweens::IsTweeningTarget(const void* id) {
    if (!id) return false;
    // Only roots are searched, so an object moved solely by a tween inside a sequence gives false,
    // unless the sequence itself has that object as its target.
    return !TweenPool::Instance().RootsWhere([id](const TweenCore& c) { return c.targetId == id; }).empty();
}

int Tweens::KillAll(bool complete) {
    return KillRoots(TweenPool::Instance().RootsWhere([](const TweenCore&) { return true; }), complete);
}

void Tweens::Clear() {
    // Die is called directly with callbacks off, so no kill callback can make new tweens or end
    // one that is still waiting in the list.
    for (TweenCore* c : TweenPool::Instance().RootsWhere([](const TweenCore&) { return true; }))
        Die(*c, false);
}

std::size_t Tweens::ActiveCount() {
    // A sequence counts as one however many tweens it holds. The list of roots is built just to
    // take its size, which is worth knowing before calling this often.
    return TweenPool::Instance().RootsWhere([](const TweenCore&) { return true; }).size();
}

}  // namespace engine
