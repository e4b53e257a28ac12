#include "game/world/buildings/BuildingsTriggerBehaviour.h"

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/core/workers/WorkerStorageController.h"
#include "game/screens/cards/CapacityContainer.h"
#include "game/screens/hud/InGamePanel.h"

namespace game {

namespace {

using engine::Vector3;

}  // namespace

void BuildingsTriggerBehaviour::Awake() {
    if (engine::SceneObject* model = _model.Get()) {
        targetPos = model->GetTransform().Position();
        targetScale = model->GetTransform().LocalScale();
    }
}

void BuildingsTriggerBehaviour::OnEnable() {
    PlaySpawnAnimation();
}

void BuildingsTriggerBehaviour::OnDestroy() {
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
            if (!panel) return;
            SetCloseUpCamera(true);
            panel->OpenEnergyStorageContainer();
            CapacityContainer::OnCapacityContainerClosed().Unsubscribe(
                this, &BuildingsTriggerBehaviour::OnCapacityContainerClosed);
            CapacityContainer::OnCapacityContainerClosed().Subscribe(
                this, &BuildingsTriggerBehaviour::OnCapacityContainerClosed);
            break;
    }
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
    engine::Transform& t = model->GetTransform();
    spawnSequence.Kill();
    spawnSequence =
        engine::Tweens::MakeSequence()
            .Append(engine::Tweens::MoveY(t, 5.0f, 0.2f))
            .Append(engine::Tweens::Scale(t, Vector3::Scale(targetScale, {0.8f, 1.2f, 1.0f}), 0.1f))
            .Append(engine::Tweens::Scale(t, Vector3::Scale(targetScale, {1.2f, 0.9f, 1.0f}), 0.05f))
            .Append(engine::Tweens::Move(t, targetPos, 0.3f))
            .Append(engine::Tweens::Scale(t, Vector3::Scale(targetScale, {0.9f, 1.15f, 1.0f}), 0.35f))
            .Append(engine::Tweens::Scale(t, Vector3::Scale(targetScale, {1.1f, 0.95f, 1.0f}), 0.2f))
            .Append(engine::Tweens::Scale(t, targetScale, 0.2f));
}

void BuildingsTriggerBehaviour::UpgradeAnimation() {
    if (engine::SceneObject* camera = _vCam.Get()) camera->GetTransform().SetParent(nullptr);
    engine::SceneObject* model = _model.Get();
    if (!model || upgradeSequence.IsPlaying()) return;
    engine::Transform& t = model->GetTransform();
    upgradeSequence =
        engine::Tweens::MakeSequence()
            .Append(engine::Tweens::Scale(t, Vector3::Scale(targetScale, {0.85f, 1.15f, 1.0f}), 0.2f))
            .Append(engine::Tweens::Scale(t, Vector3::Scale(targetScale, {1.1f, 0.9f, 1.0f}), 0.1f))
            .Append(engine::Tweens::Scale(t, Vector3::Scale(targetScale, {0.95f, 1.05f, 1.0f}), 0.35f))
            .Append(engine::Tweens::Scale(t, Vector3::Scale(targetScale, {1.05f, 0.95f, 1.0f}), 0.2f))
            .Append(engine::Tweens::Scale(t, targetScale, 0.2f));
    if (engine::ParticleSystem* particle = _upgradeParticle.Get()) particle->Play();
}

}  // namespace game
