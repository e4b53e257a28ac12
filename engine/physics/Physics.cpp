#include "engine/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
constexpr float kMinSize = 1e-4f;
constexpr float kMaxRay = 1e6f;

// What a collider's library object was built from; a change rebuilds it.
struct Build {
    Collider::ShapeKind Kind = Collider::ShapeKind::None;
    Vector3 Dims, Center, Scale;
    bool Trigger = false;
    Rigidbody* Body = nullptr;  // set when the collider is its body's shape
    bool Kinematic = false;
    float Mass = 0.0f;
    bool FreezeRotation = false;
    int Layer = 0;
    bool HasBody = false;  // a rigid body on the object, whether or not this is its shape
    bool operator==(const Build&) const = default;
};

struct Entry {
    Build Built;
    std::unique_ptr<btCollisionShape> Child;
    std::unique_ptr<btCompoundShape> Compound;
    std::unique_ptr<btCollisionObject> Object;  // a btRigidBody when Built.Body is set
};

using Pair = std::pair<Collider*, Collider*>;
Pair MakePair(Collider* a, Collider* b) {
    return a < b ? Pair{a, b} : Pair{b, a};
}

struct State {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::map<Collider*, Entry> entries;
    std::set<Pair> triggers;
    std::set<Pair> collisions;
    std::array<std::uint32_t, 32> ignore{};
    Vector3 gravity{0.0f, -9.81f, 0.0f};

    State() { world.setGravity(ToBt(gravity)); }
    ~State() {
        for (auto& [c, e] : entries) world.removeCollisionObject(e.Object.get());
    }
};

std::vector<Collider*>& Colliders() {
    static std::vector<Collider*> all;  // follows component lifetime, not process resets
    return all;
}
std::unique_ptr<State>& StatePtr() {
    static ProcessLocal<std::unique_ptr<State>> s;
    return *s;
}
State& S() {
    auto& s = StatePtr();
    if (!s) s = std::make_unique<State>();
    return *s;
}

void EnsureHook() {
    static const bool hooked = [] {
        Engine::AddPhaseHook(FramePhase::Physics, [] { PhysicsWorld::Step(Time::FixedDeltaTime()); });
        return true;
    }();
    (void)hooked;
}

bool Usable(const Component& c) {
    return c.IsAlive() && !c.IsPendingDestroy() && !c.Object().IsPendingDestroy() &&
           c.Object().ActiveInHierarchy();
}

Rigidbody* BodyOf(const Collider& c) {
    Rigidbody* b = c.Object().GetComponent<Rigidbody>();
    return b && Usable(*b) ? b : nullptr;
}

bool Wanted(const Collider& c) {
    return c.Enabled() && Usable(c) && c.Describe().Kind != Collider::ShapeKind::None;
}

// The collider whose shape the body takes: its object's first enabled solid one, else its first trigger
// (a body of triggers only still falls and moves, passing through everything).
Collider* MainCollider(const Rigidbody& b) {
    Collider* trigger = nullptr;
    for (Collider* c : b.Object().GetComponents<Collider>()) {
        if (!Wanted(*c)) continue;
        if (!c->IsTrigger) return c;
        if (!trigger) trigger = c;
    }
    return trigger;
}

bool LayersCollide(const State& s, int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (s.ignore[static_cast<std::size_t>(a)] & (1u << b)) == 0;
}

Collider* ColliderOf(const btCollisionObject* o) {
    return static_cast<Collider*>(o->getUserPointer());
}

