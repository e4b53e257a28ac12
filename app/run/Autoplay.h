#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "app/run/AutoplayScreen.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Camera;
}

namespace game {
class GridBehaviour;
class Navigation3DBehaviour;
class Player;
}  // namespace game

namespace app {

class TouchSink;

// A stand-in for the player, so that a headless run makes progress without a script. It looks at what
// the screen shows about ten times a second and acts as a thumb would, only through presses, moves and
// releases of the engine's pointer: it taps through whatever covers the game (overlays, popups, panels),
// starts the activity the start panel offers, taps along with a running activity and leaves it when it
// stops paying, buys upgrades on a card, and otherwise drags the avatar the way the guide arrow points
// (towards the spot under it once the arrow stands over its goal), sweeping around a goal where standing
// still earns nothing. Without an arrow it heads for a plot it can pay for, else for a random open plot.
// It reads the scene but changes nothing in it, and draws from its own generator, so the game's random
// source goes as it would under a script of the same touches: the same seed gives the same touches.
class Autoplay {
  public:
    explicit Autoplay(std::uint32_t seed);

    // Called before each frame: hands the finger's touches for the frame to the sink.
    void Play(TouchSink& touches);
    // A fresh stand-in as a run's player (RunOptions::Player).
    static std::function<void(TouchSink&)> Player(std::uint32_t seed);

  private:
    struct CardTaps {
        engine::Ref<engine::SceneObject> Card;
        int Taps = 0;
    };
    struct TapMemory {
        engine::Ref<engine::Button> Button;
        int Count = 0;
        double Since = 0.0;
        double BannedUntil = -1.0;
    };

    void Think(double now);
    // True when a tap was made or prepared (a held drag is lifted first).
    bool TapButton(const AutoplayScreen::Target& target, double now);
    bool Tap(engine::Vector2 at);
    bool Banned(const engine::Button* button, double now) const;
    const AutoplayScreen::Target* Pick(AutoplayScreen::Layer layer, double now) const;
    void HandleActivity(double now);
    void Steer(double now, const game::Player& player, const engine::Camera& camera);
    // Where the guide arrow leads, when it shows; sets whether it stands over its goal.
    std::optional<engine::Vector3> GuideAim(engine::Vector3 avatar, bool& overGoal);
    engine::Vector3 WanderAim(double now, engine::Vector3 avatar);
    void Drag(engine::Vector2 offset);
    void LiftFinger();
    void WatchMeters(double now);
    double Uniform();

    std::mt19937 random_;
    AutoplayScreen screen_;
    TouchSink* touches_ = nullptr;
    double nextThink_ = 0.0;
    int thinksSinceFind_ = 0;

    engine::Ref<game::Player> player_;
    engine::Ref<game::Navigation3DBehaviour> arrow_;
    std::vector<engine::Ref<game::GridBehaviour>> plots_;

    // The finger.
    bool dragging_ = false;
    engine::Vector2 anchor_;
    std::optional<engine::Vector2> moveDue_;

    std::vector<TapMemory> taps_;
    double activitySince_ = -1.0;
    std::vector<CardTaps> cardTaps_;
    double lastRewardedStart_ = -1e9;

    // What the meters showed, and when they last moved.
    float calories_ = 0.0f;
    float energy_ = 0.0f;
    double metersMovedAt_ = 0.0;

    // The goal the arrow stands over, and the sweep around it.
    std::optional<engine::Vector3> goal_;
    double atGoalSince_ = -1.0;
    int sweepStep_ = 0;
    double sweepStepSince_ = 0.0;

    std::optional<engine::Vector3> wanderAim_;
    double wanderUntil_ = 0.0;
};

}  // namespace app
