#pragma once

#include <string>

#include "game/world/characters/SpeechBalloonBehaviour.h"

namespace game {

// A balloon that can also show its lower line with the image beside it.
class SpeechBalloonWithImage : public SpeechBalloonBehaviour {
  public:
    void SetBothTexts(const std::string& textUpper, const std::string& textLower);
};

}  // namespace game
