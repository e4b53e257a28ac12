#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

namespace game {

// An on-screen cursor drawn in place of the system pointer, following the mouse: K and L pick the
// previous and next picture, Space switches between it and the system pointer.
class FakeCursor : public engine::Behaviour {
  public:
    // Scene data: the cursor pictures.
    std::vector<engine::Ref<engine::SceneObject>> CursorImages;

    int CurrentIndex() const { return _currentIndex; }
    bool IsFakeCursorShown() const { return _enabled; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    engine::SceneObject* CurrentImage() const;
    void Select(int index);
    void ShowOnly(int index);

    int _currentIndex = 0;
    bool _enabled = false;
};

}  // namespace game
