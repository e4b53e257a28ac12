#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace game {

class GridBehaviour;

// Sits on an object placed on a plot and keeps the object's children hidden until the plot has opened,
// showing them once the plot's ground has grown in.
class GridLateActivateBehaviour : public engine::Behaviour {
  public:
    void Awake() override;
    void OnDestroy() override;

  private:
    void GameInitialized();
    void OnGridPrepared();
    void SetParentByGridStatus();
    void ShowChildrenByGridStatus();

    engine::Ref<GridBehaviour> _parentGrid;
    engine::Ref<engine::Transform> _parentGround;
    std::vector<engine::Ref<engine::SceneObject>> _activateAfterGridOpen;
    bool _subscribed = false;
};

}  // namespace game
