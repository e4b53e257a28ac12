#pragma once

#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Selectable.h"

namespace game {
class MiniGameStartUIElement;
}

namespace app {

// What the screen offers a finger: the buttons a tap at their centre would reach, by the part of the
// screen they belong to, read from the scene as it stands. Nothing here changes the scene.
class AutoplayScreen {
  public:
    // Where a button sits, counted from the top of the screen down.
    enum class Layer {
        Overlay,      // an overlay over everything (waiting, no connection, consent)
        Popup,        // a popup
        Panel,        // a panel other than the in-game one (level end, break)
        StartPanel,   // the start panel of an activity
        ActivityBar,  // the bar of a running activity
        Card,         // a card of the in-game panel (capacity, upgrades, scooter, prompts)
        Hud,          // the in-game panel's own buttons
        World,        // a button in the world (a plot's sign)
    };

    struct Target {
        engine::Ref<engine::Button> Button;
        // The screen element it belongs to (the card, the popup, ...).
        engine::Ref<engine::SceneObject> Owner;
        engine::Vector2 At;
        Layer Where = Layer::Hud;
        // Bought with a rewarded advert.
        bool Rewarded = false;
        // Named as the element that closes its card or popup.
        bool Closes = false;
        // The start panel's own start (interaction) button.
        bool StartsActivity = false;
    };

    // Looks at the screen again.
    void Survey();
    const std::vector<Target>& Targets() const { return targets_; }
    // The topmost layer that has a target, if any.
    std::optional<Layer> TopLayer() const;
    // Whether the start panel or the activity bar is up (visible), reachable buttons or not.
    bool StartPanelShown() const { return startPanelShown_; }
    bool ActivityBarShown() const { return activityBarShown_; }

    // A point on the screen over no interface element, nearest the preferred one among a few the thumb
    // would use; none when the interface covers them all.
    static std::optional<engine::Vector2> FreePoint();

  private:
    std::vector<Target> targets_;
    // A button found in the scene and where it belongs, worked out once when it is found (buttons do not
    // move between screen elements).
    struct Found {
        engine::Ref<engine::Button> Button;
        engine::Ref<engine::SceneObject> Owner;
        Layer Where = Layer::Hud;
        bool Rewarded = false;
        bool StartsActivity = false;
        bool Closes = false;
    };
    static Found Place(engine::Button& button);

    std::vector<Found> buttons_;
    std::vector<engine::Ref<game::MiniGameStartUIElement>> startPanels_;
    int surveysSinceFind_ = 0;
    bool startPanelShown_ = false;
    bool activityBarShown_ = false;
};

}  // namespace app
