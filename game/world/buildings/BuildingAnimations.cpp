/*
 * Builds sequences whose steps run one after another and hands them to the caller to keep or kill.
 * Squash factors multiply the rest scale, so (2, 2, 2) with (0.8, 1.2, 1.0) becomes (1.6, 2.4, 2).
 */
#include "game/world/buildings/BuildingAnimations.h"

#include "engine/tween/Tweens.h"

namespace game {

using engine::Tweens;
using engine::Vector3;

// The step durations add up to 1.4.
engine::Sequence BuildingAnimations::Spawn(engine::Transform& t, Vector3 restPosition, Vector3 restScale) {
    return Tweens::MakeSequence()
        .Append(Tweens::MoveY(t, 5.0f, 0.2f))
        .Append(Tweens::Scale(t, Vector3::Scale(restScale, {0.8f, 1.2f, 1.0f}), 0.1f))
        .Append(Tweens::Scale(t, Vector3::Scale(restScale, {1.2f, 0.9f, 1.0f}), 0.05f))
        .Append(Tweens::Move(t, restPosition, 0.3f))
        .Append(Tweens::Scale(t, Vector3::Scale(restScale, {0.9f, 1.15f, 1.0f}), 0.35f))
        .Append(Tweens::Scale(t, Vector3::Scale(restScale, {1.1f, 0.95f, 1.0f}), 0.2f))
        .Append(Tweens::Scale(t, restScale, 0.2f));
}

// Ends on restScale itself, so repeated upgrades do not add up to a drift in size.
engine::Sequence BuildingAnimations::Upgrade(engine::Transform& t, Vector3 restScale) {
    return Tweens::MakeSequence()
        .Append(Tweens::Scale(t, Vector3::Scale(restScale, {0.85f, 1.15f, 1.0f}), 0.2f))
        .Append(Tweens::Scale(t, Vector3::Scale(restScale, {1.1f, 0.9f, 1.0f}), 0.1f))
        .Append(Tweens::Scale(t, Vector3::Scale(restScale, {0.95f, 1.05f, 1.0f}), 0.35f))
        .Append(Tweens::Scale(t, Vector3::Scale(restScale, {1.05f, 0.95f, 1.0f}), 0.2f))
        .Append(Tweens::Scale(t, restScale, 0.2f));
}

}  // namespace game
