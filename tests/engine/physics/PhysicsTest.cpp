#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;

// Move tweens drive rigid bodies.
static_assert(engine::MovableBody<engine::Rigidbody>);

// Writes every physics callback it gets as "<kind>:<other object's name>".
class Recorder : public engine::Behaviour {
  public:
    std::vector<std::string>* Log = nullptr;
    void OnTriggerEnter(engine::Collider& o) override { Log->push_back("enter:" + o.Object().Name()); }
    void OnTriggerStay(engine::Collider& o) override { Log->push_back("stay:" + o.Object().Name()); }
    void OnTriggerExit(engine::Collider& o) override { Log->push_back("exit:" + o.Object().Name()); }
    void OnCollisionEnter(const engine::Collision& c) override {
        Log->push_back("hit:" + c.GameObject().Name());
    }
};

class PhysicsTest : public testsupport::EngineTest {
  protected:
    engine::SceneObject& Make(const std::string& name, Vector3 at) {
        engine::SceneObject& o = engine::SceneObject::Create(name);
        o.GetTransform().SetPosition(at);
        return o;
    }
    engine::BoxCollider& Ground() {
        auto& box = Make("Ground", {0, -0.5f, 0}).AddComponent<engine::BoxCollider>();
        box.Size = {20, 1, 20};
        return box;
    }
    // A kinematic sphere that only the test moves: it counts as a body, so triggers see it.
    engine::SphereCollider& Probe(Vector3 at) {
        engine::SceneObject& o = Make("Probe", at);
        o.AddComponent<engine::Rigidbody>().SetKinematic(true);
        return o.AddComponent<engine::SphereCollider>();
    }
    void Record(engine::SceneObject& o) { o.AddComponent<Recorder>().Log = &log; }
    void Step() { RunFor(engine::Time::FixedDeltaTime()); }

    std::vector<std::string> log;
};

TEST_F(PhysicsTest, AFallingBodyLandsOnABoxAndHitsItOnce) {
    Ground();
    engine::SceneObject& ball = Make("Ball", {0, 3, 0});
    auto& body = ball.AddComponent<engine::Rigidbody>();
    ball.AddComponent<engine::SphereCollider>().Radius = 0.5f;
    Record(ball);
    RunFor(0.3);
    EXPECT_LT(ball.GetTransform().Position().y, 3.0f);
    EXPECT_LT(body.Velocity().y, -1.0f);
    RunFor(2.0);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.08f);
    EXPECT_EQ(log, std::vector<std::string>{"hit:Ground"});
}

TEST_F(PhysicsTest, ABodyOfTriggersOnlyFallsThroughTheGroundRaisingTriggerCallbacks) {
    Ground();
    engine::SceneObject& ghost = Make("Ghost", {0, 1, 0});
    ghost.AddComponent<engine::Rigidbody>();
    ghost.AddComponent<engine::SphereCollider>().IsTrigger = true;
    Record(ghost);
    RunFor(1.5);
    EXPECT_LT(ghost.GetTransform().Position().y, -2.0f);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front(), "enter:Ground");
    EXPECT_EQ(log.back(), "exit:Ground");
}

TEST_F(PhysicsTest, GravityOffAndForcesDriveOnlyTheBodiesThatAskForThem) {
    engine::SceneObject& a = Make("A", {0, 0, 0});
    auto& body = a.AddComponent<engine::Rigidbody>();
    a.AddComponent<engine::SphereCollider>();
    body.UseGravity = false;
    body.AddForce({2, 0, 0}, engine::ForceMode::VelocityChange);
    RunFor(1.0);
    EXPECT_NEAR(a.GetTransform().Position().x, 2.0f, 0.1f);
    EXPECT_NEAR(a.GetTransform().Position().y, 0.0f, 1e-3f);
    body.SetKinematic(true);
    body.MovePosition({5, 5, 5});
    EXPECT_EQ(body.Position(), (Vector3{5, 5, 5}));
    Step();
    EXPECT_EQ(a.GetTransform().Position(), (Vector3{5, 5, 5}));
}

TEST_F(PhysicsTest, TriggerEnterStayExitPerPairInOrder) {
    engine::SceneObject& zone = Make("Zone", {0, 0, 0});
    auto& box = zone.AddComponent<engine::BoxCollider>();
    box.IsTrigger = true;
    box.Size = {2, 2, 2};
    Record(zone);
    auto& probe = Probe({5, 0, 0});
    RunFrames(3);
    EXPECT_TRUE(log.empty());

    probe.GetTransform().SetPosition({0, 0, 0});
    Step();
    Step();
    probe.GetTransform().SetPosition({5, 0, 0});
    Step();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"enter:Probe", "stay:Probe", "exit:Probe"}));
}

