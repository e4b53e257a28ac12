#pragma once

namespace game {

class FatnessBehaviour {
  public:
    void Initialize() {}
};

}  // namespace game
