#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/tween/Sequence.h"
#include "game/world/buildings/BuildingTypes.h"

namespace game {

class InGamePanel;

// The entry zone of a storage building. The candy and meat storages sell what their workers brought as
// soon as the player walks in; the energy centre opens the capacity card with a close-up camera while the
// player stands inside. The building drops into place when it is enabled and wobbles when its card
// reports an upgrade.
class BuildingsTriggerBehaviour : public engine::Behaviour {
  public:
    // Scene data.
    BuildingTypes _type = BuildingTypes::SweetStorage;
    engine::Ref<engine::ParticleSystem> _upgradeParticle;
    engine::Ref<engine::SceneObject> _vCam;
    engine::Ref<engine::SceneObject> _model;
    engine::Ref<engine::CapsuleCollider> _capsuleCollider;
    float _defaultTriggerRadius = 1.0f;
    float _biggerTriggerRadius = 1.5f;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    static bool IsPlayer(const engine::Collider& collider);
    void FindPanel();
    void SetTriggerRadius(float radius);
    void SetCloseUpCamera(bool on);
    void PlaySpawnAnimation();
    void UpgradeAnimation();
    void OnCapacityContainerClosed();
    void Unsubscribe();

    engine::Ref<InGamePanel> _inGamePanel;
    engine::Vector3 targetPos;
    engine::Vector3 targetScale = engine::Vector3::One();
    engine::Sequence upgradeSequence;
    engine::Sequence spawnSequence;
};

}  // namespace game
