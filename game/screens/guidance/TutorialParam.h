#pragma once

namespace game {

// Extra arguments of a tutorial kind; empty for most.
class TutorialParam {
  public:
    virtual ~TutorialParam() = default;
};

}  // namespace game
