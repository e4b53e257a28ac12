/*
 * Checks a particle emitter by running simulated time and counting: what its particles hit, how
 * many are alive, and when playback ends. The fixture builds a one-shot burst emitter and box
 * targets; components on both sides record the callbacks, and the targets ask the emitter how many
 * hits concerned them. The tests then change a few settings, call Play and step time on, so the
 * expected numbers follow from speed, lifetime, duration and emission rate.
 */
#include "engine/rendering/ParticleSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/ParticleStopReceiver.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::ParticleSystem;
using engine::Vector3;

// Counts the particle-collision callbacks its object gets and the hits they list.
class HitCounter : public engine::Behaviour {
  public:
    // Left null on a counter that sits on the emitter itself; that one counts calls and names but
    // no hits.
    ParticleSystem* Emitter = nullptr;
    int Calls = 0;
    int Hits = 0;
    std::vector<std::string> From;
    // Runs once for a frame with hits, however many there were, so the number of hits has to be
    // fetched from the emitter as the events for this object.
    void OnParticleCollision(engine::SceneObject& other) override {
        ++Calls;
        From.push_back(other.Name());
        std::vector<engine::ParticleCollisionEvent> events;
        if (Emitter) Hits += Emitter->GetCollisionEvents(Object(), events);
    }
};

// Sits on the emitter's own object and counts how often the stop action calls back.
class StopListener : public engine::Behaviour, public engine::ParticleStopReceiver {
  public:
    int Stops = 0;
    void OnParticleSystemStopped() override { ++Stops; }
};

class ParticleSystemTest : public testsupport::EngineTest {
  protected:
    // A one-shot burst along +z: 20 particles at 10 m/s for 1 s, so they reach 10 m.
    ParticleSystem& Emitter(engine::Transform* parent = nullptr) {
        engine::SceneObject& o = engine::SceneObject::Create("Emitter", parent);
        ParticleSystem& ps = o.AddComponent<ParticleSystem>();
        // Playback is left to the test, which can first change the settings and place its targets.
        ps.PlayOnAwake = false;
        ps.Looping = false;
        ps.Duration = 0.5f;
        ps.RateOverTime = 0.0f;
        ps.Bursts = {{0.0f, 20}};
        ps.StartSpeed = 10.0f;
        ps.StartLifetime = 1.0f;
        ps.ConeAngle = 10.0f;
        ps.CollisionEnabled = true;
        return ps;
    }
    // Builds a box of the given full size, centred on the position. The counter keeps a plain
    // pointer to the emitter, which must therefore outlive it.
    HitCounter& Target(const char* name, Vector3 at, Vector3 size, ParticleSystem& from, int layer = 0) {
        engine::SceneObject& o = engine::SceneObject::Create(name);
        o.GetTransform().SetPosition(at);
        o.SetLayer(layer);
        o.AddComponent<engine::BoxCollider>().Size = size;
        auto& counter = o.AddComponent<HitCounter>();
        counter.Emitter = &from;
        return counter;
    }
};

struct HitCase {
    const char* what;
    Vector3 at;
    int layer;
    int expected;
};

