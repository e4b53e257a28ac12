/*
 * Steps every enabled emitter once per frame and turns ray hits into callbacks. ParticlePass keeps
 * the list of enabled systems and calls Simulate on each, which emits, moves the particles,
 * delivers the hits and then runs an owed stop action. hits_ is emptied at the start of each step,
 * so its contents stay readable until the next one.
 */
#include "engine/rendering/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/RunList.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/ParticleStopReceiver.h"

namespace engine {

namespace {

// A cycle shorter than this would make the emission schedule spin.
constexpr double kMinDuration = 0.05;
// A frame spanning more cycles than this emits the bursts of the last ones only.
constexpr int kMaxCyclesPerFrame = 64;

// The n-th direction of the spiral over a cone of the given half-angle around +z: even coverage, the
// first straight ahead.
Vector3 ConeDirection(std::uint32_t n, float halfAngleDegrees) {
    const double golden = 0.6180339887498949;
    const double goldenAngle = 2.399963229728653;
    double u = std::fmod(n * golden, 1.0);
    // The square root evens out the spread, since the area within a polar angle grows with about
    // its square: u = 0.25 lands at half the half-angle. n = 0 gives u = 0, the axis itself.
    double polar =
        std::clamp(static_cast<double>(halfAngleDegrees), 0.0, 180.0) * (Mathf::PI / 180.0) * std::sqrt(u);
    double azimuth = std::fmod(n * goldenAngle, 2.0 * Mathf::PI);
    double s = std::sin(polar);
    return {static_cast<float>(s * std::cos(azimuth)), static_cast<float>(s * std::sin(azimuth)),
            static_cast<float>(std::cos(polar))};
}

}  // namespace

struct ParticlePass {
    static RunList<ParticleSystem>& List() {
        static ProcessLocal<RunList<ParticleSystem>> list(
            [](RunList<ParticleSystem>& l) { l.Clear(SlotOf); });
        // Initialised on the first use of the list only, so the frame hook is registered once
        // however many systems come and go.
        static const bool hooked = [] {
            Engine::AddPhaseHook(FramePhase::EndOfFrame, [] {
                float dt = Time::DeltaTime();
                List().Run([dt](ParticleSystem& p) { p.Simulate(dt); }, SlotOf);
            });
            return true;
        }();
        (void)hooked;
        return *list;
    }
    static std::size_t& SlotOf(ParticleSystem& p) { return p.passIndex_; }
};

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() {
    ParticlePass::List().Remove(*this, passIndex_);
}

void ParticleSystem::OnEnable() {
    ParticlePass::List().Add(*this, passIndex_);
    awakePlayPending_ = true;
}

void ParticleSystem::OnDisable() {
    ParticlePass::List().Remove(*this, passIndex_);
    particles_.clear();
    hits_.clear();
    playing_ = emitting_ = stopPending_ = awakePlayPending_ = false;
}

template <class F>
void ParticleSystem::ForEachSystem(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : Object().GetComponentsInChildren<ParticleSystem>()) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(withChildren, [](ParticleSystem& p) {
        // playing_ stays true after a non-looping system has ceased emitting, until its last
        // particle has gone, so Play during that tail changes nothing.
        if (!p.IsActiveAndEnabled() || p.playing_) return;
        p.awakePlayPending_ = false;
        p.playing_ = p.emitting_ = true;
        // Playing again while old particles still fly cancels the owed stop action; those
        // particles live on beside the new ones.
        p.stopPending_ = false;
        p.time_ = 0.0;
        p.emitDebt_ = 0.0;
        p.emitted_ = 0;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEachSystem(withChildren, [behavior](ParticleSystem& p) {
        p.awakePlayPending_ = false;
        // An idle system owes no stop action. One that is already stopping passes, so a second
        // Stop with StopEmittingAndClear can cut short a gentle one.
        if (!p.playing_ && !p.stopPending_) return;
        p.playing_ = p.emitting_ = false;
        p.stopPending_ = true;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.particles_.clear();
        if (p.particles_.empty()) p.Finish();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    // An owed stop action is not run here; the next Simulate finds the system empty and runs it.
    ForEachSystem(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

int ParticleSystem::GetCollisionEvents(const SceneObject& other,
                                       std::vector<ParticleCollisionEvent>& out) const {
    int n = 0;
    for (const Hit& h : hits_)
        if (h.Object == &other) {
            out.push_back(h.Event);
            ++n;
        }
    return n;
}

void ParticleSystem::Emit(int count) {
    const Transform& t = GetTransform();
    Vector3 origin = t.Position();
    Quaternion rotation = t.Rotation();
    // Particles beyond the room are dropped, not postponed: with a maximum of 1000 and 990 alive,
    // Emit(25) adds 10. The floor of 0 covers a maximum lowered below the live count.
    int room = std::max(0, MaxParticles - static_cast<int>(particles_.size()));
    for (int i = 0; i < std::min(count, room); ++i) {
        particles_.push_back({origin, rotation * ConeDirection(emitted_++, ConeAngle), 0.0f, 0.0f});
    }
}

void ParticleSystem::Simulate(float dt) {
    hits_.clear();
    if (awakePlayPending_ && PlayOnAwake) Play(false);
    awakePlayPending_ = false;
    if (!playing_ && !stopPending_ && particles_.empty()) return;
    if (emitting_) {
        // A NaN duration must not get through: it would fail every end < duration test and keep a
        // looping system in the loop below forever.
        double duration =
            std::isfinite(Duration) ? std::max(static_cast<double>(Duration), kMinDuration) : kMinDuration;
        double left =
            Looping ? static_cast<double>(dt) : std::clamp(duration - time_, 0.0, static_cast<double>(dt));
        if (std::isfinite(RateOverTime) && RateOverTime > 0.0f) {
            // Fractions carry over between frames: at 10 per second and frames of 0.016 s the debt
            // grows by 0.16, so the seventh frame reaches 1.12, emits one particle and keeps 0.12.
            emitDebt_ += RateOverTime * left;
            double whole = std::floor(emitDebt_);
            emitDebt_ -= whole;
            Emit(static_cast<int>(std::min(whole, static_cast<double>(MaxParticles))));
        }
        // Whole cycles are cut, which keeps the position within the cycle: with a duration of 1
        // and 70.5 s left, 6 cycles go and 64.5 s remain.
        if (left > kMaxCyclesPerFrame * duration)
            left -= std::floor(left / duration - kMaxCyclesPerFrame) * duration;
        // The bursts whose time the cycle passes, cycle after cycle.
        double from = time_;
        // Each pass covers one cycle's half-open range, so a burst on a frame boundary fires once.
        // With a duration of 5, time 4.9 and a step of 0.3, the passes cover 4.9 to 5 and then 0
        // to 0.2.
        while (true) {
            double end = from + left;
            for (const ParticleBurst& b : Bursts)
                if (b.Time >= from && b.Time < std::min(end, duration)) Emit(b.Count);
            if (end < duration) {
                time_ = end;
                break;
            }
            if (!Looping) {
                time_ = duration;
                emitting_ = false;
                stopPending_ = true;
                break;
            }
            left = end - duration;
            from = 0.0;
        }
    }
    Move(dt);
    Deliver();
    // Tested after Deliver, whose callbacks may stop or disable this system; Finish lowers
    // stopPending_, so the action is not run twice.
    if (stopPending_ && particles_.empty()) Finish();
}

// Survivors are packed to the front in their order. kept never passes i, so only slots already
// read are overwritten.
void ParticleSystem::Move(float dt) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        // The last step is cut to the lifetime left, so no particle outflies Range: at age 4.99 of
        // 5, a frame of 0.02 s moves it for 0.01 s.
        float step = StartSpeed * std::min(dt, std::max(0.0f, StartLifetime - p.Age));
        if (CollisionEnabled && step > 0.0f) {
            // Cast from the birth point, not from where the last frame ended: a cast that starts on a
            // collider's surface (as a frame's end can) would not see it.
            RaycastHit hit;
            // A particle 3 units out that moves 0.1 casts 3.1 from its birth point: a hit at 3.05
            // counts, one at 2 lies behind it and leads to the second cast.
            bool struck = Physics::Raycast(p.Origin, p.Direction, hit, p.Travelled + step, CollidesWith);
            // Something that moved into the path behind the particle hides what lies ahead: look ahead only.
            if (struck && hit.Distance < p.Travelled - 1e-4f)
                struck = Physics::Raycast(p.Origin + p.Direction * p.Travelled, p.Direction, hit, step,
                                          CollidesWith);
            if (struck) {
                hits_.push_back(
                    {&hit.Object(), {hit.Point, hit.Normal, p.Direction * StartSpeed, hit.HitCollider}});
                continue;
            }
        }
        p.Travelled += step;
        p.Age += dt;
        // The tolerance absorbs rounding in the summed frame times, which could otherwise keep a
        // particle for one more frame.
        if (p.Age >= StartLifetime - 1e-6f) continue;
        particles_[kept++] = p;
    }
    particles_.resize(kept);
}

void ParticleSystem::Deliver() {
    if (hits_.empty()) return;
    // Receivers are gathered before any callback runs, because a callback may disable this system
    // and so clear hits_. An object hit several times is listed once.
    std::vector<SceneObject*> objects;
    for (const Hit& h : hits_)
        if (std::find(objects.begin(), objects.end(), h.Object) == objects.end()) objects.push_back(h.Object);
    SceneObject& emitter = Object();
    auto send = [](SceneObject& to, SceneObject& other) {
        // Checked at each send, since an earlier callback may have destroyed either side.
        if (to.IsPendingDestroy()) return;
        for (Behaviour* b : to.GetComponents<Behaviour>())
            if (b->IsAlive() && b->IsAwake()) Engine::Guard([&] { b->OnParticleCollision(other); });
    };
    for (SceneObject* o : objects) {
        send(*o, emitter);
        send(emitter, *o);
    }
}

void ParticleSystem::Finish() {
    // Lowered before the action, so a callback that calls Play restarts the system and nothing
    // afterwards undoes it.
    playing_ = emitting_ = stopPending_ = false;
    switch (StopAction) {
        case ParticleSystemStopAction::None:
            break;
        case ParticleSystemStopAction::Disable:
            Object().SetActive(false);
            break;
        case ParticleSystemStopAction::Destroy:
            SceneObject::Destroy(Object());
            break;
        case ParticleSystemStopAction::Callback:
            for (const auto& c : Object().Components())
                if (auto* r = dynamic_cast<ParticleStopReceiver*>(c.get()))
                    Engine::Guard([r] { r->OnParticleSystemStopped(); });
            break;
    }
}

}  // namespace engine
