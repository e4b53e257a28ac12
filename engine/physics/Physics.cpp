#include "engine/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <unordered_map>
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

namespace detail {
std::uint64_t& ColliderSettingChanges() {
    static std::uint64_t changes =
        0;  // never restarts, so no sync mistakes another state's count for its own
    return changes;
}
}  // namespace detail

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

// One collider's part of a library object, as it was built; a change rebuilds the object.
struct Part {
    Collider* C = nullptr;
    Collider::ShapeKind Kind = Collider::ShapeKind::None;
    Vector3 Dims, Scale;
    Vector3 Position;  // in the owner's frame (a body's, or the collider's own object's)
    Quaternion Rotation;
    bool Trigger = false;
    int Layer = 0;
    bool operator==(const Part&) const = default;
};

// What a library object was built from. A body's object carries its compound of colliders; any other
// carries one collider (static scenery, or a trigger that rides on a body with solid colliders).
struct Build {
    std::vector<Part> Parts;
    Rigidbody* Body = nullptr;   // the object is this body's
    Rigidbody* Owner = nullptr;  // a single collider's body, if it belongs to one
    bool Kinematic = false;
    float Mass = 0.0f;
    bool FreezeRotation = false;
    bool operator==(const Build&) const = default;
};

}  // namespace

namespace detail {

// One object in the library's world; a single collider's is reached from the collider itself.
struct PhysicsEntry {
    Build Built;
    std::vector<std::unique_ptr<btCollisionShape>> Shapes;  // index = child index = part index
    // A single collider's shape too sits in a compound of its own, placed there by its offset: the library
    // meets a plain shape placed by that offset differently (a body inside a solid sphere is held where the
    // compound lets it go), and the shipped scene plays differently with it.
    std::unique_ptr<btCompoundShape> Compound;
    std::unique_ptr<btCollisionObject> Object;  // a btRigidBody when Built.Body is set
    std::uint32_t LayerBits = 0;                // every part's layer
    std::uint64_t Stamp = 0;                    // the last sync that wanted it
    // Where a single collider's object was placed last, so that one that moved back is not placed again.
    Vector3 PosedAt;
    Quaternion PosedTurn;

    Rigidbody* Attached() const { return Built.Body ? Built.Body : Built.Owner; }
    bool AllTriggers() const {
        return std::all_of(Built.Parts.begin(), Built.Parts.end(), [](const Part& p) { return p.Trigger; });
    }
    Collider* PartAt(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= Built.Parts.size())
            return Built.Parts.size() == 1 ? Built.Parts[0].C : nullptr;
        return Built.Parts[static_cast<std::size_t>(index)].C;
    }
};

}  // namespace detail

namespace {

using Entry = detail::PhysicsEntry;

// A pair of colliders, in the order they were made, so that a step's callbacks go out in an order that
// does not depend on addresses.
struct Pair {
    Collider* A;
    Collider* B;
    std::uint64_t SA, SB;
    bool operator<(const Pair& o) const { return SA != o.SA ? SA < o.SA : SB < o.SB; }
};

struct State {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Hash maps keep their entries in place, so the library can point at them.
    std::unordered_map<Rigidbody*, Entry> bodies;
    std::unordered_map<Collider*, Entry> singles;
    std::set<Pair> triggers;
    std::map<Pair, Vector3> collisions;  // with the last contact point
    std::array<std::uint32_t, 32> ignore{};
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    std::uint64_t stamp = 0;
    // The wanted colliders that belong to a body, in the order they were made; kept between syncs, as a
    // sync looks only at the colliders that may have changed.
    std::vector<Collider*> owned;
    // Set when every collider needs a look at the next sync: at first, and after the world was emptied.
    bool lookAtAll = true;
    std::uint64_t settingsSeen = 0;  // ColliderSettingChanges() at the last sync
    // Scratch of the sync, kept so that a step does not allocate.
    std::vector<std::pair<Rigidbody*, Collider*>> groups;
    std::vector<Transform*> changed;
    std::vector<Collider*> looking;
    std::vector<Part> parts;
    std::unordered_map<const SceneObject*, Rigidbody*> bodyOf;  // this sync's usable bodies by object
    std::vector<std::pair<const SceneObject*, Rigidbody*>> bodyList, lastBodyList;
    // The state of the table of bodies and of the objects' parents, from a process-wide count, so that a
    // collider's remembered body is good only while both are as they were when it was looked up.
    std::uint64_t bodiesState = 0;
    std::uint64_t parentingSeen = 0;
    std::vector<std::pair<Collider*, Entry*>> riding;  // this sync's triggers riding on bodies

