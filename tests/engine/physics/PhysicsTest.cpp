/*
 * Runs small scenes through the physics step and checks how bodies move, which callbacks they
 * raise and in what order, and what ray and overlap queries find. A test builds objects with
 * colliders, attaches recorders that write callbacks as text into a log, runs whole steps and
 * compares the log. Queries must see changes at once, while callbacks come from steps, so many
 * tests alternate between changing something, stepping and looking. The last test checks the
 * world-space bounds of colliders without stepping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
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
    // Not owned. It is used without a check, so it must be set before the first step that can
    // raise a callback, and the list has to live as long as callbacks can come.
    std::vector<std::string>* Log = nullptr;
    void OnTriggerEnter(engine::Collider& o) override { Log->push_back("enter:" + o.Object().Name()); }
    void OnTriggerStay(engine::Collider& o) override { Log->push_back("stay:" + o.Object().Name()); }
    void OnTriggerExit(engine::Collider& o) override { Log->push_back("exit:" + o.Object().Name()); }
    // Collisions use other words than triggers do, so both can go into one log and still be told
    // apart.
    void OnCollisionEnter(const engine::Collision& c) override { Write("hit", c); }
    void OnCollisionStay(const engine::Collision& c) override { Write("touch", c); }
    void OnCollisionExit(const engine::Collision& c) override { Write("left", c); }
    // Collisions also name this side's collider when it is not on this object (a body's compound).
    void Write(const std::string& kind, const engine::Collision& c) {
        // A body hears the contacts of the colliders below it too: with a child named Left that
        // lands on the ground it logs "hit:Left/Ground", while the child's own recorder logs
        // "hit:Ground".
        std::string mine =
            &c.ThisCollider->Object() == &Object() ? "" : c.ThisCollider->Object().Name() + "/";
        Log->push_back(kind + ":" + mine + c.GameObject().Name());
    }
};

// The log with runs of the same entry shortened to "entry xN".
std::vector<std::string> Runs(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    // Here i is the start of a run and j the first entry past it. Since j moves on at least once,
    // the loop ends. The log {hit:G, touch:G, touch:G} becomes {hit:G, touch:G x2}; a single entry
    // gets no count.
    for (std::size_t i = 0; i < log.size();) {
        std::size_t j = i;
        while (j < log.size() && log[j] == log[i]) ++j;
        out.push_back(j - i == 1 ? log[i] : log[i] + " x" + std::to_string(j - i));
        i = j;
    }
    return out;
}

// Helpers to build scenes, plus one log that Record hands to the recorders it adds. Tests that
// must tell two listeners apart give the second a list of its own.
class PhysicsTest : public testsupport::EngineTest {
  protected:
    engine::SceneObject& Make(const std::string& name, Vector3 at) {
        engine::SceneObject& o = engine::SceneObject::Create(name);
        o.GetTransform().SetPosition(at);
        return o;
    }
    engine::BoxCollider& Ground() {
        // The box is 1 high and centred at -0.5, so its top is at y = 0 and a sphere of radius 0.5
        // rests on it with its centre at 0.5.
        auto& box = Make("Ground", {0, -0.5f, 0}).AddComponent<engine::BoxCollider>();
        box.Size = {20, 1, 20};
        return box;
    }
    // A kinematic sphere that only the test moves: it counts as a body, so triggers see it.
    engine::SphereCollider& Probe(Vector3 at) {
        engine::SceneObject& o = Make("Probe", at);
        // Kinematic, so gravity does not pull it away between the moves a test makes.
        o.AddComponent<engine::Rigidbody>().SetKinematic(true);
        return o.AddComponent<engine::SphereCollider>();
    }
    void Record(engine::SceneObject& o) { o.AddComponent<Recorder>().Log = &log; }
    // Runs as much time as one fixed step takes. Tests that list the exact callbacks count on one
    // physics step per call.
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
    // A loose limit: it shows that the body is speeding up without fixing the strength of gravity.
    EXPECT_LT(body.Velocity().y, -1.0f);
    RunFor(2.0);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.08f);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "hit:Ground");
    // Resting contact is logged as "touch", so a second "hit" would mean that the ball had left
    // the ground and landed again.
    EXPECT_EQ(std::count(log.begin(), log.end(), "hit:Ground"), 1);
}

TEST_F(PhysicsTest, ABodyOfTriggersOnlyFallsThroughTheGroundRaisingTriggerCallbacks) {
    Ground();
    engine::SceneObject& ghost = Make("Ghost", {0, 1, 0});
    ghost.AddComponent<engine::Rigidbody>();
    ghost.AddComponent<engine::SphereCollider>().IsTrigger = true;
    Record(ghost);
    RunFor(1.5);
    // The ground ends at y = -1, so at this depth the sphere is clear of it and the exit must have
    // been raised.
    EXPECT_LT(ghost.GetTransform().Position().y, -2.0f);
    ASSERT_GE(log.size(), 2u);
    // Only the ends of the log are fixed; how many stays come between them depends on how fast the
    // body falls.
    EXPECT_EQ(log.front(), "enter:Ground");
    EXPECT_EQ(log.back(), "exit:Ground");
}

TEST_F(PhysicsTest, GravityOffAndForcesDriveOnlyTheBodiesThatAskForThem) {
    engine::SceneObject& a = Make("A", {0, 0, 0});
    auto& body = a.AddComponent<engine::Rigidbody>();
    a.AddComponent<engine::SphereCollider>();
    body.UseGravity = false;
    // A velocity change sets the body going at 2 units a second whatever its mass, so it covers 2
    // units in the second that follows.
    body.AddForce({2, 0, 0}, engine::ForceMode::VelocityChange);
    RunFor(1.0);
    EXPECT_NEAR(a.GetTransform().Position().x, 2.0f, 0.1f);
    EXPECT_NEAR(a.GetTransform().Position().y, 0.0f, 1e-3f);
    body.SetKinematic(true);
    body.MovePosition({5, 5, 5});
    // The body reports its new position before the step runs; the object's transform is checked
    // after it.
    EXPECT_EQ(body.Position(), (Vector3{5, 5, 5}));
    Step();
    EXPECT_EQ(a.GetTransform().Position(), (Vector3{5, 5, 5}));
}

TEST_F(PhysicsTest, TriggerEnterStayExitPerPairInOrder) {
    engine::SceneObject& zone = Make("Zone", {0, 0, 0});
    auto& box = zone.AddComponent<engine::BoxCollider>();
    box.IsTrigger = true;
    // Reaches from -1 to 1, so the probe at x = 5 is well outside and the first frames must log
    // nothing.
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
    // Four steps, three entries: enter, stay, exit and then silence, so the exit is raised once
    // and not repeated.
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

    // The probe has not moved, so a missing exit is due to the switch alone: a collider that
    // leaves the world this way ends its pairs silently.
    trigger.SetEnabled(false);
    Step();
    EXPECT_TRUE(log.empty());
    trigger.SetEnabled(true);
    Step();
    EXPECT_EQ(log, std::vector<std::string>{"enter:Probe"});

    // Off and on between two steps counts too, also with queries in between, and only once.
    log.clear();
    trigger.SetEnabled(false);
    trigger.SetEnabled(true);
    Step();
    EXPECT_EQ(log, std::vector<std::string>{"enter:Probe"});
    log.clear();
    trigger.SetEnabled(false);
    zone.SetLayer(4);  // the probe is not on it
    // The mask picks layer 4 alone, so this can only find the zone, which is switched off at this
    // moment. The query may bring the world up to date, but it must not use up the enter that is
    // due at the next step.
    EXPECT_FALSE(engine::Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, 1 << 4));
    trigger.SetEnabled(true);
    EXPECT_TRUE(engine::Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, 1 << 4));
    Step();
    Step();
    // The second step gives a stay, so the pair was started afresh once and not again after the
    // queries.
    EXPECT_EQ(log, (std::vector<std::string>{"enter:Probe", "stay:Probe"}));
}

TEST_F(PhysicsTest, TheLayerMatrixIgnoresAPair) {
    engine::Layers::SetLayerName(8, "Zone");
    engine::Layers::SetLayerName(9, "Ghost");
    engine::Physics::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped: the setting belongs to the pair and not to an order.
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

    // Nothing has moved since the silent step, so the enter comes from lifting the rule on a pair
    // that already overlaps.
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
    // The box is 1 deep and centred at z = 5, so its near face is at 4.5.
    EXPECT_NEAR(hit.Distance, 4.5f, 0.05f);
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, engine::Physics::Infinity, 1 << 4));
    EXPECT_EQ(&hit.Object(), &far);
    // The limit of 4 ends the ray half a unit before the near box.
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f));
    // A direction of zero length hits nothing.
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 0}));

    // The sphere covers z 5.3 to 9.7. The near box ends at 5.5 and the far one begins at 9.5, so
    // it touches both. With radius 1 it covers 6.5 to 8.5 and falls between them.
    auto all = engine::Physics::OverlapSphere({0, 0, 7.5f}, 2.2f);
    EXPECT_EQ(all.size(), 2u);
    auto masked = engine::Physics::OverlapSphere({0, 0, 7.5f}, 2.2f, 1 << 3);
    ASSERT_EQ(masked.size(), 1u);
    EXPECT_EQ(&masked[0]->Object(), &near);
    EXPECT_TRUE(engine::Physics::OverlapSphere({0, 0, 7.5f}, 1.0f).empty());

    // Queries see scenery where it is now, between steps too: moved aside and back again.
    near.GetTransform().SetPosition({5, 0, 5});
    // With the near box 5 units to the side the ray passes it and reaches the far one, though no
    // step has run since the move.
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.Object(), &far);
    near.GetTransform().SetPosition({0, 0, 5});
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(&hit.Object(), &near);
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
    // A plain field with no call to announce the change: the step has to notice it by itself.
    // Radius 0.5 falls short of the probe at x = 3, radius 3 reaches it.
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
    // The probe's collider goes with its object, so the reference must not be used after this.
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
    // Drops the enter of the first step, so that what follows is due to the switching alone.
    log.clear();
    probe.Object().SetActive(false);
    Step();
    // Deactivating the other object is as silent for the zone as switching off a collider.
    EXPECT_TRUE(log.empty());
    probe.Object().SetActive(true);
    Step();
    EXPECT_EQ(log, std::vector<std::string>{"enter:Probe"});
}

TEST_F(PhysicsTest, ACollisionEntersStaysEveryStepAndExitsOnBothSides) {
    // The ground writes to the shared log and the ball to one of its own, so the two sides can be
    // compared.
    Record(Ground().Object());
    engine::SceneObject& ball = Make("Ball", {0, 0.6f, 0});
    auto& body = ball.AddComponent<engine::Rigidbody>();
    ball.AddComponent<engine::SphereCollider>().Radius = 0.5f;
    std::vector<std::string> ballLog;
    ball.AddComponent<Recorder>().Log = &ballLog;
    RunFor(1.0);  // lands and rests
    // Throws the ball up hard enough that it is still in the air when the run ends. Coming down
    // again would add a second hit and break the count of three runs.
    body.SetVelocity({0, 8, 0});
    RunFor(0.5);
    auto runs = Runs(ballLog);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], "hit:Ground");
    // Finding the text at position 0 means that the entry starts with it. The " x" also demands
    // more than one touch, as a single one carries no count.
    EXPECT_EQ(runs[1].rfind("touch:Ground x", 0), 0u) << runs[1];
    EXPECT_EQ(runs[2], "left:Ground");
    // The other side hears the same, in the same steps.
    std::vector<std::string> groundRuns = Runs(log);
    ASSERT_EQ(groundRuns.size(), 3u);
    EXPECT_EQ(groundRuns[0], "hit:Ball");
    // Takes the count from the ball's entry, such as " x40" from "touch:Ground x40", and so
    // demands exactly as many touches on the ground's side. This works because the object names
    // have no spaces.
    EXPECT_EQ(groundRuns[1], "touch:Ball" + runs[1].substr(runs[1].find(' ')));
    EXPECT_EQ(groundRuns[2], "left:Ball");
}

TEST_F(PhysicsTest, WithinAStepTriggersComeBeforeCollisionsAndASwitchedOffColliderLeavesWithoutExit) {
    engine::BoxCollider& ground = Ground();
    engine::SceneObject& ball = Make("Ball", {0, 0.5f, 0});
    ball.AddComponent<engine::Rigidbody>();
    ball.AddComponent<engine::SphereCollider>().Radius = 0.5f;
    Record(ball);
    engine::SceneObject& zone = Make("Zone", {0, 0.5f, 0});
    auto& trigger = zone.AddComponent<engine::BoxCollider>();
    trigger.IsTrigger = true;
    // Off while the ball settles, so that its enter falls into a step in which the ground contact
    // already lasts.
    trigger.SetEnabled(false);
    RunFor(0.5);
    log.clear();

    trigger.SetEnabled(true);
    Step();
    // One step, two entries: the trigger callback comes first although its pair is the newer one.
    EXPECT_EQ(log, (std::vector<std::string>{"enter:Zone", "touch:Ground"}));

    // Switching the ground off drops the contact with no exit; back on, it is a fresh hit.
    log.clear();
    ground.SetEnabled(false);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"stay:Zone"}));
    ground.SetEnabled(true);
    // Without the ground the ball has begun to fall. It is put back and its speed cleared so that
    // the next step starts from a ball at rest on the surface.
    ball.GetTransform().SetPosition({0, 0.5f, 0});
    ball.GetComponent<engine::Rigidbody>()->SetVelocity({});
    log.clear();
    Step();
    // A hit and not a touch: the contact did not survive the switch, while the zone's pair went on
    // without a break.
    EXPECT_EQ(log, (std::vector<std::string>{"stay:Zone", "hit:Ground"}));
}

TEST_F(PhysicsTest, CollidersBelowABodyMoveWithItAsOneCompound) {
    engine::Layers::SetLayerName(5, "Weight");
    Ground();
    // A dumbbell: the body on the bar, a sphere collider on each end's own object.
    engine::SceneObject& bar = Make("Bar", {0, 3, 0});
    auto& body = bar.AddComponent<engine::Rigidbody>();
    // Keeps the bar level, so that both ends reach the ground and the body's height at rest is one
    // sphere radius.
    body.FreezeRotation = true;
    Record(bar);
    auto end = [&](const std::string& name, float x) -> engine::SphereCollider& {
        // Created below the bar and without a body of its own, which is what makes its collider
        // part of the bar's body.
        engine::SceneObject& o = engine::SceneObject::Create(name, &bar.GetTransform());
        o.GetTransform().SetLocalPosition({x, 0, 0});
        return o.AddComponent<engine::SphereCollider>();
    };
    engine::SphereCollider& left = end("Left", -1.0f);
    engine::SphereCollider& right = end("Right", 1.0f);
    right.Object().SetLayer(5);
    // The collider finds the body above it before any step has run.
    EXPECT_EQ(left.AttachedRigidbody(), &body);
    std::vector<std::string> leftLog;
    left.Object().AddComponent<Recorder>().Log = &leftLog;

    RunFor(2.0);
    EXPECT_NEAR(bar.GetTransform().Position().y, 0.5f, 0.08f);
    EXPECT_NEAR(right.GetTransform().Position().x, 1.0f, 1e-3f);  // the ends stay where they are on the bar
    // The body's object hears both ends land; each end's object hears its own.
    auto runs = Runs(log);
    ASSERT_GE(runs.size(), 2u);
    std::vector<std::string> hits;
    // Leaves out the touches and any exits, as their number depends on how the bar settles; the
    // hits must be one per end, left before right.
    for (const std::string& e : log)
        if (e.rfind("hit:", 0) == 0) hits.push_back(e);
    EXPECT_EQ(hits, (std::vector<std::string>{"hit:Left/Ground", "hit:Right/Ground"}));
    EXPECT_EQ(Runs(leftLog).front(), "hit:Ground");

    // Queries see the end colliders themselves, each on its own layer.
    engine::RaycastHit hit;
    // The ray comes down at x = 1, straight onto the right end. The second ray masks out layer 5,
    // the layer of that end, and goes on to the ground.
    ASSERT_TRUE(engine::Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.HitCollider, &right);
    ASSERT_TRUE(engine::Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit, engine::Physics::Infinity, ~(1 << 5)));
    EXPECT_EQ(hit.Object().Name(), "Ground");
    // Lies inside the left sphere and ends at y = 0.3, above the ground, so nothing else can be in
    // the list.
    auto near = engine::Physics::OverlapSphere({-1, 0.5f, 0}, 0.2f);
    EXPECT_EQ(near, (std::vector<engine::Collider*>{&left}));
}

// The sync passes over what has not changed since the last one; each change, however it is made (above the
// collider, to its settings, to its hierarchy), must still reach the world before the next query.
TEST_F(PhysicsTest, QueriesSeeEveryKindOfChangeToAnUnmovedCollider) {
    // Two parents above the wall, so a change can come from a grandparent, from the direct parent
    // or from the wall itself.
    engine::SceneObject& top = Make("Top", {0, 0, 0});
    engine::SceneObject& middle = engine::SceneObject::Create("Middle", &top.GetTransform());
    engine::SceneObject& wall = engine::SceneObject::Create("Wall", &middle.GetTransform());
    wall.GetTransform().SetLocalPosition({0, 0, 5});
    auto& box = wall.AddComponent<engine::BoxCollider>();
    engine::SceneObject& elsewhere = Make("Elsewhere", {100, 0, 0});
    engine::SceneObject& carrier = Make("Carrier", {0, 0, 0});
    carrier.AddComponent<engine::Rigidbody>().SetKinematic(true);

    // Where a ray along +z from the origin meets the wall, or -1 when it misses.
    auto distance = [](int mask = engine::Physics::AllLayers) {
        engine::RaycastHit hit;
        return engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, mask) ? hit.Distance : -1.0f;
    };
    ASSERT_NEAR(distance(), 4.5f, 0.05f);
    // Also gives the sync a round with nothing to do before the changes start.
    ASSERT_NEAR(distance(), 4.5f, 0.05f);  // a second query with nothing changed sees the same

    struct Case {
        const char* name;
        // Runs when its row is reached, not when the table is built. The changes add up, so the
        // order of the rows matters.
        std::function<void()> change;
        float expected;
        int mask = engine::Physics::AllLayers;
    };
    // The wall's centre starts at z = 5 with half a unit in front of it. The top object adds 2:
    // 6.5. Doubling z puts the centre at 2 + 10 = 12 and the half depth at 1: 11. A size of 3
    // makes the half depth 3: 9. Moving the box's centre by -1, doubled, gives 12 - 2 - 3 = 7.
    // Below the carrier at z = 1 the scale is gone: 1 + 5 - 1 - 1.5 = 3.5.
    const std::vector<Case> cases = {
        {"the top object moved",
         [&] {
             top.GetTransform().SetPosition({0, 0, 2});
         },
         6.5f},
        {"the middle object scaled",
         [&] {
             middle.GetTransform().SetLocalScale({1, 1, 2});
         },
         11.0f},
        {"the middle object turned away",
         [&] {
             middle.GetTransform().SetLocalEulerAngles({0, 90, 0});
         },
         -1},
        {"turned back", [&] { middle.GetTransform().SetLocalRotation(engine::Quaternion::Identity()); },
         11.0f},
        {"the top object deactivated", [&] { top.SetActive(false); }, -1},
        {"and activated again", [&] { top.SetActive(true); }, 11.0f},
        {"the size changed",
         [&] {
             box.Size = {1, 1, 3};
         },
         9.0f},
        {"the centre changed",
         [&] {
             box.Center = {0, 0, -1};
         },
         7.0f},
        {"the layer changed", [&] { wall.SetLayer(6); }, -1, 1 << 3},
        {"moved under a far object keeping its local placement",
         [&] { wall.GetTransform().SetParent(&elsewhere.GetTransform(), false); }, -1},
        {"moved back under the middle object",
         [&] { wall.GetTransform().SetParent(&middle.GetTransform(), false); }, 7.0f},
        {"moved under a body, which carries it away",
         [&] {
             wall.GetTransform().SetParent(&carrier.GetTransform(), false);
             carrier.GetTransform().SetPosition({0, 0, 1});
         },
         3.5f},
        {"switched off", [&] { box.SetEnabled(false); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // No step runs anywhere in the loop, so the query itself has to bring the change into the
        // world.
        EXPECT_NEAR(distance(c.mask), c.expected, 0.05f);
    }
    // Part of the body now: it meets static scenery, which a static collider never does.
    box.SetEnabled(true);
    // Below the carrier the wall's box is centred at z = 5, so the zone is put right on it.
    engine::SceneObject& zone = Make("Zone", {0, 0, 5});
    zone.AddComponent<engine::SphereCollider>().IsTrigger = true;
    Record(zone);
    Step();
    EXPECT_EQ(log, std::vector<std::string>{"enter:Wall"});
}

// Scenery the step does not refresh by itself still meets what moves: scenery moved onto a body standing
// still, and a trigger riding on a body (an object of its own) carried onto scenery standing still.
TEST_F(PhysicsTest, StandingSceneryMeetsBodiesAndTheTriggersTheyCarry) {
    engine::SceneObject& holder = Make("Holder", {5, 0, 0});
    engine::SceneObject& zone = engine::SceneObject::Create("Zone", &holder.GetTransform());
    zone.AddComponent<engine::SphereCollider>().IsTrigger = true;
    Record(zone);
    Probe({0, 0, 0});
    RunFrames(5);
    EXPECT_TRUE(log.empty());
    // Moves the parent and not the zone, which has no body of its own, onto a probe that stands
    // still.
    holder.GetTransform().SetPosition({0, 0, 0});
    Step();
    holder.GetTransform().SetPosition({5, 0, 0});
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"enter:Probe", "exit:Probe"}));

    log.clear();
    Make("Post", {0, 0, 20}).AddComponent<engine::BoxCollider>();
    // The tool rides 2 units ahead, at z = 17, while the post begins at 19.5. With the carrier at
    // 18 the tool is at 20, inside the post, and the carrier's own sphere of radius 0.5 is still
    // short of it.
    engine::SphereCollider& carrier = Probe({0, 0, 15});
    engine::SceneObject& tool = engine::SceneObject::Create("Tool", &carrier.GetTransform());
    tool.AddComponent<engine::SphereCollider>().IsTrigger = true;
    tool.GetTransform().SetLocalPosition({0, 0, 2});
    Record(tool);
    RunFrames(5);
    EXPECT_TRUE(log.empty());
    carrier.GetTransform().SetPosition({0, 0, 18});
    Step();
    // The tool's own recorder hears this, so the trigger is reported on the object that has the
    // collider.
    EXPECT_EQ(log, std::vector<std::string>{"enter:Post"});
}

TEST_F(PhysicsTest, BoundsOfCollidersInWorldSpace) {
    struct Case {
        const char* name;
        engine::Collider* collider;
        Vector3 center, size;
    };
    engine::SceneObject& boxObject = Make("Box", {1, 2, 3});
    // A quarter turn keeps the box parallel to the world's axes, so the expected bounds are exact
    // and just swap x and z.
    boxObject.GetTransform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    boxObject.GetTransform().SetLocalScale({2, 1, 1});
    auto& box = boxObject.AddComponent<engine::BoxCollider>();
    box.Size = {1, 2, 3};
    box.Center = {0, 1, 0};
    engine::SceneObject& sphereObject = Make("Sphere", {0, 0, 0});
    sphereObject.GetTransform().SetLocalScale({1, 3, 2});
    auto& sphere = sphereObject.AddComponent<engine::SphereCollider>();
    auto& capsule = Make("Capsule", {0, 1, 0}).AddComponent<engine::CapsuleCollider>();
    // Zero lays the capsule along x. The height of 4 includes the round ends, so the bounds are 4
    // long and twice the radius across.
    capsule.Direction = 0;
    capsule.Radius = 0.5f;
    capsule.Height = 4.0f;
    auto& plain = Make("Plain", {4, 5, 6}).AddComponent<engine::Collider>();
    // The box's centre is its offset of 1 along y added to the position (1, 2, 3), as a turn about
    // y leaves that offset alone. The sphere is 1 across and its largest scale is 3, hence 3 on
    // each axis. Without a shape the bounds shrink to the object's position.
    const std::vector<Case> cases = {
        // 2 x 2 x 3 after the scale, turned a quarter about y: 3 across x, 2 along z.
        {"a turned, scaled box", &box, {1, 3, 3}, {3, 2, 2}},
        {"a sphere takes its largest scale", &sphere, {0, 0, 0}, {3, 3, 3}},
        {"a capsule along x", &capsule, {0, 1, 0}, {4, 1, 1}},
        {"a collider without a shape", &plain, {4, 5, 6}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Bounds b = c.collider->GetBounds();
        EXPECT_NEAR((b.Center - c.center).Magnitude(), 0.0f, 1e-4f);
        EXPECT_NEAR((b.Size() - c.size).Magnitude(), 0.0f, 1e-4f);
    }
    // The box reaches from -0.5 to 2.5 along x and from 2 to 4 along y and z, so x = 2.4 is just
    // inside and x = 2.6 just outside.
    EXPECT_TRUE(box.GetBounds().Contains({2.4f, 3.9f, 3.9f}));
    EXPECT_FALSE(box.GetBounds().Contains({2.6f, 3, 3}));
}

}  // namespace
