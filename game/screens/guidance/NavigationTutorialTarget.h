#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

namespace game {

// Which HUD cards may complete a goal: the storage-worker card a Storage goal, the energy cards an
// EnergyCenter goal; Grid and Minigame goals are completed by their plot and mini-game.
enum class NavigationTutorialType { Grid = 0, Storage = 1, EnergyCenter = 2, Minigame = 3 };

// One goal of the guided start, placed under a land plot. The object that carries the goal completes it
// when the player does the goal's action; the guide arrow leads to the open goals in order.
class NavigationTutorialTarget : public engine::Behaviour {
  public:
    game::NavigationTutorialType NavigationTutorialType = game::NavigationTutorialType::Grid;
    // Place in the sequence; a negative order keeps the goal out of it.
    int Order = 0;
    bool Completed = false;
    // Added to the arrow's position when it stands over this goal.
    engine::Vector3 ArrowYOffset;

    // Raised once per completion, with the goal.
    static engine::Event<NavigationTutorialTarget*>& TutorialCompleted();
    // The goal the sequence leads to now, or none; the guide arrow is its one writer.
    static NavigationTutorialTarget* ActiveTutorialTarget();
    static void SetActiveTutorialTarget(NavigationTutorialTarget* target);

    engine::Vector3 GetTargetPosition() const;
    // Once per goal until the journey-end reset clears Completed.
    void CompleteTutorial();
};

}  // namespace game
