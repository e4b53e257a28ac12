#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class SceneObject;

// What a stopped system does once its last particle has gone.
enum class ParticleSystemStopAction { None, Disable, Destroy, Callback };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

struct ParticleBurst {
    float Time = 0.0f;  // seconds into each cycle
    int Count = 1;
};

struct ParticleCollisionEvent {
    Vector3 Intersection;
    Vector3 Normal;
    Vector3 Velocity;
    Collider* ColliderComponent = nullptr;
};

// A particle emitter simulated without drawing, so that what the game relies on happens: playback,
// emission on a fixed schedule, stop actions and collisions.
//
// Particles are points in world space. Each is born at the emitter's world position, wherever the emitter
// is then (it follows a bone it hangs under), and travels in a straight line along a direction inside the
// cone around the emitter's forward, at StartSpeed for StartLifetime seconds. Directions follow a fixed
// spiral over the cone, the first straight ahead, so runs repeat exactly. Emission: RateOverTime per second
// while emitting, plus the bursts of each cycle. With collisions on, each particle's move of a frame is a
// ray cast on the CollidesWith layers; the first collider on the way (solid or trigger) is hit and the
// particle dies there. After each frame's simulation every object hit gets OnParticleCollision(emitter's
// object) on its behaviours and the emitter's object gets OnParticleCollision(hit object);
// GetCollisionEvents lists that frame's hits on an object.
//
// Simulated in the EndOfFrame phase (after the late callbacks), on scaled time, while active and enabled.
// With PlayOnAwake, a system switched on starts playing at its next simulation (so settings made right after
// it was added still count). Switching the system off clears its particles and stops it without a stop
// action.
class ParticleSystem final : public Behaviour {
  public:
    ParticleSystem();
    ~ParticleSystem() override;

    // Main settings.
    float Duration = 5.0f;
    bool Looping = true;
    bool PlayOnAwake = true;
    float StartLifetime = 5.0f;
    float StartSpeed = 5.0f;
    int MaxParticles = 1000;
    ParticleSystemStopAction StopAction = ParticleSystemStopAction::None;
    // Emission.
    float RateOverTime = 10.0f;
    std::vector<ParticleBurst> Bursts;
    // Shape: the cone's half-angle in degrees around the object's forward.
    float ConeAngle = 25.0f;
    // Collision.
    bool CollisionEnabled = false;
    int CollidesWith = Physics::AllLayers;

    // Starts playback from time 0 unless already playing; with children, every particle system below
    // the object too.
    void Play(bool withChildren = true);
    // Ends emission; StopEmitting lets the particles live out their lifetime, StopEmittingAndClear removes
    // them (and the stop action runs at once).
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes every particle; playback goes on.
    void Clear(bool withChildren = true);

    // From Play until Stop, or until a system that does not loop has passed its duration and lost its
    // last particle.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    // Playing, or still holding particles.
    bool IsAliveWithParticles() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float Time() const { return static_cast<float>(time_); }
    // How far a particle can travel.
    float Range() const { return StartSpeed * StartLifetime; }

    // Appends the last frame's hits on the object's colliders; returns how many.
    int GetCollisionEvents(const SceneObject& other, std::vector<ParticleCollisionEvent>& out) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct ParticlePass;

    // A particle flies a straight line from its birth point, so its place is where it started plus how far
    // it has come.
    struct Particle {
        Vector3 Origin;
        Vector3 Direction;
        float Travelled = 0.0f;
        float Age = 0.0f;
    };
    struct Hit {
        SceneObject* Object;
        ParticleCollisionEvent Event;
    };

    template <class F>
    void ForEachSystem(bool withChildren, F&& f);
    void Simulate(float dt);
    void Emit(int count);
    void Move(float dt);
    void Deliver();
    void Finish();

    std::vector<Particle> particles_;
    std::vector<Hit> hits_;
    double time_ = 0.0;
    double emitDebt_ = 0.0;
    std::uint32_t emitted_ = 0;  // since Play: picks each particle's direction
    bool playing_ = false;
    bool emitting_ = false;
    // The stop action is owed once the last particle has gone.
    bool stopPending_ = false;
    // Switched on with PlayOnAwake: playback starts at the next simulation unless played or stopped first.
    bool awakePlayPending_ = false;
    std::size_t passIndex_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
