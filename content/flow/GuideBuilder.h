#pragma once

namespace game {
class Navigation3DBehaviour;
class NavigationController;
class TutorialController;
class UINavigationTutorialController;
}  // namespace game

namespace content {

struct World;

struct Guide {
    game::NavigationController* Navigation = nullptr;
    game::Navigation3DBehaviour* Arrow = nullptr;
    game::TutorialController* Tutorials = nullptr;
    game::UINavigationTutorialController* UiTutorials = nullptr;
};

// The guidance of a world: the guide arrow (hidden until its strategy has a goal) with its controller
// over the world's plots, whose lists of goal and earning-spot markers are taken from the plots built so far;
// the gesture tutorials' five views on the interface canvas (tap, drag, the loop with and without its text,
// tap-here) in the tutorial controller's table; and the tap-here hints' table of the in-game panel's buttons
// (the start panel's two buttons, the capacity card's paid upgrades). The game controller starts the arrow
// one fixed step after the game is initialised.
Guide BuildGuide(World& world);

}  // namespace content