    State() {
        world.setGravity(ToBt(gravity));
        // Bullet refreshes the bounds of active objects only; the sync refreshes a static one when it moves.
        world.setForceUpdateAllAabbs(false);
    }
    ~State() {
        for (auto& [b, e] : bodies) world.removeCollisionObject(e.Object.get());
        for (auto& [c, e] : singles) {
            world.removeCollisionObject(e.Object.get());
            PhysicsWorld::SetSingle(*c, nullptr);
        }
    }
};

std::vector<Collider*>& Colliders() {
    static std::vector<Collider*> all;  // follows component lifetime, not process resets
    return all;
}
// The colliders to look at again at the next sync: new ones, ones switched on or off, and those on an object
// whose activity, layer, pending destroy or (for standing ones) placement changed since (their transforms
// tell, see Transform::WatchChanges). Any other collider is as the last sync left it, unless a collider
// setting changed somewhere or the table of bodies or an object's parent did, when the sync looks at all.
std::vector<Collider*>& ListedColliders() {
    static std::vector<Collider*> listed;  // follows component lifetime, like Colliders()
    return listed;
}
std::vector<Rigidbody*>& Bodies() {
    static std::vector<Rigidbody*> all;  // likewise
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

// The nearest usable body on the collider's object or above it.
Rigidbody* BodyOf(const Collider& c) {
    for (const SceneObject* o = &c.Object(); o; o = o->Parent())
        if (Rigidbody* b = o->GetComponent<Rigidbody>(); b && Usable(*b)) return b;
    return nullptr;
}

bool Wanted(const Collider& c, const Collider::Shape& shape) {
    return c.Enabled() && Usable(c) && shape.Kind != Collider::ShapeKind::None;
}

// As BodyOf, through the sync's table of bodies (a sync asks for every collider, queries sync often).
Rigidbody* SyncBodyOf(const State& s, const Collider& c) {
    if (s.bodyOf.empty()) return nullptr;
    for (const SceneObject* o = &c.Object(); o; o = o->Parent())
        if (auto it = s.bodyOf.find(o); it != s.bodyOf.end()) return it->second;
    return nullptr;
}

std::uint64_t& BodiesStates() {
    static std::uint64_t count = 0;  // never restarts, so no collider keeps a body from another state
    return count;
}

// The sync's table of usable bodies (the first of each object, as GetComponent would find it); a new state
// when it, or any object's parent, changed since the last sync (then true).
bool RefreshBodies(State& s) {
    s.bodyList.clear();
    for (Rigidbody* b : Bodies())
        if (Usable(*b)) s.bodyList.emplace_back(&b->Object(), b);
    if (s.bodiesState != 0 && s.bodyList == s.lastBodyList &&
        s.parentingSeen == Transform::ParentingVersion())
        return false;
    std::swap(s.bodyList, s.lastBodyList);
    s.parentingSeen = Transform::ParentingVersion();
    s.bodiesState = ++BodiesStates();
    s.bodyOf.clear();
    for (const auto& [o, b] : s.lastBodyList) s.bodyOf.emplace(o, b);
    return true;
}

Rigidbody* RememberedBodyOf(const State& s, Collider& c) {
    bool found = false;
    Rigidbody* b = PhysicsWorld::BodySeen(c, s.bodiesState, found);
    if (found) return b;
    b = SyncBodyOf(s, c);
    PhysicsWorld::SetBodySeen(c, s.bodiesState, b);
    return b;
}

bool LayersCollide(const State& s, int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (s.ignore[static_cast<std::size_t>(a)] & (1u << b)) == 0;
}

Entry* EntryOf(const btCollisionObject* o) {
    return o ? static_cast<Entry*>(o->getUserPointer()) : nullptr;
}
Collider* ColliderOf(const btCollisionShape* s) {
    return s ? static_cast<Collider*>(s->getUserPointer()) : nullptr;
}

std::unique_ptr<btCollisionShape> MakeShape(const Part& b) {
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

void RemoveObject(State& s, Entry& e) {
    if (e.Object) s.world.removeCollisionObject(e.Object.get());
}

// Drops every pair of the collider without callbacks.
void DropPairs(State& s, Collider* c) {
    std::erase_if(s.triggers, [c](const Pair& p) { return p.A == c || p.B == c; });
    std::erase_if(s.collisions, [c](const auto& kv) { return kv.first.A == c || kv.first.B == c; });
}

void AddToWorld(State& s, Entry& e, Build b) {
    e.Built = std::move(b);
    e.Shapes.clear();
    e.Compound = std::make_unique<btCompoundShape>();
    e.LayerBits = 0;
    for (const Part& p : e.Built.Parts) {
        auto shape = MakeShape(p);
        shape->setUserPointer(p.C);
        e.Compound->addChildShape(btTransform(ToBt(p.Rotation), ToBt(p.Position)), shape.get());
        e.Shapes.push_back(std::move(shape));
        if (p.Layer >= 0 && p.Layer < 32) e.LayerBits |= 1u << p.Layer;
    }
    const bool allTriggers = e.AllTriggers();
    if (e.Built.Body) {
        btScalar mass = e.Built.Kinematic ? 0.0f : e.Built.Mass;
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) e.Compound->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.Compound.get(), inertia);
        auto rb = std::make_unique<btRigidBody>(info);
        if (e.Built.Kinematic)
            rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (e.Built.FreezeRotation) rb->setAngularFactor(0.0f);
        rb->setActivationState(DISABLE_DEACTIVATION);
        e.Object = std::move(rb);
    } else {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(e.Compound.get());
        // Moved from the transform each step: kinematic, so dynamic bodies meet it as a moving wall. Scenery
        // sleeps, so the step leaves its bounds alone (the sync refreshes them when it moves); bodies and the
        // triggers riding on them never sleep, and a pair with one side awake is still tested and solved (two
        // sleeping sides never meet, as scenery never meets scenery).
        obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (e.Built.Owner)
            obj->setActivationState(DISABLE_DEACTIVATION);
        else
            obj->forceActivationState(ISLAND_SLEEPING);
        e.Object = std::move(obj);
    }
    if (allTriggers)
        e.Object->setCollisionFlags(e.Object->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
    e.Object->setUserPointer(&e);
    if (e.Built.Body)
        s.world.addRigidBody(static_cast<btRigidBody*>(e.Object.get()), -1, -1);
    else
        s.world.addCollisionObject(e.Object.get(), -1, -1);
}

btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

// The part of a collider, placed in the frame of `frame` (its body's object, or its own) by the local
// placements in between, so that the part does not change while the whole moves.
Part MakePart(Collider& c, const SceneObject& frame) {
    Collider::Shape shape = c.Describe();
    Part p;
    p.C = &c;
    p.Kind = shape.Kind;
    p.Dims = {Finite(shape.Dims.x, 0.5f), Finite(shape.Dims.y, 1.0f), Finite(shape.Dims.z, 1.0f)};
    p.Scale = c.GetTransform().LossyScale();
    p.Trigger = c.IsTrigger;
    p.Layer = c.Object().Layer();
    Vector3 at = c.Center;
    Quaternion turn = Quaternion::Identity();
    for (const SceneObject* o = &c.Object(); o != &frame; o = o->Parent()) {
        const Transform& t = o->GetTransform();
        at = t.LocalRotation() * Vector3::Scale(t.LocalScale(), at) + t.LocalPosition();
        turn = t.LocalRotation() * turn;
    }
    p.Position = Vector3::Scale(frame.GetTransform().LossyScale(), at);
    p.Rotation = turn;
    return p;
}

// Pairs the layer matrix rules out, a body's colliders among themselves, static scenery among itself and
// two triggers never meet.
struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Entry* a = EntryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        Entry* b = EntryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;  // a query's probe
        Rigidbody* ba = a->Attached();
        Rigidbody* bb = b->Attached();
        if (!ba && !bb) return false;
        if (ba == bb) return false;
        if (a->AllTriggers() && b->AllTriggers()) return false;
        // Some layer of one side meets some layer of the other.
        const State& s = *StatePtr();
        for (int la = 0; la < 32; ++la) {
            if (!(a->LayerBits & (1u << la))) continue;
            if ((b->LayerBits & ~s.ignore[static_cast<std::size_t>(la)]) != 0) return true;
        }
        return false;
    }
};

