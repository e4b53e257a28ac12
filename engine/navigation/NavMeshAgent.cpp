/*
 * Walks an object along a NavMesh path, speeding up and braking on the way. Plan fetches the
 * corners and records what can make them stale: the mesh version and the object's position. The
 * path getters and Update go through Refresh first, so a stale path is replaced before it is read,
 * which is why the path fields are mutable. Update then steps from placedAt_ through the corners
 * and records where it ended, so that its own move is not taken for an outside placement.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {
// Closer than this to the stopping point counts as there.
constexpr float kArrived = 1e-4f;
// A move of the object by more than this (squared) was not the agent's own.
constexpr float kPlacedSqr = 1e-8f;

float Ground(Vector3 a, Vector3 b) {
    float dx = b.x - a.x, dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Checked(float v, const char* what, float& into) {
    // NaN compares false with 0, so the finite test is needed beside the sign test.
    if (!std::isfinite(v) || v < 0.0f) {
        Log::Error(std::string("NavMeshAgent: ") + what + " must be a finite number at or above 0; kept " +
                   std::to_string(into));
        return false;
    }
    into = v;
    return true;
}
}  // namespace

void NavMeshAgent::SetSpeed(float v) {
    // A lower limit cuts the current speed at once; a higher one leaves it to build up in Update.
    if (Checked(v, "a speed", speed_)) currentSpeed_ = std::min(currentSpeed_, speed_);
}
void NavMeshAgent::SetAngularSpeed(float v) {
    Checked(v, "an angular speed", angularSpeed_);
}
void NavMeshAgent::SetAcceleration(float v) {
    Checked(v, "an acceleration", acceleration_);
}
void NavMeshAgent::SetStoppingDistance(float v) {
    Checked(v, "a stopping distance", stoppingDistance_);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    isStopped_ = stopped;
    if (stopped) {
        currentSpeed_ = 0.0f;
        velocity_ = {};
    }
}

Vector3 NavMeshAgent::Here() const {
    return GetTransform().Position();
}

Vector3 NavMeshAgent::Destination() const {
    return hasDestination_ ? destination_ : Here();
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!Finite(target)) {
        Log::Error("NavMeshAgent: a destination must be finite; ignored");
        return false;
    }
    hasDestination_ = true;
    destination_ = target;
    Plan(Here());
    return HasPath();
}

void NavMeshAgent::Plan(Vector3 from) const {
    NavMesh::CalculatePath(from, destination_, path_);
    // Corner 0 is the point the path starts from, so the agent heads for corner 1.
    next_ = path_.Corners.empty() ? 0 : 1;
    placedAt_ = from;
    plannedVersion_ = NavMesh::Version();
}

void NavMeshAgent::Refresh() const {
    if (!hasDestination_) return;
    Vector3 here = Here();
    if (plannedVersion_ != NavMesh::Version() || (here - placedAt_).SqrMagnitude() > kPlacedSqr) Plan(here);
}

bool NavMeshAgent::HasPath() const {
    Refresh();
    return path_.Status != NavMeshPathStatus::PathInvalid;
}

NavMeshPathStatus NavMeshAgent::PathStatus() const {
    Refresh();
    return path_.Status;
}

const NavMeshPath& NavMeshAgent::Path() const {
    Refresh();
    return path_;
}

float NavMeshAgent::RemainingDistance() const {
    Refresh();
    // A path with a single corner has next_ past its end and so counts as no distance left.
    if (path_.Status == NavMeshPathStatus::PathInvalid || next_ >= path_.Corners.size()) return 0.0f;
    float sum = Ground(placedAt_, path_.Corners[next_]);
    for (std::size_t i = next_ + 1; i < path_.Corners.size(); ++i)
        sum += Ground(path_.Corners[i - 1], path_.Corners[i]);
    return sum;
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!Finite(position) || !NavMesh::IsWalkable(position)) {
        Log::Warning("NavMeshAgent: cannot warp to a point off the walkable area");
        return false;
    }
    GetTransform().SetPosition(position);
    currentSpeed_ = 0.0f;
    velocity_ = {};
    // Planning here resets placedAt_, so the next Refresh does not see the warp as a further
    // placement.
    if (hasDestination_) Plan(Here());
    return true;
}

void NavMeshAgent::Update() {
    Refresh();
    velocity_ = {};
    const float dt = Time::DeltaTime();
    const float toStop = RemainingDistance() - stoppingDistance_;
    if (!hasDestination_ || !HasPath() || isStopped_ || toStop <= kArrived) {
        currentSpeed_ = 0.0f;
        return;
    }
    // With no time passing the current speed is kept for the next frame, and the division by dt
    // below is not reached.
    if (!(dt > 0.0f)) return;

    // Speed up towards the speed, but never faster than lets the agent brake to rest at the stopping point.
    const float braking = std::sqrt(2.0f * acceleration_ * toStop);
    // Braking from v to rest takes v * v / (2 * acceleration). At acceleration 8 with 0.25 left,
    // the limit is sqrt(2 * 8 * 0.25) = 2, below the default speed of 3.5.
    const float wanted = std::min(speed_, braking);
    currentSpeed_ = std::min(currentSpeed_ + acceleration_ * dt, wanted);
    float step = std::min(currentSpeed_ * dt, toStop);
    if (!(step > 0.0f)) return;

    Transform& t = GetTransform();
    const Vector3 start = t.Position();
    Vector3 at = placedAt_;
    // One step may pass several corners: with 0.5 to go and a corner 0.2 away, the remaining 0.3
    // is spent on the next leg.
    while (step > 0.0f && next_ < path_.Corners.size()) {
        const Vector3 corner = path_.Corners[next_];
        const float d = Ground(at, corner);
        // A corner at distance 0 is taken here, so the division by d below has d above 0.
        if (d <= step) {
            at = {corner.x, at.y, corner.z};
            step -= d;
            ++next_;
        } else {
            at.x += (corner.x - at.x) / d * step;
            at.z += (corner.z - at.z) / d * step;
            step = 0.0f;
        }
    }
    t.SetPosition({at.x, start.y, at.z});
    // Read back from the transform instead of copied from at, so that Refresh compares against the
    // position the transform really reports.
    placedAt_ = t.Position();
    velocity_ = (placedAt_ - start) / dt;

    const Vector3 heading{velocity_.x, 0.0f, velocity_.z};
    if (UpdateRotation && heading.SqrMagnitude() > 1e-12f)
        t.SetRotation(
            Quaternion::RotateTowards(t.Rotation(), Quaternion::LookRotation(heading), angularSpeed_ * dt));
}

}  // namespace engine
