#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {
class Animator;
}

namespace game {

class GridBehaviour;
class GridController;

// A crowd member's pose at the end of the map.
enum class Actions {
    Dance1 = 0,
    Dance2 = 1,
    Pos1 = 2,
    Talking = 3,
};

// The pose trigger of an action; none for Talking, who just stands.
std::optional<std::string> PoseTrigger(Actions action);

// A dancer or bystander of the end zone: strikes its pose on its first frame.
class EndGamePeopleBehaviour : public engine::Behaviour {
  public:
    Actions Action = Actions::Dance1;

    void Awake() override;
    void Start() override;

  protected:
    void FirePose();
    engine::Ref<engine::Animator> _animator;
};

// A bodyguard that runs to the end point once the end bridge plot is open, then strikes its pose there.
class EndGameBodyGuardBehaviour : public EndGamePeopleBehaviour {
  public:
    static constexpr std::string_view RunKey = "Run";

    int EndBridgeGridId = 5851;
    engine::Vector3 EndGamePosition;
    engine::Vector3 EndGameLookPosition;
    float EndGameRunDuration = 1.0f;

    void Awake() override;

  private:
    void OnGridsReady();
    void Run();

    engine::Ref<game::GridController> _gridController;
    engine::Ref<GridBehaviour> _endBridgeGrid;
    bool _waitingForGrid = false;
};

}  // namespace game