TEST_F(ParticleSystemTest, ABurstHitsWhatLiesInItsConeAndRangeOnItsLayers) {
    // The boxes are 1 m deep, so the one at 9.4 starts at 8.9 m, inside the 10 m range, and the
    // one at 11 starts at 10.5 m, beyond it. The box off the cone begins at x = 3.5 and ends at z
    // = 5.5, at least 32 degrees from the axis where the cone is set to 10.
    const HitCase cases[] = {
        {"ahead", {0, 0, 5}, 0, 20},
        {"ahead near the end of the range", {0, 0, 9.4f}, 0, 20},
        {"beyond the range", {0, 0, 11.0f}, 0, 0},
        {"off the cone", {5, 0, 5}, 0, 0},
        {"behind", {0, 0, -5}, 0, 0},
        {"on a layer not collided with", {0, 0, 5}, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the objects of the case before, whose target would otherwise still stand in the
        // way.
        engine::Engine::ResetProcessState();
        ParticleSystem& ps = Emitter();
        // All layers but 3, the one the last case puts its target on.
        ps.CollidesWith = ~(1 << 3);
        HitCounter& target = Target("Target", c.at, {3, 3, 1}, ps, c.layer);
        auto& emitterSide = ps.Object().AddComponent<HitCounter>();
        ps.Play();
        // Longer than the 1 s lifetime, so the particles that hit nothing are gone as well.
        RunFor(1.5);
        EXPECT_EQ(target.Hits, c.expected);
        EXPECT_EQ(ps.ParticleCount(), 0);
        // One callback per frame with hits on each side, naming the other object.
        EXPECT_EQ(emitterSide.Calls, target.Calls);
        // A callback needs at least one hit, so there can't be more calls than hits, and no calls
        // at all where no hit is expected.
        EXPECT_LE(target.Calls, c.expected);
        for (const auto& name : target.From) EXPECT_EQ(name, "Emitter");
        for (const auto& name : emitterSide.From) EXPECT_EQ(name, "Target");
    }
}

TEST_F(ParticleSystemTest, AParticleStopsAtTheFirstColliderOnItsWay) {
    ParticleSystem& ps = Emitter();
    HitCounter& nearer = Target("Near", {0, 0, 3}, {3, 3, 0.5f}, ps);
    HitCounter& farther = Target("Far", {0, 0, 6}, {3, 3, 0.5f}, ps);
    // Stands in front of the other two; if it still took part, it could stop particles before they
    // reach "Near".
    auto& trigger = Target("Trigger", {0, 0, 1.5f}, {3, 3, 0.5f}, ps);
    trigger.Object().GetComponent<engine::BoxCollider>()->IsTrigger = true;
    trigger.Object().GetComponent<engine::BoxCollider>()->SetEnabled(false);
    ps.Play();
    RunFor(1.5);
    EXPECT_EQ(nearer.Hits, 20);
    // At 6 m it is well within range, so its zero means that "Near" stopped the whole burst.
    EXPECT_EQ(farther.Hits, 0);
    EXPECT_EQ(trigger.Hits, 0);  // switched off
}

TEST_F(ParticleSystemTest, AnEmitterOnAMovingBoneEmitsFromWhereTheBoneIs) {
    // Ten particles straight ahead, one every 0.1 s; the bone jumps and turns round half-way.
    engine::SceneObject& bone = engine::SceneObject::Create("HalterBone");
    ParticleSystem& ps = Emitter(&bone.GetTransform());
    ps.Bursts.clear();
    ps.RateOverTime = 10.0f;
    // Particles leave at 0.1, 0.2 and so on up to 1.0 s; the extra 0.05 keeps the tenth clear of
    // the end.
    ps.Duration = 1.05f;
    ps.ConeAngle = 0.0f;
    HitCounter& first = Target("First", {0, 0, 3}, {1, 1, 1}, ps);
    HitCounter& second = Target("Second", {10, 0, -3}, {1, 1, 1}, ps);
    HitCounter& between = Target("Between", {5, 0, 3}, {1, 1, 1}, ps);
    ps.Play();
    // Stops between two emissions: five particles are out by 0.5 s, and the sixth leaves at 0.6 s
    // from the new pose.
    RunFor(0.55);
    // The half turn about y makes forward point along -z, towards "Second" at z = -3.
    bone.GetTransform().SetPositionAndRotation({10, 0, 0}, engine::Quaternion::Euler(0, 180, 0));
    RunFor(1.5);
    // The fifth particle was only about half a metre out when the bone jumped, yet it still
    // arrives: particles in flight don't follow the emitter.
    EXPECT_EQ(first.Hits, 5);
    EXPECT_EQ(second.Hits, 5);
    // Would catch particles emitted from a point blended between the bone's two places.
    EXPECT_EQ(between.Hits, 0);
}

TEST_F(ParticleSystemTest, PlaybackRunsItsDurationAndTheStopActionOnceTheLastParticleIsGone) {
    ParticleSystem& ps = Emitter();
    ps.StopAction = engine::ParticleSystemStopAction::Callback;
    auto& listener = ps.Object().AddComponent<StopListener>();
    ps.Play();
    RunFor(0.3);
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsEmitting());
    EXPECT_EQ(ps.ParticleCount(), 20);
    RunFor(0.3);  // past the duration; the particles still fly
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_EQ(listener.Stops, 0);
    // Now at 1.1 s, past the 1 s life of the particles born at the start.
    RunFor(0.5);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_EQ(listener.Stops, 1);
    RunFor(1.0);
    EXPECT_EQ(listener.Stops, 1);

    // Play while playing changes nothing; a stop lets the particles live on, then the action runs.
    ps.Play();
    RunFor(0.1);
    ps.Play();
    // A restart would have put the time back to 0.
    EXPECT_NEAR(ps.Time(), 0.1f, 1e-4f);
    ps.Stop();
    // After an explicit Stop, IsPlaying is false at once, although 20 particles still fly; when
    // the duration ran out above, it stayed true until they were gone.
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_EQ(ps.ParticleCount(), 20);
    EXPECT_EQ(listener.Stops, 1);
    RunFor(1.0);
    EXPECT_EQ(listener.Stops, 2);

    // Stop-and-clear runs it at once; Clear alone only empties.
    ps.Play();
    RunFor(0.1);
    ps.Clear();
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.IsPlaying());
    ps.Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(listener.Stops, 3);
    // Stopping a system that is already stopped and empty must not run the action again.
    ps.Stop();
    EXPECT_EQ(listener.Stops, 3);
}

