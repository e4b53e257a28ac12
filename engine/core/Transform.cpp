/*
 * Keeps each object's placement as local values plus a world placement worked out on demand.
 * Setters write the local values and mark the subtree stale; readers refresh through the parents
 * first. World-space setters convert into the parent's space, so they read the parent's placement
 * before writing. Reparenting and reordering move the owning pointer between or within sibling
 * lists, and watched transforms that change gather in one shared list until TakeChanged empties
 * it.
 */
#include "engine/core/Transform.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/detail/EngineCore.h"

namespace engine {
namespace {
// A zero scale inverts to 0 instead of infinity: (2, 0, 4) gives (0.5, 0, 0.25). Inverse
// transforms therefore flatten such an axis to 0.
Vector3 SafeInverse(Vector3 s) {
    auto inv = [](float v) { return v == 0.0f ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}

// Versions come from one counter, so a value is never reused by another placement of any object.
std::uint64_t nextVersion = 0;
std::uint64_t parentingVersion = 0;

std::vector<Transform*>& Changed() {
    static std::vector<Transform*> changed;  // follows the transforms' lifetime, not process resets
    return changed;
}

}  // namespace

// The list holds plain pointers, so a listed transform must leave it before it dies; the flag
// spares the others the search.
Transform::~Transform() {
    if (changeListed_) std::erase(Changed(), this);
}

void Transform::ListChange() {
    changeListed_ = true;
    Changed().push_back(this);
}

// Clearing the flag lets the next change list the transform again. What `into` already holds is
// kept.
void Transform::TakeChanged(std::vector<Transform*>& into) {
    for (Transform* t : Changed()) {
        t->changeListed_ = false;
        into.push_back(t);
    }
    Changed().clear();
}

Transform* Transform::Parent() const {
    SceneObject* p = Object().Parent();
    return p ? &p->GetTransform() : nullptr;
}

std::uint64_t Transform::ParentingVersion() {
    return parentingVersion;
}

// The children go through Moved, so the walk skips branches already stale. Two local moves with no
// world read between them raise the version only once.
void Transform::MarkStale() {
    stale_ = true;
    version_ = ++nextVersion;
    if (watch_ == kWatchAll && !changeListed_) ListChange();
    for (const auto& child : Object().Children()) child->GetTransform().Moved();
}

// Refreshing the parent first climbs to the nearest fresh ancestor and keeps the rule that nothing
// fresh sits below a stale object. With an unrotated parent at (10, 0, 0) and scale 2, local (1,
// 0, 0) becomes world (12, 0, 0).
void Transform::Recompute() const {
    // The same arithmetic, in the same order, as working each level out afresh, so cached and fresh
    // placements are equal to the last bit.
    if (const Transform* p = Parent()) {
        p->Refresh();
        worldRotation_ = (p->worldRotation_ * localRotation_).Normalized();
        worldScale_ = Vector3::Scale(p->worldScale_, localScale_);
        worldPosition_ =
            p->worldRotation_ * Vector3::Scale(p->worldScale_, localPosition_) + p->worldPosition_;
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    stale_ = false;
}

void Transform::SetPosition(Vector3 pos) {
    const Transform* p = Parent();
    localPosition_ = p ? p->InverseTransformPoint(pos) : pos;
    Moved();
}

void Transform::SetRotation(Quaternion q) {
    const Transform* p = Parent();
    // Solves parent * local = q for local: under a parent turned 90 degrees about Y, a world turn
    // of 120 about Y is stored as 30.
    localRotation_ = p ? (Quaternion::Inverse(p->Rotation()) * q).Normalized() : q.Normalized();
    Moved();
}

Vector3 Transform::TransformPoint(Vector3 pt) const {
    return Rotation() * Vector3::Scale(LossyScale(), pt) + Position();
}

// Undoes TransformPoint in reverse order: position, then rotation, then scale.
Vector3 Transform::InverseTransformPoint(Vector3 pt) const {
    return Vector3::Scale(SafeInverse(LossyScale()), Quaternion::Inverse(Rotation()) * (pt - Position()));
}

Vector3 Transform::TransformVector(Vector3 v) const {
    return Rotation() * Vector3::Scale(LossyScale(), v);
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    return Vector3::Scale(SafeInverse(LossyScale()), Quaternion::Inverse(Rotation()) * v);
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 d = worldPoint - Position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (d.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

// A factor on the right turns about the object's own axes, one on the left about the world's.
void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Quaternion r = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * Rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    else
        SetRotation(Quaternion::AngleAxis(degrees, axis) * Rotation());
}

// In Self space the delta is rotated but not scaled, so the distance moved is the delta's length
// whatever the object's scale.
void Transform::Translate(Vector3 delta, Space relativeTo) {
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

int Transform::ChildCount() const {
    return static_cast<int>(Object().Children().size());
}

Transform* Transform::GetChild(int index) const {
    const auto& ch = Object().Children();
    if (index < 0 || static_cast<std::size_t>(index) >= ch.size()) return nullptr;
    return &ch[static_cast<std::size_t>(index)]->GetTransform();
}

Transform* Transform::Find(std::string_view name) const {
    // A path of child names separated by '/', like "Panel/Button".
    const Transform* t = this;
    std::size_t start = 0;
    // "Panel/Button" looks up "Panel", then restarts at 6 for "Button". The <= lets an empty last
    // part be looked up too, so "Panel/" matches only a child with an empty name.
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        std::string_view part =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const Transform* next = nullptr;
        for (auto& c : t->Object().Children())
            if (c->Name() == part) {
                next = &c->GetTransform();
                break;
            }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(t);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (Transform* p = t->Parent()) t = p;
    return *t;
}

// An object counts as its own child here, which is how SetParent also refuses the object itself as
// parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->Parent())
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    SceneObject& o = Object();
    return static_cast<int>(EngineCore::OwningList(o).IndexOf(o));
}

// The index counts among the siblings left once the object is out: moving A to 1 in A, B, C gives
// B, A, C. Negative indices become 0.
void Transform::SetSiblingIndex(int index) {
    SceneObject& o = Object();
    auto& list = EngineCore::OwningList(o);
    std::unique_ptr<SceneObject> self = list.Take(o);
    if (!self) return;
    list.Insert(index < 0 ? 0 : static_cast<std::size_t>(index), std::move(self));
}

void Transform::SetAsLastSibling() {
    // Insert clamps this large index to the end.
    SetSiblingIndex(1 << 30);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    SceneObject& o = Object();
    SceneObject* newParent = parent ? &parent->Object() : nullptr;
    if (newParent == o.Parent()) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Cannot make an object a child of itself or of one of its children.");
        return;
    }
    // Read while the old parent is still linked. The reads also leave this transform fresh, so
    // that Moved below really marks the subtree instead of stopping at once.
    Vector3 wp = Position();
    Quaternion wr = Rotation();
    Vector3 ws = LossyScale();

    std::vector<Ref<SceneObject>> wereActive;
    // Collected before the move, because DeactivateObjects needs the objects that were active
    // under the old parent.
    EngineCore::CollectActive(o, wereActive);
    bool wasActive = o.ActiveInHierarchy();

    // From here until PushBack, `self` alone owns the object.
    std::unique_ptr<SceneObject> self = EngineCore::OwningList(o).Take(o);
    if (!self) return;
    Scene* scene = newParent ? newParent->GetScene() : o.GetScene();
    o.parent_ = newParent;
    ++parentingVersion;
    Moved();
    if (newParent)
        newParent->children_.PushBack(std::move(self));
    else
        EngineCore::MutableRoots(*scene).PushBack(std::move(self));
    EngineCore::SetSceneOfTree(o, scene);

    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        // World scale is parent times local, so dividing restores it: world 1 under a parent of
        // scale 2 is stored as 0.5.
        localScale_ = Vector3::Scale(ws, SafeInverse(ps));
        Moved();
    }

    // Runs once parent, list and scene agree; objects are then activated or deactivated only if
    // the move changed this object's activity.
    EngineCore::RefreshActive(o);
    auto& core = EngineCore::Get();
    if (wasActive && !o.ActiveInHierarchy())
        core.DeactivateObjects(wereActive);
    else if (!wasActive && o.ActiveInHierarchy())
        core.Activate(o);
}

}  // namespace engine
