#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A body the physics step moves. Its shape is the compound of its enabled solid colliders, on its object and
// on the objects below it that have no body of their own; a body with trigger colliders only takes those
// (it moves, passing through everything). Its trigger colliders, when it has solid ones, follow it as
// triggers of their own. A dynamic body follows gravity, forces and contacts and writes its pose back to the
// transform after each step; a kinematic body is moved only by its transform or MovePosition and pushes
// dynamic ones.
class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    // Masses at or below zero are refused and logged.
    void SetMass(float mass);
    bool UseGravity = true;
    // Keeps the body upright: contacts and forces do not turn it.
    bool FreezeRotation = false;
    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);

    Vector3 Velocity() const { return velocity_; }
    void SetVelocity(Vector3 v) { velocity_ = v; }
    Vector3 AngularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(Vector3 v) { angularVelocity_ = v; }

    // Force and Acceleration act over the next physics step; Impulse and VelocityChange change the
    // velocity at once. Kinematic bodies ignore all four.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // As AddForce, with the force in the body's own axes.
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);

    // The body's position (its object's, between steps).
    Vector3 Position() const;
    // Moves the body to `p` at the next physics step.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

  private:
    friend class PhysicsWorld;
    float mass_ = 1.0f;
    bool kinematic_ = false;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 pendingForce_;
    bool hasMove_ = false;
    Vector3 movePosition_;
    bool hasRotate_ = false;
    Quaternion moveRotation_;
};

}  // namespace engine
