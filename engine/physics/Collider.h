#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderSetting.h"

namespace engine {

class Rigidbody;
namespace detail {
struct PhysicsEntry;
}

// A collider of an object. A plain Collider has no shape and never touches anything (it only carries the
// object, tag and layer that callbacks hand to behaviours); the box, sphere and capsule colliders below
// take part in the physics step. Shape fields, the trigger flag and the enabled flag may change at any
// time: the change takes effect at the next physics step (the fields are ColliderSettings, which read and
// are written as plain values).
//
// A collider belongs to the nearest rigid body on its object or above it: the solid colliders of a body,
// on its object and on the objects below it, make one compound shape that moves as one.
class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    ColliderSetting<bool> IsTrigger = false;
    // Local offset of the shape from the object's origin.
    ColliderSetting<Vector3> Center;

    bool CompareTag(std::string_view tag) const { return Object().CompareTag(tag); }

    bool Enabled() const { return enabled_; }
    // Switching off drops the collider's contacts without exit callbacks; switching on again gives a
    // fresh enter at the next physics step for anything still touching.
    void SetEnabled(bool enabled);

    // The shape's centre in world space.
    Vector3 BoundsCenter() const;
    // The box around the shape in world space, where its object is now (a plain collider: its position,
    // with no size).
    Bounds GetBounds() const;
    // The rigid body the collider belongs to: the nearest active one on its object or above it, if any.
    Rigidbody* AttachedRigidbody() const;

    enum class ShapeKind { None, Box, Sphere, Capsule };
    // The shape before the object's scale: box full size; sphere (radius); capsule (radius, height, axis).
    struct Shape {
        ShapeKind Kind = ShapeKind::None;
        Vector3 Dims;
    };
    virtual Shape Describe() const { return {}; }

  private:
    friend class PhysicsWorld;
    bool enabled_ = true;
    bool droppedSinceStep_ = false;  // switched off since the last step: its pairs start over
    bool inWorld_ = false;           // part of the world at the last sync
    bool listed_ = false;            // in the sync's list of colliders to look at again
    bool owned_ = false;             // in the sync's list of colliders that belong to a body
    std::uint64_t serial_ = 0;       // made order: callbacks of one step go out in this order
    // The body the last sync found for it, good while the sync's table of bodies and every object's
    // parent stay as they were then (bodiesSeen_ is the sync's count of that state).
    Rigidbody* bodySeen_ = nullptr;
    std::uint64_t bodiesSeen_ = 0;
    detail::PhysicsEntry* single_ = nullptr;  // its object in the world when it has one of its own
    // What the last sync made and placed that object from, so that the sync passes over a collider of
    // which nothing changed (its transform's versions stand for its placement and scale).
    struct Synced {
        ShapeKind Kind = ShapeKind::None;
        Vector3 Dims, Center;
        bool Trigger = false;
        int Layer = 0;
        Rigidbody* Owner = nullptr;
        std::uint64_t MadeAt = 0;
        bool Posed = false;
        std::uint64_t PosedAt = 0;
    } synced_;
};

class BoxCollider : public Collider {
  public:
    ColliderSetting<Vector3> Size{Vector3{1.0f, 1.0f, 1.0f}};
    Shape Describe() const override { return {ShapeKind::Box, Size}; }
};

class SphereCollider : public Collider {
  public:
    ColliderSetting<float> Radius = 0.5f;
    Shape Describe() const override { return {ShapeKind::Sphere, {Radius, 0.0f, 0.0f}}; }
};

class CapsuleCollider : public Collider {
  public:
    ColliderSetting<float> Radius = 0.5f;
    // End to end, caps included.
    ColliderSetting<float> Height = 2.0f;
    // The long axis: 0 = x, 1 = y, 2 = z.
    ColliderSetting<int> Direction = 1;
    Shape Describe() const override {
        return {ShapeKind::Capsule, {Radius, Height, static_cast<float>(Direction)}};
    }
};

// What the collision callbacks hand to a behaviour: the other collider and its object.
struct Collision {
    Collider* Other = nullptr;
    // The collider of this side that touches (one of a body's compound, say).
    Collider* ThisCollider = nullptr;
    Rigidbody* OtherRigidbody = nullptr;
    // Velocity of this side's body relative to the other's at the step of the callback.
    Vector3 RelativeVelocity;
    // A contact point in world space (at an exit, the last one while touching).
    Vector3 Point;

    SceneObject& GameObject() const { return Other->Object(); }
};

}  // namespace engine