TEST_F(ParticleSystemTest, ALoopingSystemEmitsOnItsScheduleUntilStopped) {
    ParticleSystem& ps = Emitter();
    ps.CollisionEnabled = false;
    ps.Looping = true;
    ps.Duration = 1.0f;
    ps.Bursts = {{0.5f, 3}};
    ps.RateOverTime = 4.0f;
    // Longer than the whole test, so no particle dies and the count equals the number emitted.
    ps.StartLifetime = 10.0f;
    ps.Play();
    RunFor(2.2, 0.1);
    EXPECT_TRUE(ps.IsPlaying());
    // 4 per second for 2.2 s, plus the bursts at 0.5 and 1.5.
    EXPECT_EQ(ps.ParticleCount(), 8 + 6);
    RunFor(1.0, 0.7);  // frames longer than the burst spacing still emit each burst once
    // At 3.2 s the rate has given 12 whole particles (3.2 * 4 = 12.8), and the bursts at 0.5, 1.5
    // and 2.5 s have given 9.
    EXPECT_EQ(ps.ParticleCount(), 12 + 9);
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystemsOnlyWhenAsked) {
    ParticleSystem& parent = Emitter();
    engine::SceneObject& child = engine::SceneObject::Create("Child", &parent.GetTransform());
    ParticleSystem& inner = child.AddComponent<ParticleSystem>();
    inner.PlayOnAwake = false;
    parent.Play(false);
    EXPECT_FALSE(inner.IsPlaying());
    // The parent is already playing, yet the call must still reach the child; its default includes
    // children.
    parent.Play();
    EXPECT_TRUE(inner.IsPlaying());
    parent.Stop(false);
    EXPECT_TRUE(inner.IsPlaying());
    parent.Stop();
    EXPECT_FALSE(inner.IsPlaying());
}

TEST_F(ParticleSystemTest, StopActionsDisableOrDestroyTheObject) {
    ParticleSystem& a = Emitter();
    a.StopAction = engine::ParticleSystemStopAction::Disable;
    ParticleSystem& b = Emitter();
    b.StopAction = engine::ParticleSystemStopAction::Destroy;
    // The reference tests false once the object is destroyed, so the end can be checked without
    // touching the object; "b" itself must not be used after that.
    engine::Ref<engine::SceneObject> destroyed(&b.Object());
    engine::SceneObject& disabled = a.Object();
    a.Play();
    b.Play();
    // Past the 1 s lifetime, so both systems have ended and run their stop actions.
    RunFor(2.0);
    EXPECT_FALSE(disabled.ActiveSelf());
    EXPECT_FALSE(destroyed);
}

TEST_F(ParticleSystemTest, AnObjectSwitchedOffLosesItsParticlesAndPlaysAgainOnAwake) {
    ParticleSystem& ps = Emitter();
    ps.PlayOnAwake = true;
    ps.Looping = true;
    // The component was added with PlayOnAwake off by the fixture, so switching the object off and
    // on gives the new setting its chance to start playback.
    ps.Object().SetActive(false);
    ps.Object().SetActive(true);
    RunFrames(1);
    EXPECT_TRUE(ps.IsPlaying());
    RunFor(0.2);
    // At about 0.2 s the loop of 0.5 s hasn't come round, so there has been one burst.
    EXPECT_EQ(ps.ParticleCount(), 20);
    ps.Object().SetActive(false);
    // No frame runs in between: switching off empties and stops the system immediately.
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
}

}  // namespace
