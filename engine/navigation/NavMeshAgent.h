#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

// Walks its object over the walkable area (NavMesh) to a destination. The path is found at once when the
// destination is set, so the remaining distance is right in the same frame; it is found again when the
// walkable area changes or when something else places the object (by its position), so a placed agent
// walks on from where it was put.
//
// Each frame (its Update, on scaled time) the agent speeds up by its acceleration towards its speed, brakes
// so as to come to rest at the stopping distance before the path's end, moves along the path on the ground
// (keeping its object's height) and turns its object towards where it walks, at most its angular speed.
// Speed 0 or isStopped holds it where it is, keeping its path.
class NavMeshAgent : public Behaviour {
  public:
    // Turn the object towards where it walks.
    bool UpdateRotation = true;

    float Speed() const { return speed_; }
    float AngularSpeed() const { return angularSpeed_; }  // degrees per second
    float Acceleration() const { return acceleration_; }
    float StoppingDistance() const { return stoppingDistance_; }
    // Values that are negative or not finite are refused and logged.
    void SetSpeed(float v);
    void SetAngularSpeed(float v);
    void SetAcceleration(float v);
    void SetStoppingDistance(float v);
    bool IsStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);

    // The destination as last set; the object's position before any.
    Vector3 Destination() const;
    // Finds the path at once. False, and nothing changes, for a point that is not finite; false too when
    // nothing is walkable (the agent then has no path).
    bool SetDestination(Vector3 target);
    // Along the path (on the ground) from the object to the path's end; 0 without a path.
    float RemainingDistance() const;
    bool HasPath() const;
    // Paths are found at once, so one is never pending.
    bool PathPending() const { return false; }
    NavMeshPathStatus PathStatus() const;
    const NavMeshPath& Path() const;
    // The last frame's movement per second.
    Vector3 Velocity() const { return velocity_; }
    // Puts the object at the point and finds the path from there. False, and the object stays, when the
    // point is not finite or not walkable.
    bool Warp(Vector3 position);

    void Update() override;

  private:
    // Finds the path again when the walkable area changed or the object was placed since the last time.
    void Refresh() const;
    void Plan(Vector3 from) const;
    Vector3 Here() const;

    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stoppingDistance_ = 0.0f;
    bool isStopped_ = false;
    bool hasDestination_ = false;
    Vector3 destination_;
    float currentSpeed_ = 0.0f;
    Vector3 velocity_;

    // The path and where along it the agent is: the object at `placedAt_`, heading for Corners[next_].
    mutable NavMeshPath path_;
    mutable std::size_t next_ = 0;
    mutable Vector3 placedAt_;
    mutable std::uint64_t plannedVersion_ = 0;
};

}  // namespace engine
