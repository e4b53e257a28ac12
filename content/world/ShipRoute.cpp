/*
 * Sails a line of points by distance: Locate walks the legs, using up the distance, and both
 * position and heading are read from the leg it returns.
 */
#include "content/world/ShipRoute.h"

namespace content {

float ShipRoute::PathLength() const {
    float length = 0.0f;
    for (std::size_t i = 1; i < Points.size(); ++i)
        length += engine::Vector3::Distance(Points[i - 1], Points[i]);
    return length;
}

// With legs of 3 and 4, a distance of 5 leaves 2 for the second leg, so the place is leg 1 at 0.5.
ShipRoute::Place ShipRoute::Locate(float distance) const {
    // A distance that is not a number sails nowhere rather than off the route.
    float left = distance > 0.0f ? distance : 0.0f;
    for (std::size_t i = 1; i < Points.size(); ++i) {
        const float leg = engine::Vector3::Distance(Points[i - 1], Points[i]);
        // Legs of no length are passed over, which keeps the division off zero.
        if (left <= leg && leg > 0.0f) return {i - 1, left / leg};
        left -= leg;
    }
    // Past the end, the place is the far end of the last leg, so that Leg + 1 is still a point.
    return {Points.size() < 2 ? 0 : Points.size() - 2, Points.size() < 2 ? 0.0f : 1.0f};
}

engine::Vector3 ShipRoute::EvaluatePositionAtUnit(float distance) const {
    if (Points.empty()) return {};
    if (Points.size() == 1) return Points[0];
    const Place place = Locate(distance);
    return engine::Vector3::LerpUnclamped(Points[place.Leg], Points[place.Leg + 1], place.Along);
}

engine::Quaternion ShipRoute::EvaluateOrientationAtUnit(float distance) const {
    if (Points.size() < 2) return engine::Quaternion::Identity();
    const Place place = Locate(distance);
    const engine::Vector3 heading = Points[place.Leg + 1] - Points[place.Leg];
    if (heading.Magnitude() <= 0.0f) return engine::Quaternion::Identity();
    return engine::Quaternion::LookRotation(heading);
}

}  // namespace content
