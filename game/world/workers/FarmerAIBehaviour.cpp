/*
 * Switches a farmer worker between state objects and offers the actions on its animator, tools,
 * sack and barn. Move enters FarmingState, and ChangeState hands over from one state to the next.
 * Storage checks and rewards find their region through RegionId, and the Prepare methods share
 * ShowTool, whose effect BreakTool undoes for all tools.
 */
#include "game/world/workers/FarmerAIBehaviour.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/Log.h"
#include "game/activities/farms/HarvestTool.h"
#include "game/activities/farms/SeedTool.h"
#include "game/activities/farms/WaterTool.h"
#include "game/core/workers/RegionalWorkerController.h"
#include "game/world/buildings/BarnBuildingBehaviour.h"
#include "game/world/workers/FarmingState.h"

namespace game {

namespace {

// Hashed once at start-up, so SetAnimatorBools does not pass names on each call.
const int kIdle = engine::Animator::StringToHash("Idle");
const int kMoving = engine::Animator::StringToHash("Moving");
const int kWatering = engine::Animator::StringToHash("Watering");

}  // namespace

void FarmerAIBehaviour::Move() {
    ChangeState(std::make_unique<FarmingState>(*this));
}

void FarmerAIBehaviour::ChangeState(std::unique_ptr<BaseState> newState) {
    // The old state ends before the new one begins, and each is handed the other while both still
    // exist. The old object is then parked in endedState_ until the next change, so a state that
    // asks for the change from its own code is not destroyed while that code still runs.
    std::unique_ptr<BaseState> previous = std::move(currentState_);
    if (previous) previous->End(newState.get());
    currentState_ = std::move(newState);
    if (currentState_) currentState_->Begin(previous.get());
    endedState_ = std::move(previous);
}

void FarmerAIBehaviour::OnDestroy() {
    ChangeState(nullptr);
    // ChangeState has only parked the last state, so it is released here, which also stops its
    // routine before the base class cleans up.
    endedState_.reset();
    WorkerAIBehaviour::OnDestroy();
}

void FarmerAIBehaviour::ResetWorker() {
    ShowSack(false);
    BreakTool();
    State = AIStates::Idle;
    TargetGridId = 0;
}

void FarmerAIBehaviour::SetAnimatorBools(bool idle, bool moving) {
    engine::Animator* a = animator.Get();
    if (!a) return;
    a->SetBool(kIdle, idle);
    a->SetBool(kMoving, moving);
    a->SetBool(kWatering, false);
}

void FarmerAIBehaviour::SetIdleState() {
    SetAnimatorBools(true, false);
}

void FarmerAIBehaviour::SetMovingState() {
    SetAnimatorBools(false, true);
}

RegionalWorkerController* FarmerAIBehaviour::Region() const {
    return RegionalWorkerController::ForRegion(RegionId);
}

BarnBuildingBehaviour* FarmerAIBehaviour::Barn() const {
    RegionalWorkerController* region = Region();
    return region ? region->Barn.Get() : nullptr;
}

bool FarmerAIBehaviour::CheckStorageFull() {
    BarnBuildingBehaviour* barn = Barn();
    // No region or no barn counts as not full, which also hides the badge.
    const bool full = barn && barn->IsCollectCapacityFull(CollectType);
    if (engine::SceneObject* badge = _storageFullCanvas.Get()) badge->SetActive(full);
    return full;
}

void FarmerAIBehaviour::CollectReward(int collectSize) {
    if (RegionalWorkerController* region = Region())
        region->CollectReward(CollectType, std::max(0, collectSize));
    else
        engine::Log::Warning("[FarmerAIBehaviour] Region " + std::to_string(RegionId) +
                             " has no regional worker controller; the harvest is lost");
    ShowSack(false);
}

void FarmerAIBehaviour::ShowSack(bool shown) {
    if (engine::SceneObject* sack = _sackObject.Get()) sack->SetActive(shown);
}

FarmTool* FarmerAIBehaviour::ShowTool(FarmTool* tool, const char* trigger) {
    if (engine::Animator* a = animator.Get()) {
        // Clears a Reset that BreakTool may have left set, so that it does not cut off the pose
        // triggered next. A missing tool still gets its pose, and the caller receives null.
        a->ResetTrigger("Reset");
        if (trigger) a->SetTrigger(trigger);
    }
    if (tool) tool->Object().SetActive(true);
    return tool;
}

FarmTool* FarmerAIBehaviour::PrepareSeedTool() {
    return ShowTool(_seedTool.Get(), "Feeding");
}

FarmTool* FarmerAIBehaviour::PrepareWaterTool() {
    return ShowTool(_waterTool.Get(), nullptr);
}

FarmTool* FarmerAIBehaviour::PrepareHarvestTool() {
    return ShowTool(_harvestTool.Get(), "Harvesting");
}

BaseTool* FarmerAIBehaviour::PrepareEnergyPowderTool() {
    return ShowTool(_powderTool.Get(), "Feeding");
}

void FarmerAIBehaviour::BreakTool() {
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Reset");
    // Hides all four tools without tracking which one is out; empty slots are skipped.
    for (engine::Component* tool : std::initializer_list<engine::Component*>{
             _waterTool.Get(), _seedTool.Get(), _harvestTool.Get(), _powderTool.Get()})
        if (tool) tool->Object().SetActive(false);
}

}  // namespace game