// Within compounds: the layer matrix and the two-triggers rule per pair of colliders.
bool PartsMeet(const btCollisionShape* s0, const btCollisionShape* s1) {
    Collider* a = ColliderOf(s0);
    Collider* b = ColliderOf(s1);
    if (!a || !b || !StatePtr()) return true;
    if (a->IsTrigger && b->IsTrigger) return false;
    return LayersCollide(*StatePtr(), a->Object().Layer(), b->Object().Layer());
}

// Builds the entry again when it is not what the parts and settings now make; marks it wanted.
template <class Key>
void Place(State& s, std::unordered_map<Key, Entry>& into, Key key, const std::vector<Part>& parts,
           Rigidbody* body, Rigidbody* owner) {
    auto it = into.find(key);
    bool same = it != into.end() && it->second.Built.Parts == parts && it->second.Built.Body == body &&
                it->second.Built.Owner == owner;
    if (same && body)
        same = it->second.Built.Kinematic == body->IsKinematic() && it->second.Built.Mass == body->Mass() &&
               it->second.Built.FreezeRotation == body->FreezeRotation;
    if (!same) {
        if (it != into.end()) RemoveObject(s, it->second);
        Build b;
        b.Parts = parts;
        b.Body = body;
        b.Owner = owner;
        if (body) {
            b.Kinematic = body->IsKinematic();
            b.Mass = body->Mass();
            b.FreezeRotation = body->FreezeRotation;
        }
        Entry& e = into[key];
        AddToWorld(s, e, std::move(b));
        it = into.find(key);
    }
    it->second.Stamp = s.stamp;
    for (const Part& p : parts) PhysicsWorld::SetInWorld(*p.C, true);
}

