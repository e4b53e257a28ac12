/*
 * Keeps one planting spot moving between empty, seed and plant, and matches its two scene objects
 * to that status. PrepareSeed, PreparePlant and Harvest share one pattern: BeginChange decides
 * whether the change may happen, the status is written at once, and the visuals follow either
 * instantly or by a scale tween. Listeners learn of it through two events shared by the points of
 * a process, one for status changes and one for harvests. ForceReady reaches the same three
 * methods from a farm step or a wanted status.
 */
#include "game/activities/farms/SeedPoint.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/rendering/SpringEffect.h"
#include "engine/tween/Tweens.h"
#include "foundation/pool/ObjectPoolExtensions.h"
#include "game/activities/farms/FarmBehaviour.h"
#include "game/activities/farms/FarmerBehaviour.h"
#include "game/core/config/GameConfig.h"
#include "game/core/flow/GameController.h"

namespace game {

namespace {

constexpr float kMinGrowth = 0.7f;
constexpr float kMaxGrowth = 1.2f;
constexpr float kHarvestShrink = 0.3f;
constexpr float kHarvestParticleHeight = 1.0f;

struct Statics {
    engine::Event<SeedPoint*> seedStatusChanged;
    engine::Event<FarmerBehaviour*, SeedPoint*> harvestDone;
};

Statics& S() {
    static engine::ProcessLocal<Statics> statics;
    return *statics;
}

// True when the target is the farm itself or one of its synchronized partners. A farmer registered
// with one farm can thus work the points of the whole group.
bool Names(const BaseSyncFarmBehavior& farm, const FarmBehaviour* target) {
    if (&farm == target) return true;
    for (const engine::Ref<BaseSyncFarmBehavior>& partner : farm.SynchronizedFarms)
        if (partner.Get() == target) return true;
    return false;
}

}  // namespace

engine::Event<SeedPoint*>& SeedPoint::SeedStatusChanged() {
    return S().seedStatusChanged;
}
engine::Event<FarmerBehaviour*, SeedPoint*>& SeedPoint::HarvestDone() {
    return S().harvestDone;
}

void SeedPoint::Awake() {
    Show(SeedObject, false);
    Show(PlantObject, false);
    if (engine::SceneObject* plant = PlantObject.Get())
        plant->GetTransform().SetLocalScale(engine::Vector3::Zero());
    // The status is set directly, without an event, since this is the starting state and not a
    // change.
    _seedStatus = game::SeedStatus::Empty;
    GameController* game = GameController::Instance();
    if (!game) return;
    engine::Ref<SeedPoint> self(this);
    // The config is read only once the game is initialized, which may be after this point is gone;
    // the Ref then yields null and the callback does nothing.
    game->DoAfterInitialized([self] {
        SeedPoint* point = self.Get();
        if (!point || !GameConfig::Instance().FarmBoingEnabled.Value()) return;
        if (engine::SceneObject* plant = point->PlantObject.Get())
            if (auto* spring = plant->GetComponent<engine::SpringEffect>()) spring->SetEnabled(true);
    });
}

void SeedPoint::SetParentFarm(FarmBehaviour* farm) {
    _farmBehaviour = farm;
}

// A point without a parent farm refuses each farmer, so SetParentFarm has to come before any work
// by one.
bool SeedPoint::CanDo(const FarmerBehaviour& farmer) const {
    const FarmBehaviour* farm = _farmBehaviour.Get();
    if (!farm) return false;
    for (const engine::Ref<BaseSyncFarmBehavior>& ref : farmer.FarmBehaviours())
        if (const BaseSyncFarmBehavior* registered = ref.Get(); registered && Names(*registered, farm))
            return true;
    return false;
}

// Gatekeeper of the three changes. A null farmer stands for a change made without one and skips
// the permission check, but a change to the status already held is refused for all callers, so
// repeated calls neither restart a tween nor raise an event twice.
bool SeedPoint::BeginChange(FarmerBehaviour* farmer, game::SeedStatus target) {
    _currentFarmer = farmer;
    if (farmer && !CanDo(*farmer)) return false;
    return _seedStatus != target;
}

// A disabled or inactive point changes instantly even if the caller asked for growth. The instant
// paths raise no status event, whatever sendStatusChangedEvent says.
bool SeedPoint::IsInstant(bool quickPrepare) const {
    return quickPrepare || !IsActiveAndEnabled();
}

void SeedPoint::Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

// Kills a running tween first so that two do not pull at the same scale, then grows from zero.
// With announce set, the status event comes when growth ends, so for up to 1.2 seconds the status
// is already new while listeners have not been told.
void SeedPoint::Grow(engine::SceneObject& object, engine::Vector3 target, float duration, bool announce) {
    engine::Transform& t = object.GetTransform();
    engine::Tweens::Kill(t);
    t.SetLocalScale(engine::Vector3::Zero());
    engine::Tween grow = engine::Tweens::Scale(t, target, duration);
    if (!announce) return;
    // The tween may finish after the point is destroyed, so the callback holds a Ref and checks
    // it.
    engine::Ref<SeedPoint> self(this);
    grow.OnComplete([self] {
        if (SeedPoint* point = self.Get()) SeedStatusChanged().Raise(point);
    });
}

void SeedPoint::PrepareSeed(FarmerBehaviour* farmer, bool quickPrepare, bool sendStatusChangedEvent) {
    if (!BeginChange(farmer, game::SeedStatus::Seed)) return;
    Show(SeedObject, true);
    _seedStatus = game::SeedStatus::Seed;
    engine::SceneObject* seed = SeedObject.Get();
    if (IsInstant(quickPrepare)) {
        if (seed) seed->GetTransform().SetLocalScale(_seedTargetScale);
        return;
    }
    // Each seed draws its own duration between 0.7 and 1.2, so a field sown at once does not grow
    // in lockstep.
    SeedDuration = engine::Random::Range(kMinGrowth, kMaxGrowth);
    // Without a seed object there is no growth to wait for, and the event is raised at once.
    if (seed)
        Grow(*seed, _seedTargetScale, SeedDuration, sendStatusChangedEvent);
    else if (sendStatusChangedEvent)
        SeedStatusChanged().Raise(this);
}

void SeedPoint::PreparePlant(FarmerBehaviour* farmer, bool quickPrepare, bool sendStatusChangedEvent) {
    if (!BeginChange(farmer, game::SeedStatus::Plant)) return;
    _seedStatus = game::SeedStatus::Plant;
    Show(SeedObject, false);
    Show(PlantObject, true);
    engine::SceneObject* plant = PlantObject.Get();
    if (IsInstant(quickPrepare)) {
        if (plant) {
            // A growth tween still running would overwrite the full scale set on the next line.
            engine::Tweens::Kill(plant->GetTransform());
            plant->GetTransform().SetLocalScale(_plantTargetScale);
        }
        return;
    }
    PlantDuration = engine::Random::Range(kMinGrowth, kMaxGrowth);
    if (plant)
        Grow(*plant, _plantTargetScale, PlantDuration, sendStatusChangedEvent);
    else if (sendStatusChangedEvent)
        SeedStatusChanged().Raise(this);
}

// Unlike sowing and planting, the status event is raised as soon as the harvest begins, not after
// the shrinking. HarvestDone follows on both the instant and the animated path, even when
// sendStatusChangedEvent is false, and its farmer may be null.
void SeedPoint::Harvest(FarmerBehaviour* farmer, bool quickPrepare, bool sendStatusChangedEvent) {
    if (!BeginChange(farmer, game::SeedStatus::Empty)) return;
    _seedStatus = game::SeedStatus::Empty;
    PlayHarvestParticle();
    engine::SceneObject* plant = PlantObject.Get();
    if (IsInstant(quickPrepare)) {
        if (plant) engine::Tweens::Kill(plant->GetTransform());
        Show(PlantObject, false);
    } else {
        if (plant) {
            engine::Transform& t = plant->GetTransform();
            engine::Tweens::Kill(t);
            // The plant has to stay active while it shrinks for 0.3 seconds, so hiding it is left
            // to the end of the tween. The Ref covers a plant destroyed in the meantime.
            engine::Ref<engine::SceneObject> shrinking(plant);
            engine::Tweens::Scale(t, engine::Vector3::Zero(), kHarvestShrink).OnComplete([shrinking] {
                if (engine::SceneObject* o = shrinking.Get()) o->SetActive(false);
            });
        }
        if (sendStatusChangedEvent) SeedStatusChanged().Raise(this);
    }
    HarvestDone().Raise(farmer, this);
}

void SeedPoint::PlayHarvestParticle() {
    using BexToolbox::Packages::YolObjectPool::ObjectPoolExtensions;
    engine::SceneObject* copy = ObjectPoolExtensions::Spawn(_harvestParticle);
    if (!copy) return;
    // The pool places a copy at the template's own placement, so the point's place is set here.
    copy->GetTransform().SetPosition(GetTransform().Position() +
                                     engine::Vector3(0.0f, kHarvestParticleHeight, 0.0f));
    copy->GetTransform().SetRotation(engine::Quaternion::Identity());
    if (auto* particle = copy->GetComponent<engine::ParticleSystem>()) particle->Play();
}

// The step names the work to be done next, so the point is put into the state that work needs: a
// plant for Harvest, a seed for Water. For Sow a standing plant is cleared, and a point in any
// other state is left as it is. The null farmer skips the permission check.
void SeedPoint::ForceReady(FarmWorkingType step, bool quickPrepare, bool sendEvent) {
    switch (step) {
        case FarmWorkingType::Harvest:
            PreparePlant(nullptr, quickPrepare, sendEvent);
            break;
        case FarmWorkingType::Water:
            PrepareSeed(nullptr, quickPrepare, sendEvent);
            break;
        case FarmWorkingType::Sow:
            if (_seedStatus == game::SeedStatus::Plant) Harvest(nullptr, quickPrepare, sendEvent);
            break;
    }
}

void SeedPoint::ForceReady(FarmerBehaviour* farmer, game::SeedStatus status, bool quickPrepare,
                           bool sendEvent) {
    switch (status) {
        case game::SeedStatus::Plant:
            PreparePlant(farmer, quickPrepare, sendEvent);
            break;
        case game::SeedStatus::Seed:
            PrepareSeed(farmer, quickPrepare, sendEvent);
            break;
        case game::SeedStatus::Empty:
            // Only a standing plant is harvested, so a point that is already empty raises no
            // HarvestDone and plays no particle.
            if (_seedStatus == game::SeedStatus::Plant) Harvest(farmer, quickPrepare, sendEvent);
            break;
    }
}

// Returns to the state Awake sets up without raising any event. Tweens are killed before the
// objects are hidden, so that no growth goes on and later announces a status the point no longer
// has.
void SeedPoint::ResetSeed() {
    for (const engine::Ref<engine::SceneObject>* object : {&SeedObject, &PlantObject})
        if (engine::SceneObject* o = object->Get()) engine::Tweens::Kill(o->GetTransform());
    Show(SeedObject, false);
    Show(PlantObject, false);
    if (engine::SceneObject* plant = PlantObject.Get())
        plant->GetTransform().SetLocalScale(engine::Vector3::Zero());
    _seedStatus = game::SeedStatus::Empty;
}

}  // namespace game
