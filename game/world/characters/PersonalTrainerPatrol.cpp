/*
 * Turns the player's entry into Greet and the exit into Flirt; a character that is not a
 * PersonalTrainerBehaviour is left alone by the cast.
 */
#include "game/world/characters/PersonalTrainerPatrol.h"

#include "game/world/characters/PersonalTrainerBehaviour.h"

namespace game {

PersonalTrainerBehaviour* PersonalTrainerPatrol::Trainer() const {
    return dynamic_cast<PersonalTrainerBehaviour*>(BaseNPCBehaviour());
}

void PersonalTrainerPatrol::Interact() {
    PersonalTrainerBehaviour* trainer = Trainer();
    if (!trainer) return;
    if (_entered)
        trainer->Greet();
    else
        trainer->Flirt();
}

}  // namespace game
