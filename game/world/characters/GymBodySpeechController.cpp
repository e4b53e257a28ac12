/*
 * Picks a random index below the number of stored lines and translates the matching term; index 3
 * gives "NPC/npc-3".
 */
#include "game/world/characters/GymBodySpeechController.h"

#include "engine/core/Random.h"
#include "platform/localisation/Localisation.h"

namespace game {

std::string GymBodySpeechController::GetRandomSpeech() const {
    const int index = engine::Random::Range(0, static_cast<int>(_speeches.size()));
    const std::string term = "NPC/npc-" + std::to_string(index);
    return platform::Localisation::Get().GetTranslation(term).value_or(term);
}

}  // namespace game
