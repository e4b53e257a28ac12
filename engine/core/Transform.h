#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

// Placement of a scene object relative to its parent. Every object has exactly one, made with it.
class Transform : public Component {
  public:
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Moved();
    }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.Normalized();
        Moved();
    }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Moved();
    }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) {
        localRotation_ = Quaternion::Euler(e);
        Moved();
    }

    Vector3 Position() const {
        Refresh();
        return worldPosition_;
    }
    void SetPosition(Vector3 p);
    Quaternion Rotation() const {
        Refresh();
        return worldRotation_;
    }
    void SetRotation(Quaternion q);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // World scale, ignoring the skew that a rotated parent with non-uniform scale would add.
    Vector3 LossyScale() const {
        Refresh();
        return worldScale_;
    }
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::Up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::Up()) {
        LookAt(target.Position(), worldUp);
    }
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    void Translate(Vector3 delta, Space relativeTo = Space::Self);

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(Rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;

    // Hierarchy.
    Transform* Parent() const;
    // Reparents; keeps the world placement when worldPositionStays, else the local values. A null parent
    // makes the object a root of its scene. Refuses (and logs) a parent inside the object's own subtree.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view name) const;
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Changes whenever the world placement may have changed (this object's or a parent's local values, or
    // its parent): a reader that keeps the value it read with the placement knows, by comparing, whether to
    // read again. Read the placement first, then the version.
    std::uint64_t Version() const { return version_; }
    // Changes whenever any object anywhere changes parent.
    static std::uint64_t ParentingVersion();

    // For a service that keeps what it read of this object: from now on each change of the object's
    // activity in the hierarchy, its layer or a destroy requested for it or one of its components, and
    // with `placement` each change of its world placement too, puts the transform in the list that
    // TakeChanged hands out (once until taken), so that the service looks again at these objects only.
    void WatchChanges(bool placement) { watch_ = placement ? kWatchAll : kWatchState; }
    // Appends the watched transforms changed since the last call, in the order they first changed.
    static void TakeChanged(std::vector<Transform*>& into);

    ~Transform() override;

  private:
    friend class SceneObject;
    friend class EngineCore;
    static constexpr std::uint8_t kWatchState = 1, kWatchAll = 2;
    void StateChanged() {
        if (watch_ != 0 && !changeListed_) ListChange();
    }
    void ListChange();

    // The world placement is kept once worked out; a change here marks this object and everything below it
    // as needing it worked out again. An object whose placement is stale has only stale ones below it, so
    // the marking stops at one already marked.
    void Moved() {
        if (!stale_) MarkStale();
    }
    void MarkStale();
    void Refresh() const {
        if (stale_) Recompute();
    }
    void Recompute() const;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_ = Vector3::One();
    mutable bool stale_ = true;
    std::uint8_t watch_ = 0;
    bool changeListed_ = false;
    std::uint64_t version_ = 0;
};

}  // namespace engine
