/*
 * Shows the two effects of a pickup, a puff in the world and an icon crossing the HUD. Both take
 * the food's position by value and keep no reference to the food, so the caller may recycle it
 * straight afterwards. The icon is placed and aimed at once, while its flight and its return to
 * the pool happen in later callbacks.
 */
#include "game/world/animals/FoodPickupEffects.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/rendering/ParticleSystem.h"
#include "engine/ui/Camera.h"
#include "foundation/pool/ObjectPoolExtensions.h"
#include "foundation/scheduling/CoroutineController.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/screens/hud/MovingCoinAnimator.h"

namespace game {

void PlayFoodPuff(const engine::Template& puff, engine::Transform* parent, engine::Vector3 position,
                  engine::Vector3 localScale) {
    if (!puff) return;
    engine::SceneObject* copy =
        BexToolbox::Packages::YolObjectPool::ObjectPoolExtensions::Spawn(puff, parent);
    if (!copy) return;
    copy->GetTransform().SetPosition(position);
    copy->GetTransform().SetLocalScale(localScale);
    if (auto* particles = copy->GetComponent<engine::ParticleSystem>()) particles->Play();
}

void FlyFoodIcon(MovingCoinAnimator& icon, const InGamePanel& panel, engine::Vector3 foodPosition) {
    // Without a main camera the icon starts from wherever it was created.
    if (const engine::Camera* camera = engine::Camera::Main())
        icon.GetTransform().SetPosition(camera->WorldToScreenPoint(foodPosition));
    if (engine::Image* target = panel.CalorieIcon.Get()) icon.SetTargetPosition(&target->GetTransform());
    // The icon can be destroyed before the delayed start or during the flight, so both callbacks
    // look it up again through this reference.
    engine::Ref<MovingCoinAnimator> ref(icon);
    ZantraCoroutine::CoroutineController::DoAfterFixedUpdate([ref] {
        MovingCoinAnimator* flying = ref.Get();
        if (!flying) return;
        flying->Move(nullptr, [ref] {
            if (MovingCoinAnimator* landed = ref.Get())
                BexToolbox::Packages::YolObjectPool::ObjectPoolExtensions::Recycle(landed->Object());
        });
    });
}

}  // namespace game
