#pragma once

#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// The physics service's world over the collision library. Internal to engine/physics.
class PhysicsWorld {
  public:
    static void Register(Collider& c);
    static void Forget(Collider& c);
    static void Register(Rigidbody& b);
    static void Forget(Rigidbody& b);
    static void Step(float dt);

    // The order colliders were made in.
    static std::uint64_t Serial(const Collider& c);
    // The colliders the next sync looks at again (see Physics.cpp): listing is idempotent.
    static void List(Collider& c);
    static bool Listed(const Collider& c) { return c.listed_; }
    static void SetListed(Collider& c, bool listed) { c.listed_ = listed; }
    // Whether the collider is in the sync's list of colliders that belong to a body.
    static bool Owned(const Collider& c) { return c.owned_; }
    static void SetOwned(Collider& c, bool owned) { c.owned_ = owned; }
    // Switched off since the last step, and not yet told to the step.
    static bool Dropped(const Collider& c) { return c.droppedSinceStep_; }
    // Whether the collider was part of the world at the last sync.
    static bool InWorld(const Collider& c) { return c.inWorld_; }
    static void SetInWorld(Collider& c, bool in) { c.inWorld_ = in; }
    // The collider's body as a sync with the table of bodies in state `bodies` found it, or null with
    // found false when it was looked up in another state.
    static Rigidbody* BodySeen(const Collider& c, std::uint64_t bodies, bool& found) {
        found = c.bodiesSeen_ == bodies;
        return c.bodySeen_;
    }
    static void SetBodySeen(Collider& c, std::uint64_t bodies, Rigidbody* b) {
        c.bodiesSeen_ = bodies;
        c.bodySeen_ = b;
    }
    // The collider's own object in the world (static scenery, or a trigger riding on a body), if any.
    static detail::PhysicsEntry* Single(const Collider& c) { return c.single_; }
    static void SetSingle(Collider& c, detail::PhysicsEntry* e) { c.single_ = e; }
    // Whether the collider's own object was made from these settings, its owner and its scale as they are.
    static bool MadeFrom(const Collider& c, const Collider::Shape& shape, const Rigidbody* owner) {
        const Collider::Synced& m = c.synced_;
        return m.Kind == shape.Kind && m.Dims == shape.Dims && m.Center == c.Center &&
               m.Trigger == c.IsTrigger && m.Layer == c.Object().Layer() && m.Owner == owner &&
               m.MadeAt == c.GetTransform().Version();
    }
    // After making (or finding unchanged) its object, with the placement read: `fresh` when the object is
    // new.
    static void SetMadeFrom(Collider& c, const Collider::Shape& shape, Rigidbody* owner, bool fresh) {
        Collider::Synced& m = c.synced_;
        m.Kind = shape.Kind;
        m.Dims = shape.Dims;
        m.Center = c.Center;
        m.Trigger = c.IsTrigger;
        m.Layer = c.Object().Layer();
        m.Owner = owner;
        m.MadeAt = c.GetTransform().Version();
        if (fresh) m.Posed = false;
    }
    // Whether its object was placed since it was made, and whether where its transform still is.
    static bool Posed(const Collider& c) { return c.synced_.Posed; }
    static bool PosedWhereItIs(const Collider& c) {
        return c.synced_.Posed && c.synced_.PosedAt == c.GetTransform().Version();
    }
    static void SetPosed(Collider& c) {
        c.synced_.Posed = true;
        c.synced_.PosedAt = c.GetTransform().Version();
    }
    // True once after the collider was switched off.
    static bool TakeDropped(Collider& c) {
        bool d = c.droppedSinceStep_;
        c.droppedSinceStep_ = false;
        return d;
    }
    // Applies the pending move-to-position and rotation to the transform.
    static void ApplyMoves(Rigidbody& b, Transform& t) {
        if (b.hasMove_) t.SetPosition(b.movePosition_);
        if (b.hasRotate_) t.SetRotation(b.moveRotation_);
        b.hasMove_ = b.hasRotate_ = false;
    }
    static Vector3 TakeForce(Rigidbody& b) {
        Vector3 f = b.pendingForce_;
        b.pendingForce_ = {};
        return f;
    }
    static void SetVelocities(Rigidbody& b, Vector3 v, Vector3 w) {
        b.velocity_ = v;
        b.angularVelocity_ = w;
    }
};

}  // namespace engine