// Takes out of the world, and forgets, the entries the predicate picks.
template <class Map, class Pick>
void RemoveEntries(State& s, Map& map, Pick pick) {
    for (auto it = map.begin(); it != map.end();) {
        if (pick(it->second)) {
            RemoveObject(s, it->second);
            if constexpr (std::is_same_v<typename Map::key_type, Collider*>)
                PhysicsWorld::SetSingle(*it->first, nullptr);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

// Joins or leaves the list of colliders that belong to a body, which stays in made order.
void JoinOwned(State& s, Collider* c) {
    if (PhysicsWorld::Owned(*c)) return;
    PhysicsWorld::SetOwned(*c, true);
    const auto at =
        std::lower_bound(s.owned.begin(), s.owned.end(), c, [](const Collider* a, const Collider* b) {
            return PhysicsWorld::Serial(*a) < PhysicsWorld::Serial(*b);
        });
    s.owned.insert(at, c);
}
void LeaveOwned(State& s, Collider* c) {
    if (!PhysicsWorld::Owned(*c)) return;
    PhysicsWorld::SetOwned(*c, false);
    std::erase(s.owned, c);
}

// The colliders this sync looks at (into s.looking, in made order), with their listed marks cleared.
void TakeLooks(State& s, bool bodiesChanged) {
    // Objects whose activity, layer, destroy flag or placement changed list their colliders.
    s.changed.clear();
    Transform::TakeChanged(s.changed);
    for (Transform* t : s.changed)
        for (const auto& component : t->Object().Components())
            if (auto* c = dynamic_cast<Collider*>(component.get())) PhysicsWorld::List(*c);
    const std::uint64_t settings = detail::ColliderSettingChanges();
    const bool all = s.lookAtAll || bodiesChanged || settings != s.settingsSeen;
    s.lookAtAll = false;
    s.settingsSeen = settings;
    s.looking.clear();
    for (Collider* c : ListedColliders()) PhysicsWorld::SetListed(*c, false);
    if (all) {
        ListedColliders().clear();
        s.looking.assign(Colliders().begin(), Colliders().end());
        // Every collider is looked at: the list of those that belong to a body is made again (from marks
        // of this state only: colliders may have outlived an earlier one).
        for (Collider* c : Colliders()) PhysicsWorld::SetOwned(*c, false);
        s.owned.clear();
        return;
    }
    std::swap(s.looking, ListedColliders());
    std::sort(s.looking.begin(), s.looking.end(), [](const Collider* a, const Collider* b) {
        return PhysicsWorld::Serial(*a) < PhysicsWorld::Serial(*b);
    });
}

void SyncImpl(State& s, bool stepping) {
    static Filter filter;
    s.world.getPairCache()->setOverlapFilterCallback(&filter);
    gCompoundChildShapePairCallback = &PartsMeet;
    gCompoundCompoundChildShapePairCallback = &PartsMeet;
    ++s.stamp;
    const bool bodiesChanged = RefreshBodies(s);
    s.riding.clear();
    TakeLooks(s, bodiesChanged);

    // A collider with an object of its own: made again only when something it was made from changed.
    auto single = [&](Collider* c, const Collider::Shape& shape, Rigidbody* owner) -> Entry& {
        Entry* e = PhysicsWorld::Single(*c);
        if (e && PhysicsWorld::MadeFrom(*c, shape, owner)) return *e;
        Part part = MakePart(*c, c->Object());
        const bool fresh =
            !e || e->Built.Owner != owner || e->Built.Parts.size() != 1 || !(e->Built.Parts[0] == part);
        if (fresh) {
            s.parts.clear();
            s.parts.push_back(part);
            Place(s, s.singles, c, s.parts, nullptr, owner);
            e = &s.singles.find(c)->second;
            PhysicsWorld::SetSingle(*c, e);
        }
        PhysicsWorld::SetMadeFrom(*c, shape, owner, fresh);
        return *e;
    };
    auto pose = [&](Collider* c, Entry& e) {
        if (PhysicsWorld::PosedWhereItIs(*c)) return;
        const bool posed = PhysicsWorld::Posed(*c);
        const Transform& t = c->GetTransform();
        const Vector3 at = t.Position();
        const Quaternion turn = t.Rotation();
        PhysicsWorld::SetPosed(*c);
        if (posed && at == e.PosedAt && turn == e.PosedTurn) return;
        e.Object->setWorldTransform(btTransform(ToBt(turn), ToBt(at)));
        s.world.updateSingleAabb(e.Object.get());
        e.PosedAt = at;
        e.PosedTurn = turn;
    };
    // A collider that no longer stands on its own loses its object now.
    auto dropSingle = [&](Collider* c) {
        if (!PhysicsWorld::Single(*c)) return;
        auto it = s.singles.find(c);
        RemoveObject(s, it->second);
        s.singles.erase(it);
        PhysicsWorld::SetSingle(*c, nullptr);
    };

    for (Collider* c : s.looking) {
        // A switch off is told to the step; a query leaves it listed until then.
        if (stepping && PhysicsWorld::TakeDropped(*c)) DropPairs(s, c);
        if (!stepping && PhysicsWorld::Dropped(*c)) PhysicsWorld::List(*c);
        const Collider::Shape shape = c->Describe();
        if (!Wanted(*c, shape)) {
            if (PhysicsWorld::InWorld(*c)) {
                DropPairs(s, c);
                PhysicsWorld::SetInWorld(*c, false);
            }
            dropSingle(c);
            LeaveOwned(s, c);
            c->GetTransform().WatchChanges(false);
            continue;
        }
        if (RememberedBodyOf(s, *c)) {
            // Looked at again whenever its body's part may change: the body's parts are made every sync.
            JoinOwned(s, c);
            c->GetTransform().WatchChanges(false);
        } else {
            // Standing scenery: nothing above it moves with a body, so it is placed at once, and again
            // whenever its placement changes.
            LeaveOwned(s, c);
            c->GetTransform().WatchChanges(true);
            pose(c, single(c, shape, nullptr));
            PhysicsWorld::SetInWorld(*c, true);
        }
    }
    // Each body's colliders together, in the order they were made.
    s.groups.clear();
    for (Collider* c : s.owned) {
        bool found = false;
        s.groups.emplace_back(PhysicsWorld::BodySeen(*c, s.bodiesState, found), c);
    }
    std::stable_sort(s.groups.begin(), s.groups.end(),
                     [](const auto& a, const auto& b) { return std::less<Rigidbody*>{}(a.first, b.first); });
    for (std::size_t i = 0; i < s.groups.size();) {
        Rigidbody* body = s.groups[i].first;
        std::size_t end = i;
        bool anySolid = false;
        while (end < s.groups.size() && s.groups[end].first == body)
            anySolid |= !s.groups[end++].second->IsTrigger;
        s.parts.clear();
        for (std::size_t k = i; k < end; ++k) {
            Collider* c = s.groups[k].second;
            if (!anySolid || !c->IsTrigger) {
                s.parts.push_back(MakePart(*c, body->Object()));
                dropSingle(c);
            }
        }
        Place(s, s.bodies, body, s.parts, body, nullptr);
        if (anySolid)
            for (std::size_t k = i; k < end; ++k)
                if (Collider* c = s.groups[k].second; c->IsTrigger) {
                    s.riding.emplace_back(c, &single(c, c->Describe(), body));
                    PhysicsWorld::SetInWorld(*c, true);
                }
        i = end;
    }
    RemoveEntries(s, s.bodies, [&](const Entry& e) { return e.Stamp != s.stamp; });

    for (auto& [body, e] : s.bodies) {
        Transform& t = body->GetTransform();
        auto* rb = static_cast<btRigidBody*>(e.Object.get());
        if (stepping) {
            PhysicsWorld::ApplyMoves(*body, t);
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
            rb->setWorldTransform(PoseOf(t));
        }
        s.world.updateSingleAabb(rb);
    }
    // Triggers riding on bodies follow the moves just applied.
    for (auto [c, e] : s.riding) pose(c, *e);
}

struct Contact {
    enum Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit } What;
    Ref<Collider> A, B;
    Vector3 Point;
};

void Call(Behaviour& b, Contact::Kind what, Collider& other, const Collision& col) {
    switch (what) {
        case Contact::TriggerEnter:
            b.OnTriggerEnter(other);
            break;
        case Contact::TriggerStay:
            b.OnTriggerStay(other);
            break;
        case Contact::TriggerExit:
            b.OnTriggerExit(other);
            break;
        case Contact::CollisionEnter:
            b.OnCollisionEnter(col);
            break;
        case Contact::CollisionStay:
            b.OnCollisionStay(col);
            break;
        case Contact::CollisionExit:
            b.OnCollisionExit(col);
            break;
    }
}

// To the behaviours of the collider's object and, when its body sits on another object, of the body's.
void Deliver(Collider& self, Collider& other, Contact::Kind what, Vector3 point) {
    Collision col;
    col.Other = &other;
    col.ThisCollider = &self;
    col.OtherRigidbody = BodyOf(other);
    Rigidbody* mine = BodyOf(self);
    col.RelativeVelocity = (mine ? mine->Velocity() : Vector3{}) -
                           (col.OtherRigidbody ? col.OtherRigidbody->Velocity() : Vector3{});
    col.Point = point;
    std::vector<Ref<SceneObject>> targets{&self.Object()};
    if (mine && &mine->Object() != &self.Object()) targets.emplace_back(&mine->Object());
    Ref<Collider> selfAlive(self), otherAlive(other);
    for (const Ref<SceneObject>& target : targets) {
        SceneObject* o = target.Get();
        if (!o || o->IsPendingDestroy()) continue;
        for (Behaviour* b : o->GetComponents<Behaviour>()) {
            // A callback may destroy either collider; the rest then hear nothing of this contact.
            if (!selfAlive || !otherAlive) return;
            if (!b->IsAlive() || !b->IsAwake()) continue;
            Call(*b, what, other, col);
        }
    }
}

Pair MakePair(Collider* a, Collider* b) {
    if (PhysicsWorld::Serial(*a) > PhysicsWorld::Serial(*b)) std::swap(a, b);
    return {a, b, PhysicsWorld::Serial(*a), PhysicsWorld::Serial(*b)};
}

}  // namespace

void PhysicsWorld::Register(Collider& c) {
    static std::uint64_t next = 0;
    EnsureHook();
    c.serial_ = ++next;
    Colliders().push_back(&c);
    List(c);
}

void PhysicsWorld::List(Collider& c) {
    if (c.listed_) return;
    c.listed_ = true;
    ListedColliders().push_back(&c);
}

void PhysicsWorld::Forget(Collider& c) {
    std::erase(Colliders(), &c);
    if (c.listed_) std::erase(ListedColliders(), &c);
    auto& sp = StatePtr();
    if (!sp) return;
    State& s = *sp;
    LeaveOwned(s, &c);
    DropPairs(s, &c);
    // Objects built with it go now (their shapes point at it); the next sync builds the rest again. Only
    // its own object holds it alone.
    if (auto it = s.singles.find(&c); it != s.singles.end()) {
        RemoveObject(s, it->second);
        s.singles.erase(it);
        c.single_ = nullptr;
    }
    RemoveEntries(s, s.bodies, [&c](const Entry& e) {
        return std::any_of(e.Built.Parts.begin(), e.Built.Parts.end(),
                           [&c](const Part& p) { return p.C == &c; });
    });
}

void PhysicsWorld::Register(Rigidbody& b) {
    EnsureHook();
    Bodies().push_back(&b);
}

void PhysicsWorld::Forget(Rigidbody& b) {
    std::erase(Bodies(), &b);
    auto& sp = StatePtr();
    if (!sp) return;
    State& s = *sp;
    if (auto it = s.bodies.find(&b); it != s.bodies.end()) {
        RemoveObject(s, it->second);
        s.bodies.erase(it);
    }
    // Its triggers no longer ride on it: built again at the next sync.
    RemoveEntries(s, s.singles, [&b](const Entry& e) { return e.Built.Owner == &b; });
}

std::uint64_t PhysicsWorld::Serial(const Collider& c) {
    return c.serial_;
}

void PhysicsWorld::Step(float dt) {
    if (Colliders().empty() && !StatePtr()) return;
    State& s = S();
    SyncImpl(s, true);
    if (dt > 0.0f && std::isfinite(dt)) s.world.stepSimulation(dt, 0, dt);

    // Dynamic bodies write their pose and velocity back.
    for (auto& [body, e] : s.bodies) {
        if (body->IsKinematic()) continue;
        auto* rb = static_cast<btRigidBody*>(e.Object.get());
        const btTransform& w = rb->getWorldTransform();
        Transform& t = body->GetTransform();
        t.SetPosition(FromBt(w.getOrigin()));
        if (!body->FreezeRotation) t.SetRotation(FromBt(w.getRotation()));
        PhysicsWorld::SetVelocities(*body, FromBt(rb->getLinearVelocity()), FromBt(rb->getAngularVelocity()));
    }

    // This step's touching pairs of colliders.
    std::set<Pair> triggers;
    std::map<Pair, Vector3> collisions;
    const int n = s.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = s.dispatcher.getManifoldByIndexInternal(i);
        Entry* ea = EntryOf(m->getBody0());
        Entry* eb = EntryOf(m->getBody1());
        if (!ea || !eb) continue;
        Rigidbody* ra = ea->Attached();
        Rigidbody* rbb = eb->Attached();
        if (!ra && !rbb) continue;  // static scenery meets nothing
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            Collider* a = ea->PartAt(pt.m_index0);
            Collider* b = eb->PartAt(pt.m_index1);
            if (!a || !b || !LayersCollide(s, a->Object().Layer(), b->Object().Layer())) continue;
            Pair p = MakePair(a, b);
            if (a->IsTrigger || b->IsTrigger) {
                if (!(a->IsTrigger && b->IsTrigger)) triggers.insert(p);
            } else if ((ra && !ra->IsKinematic()) || (rbb && !rbb->IsKinematic())) {
                if (!collisions.count(p)) collisions[p] = FromBt(pt.getPositionWorldOnB());
            }
        }
    }

    // Trigger enters and stays, trigger exits, collision enters and stays, collision exits; each in the
    // order the colliders were made.
    std::vector<Contact> events;
    for (const Pair& p : triggers)
        events.push_back({s.triggers.count(p) ? Contact::TriggerStay : Contact::TriggerEnter, p.A, p.B, {}});
    for (const Pair& p : s.triggers)
        if (!triggers.count(p)) events.push_back({Contact::TriggerExit, p.A, p.B, {}});
    for (const auto& [p, point] : collisions)
        events.push_back(
            {s.collisions.count(p) ? Contact::CollisionStay : Contact::CollisionEnter, p.A, p.B, point});
    for (const auto& [p, point] : s.collisions)
        if (!collisions.count(p)) events.push_back({Contact::CollisionExit, p.A, p.B, point});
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
    PhysicsWorld::List(*this);
}