std::unique_ptr<btCollisionShape> MakeShape(const Build& b) {
    Vector3 s{std::fabs(b.Scale.x), std::fabs(b.Scale.y), std::fabs(b.Scale.z)};
    switch (b.Kind) {
        case Collider::ShapeKind::Box: {
            Vector3 h{std::max(kMinSize, std::fabs(b.Dims.x) * s.x * 0.5f),
                      std::max(kMinSize, std::fabs(b.Dims.y) * s.y * 0.5f),
                      std::max(kMinSize, std::fabs(b.Dims.z) * s.z * 0.5f)};
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            box->setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.5f));
            return box;
        }
        case Collider::ShapeKind::Sphere: {
            float r = std::max(kMinSize, std::fabs(b.Dims.x) * std::max({s.x, s.y, s.z}));
            return std::make_unique<btSphereShape>(r);
        }
        case Collider::ShapeKind::Capsule: {
            int axis = std::clamp(static_cast<int>(b.Dims.z), 0, 2);
            float along = axis == 0 ? s.x : axis == 1 ? s.y : s.z;
            float across = axis == 0   ? std::max(s.y, s.z)
                           : axis == 1 ? std::max(s.x, s.z)
                                       : std::max(s.x, s.y);
            float r = std::max(kMinSize, std::fabs(b.Dims.x) * across);
            float cyl = std::max(0.0f, std::fabs(b.Dims.y) * along - 2.0f * r);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
            return std::make_unique<btCapsuleShape>(r, cyl);
        }
        case Collider::ShapeKind::None:
            break;
    }
    return nullptr;
}

void Remove(State& s, Collider* c) {
    auto it = s.entries.find(c);
    if (it != s.entries.end()) {
        s.world.removeCollisionObject(it->second.Object.get());
        s.entries.erase(it);
    }
}

// Drops every pair of the collider without callbacks.
void DropPairs(State& s, Collider* c) {
    std::erase_if(s.triggers, [c](const Pair& p) { return p.first == c || p.second == c; });
    std::erase_if(s.collisions, [c](const Pair& p) { return p.first == c || p.second == c; });
}

void AddToWorld(State& s, Collider* c, const Build& b) {
    Entry e;
    e.Built = b;
    e.Child = MakeShape(b);
    e.Compound = std::make_unique<btCompoundShape>();
    btTransform local(btQuaternion::getIdentity(), ToBt(Vector3::Scale(b.Center, b.Scale)));
    e.Compound->addChildShape(local, e.Child.get());
    if (b.Body) {
        btScalar mass = b.Kinematic ? 0.0f : b.Mass;
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) e.Compound->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.Compound.get(), inertia);
        auto body = std::make_unique<btRigidBody>(info);
        if (b.Kinematic)
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (b.FreezeRotation) body->setAngularFactor(0.0f);
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setUserPointer(c);
        e.Object = std::move(body);
    } else {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(e.Compound.get());
        // Moved from the transform each step: kinematic, so dynamic bodies meet it as a moving wall.
        obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                               (b.Trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        obj->setActivationState(DISABLE_DEACTIVATION);
        obj->setUserPointer(c);
        e.Object = std::move(obj);
    }
    if (b.Trigger && b.Body)
        e.Object->setCollisionFlags(e.Object->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // In the map before the library sees it: its pair filter looks entries up.
    Entry& placed = s.entries[c] = std::move(e);
    if (b.Body) {
        s.world.addRigidBody(static_cast<btRigidBody*>(placed.Object.get()), -1, -1);
    } else {
        s.world.addCollisionObject(placed.Object.get(), -1, -1);
    }
}

btTransform PoseOf(const Transform& t) {
    Vector3 p = t.Position();
    Quaternion q = t.Rotation();
    return btTransform(ToBt(q), ToBt(p));
}

// Pairs the layer matrix rules out, and an object's colliders among themselves, never meet.
struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = ColliderOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        auto* b = ColliderOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        if (&a->Object() == &b->Object()) return false;
        auto& s = *StatePtr();
        if (!LayersCollide(s, a->Object().Layer(), b->Object().Layer())) return false;
        auto ea = s.entries.find(a), eb = s.entries.find(b);
        if (ea == s.entries.end() || eb == s.entries.end()) return false;
        // Static scenery never meets static scenery.
        if (!ea->second.Built.HasBody && !eb->second.Built.HasBody) return false;
        // Two triggers never meet; a solid body's response is ruled by the contact flags.
        return !(a->IsTrigger && b->IsTrigger);
    }
};

