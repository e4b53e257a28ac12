/*
 * Builds a small scene and checks where an inverse-kinematics component leaves its bones after
 * whole frames. The fixture gives a body a hand and a head, points the goals of both at one can,
 * and switches neither on. Each test then flips a switch, runs frames and reads the transforms,
 * since the goals take effect while a frame runs and not when a field is set.
 */
#include "engine/rendering/PolyIk.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class PolyIkTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        body = &engine::SceneObject::Create("Body");
        body->GetTransform().SetPosition({0, 0, 0});
        hand = &engine::SceneObject::Create("RightHand", &body->GetTransform());
        hand->GetTransform().SetLocalPosition({0.5f, 1, 0});
        head = &engine::SceneObject::Create("Head", &body->GetTransform());
        head->GetTransform().SetLocalPosition({0, 2, 0});
        can = &engine::SceneObject::Create("Can");
        // The can is (2, 0, 2) away from the hand's rest position, so a weight of 0.5 moves the
        // hand by (1, 0, 1) to (1.5, 1, 1).
        can->GetTransform().SetPosition({2.5f, 1, 2});
        ik = &body->AddComponent<engine::PolyIk>();
        ik->RightHand.Bone = &hand->GetTransform();
        ik->RightHand.Target = &can->GetTransform();
        ik->LookAt.Bone = &head->GetTransform();
        ik->LookAt.Target = &can->GetTransform();
    }
    engine::SceneObject *body, *hand, *head, *can;
    engine::PolyIk* ik;
};

TEST_F(PolyIkTest, ASwitchedOnHandFollowsItsTargetByItsWeightAndReturnsWhenOff) {
    RunFrames(1);
    ExpectNear(hand->GetTransform().Position(), {0.5f, 1, 0});  // switch off: untouched

    ik->rightHandIk = true;
    RunFrames(1);
    ExpectNear(hand->GetTransform().Position(), {2.5f, 1, 2});
    ik->RightHand.PositionWeight = 0.5f;
    // The hand already stands on the can here, so blending from the last pose would keep x at 2.5;
    // blending from the rest pose gives 0.5 + 0.5 * 2 = 1.5.
    RunFrames(3);  // from the pose without the goal every frame, not creeping
    ExpectNear(hand->GetTransform().Position(), {1.5f, 1, 1});

    ik->rightHandIk = false;
    RunFrames(1);
    ExpectNear(hand->GetTransform().LocalPosition(), {0.5f, 1, 0});

    ik->rightHandIk = true;
    RunFrames(1);
    // No frame runs before the check, so disabling must itself put the hand back.
    ik->SetEnabled(false);
    ExpectNear(hand->GetTransform().LocalPosition(), {0.5f, 1, 0});
}

TEST_F(PolyIkTest, TheLookAtTurnsTheHeadToTheTarget) {
    ik->lookAtIk = true;
    RunFrames(1);
    Vector3 facing = head->GetTransform().Forward();
    Vector3 wanted = (can->GetTransform().Position() - head->GetTransform().Position()).Normalized();
    ExpectNear(facing, wanted);
    ExpectNear(head->GetTransform().Position(), {0, 2, 0});
}

}  // namespace
