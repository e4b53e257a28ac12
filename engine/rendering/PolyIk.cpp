/*
 * Pulls bones toward their targets in the late update and remembers the pose each had before. Slot
 * i of rest_ belongs to goal i, and an empty Bone there means that no pose is held.
 */
#include "engine/rendering/PolyIk.h"

#include "engine/math/Mathf.h"

namespace engine {

void PolyIk::Restore(Rest& rest) {
    if (Transform* bone = rest.Bone.Get()) {
        bone->SetLocalPosition(rest.LocalPosition);
        bone->SetLocalRotation(rest.LocalRotation);
    }
    // Emptied even if the bone is gone, so the slot can take a new one.
    rest.Bone.Reset();
}

void PolyIk::LateUpdate() {
    IkGoal* goals[] = {&LeftFoot, &RightFoot, &LeftHand, &RightHand, &LookAt};
    const bool on[] = {leftFootIk, rightFootIk, leftHandIk, rightHandIk, lookAtIk};
    for (std::size_t i = 0; i < rest_.size(); ++i) {
        IkGoal& goal = *goals[i];
        Rest& rest = rest_[i];
        Transform* bone = goal.Bone.Get();
        Transform* target = goal.Target.Get();
        // A goal that changed its bone lets go of the old one first.
        if (rest.Bone && rest.Bone.Get() != bone) Restore(rest);
        if (!on[i] || !bone || !target) {
            Restore(rest);
            continue;
        }
        // Captured once, when the goal takes hold. Reading it again each frame would start from
        // the moved bone: at weight 0.5 it would go halfway, then three quarters.
        if (!rest.Bone) rest = {bone, bone->LocalPosition(), bone->LocalRotation()};
        Transform* parent = bone->Parent();
        // Going through the parent's current transform lets the rest pose follow the body.
        Vector3 restPosition = parent ? parent->TransformPoint(rest.LocalPosition) : rest.LocalPosition;
        Quaternion restRotation = parent ? parent->Rotation() * rest.LocalRotation : rest.LocalRotation;
        if (&goal == &LookAt) {
            Vector3 toTarget = target->Position() - restPosition;
            // A target exactly at the bone gives no direction to face.
            Quaternion facing =
                toTarget.SqrMagnitude() > 0.0f ? Quaternion::LookRotation(toTarget) : restRotation;
            bone->SetRotation(Quaternion::Slerp(restRotation, facing, Mathf::Clamp01(goal.RotationWeight)));
            continue;
        }
        bone->SetPosition(Vector3::Lerp(restPosition, target->Position(), goal.PositionWeight));
        bone->SetRotation(
            Quaternion::Slerp(restRotation, target->Rotation(), Mathf::Clamp01(goal.RotationWeight)));
    }
}

void PolyIk::OnDisable() {
    for (Rest& rest : rest_) Restore(rest);
}

}  // namespace engine
