#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class InGamePanel;

// A farm's produce item, a pooled copy of its template: it pays nothing itself; collecting it calls its
// owner back, flies an icon to the HUD's calorie counter when the farm asks for it, and returns it to the
// pool. The farm that throws it sets the callback, the icon switch and the physics anew each time.
class FarmFoodBehaviour : public engine::Behaviour {
  public:
    // Scene data.
    bool _isTimed = false;
    float _duration = 1.3f;
    bool _scaleAnimation = false;
    float _scaleDuration = 1.0f;
    engine::Template _puffParticle;
    engine::Vector3 _puffParticleScale = engine::Vector3::One();
    // A pooled MovingCoinAnimator template.
    engine::Template _movingFoodIcon;

    bool IsMoveParticleEnable = false;
    std::function<void()> Callback;
    engine::Ref<engine::Rigidbody> Rigidbody;

    // The timed collection and the growth when the item asks for them; remembers the in-game panel.
    void StartCollect();
    // After `time` seconds of real time, the puff and the collection.
    void AutoCollect(float time);
    void EatFood();
    void Collect();

    void Awake() override;

  private:
    void Puff();
    void ReturnToPool();

    engine::Ref<InGamePanel> _activePanel;
    std::uint64_t throwGeneration_ = 0;
};

}  // namespace game