Vector3 Collider::BoundsCenter() const {
    return GetTransform().TransformPoint(Center);
}

Bounds Collider::GetBounds() const {
    const Transform& t = GetTransform();
    const Shape shape = Describe();
    const Vector3 centre = t.TransformPoint(Center);
    const Vector3 s = t.LossyScale();
    const Vector3 scale{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    const Quaternion q = t.Rotation();
    // Sizes along the shape's own axes, turned into sizes along the world axes.
    auto turned = [&](Vector3 v) {
        const Vector3 ax = q * Vector3{v.x, 0, 0}, ay = q * Vector3{0, v.y, 0}, az = q * Vector3{0, 0, v.z};
        return Vector3{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                       std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                       std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    };
    switch (shape.Kind) {
        case ShapeKind::Box: {
            const Vector3 size{std::fabs(shape.Dims.x), std::fabs(shape.Dims.y), std::fabs(shape.Dims.z)};
            return Bounds(centre, turned(Vector3::Scale(size, scale)));
        }
        case ShapeKind::Sphere: {
            const float r = std::fabs(shape.Dims.x) * std::max({scale.x, scale.y, scale.z});
            return Bounds(centre, Vector3{r, r, r} * 2.0f);
        }
        case ShapeKind::Capsule: {
            const int axis = std::clamp(static_cast<int>(shape.Dims.z), 0, 2);
            const float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
            const float across = axis == 0   ? std::max(scale.y, scale.z)
                                 : axis == 1 ? std::max(scale.x, scale.z)
                                             : std::max(scale.x, scale.y);
            const float r = std::fabs(shape.Dims.x) * across;
            const float half = std::max(0.0f, std::fabs(shape.Dims.y) * along * 0.5f - r);
            Vector3 dir;
            (axis == 0 ? dir.x : axis == 1 ? dir.y : dir.z) = half;
            const Vector3 d = q * dir;
            return Bounds(centre, Vector3{std::fabs(d.x) + r, std::fabs(d.y) + r, std::fabs(d.z) + r} * 2.0f);
        }
        case ShapeKind::None:
            break;
    }
    return Bounds(t.Position(), Vector3::Zero());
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

bool EntryInMask(const btBroadphaseProxy* proxy, int mask) {
    const Entry* e = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return e && (e->LayerBits & static_cast<std::uint32_t>(mask)) != 0;
}

struct NearestRay : btCollisionWorld::ClosestRayResultCallback {
    NearestRay(const btVector3& from, const btVector3& to, int mask)
        : ClosestRayResultCallback(from, to), mask_(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return EntryInMask(proxy, mask_); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const Entry* e = EntryOf(r.m_collisionObject);
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = e ? e->PartAt(part) : nullptr;
        // Another collider of the same compound may be on a layer the mask leaves out.
        if (!c || !InMask(*c, mask_)) return m_closestHitFraction;
        hitCollider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    int mask_;
    Collider* hitCollider = nullptr;
};

struct SphereContacts : btCollisionWorld::ContactResultCallback {
    explicit SphereContacts(int mask) : mask_(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // The probe itself carries no entry.
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return !EntryOf(o) || EntryInMask(proxy, mask_);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0.0f) return 0;
        for (const btCollisionObjectWrapper* w : {w0, w1})
            if (Collider* c = ColliderOf(w->getCollisionShape()); c && InMask(*c, mask_)) found.insert(c);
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
    if (!cb.hasHit() || !cb.hitCollider) return false;
    hit.HitCollider = cb.hitCollider;
    hit.Point = FromBt(cb.m_hitPointWorld);
    hit.Normal = FromBt(cb.m_hitNormalWorld);
    hit.Distance = cb.m_closestHitFraction * dist;
    return true;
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
    for (auto& [body, e] : s.bodies) RemoveObject(s, e);
    for (auto& [c, e] : s.singles) {
        RemoveObject(s, e);
        PhysicsWorld::SetSingle(*c, nullptr);
    }
    s.bodies.clear();
    s.singles.clear();
    s.lookAtAll = true;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return !LayersCollide(S(), a, b);
}

}  // namespace engine