void SyncImpl(State& s, bool stepping) {
    static Filter filter;
    s.world.getPairCache()->setOverlapFilterCallback(&filter);
    for (Collider* c : Colliders()) {
        if (stepping && PhysicsWorld::TakeDropped(*c)) DropPairs(s, c);
        if (!Wanted(*c)) {
            if (s.entries.count(c)) {
                Remove(s, c);
                DropPairs(s, c);
            }
            continue;
        }
        Collider::Shape shape = c->Describe();
        Build b;
        b.Kind = shape.Kind;
        b.Dims = {Finite(shape.Dims.x, 0.5f), Finite(shape.Dims.y, 1.0f), Finite(shape.Dims.z, 1.0f)};
        b.Center = c->Center;
        b.Scale = c->GetTransform().LossyScale();
        b.Trigger = c->IsTrigger;
        b.Layer = c->Object().Layer();
        Rigidbody* owner = BodyOf(*c);
        b.HasBody = owner != nullptr;
        if (Rigidbody* body = owner; body && MainCollider(*body) == c) {
            b.Body = body;
            b.Kinematic = body->IsKinematic();
            b.Mass = body->Mass();
            b.FreezeRotation = body->FreezeRotation;
        }
        auto it = s.entries.find(c);
        if (it == s.entries.end() || !(it->second.Built == b)) {
            Remove(s, c);
            AddToWorld(s, c, b);
            it = s.entries.find(c);
        }
        Entry& e = it->second;
        Transform& t = c->GetTransform();
        if (Rigidbody* body = e.Built.Body; body && stepping) {
            PhysicsWorld::ApplyMoves(*body, t);
            auto* rb = static_cast<btRigidBody*>(e.Object.get());
            rb->setWorldTransform(PoseOf(t));
            if (!body->IsKinematic()) {
                rb->setGravity(body->UseGravity ? ToBt(s.gravity) : btVector3(0, 0, 0));
                rb->setLinearVelocity(ToBt(body->Velocity()));
                rb->setAngularVelocity(body->FreezeRotation ? btVector3(0, 0, 0)
                                                            : ToBt(body->AngularVelocity()));
                rb->applyCentralForce(ToBt(PhysicsWorld::TakeForce(*body)));
            } else {
                PhysicsWorld::TakeForce(*body);
            }
        } else {
            e.Object->setWorldTransform(PoseOf(t));
        }
        s.world.updateSingleAabb(e.Object.get());
    }
}

struct Contact {
    enum Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter } What;
    Ref<Collider> A, B;
    Vector3 Point;
};

void Deliver(Collider& self, Collider& other, Contact::Kind what, Vector3 point) {
    SceneObject& o = self.Object();
    if (o.IsPendingDestroy()) return;
    Collision col;
    if (what == Contact::CollisionEnter) {
        col.Other = &other;
        col.OtherRigidbody = BodyOf(other);
        Rigidbody* mine = BodyOf(self);
        col.RelativeVelocity = (mine ? mine->Velocity() : Vector3{}) -
                               (col.OtherRigidbody ? col.OtherRigidbody->Velocity() : Vector3{});
        col.Point = point;
    }
    for (Behaviour* b : o.GetComponents<Behaviour>()) {
        if (!b->IsAlive() || !b->IsAwake()) continue;
        switch (what) {
            case Contact::TriggerEnter:
                b->OnTriggerEnter(other);
                break;
            case Contact::TriggerStay:
                b->OnTriggerStay(other);
                break;
            case Contact::TriggerExit:
                b->OnTriggerExit(other);
                break;
            case Contact::CollisionEnter:
                b->OnCollisionEnter(col);
                break;
        }
    }
}

}  // namespace

void PhysicsWorld::Register(Collider& c) {
    EnsureHook();
    Colliders().push_back(&c);
}

void PhysicsWorld::Forget(Collider& c) {
    std::erase(Colliders(), &c);
    if (auto& s = StatePtr()) {
        Remove(*s, &c);
        DropPairs(*s, &c);
    }
}

