#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace game {

class GridController;

// The finish spot: once its required plot is open and the finish map is switched on, the avatar walking
// in is offered the finish popup, at most once every 3 s. While the finish map is off a blocking collider
// keeps the avatar out.
class FinishPlaceBehaviour : public engine::Behaviour {
  public:
    bool Locker() const { return _locker; }

    // Scene data.
    int RequiredGridId = 0;
    engine::Ref<engine::SceneObject> FinishCollider;
    engine::Ref<game::GridController> GridController;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    bool IsRequiredGridOpen() const;

    bool _locker = false;
};

}  // namespace game
