/*
 * Reacts to the player entering and leaving the zone, with the building's type choosing between a
 * sale and the capacity card. Entry widens the trigger, does the type's work and subscribes to the
 * panel's upgrade report; exit narrows it, closes the matching card and unsubscribes. Closing the
 * capacity card ends the subscriptions too, even with the player still inside. Awake saves the
 * rest placement that both animations return to.
 */
#include "game/world/buildings/BuildingsTriggerBehaviour.h"

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "game/core/workers/WorkerStorageController.h"
#include "game/screens/cards/CapacityContainer.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/world/buildings/BuildingAnimations.h"

namespace game {

void BuildingsTriggerBehaviour::Awake() {
    // Read before a spawn animation moves the model, or the building would come to rest in the
    // wrong place.
    if (engine::SceneObject* model = _model.Get()) {
        targetPos = model->GetTransform().Position();
        targetScale = model->GetTransform().LocalScale();
    }
}

void BuildingsTriggerBehaviour::OnEnable() {
    PlaySpawnAnimation();
}

void BuildingsTriggerBehaviour::OnDestroy() {
    // The closed event belongs to the card's class, not to this building, so a handler left behind
    // could be called after the building is gone.
    Unsubscribe();
    spawnSequence.Kill();
    upgradeSequence.Kill();
}

bool BuildingsTriggerBehaviour::IsPlayer(const engine::Collider& collider) {
    return collider.Object().Layer() == engine::Layers::NameToLayer("Player");
}

void BuildingsTriggerBehaviour::FindPanel() {
    if (!_inGamePanel) _inGamePanel = InGamePanel::ActivePanel();
}

void BuildingsTriggerBehaviour::OnTriggerEnter(engine::Collider& other) {
    FindPanel();
    if (!IsPlayer(other)) return;
    // The wider radius applies until the player leaves, which prevents repeated entries, and so
    // repeated sales, at the edge.
    SetTriggerRadius(_biggerTriggerRadius);
    InGamePanel* panel = _inGamePanel.Get();
    switch (_type) {
        case BuildingTypes::SweetStorage:
            if (WorkerStorageController* storage = WorkerStorageController::Instance())
                storage->SellAllCandies();
            break;
        case BuildingTypes::MeatStorage:
            if (WorkerStorageController* storage = WorkerStorageController::Instance())
                storage->SellAllMeats();
            break;
        case BuildingTypes::EnergyCenter:
            // Without a panel there is no card to open, so the camera stays off and nothing is
            // subscribed.
            if (!panel) return;
            SetCloseUpCamera(true);
            panel->OpenEnergyStorageContainer();
            // Removed first so that entering again leaves one handler, not two.
            CapacityContainer::OnCapacityContainerClosed().Unsubscribe(
                this, &BuildingsTriggerBehaviour::OnCapacityContainerClosed);
            CapacityContainer::OnCapacityContainerClosed().Subscribe(
                this, &BuildingsTriggerBehaviour::OnCapacityContainerClosed);
            break;
    }
    // The two storages have already sold by now; a missing panel costs them only the upgrade
    // animation.
    if (!panel) return;
    // One animation per report, however often the player walked in.
    panel->OnBuildingUpgraded().Unsubscribe(this, &BuildingsTriggerBehaviour::UpgradeAnimation);
    panel->OnBuildingUpgraded().Subscribe(this, &BuildingsTriggerBehaviour::UpgradeAnimation);
}

void BuildingsTriggerBehaviour::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayer(other)) return;
    SetTriggerRadius(_defaultTriggerRadius);
    FindPanel();
    if (InGamePanel* panel = _inGamePanel.Get()) {
        if (_type == BuildingTypes::EnergyCenter) {
            SetCloseUpCamera(false);
            panel->CloseEnergyStorageContainer();
        } else {
            panel->CloseStorageWorkerContainer();
        }
    }
    Unsubscribe();
}

void BuildingsTriggerBehaviour::OnCapacityContainerClosed() {
    SetCloseUpCamera(false);
    Unsubscribe();
}

void BuildingsTriggerBehaviour::Unsubscribe() {
    CapacityContainer::OnCapacityContainerClosed().Unsubscribe(
        this, &BuildingsTriggerBehaviour::OnCapacityContainerClosed);
    if (InGamePanel* panel = _inGamePanel.Get())
        panel->OnBuildingUpgraded().Unsubscribe(this, &BuildingsTriggerBehaviour::UpgradeAnimation);
}

void BuildingsTriggerBehaviour::SetTriggerRadius(float radius) {
    if (engine::CapsuleCollider* zone = _capsuleCollider.Get()) zone->Radius = radius;
}

void BuildingsTriggerBehaviour::SetCloseUpCamera(bool on) {
    if (engine::SceneObject* camera = _vCam.Get()) camera->SetActive(on);
}

void BuildingsTriggerBehaviour::PlaySpawnAnimation() {
    engine::SceneObject* model = _model.Get();
    if (!model) return;
    // Stops a drop still in progress, so two sequences never move the model at once.
    spawnSequence.Kill();
    spawnSequence = BuildingAnimations::Spawn(model->GetTransform(), targetPos, targetScale);
}

void BuildingsTriggerBehaviour::UpgradeAnimation() {
    if (engine::SceneObject* camera = _vCam.Get()) camera->GetTransform().SetParent(nullptr);
    engine::SceneObject* model = _model.Get();
    // A report during a running wobble is ignored, particles included.
    if (!model || upgradeSequence.IsPlaying()) return;
    upgradeSequence = BuildingAnimations::Upgrade(model->GetTransform(), targetScale);
    if (engine::ParticleSystem* particle = _upgradeParticle.Get()) particle->Play();
}

}  // namespace game