void PhysicsWorld::Register(Rigidbody&) {
    EnsureHook();
}
void PhysicsWorld::Forget(Rigidbody&) {}  // its collider is rebuilt as a plain one at the next sync

void PhysicsWorld::Step(float dt) {
    if (Colliders().empty() && !StatePtr()) return;
    State& s = S();
    SyncImpl(s, true);
    if (dt > 0.0f && std::isfinite(dt)) s.world.stepSimulation(dt, 0, dt);

    // Dynamic bodies write their pose and velocity back.
    for (auto& [c, e] : s.entries) {
        Rigidbody* body = e.Built.Body;
        if (!body || body->IsKinematic()) continue;
        auto* rb = static_cast<btRigidBody*>(e.Object.get());
        const btTransform& w = rb->getWorldTransform();
        Transform& t = c->GetTransform();
        t.SetPosition(FromBt(w.getOrigin()));
        if (!body->FreezeRotation) t.SetRotation(FromBt(w.getRotation()));
        PhysicsWorld::SetVelocities(*body, FromBt(rb->getLinearVelocity()), FromBt(rb->getAngularVelocity()));
    }

    // This step's touching pairs.
    std::set<Pair> triggers, collisions;
    std::map<Pair, Vector3> points;
    int n = s.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = s.dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        Collider* a = ColliderOf(m->getBody0());
        Collider* b = ColliderOf(m->getBody1());
        if (!a || !b || !s.entries.count(a) || !s.entries.count(b)) continue;
        if (!LayersCollide(s, a->Object().Layer(), b->Object().Layer())) continue;
        Rigidbody* ra = BodyOf(*a);
        Rigidbody* rbb = BodyOf(*b);
        if (!ra && !rbb) continue;  // static scenery meets nothing
        Pair p = MakePair(a, b);
        if (a->IsTrigger || b->IsTrigger) {
            triggers.insert(p);
        } else if ((ra && !ra->IsKinematic()) || (rbb && !rbb->IsKinematic())) {
            collisions.insert(p);
            points[p] = FromBt(m->getContactPoint(0).getPositionWorldOnB());
        }
    }

    std::vector<Contact> events;
    for (const Pair& p : triggers)
        events.push_back(
            {s.triggers.count(p) ? Contact::TriggerStay : Contact::TriggerEnter, p.first, p.second, {}});
    for (const Pair& p : s.triggers)
        if (!triggers.count(p)) events.push_back({Contact::TriggerExit, p.first, p.second, {}});
    for (const Pair& p : collisions)
        if (!s.collisions.count(p)) events.push_back({Contact::CollisionEnter, p.first, p.second, points[p]});
    s.triggers = std::move(triggers);
    s.collisions = std::move(collisions);

    for (const Contact& ev : events) {
        // A callback may have destroyed either side; destroyed colliders have left the world.
        Collider* a = ev.A.Get();
        Collider* b = ev.B.Get();
        if (!a || !b) continue;
        Deliver(*a, *b, ev.What, ev.Point);
        if ((a = ev.A.Get()) && (b = ev.B.Get())) Deliver(*b, *a, ev.What, ev.Point);
    }
}

// ---- Collider and Rigidbody members that need the world ----

Collider::Collider() {
    PhysicsWorld::Register(*this);
}
Collider::~Collider() {
    PhysicsWorld::Forget(*this);
}

void Collider::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled) droppedSinceStep_ = true;
}

Vector3 Collider::BoundsCenter() const {
    return GetTransform().TransformPoint(Center);
}

Rigidbody* Collider::AttachedRigidbody() const {
    return BodyOf(*this);
}

Rigidbody::Rigidbody() {
    PhysicsWorld::Register(*this);
}
Rigidbody::~Rigidbody() {
    PhysicsWorld::Forget(*this);
}