TEST_F(PhysicsTest, ATriggerSwitchedOffAndOnGivesAFreshEnterAndNoExit) {
    engine::SceneObject& zone = Make("Zone", {0, 0, 0});
    auto& trigger = zone.AddComponent<engine::SphereCollider>();
    trigger.IsTrigger = true;
    Record(zone);
    Probe({0, 0, 0});
    Step();
    ASSERT_EQ(log, std::vector<std::string>{"enter:Probe"});
    log.clear();

    trigger.SetEnabled(false);
    Step();
    EXPECT_TRUE(log.empty());
    trigger.SetEnabled(true);
    Step();
    EXPECT_EQ(log, std::vector<std::string>{"enter:Probe"});

    // Off and on between two steps counts too.
    log.clear();
    trigger.SetEnabled(false);
    trigger.SetEnabled(true);
    Step();
    EXPECT_EQ(log, std::vector<std::string>{"enter:Probe"});
}

TEST_F(PhysicsTest, TheLayerMatrixIgnoresAPair) {
    engine::Layers::SetLayerName(8, "Zone");
    engine::Layers::SetLayerName(9, "Ghost");
    engine::Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(8, 8));

    engine::SceneObject& zone = Make("Zone", {0, 0, 0});
    zone.SetLayer(8);
    zone.AddComponent<engine::SphereCollider>().IsTrigger = true;
    Record(zone);
    auto& probe = Probe({0, 0, 0});
    probe.Object().SetLayer(9);
    Step();
    EXPECT_TRUE(log.empty());

    engine::Physics::IgnoreLayerCollision(8, 9, false);
    Step();
    EXPECT_EQ(log, std::vector<std::string>{"enter:Probe"});
}

TEST_F(PhysicsTest, RayCastsAndSphereOverlapsHonourTheirMasks) {
    engine::SceneObject& near = Make("Near", {0, 0, 5});
    near.SetLayer(3);
    near.AddComponent<engine::BoxCollider>();
    engine::SceneObject& far = Make("Far", {0, 0, 10});
    far.SetLayer(4);
    far.AddComponent<engine::BoxCollider>();

    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.Object(), &near);
    EXPECT_NEAR(hit.Distance, 4.5f, 0.05f);
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, engine::Physics::Infinity, 1 << 4));
    EXPECT_EQ(&hit.Object(), &far);
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f));
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 0}));

    auto all = engine::Physics::OverlapSphere({0, 0, 7.5f}, 2.2f);
    EXPECT_EQ(all.size(), 2u);
    auto masked = engine::Physics::OverlapSphere({0, 0, 7.5f}, 2.2f, 1 << 3);
    ASSERT_EQ(masked.size(), 1u);
    EXPECT_EQ(&masked[0]->Object(), &near);
    EXPECT_TRUE(engine::Physics::OverlapSphere({0, 0, 7.5f}, 1.0f).empty());
}

TEST_F(PhysicsTest, ARadiusChangedAtRunTimeTakesEffectAtTheNextStep) {
    engine::SceneObject& zone = Make("Zone", {0, 0, 0});
    auto& capsule = zone.AddComponent<engine::CapsuleCollider>();
    capsule.IsTrigger = true;
    capsule.Radius = 0.5f;
    Record(zone);
    Probe({3, 0, 0});
    Step();
    EXPECT_TRUE(log.empty());
    capsule.Radius = 3.0f;
    Step();
    EXPECT_EQ(log, std::vector<std::string>{"enter:Probe"});
    EXPECT_EQ(engine::Physics::OverlapSphere({4, 0, 0}, 0.5f).size(), 1u);
}

TEST_F(PhysicsTest, ADestroyedColliderLeavesTheWorldWithoutCallbacks) {
    engine::SceneObject& zone = Make("Zone", {0, 0, 0});
    zone.AddComponent<engine::SphereCollider>().IsTrigger = true;
    Record(zone);
    auto& probe = Probe({0, 0, 0});
    Step();
    ASSERT_EQ(log, std::vector<std::string>{"enter:Probe"});
    log.clear();
    engine::SceneObject::Destroy(probe.Object());
    RunFrames(3);
    EXPECT_TRUE(log.empty());
    // The zone is still there; the probe is not.
    EXPECT_EQ(engine::Physics::OverlapSphere({0, 0, 0}, 0.1f).size(), 1u);
}

TEST_F(PhysicsTest, ADeactivatedObjectLeavesWithoutExitAndComesBackWithAnEnter) {
    engine::SceneObject& zone = Make("Zone", {0, 0, 0});
    zone.AddComponent<engine::BoxCollider>().IsTrigger = true;
    Record(zone);
    auto& probe = Probe({0, 0, 0});
    Step();
    log.clear();
    probe.Object().SetActive(false);
    Step();
    EXPECT_TRUE(log.empty());
    probe.Object().SetActive(true);
    Step();
    EXPECT_EQ(log, std::vector<std::string>{"enter:Probe"});
}

}  // namespace
