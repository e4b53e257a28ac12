/*
 * Passes tool requests on to the character's IFarmer component while remembering the tool handed
 * over, and turns this farmer's harvests into thrown produce. Awake has to find that component
 * first; until then the requests return null. Entering a farm subscribes to the harvest event that
 * seed points share, and leaving the farm or being destroyed unsubscribes. Each harvest starts its
 * own routine, so the produce of several points can be appearing at the same time.
 */
#include "game/activities/farms/FarmerBehaviour.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/pool/ObjectPoolExtensions.h"
#include "game/activities/farms/FarmTool.h"
#include "game/activities/farms/SeedPoint.h"
#include "game/core/config/GameConfig.h"
#include "game/world/animals/FarmFoodBehaviour.h"

namespace game {

void FarmerBehaviour::Awake() {
    BaseSyncFarmerBehaviour::Awake();
    _farmer = dynamic_cast<IFarmer*>(_farmerComponent.Get());
    if (!_farmer) throw std::invalid_argument("IFarmer component needed!");
}

void FarmerBehaviour::OnDestroy() {
    ListenForHarvests(false);
    BaseSyncFarmerBehaviour::OnDestroy();
}

// A null result is remembered too, so CurrentTool follows the latest request even when it brought
// no tool.
FarmTool* FarmerBehaviour::Take(FarmTool* tool) {
    _currentTool = tool;
    return tool;
}

FarmTool* FarmerBehaviour::PrepareSeedTool() {
    return _farmer ? Take(_farmer->PrepareSeedTool()) : nullptr;
}
FarmTool* FarmerBehaviour::PrepareWaterTool() {
    return _farmer ? Take(_farmer->PrepareWaterTool()) : nullptr;
}
FarmTool* FarmerBehaviour::PrepareHarvestTool() {
    return _farmer ? Take(_farmer->PrepareHarvestTool()) : nullptr;
}

void FarmerBehaviour::BreakTool() {
    _currentTool = nullptr;
    if (_farmer) _farmer->BreakTool();
}

void FarmerBehaviour::ListenForHarvests(bool listen) {
    // Repeated calls with the same value do nothing, so a second entry adds no second subscription
    // and OnDestroy can follow an exit.
    if (listen == harvestListening_) return;
    if (listen)
        SeedPoint::HarvestDone().Subscribe(this, &FarmerBehaviour::OnHarvestDone);
    else
        SeedPoint::HarvestDone().Unsubscribe(this, &FarmerBehaviour::OnHarvestDone);
    harvestListening_ = listen;
}

void FarmerBehaviour::OnSyncFarmEntered() {
    ListenForHarvests(true);
}

void FarmerBehaviour::OnSyncFarmExit() {
    ListenForHarvests(false);
    if (_currentTool) BreakTool();
}

void FarmerBehaviour::OnHarvestDone(FarmerBehaviour* farmer, SeedPoint* point) {
    // The event reaches each subscribed farmer, so harvests made by others are dropped here.
    if (farmer != this || !point) return;
    engine::Routines::Start(*this, CreateMeats(engine::Ref<SeedPoint>(point)));
}

int FarmerBehaviour::RollCollectSize() {
    const std::int64_t count = GameConfig::Instance().FarmWorkerCollectCount.Value();
    const int roll = engine::Random::Range(1, 5);
    // A roll of 1 gives one unit fewer, 4 one more, and other rolls the count itself: a count of 3
    // yields 2, 4 or 3. The sum is made in 64 bits and clamped before narrowing, so a count of 1
    // with a roll of 1 gives 1, not 0.
    const std::int64_t n = roll == 1 ? count - 1 : roll == 4 ? count + 1 : count;
    return static_cast<int>(std::clamp<std::int64_t>(n, 1, std::numeric_limits<int>::max()));
}

engine::Routine FarmerBehaviour::CreateMeats(engine::Ref<SeedPoint> point) {
    using BexToolbox::Packages::YolObjectPool::ObjectPoolExtensions;
    if (!point) co_return;
    const int n = RollCollectSize();
    _collectSize = n;
    CollectBurgerSize(n);
    const float amount = GetCalorieAmount(n);
    // Template and position are copied before the first wait, so later units do not need the point
    // to exist still.
    const engine::Template produce = point->ProduceTemplate;
    const engine::Vector3 at = point->GetTransform().Position();
    for (int i = 0; i < n; ++i) {
        engine::SceneObject* copy = ObjectPoolExtensions::Spawn(produce);
        FarmFoodBehaviour* food = copy ? copy->GetComponent<FarmFoodBehaviour>() : nullptr;
        if (copy) {
            // The pool places a copy at the template's own placement, so the point's place is set here.
            copy->GetTransform().SetPosition(at);
            copy->GetTransform().SetRotation(engine::Quaternion::Identity());
        }
        if (food) {
            // The item is thrown anew: whatever a previous thrower asked of it goes.
            food->Callback = nullptr;
            food->StartCollect();
        }
        // Runs for each unit even when the pool gave no copy, so the calorie amount is reported n
        // times in full.
        CollectCallback(amount);
        if (food) food->IsMoveParticleEnable = IsPlayerFarmer();
        if (engine::Rigidbody* body = copy ? copy->GetComponent<engine::Rigidbody>() : nullptr)
            body->AddForce(
                {engine::Random::Range(-ProduceImpulseSpread, ProduceImpulseSpread), ProduceImpulseUp,
                 engine::Random::Range(-ProduceImpulseSpread, ProduceImpulseSpread)},
                engine::ForceMode::Impulse);
        // The wait also follows the last unit: three units appear at about 0, 0.2 and 0.4 s, and
        // the routine ends at about 0.6 s.
        co_await engine::WaitForSeconds(ProduceInterval);
    }
}

}  // namespace game