void Rigidbody::SetMass(float mass) {
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Warning("Rigidbody: a mass must be a positive number; kept the old one");
        return;
    }
    mass_ = mass;
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    if (kinematic) pendingForce_ = {};
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (kinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ = pendingForce_ + force;
            break;
        case ForceMode::Acceleration:
            pendingForce_ = pendingForce_ + force * mass_;
            break;
        case ForceMode::Impulse:
            velocity_ = velocity_ + force * (1.0f / mass_);
            break;
        case ForceMode::VelocityChange:
            velocity_ = velocity_ + force;
            break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    AddForce(GetTransform().Rotation() * force, mode);
}

Vector3 Rigidbody::Position() const {
    return hasMove_ ? movePosition_ : GetTransform().Position();
}

void Rigidbody::MovePosition(Vector3 p) {
    hasMove_ = true;
    movePosition_ = p;
}

void Rigidbody::MoveRotation(Quaternion q) {
    hasRotate_ = true;
    moveRotation_ = q.Normalized();
}

// ---- Queries and settings ----

SceneObject& RaycastHit::Object() const {
    return HitCollider->Object();
}

Vector3 Physics::Gravity() {
    return S().gravity;
}
void Physics::SetGravity(Vector3 g) {
    S().gravity = g;
    S().world.setGravity(ToBt(g));
}

namespace {
bool InMask(const Collider& c, int mask) {
    int layer = c.Object().Layer();
    return layer >= 0 && layer < 32 && (static_cast<std::uint32_t>(mask) & (1u << layer)) != 0;
}

struct NearestRay : btCollisionWorld::ClosestRayResultCallback {
    NearestRay(const btVector3& from, const btVector3& to, int mask)
        : ClosestRayResultCallback(from, to), mask_(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* c = ColliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return c && InMask(*c, mask_);
    }
    int mask_;
};

struct SphereContacts : btCollisionWorld::ContactResultCallback {
    explicit SphereContacts(int mask) : mask_(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* c = ColliderOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return c && InMask(*c, mask_);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0.0f) return 0;
        for (const btCollisionObjectWrapper* w : {w0, w1})
            if (Collider* c = ColliderOf(w->getCollisionObject())) found.insert(c);
        return 0;
    }
    int mask_;
    std::set<Collider*> found;
};
}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    float len = direction.Magnitude();
    if (!(len > 0.0f) || !std::isfinite(len) || !(maxDistance >= 0.0f)) return false;
    float dist = std::min(maxDistance, kMaxRay);
    Vector3 dir = direction * (1.0f / len);
    State& s = S();
    SyncImpl(s, false);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    NearestRay cb(from, to, layerMask);
    s.world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit.HitCollider = ColliderOf(cb.m_collisionObject);
    hit.Point = FromBt(cb.m_hitPointWorld);
    hit.Normal = FromBt(cb.m_hitNormalWorld);
    hit.Distance = cb.m_closestHitFraction * dist;
    return hit.HitCollider != nullptr;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask) {
    if (!(radius >= 0.0f) || !std::isfinite(radius)) return {};
    State& s = S();
    SyncImpl(s, false);
    btSphereShape sphere(std::max(kMinSize, radius));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    SphereContacts cb(layerMask);
    s.world.contactTest(&probe, cb);
    std::vector<Collider*> out;
    for (Collider* c : Colliders())  // registration order, so results do not depend on addresses
        if (cb.found.count(c)) out.push_back(c);
    return out;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Error("Physics.IgnoreLayerCollision: layers are 0 to 31");
        return;
    }
    State& s = S();
    auto& m = s.ignore;
    auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    if (ignore) {
        m[ua] |= 1u << b;
        m[ub] |= 1u << a;
    } else {
        m[ua] &= ~(1u << b);
        m[ub] &= ~(1u << a);
    }
    // Every pair is found again under the new matrix at the next sync; touching pairs keep their state.
    for (auto& [c, e] : s.entries) s.world.removeCollisionObject(e.Object.get());
    s.entries.clear();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return !LayersCollide(S(), a, b);
}

}  // namespace engine
