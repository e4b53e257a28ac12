#pragma once

#include <string>
#include <vector>

#include "foundation/helpers/SingletonBehaviour.h"

namespace game {

// The gym-goers' lines: only their number is kept here, the texts are the translations of "NPC/npc-N".
class GymBodySpeechController : public ZantraUtils::SingletonBehaviour<GymBodySpeechController> {
  public:
    // Scene data.
    std::vector<std::string> _speeches;

    // A line drawn uniformly from the lines, in the current language (the term itself when it has no
    // translation). With no lines the first term is used.
    std::string GetRandomSpeech() const;

  protected:
    void OnAwake() override {}
};

}  // namespace game
