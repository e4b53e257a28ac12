#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

// One goal of the inverse kinematics: the limb's end bone, where it should go, the pole its joint bends
// toward, and how far position and rotation follow the target (0 not at all, 1 fully).
struct IkGoal {
    Ref<Transform> Bone;
    Ref<Transform> Target;
    Ref<Transform> Pole;
    float PositionWeight = 1.0f;
    float RotationWeight = 1.0f;
};

// The inverse kinematics of a humanoid character: four limb goals and a look-at, each with its switch.
// Once per frame, after the animation (in the late callbacks), while the component is enabled: every goal
// whose switch is on and whose bone and target exist moves its bone from its pose without the goal toward
// the target by the weights (the look-at turns its bone, the head, to face the target by its rotation
// weight). A goal switched off, or the whole component disabled, puts its bone back to that pose. Without a
// joint chain the pole bends nothing; it is kept for the scene.
class PolyIk : public Behaviour {
  public:
    IkGoal LeftFoot, RightFoot, LeftHand, RightHand, LookAt;
    bool leftFootIk = false;
    bool rightFootIk = false;
    bool leftHandIk = false;
    bool rightHandIk = false;
    bool lookAtIk = false;

    void LateUpdate() override;
    void OnDisable() override;

  private:
    struct Rest {
        Ref<Transform> Bone;
        Vector3 LocalPosition;
        Quaternion LocalRotation;
    };
    void Restore(Rest& rest);

    std::array<Rest, 5> rest_;
};

}  // namespace engine
