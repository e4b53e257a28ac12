#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "app/run/AutoplayScreen.h"
#include "app/run/AutoplayWorld.h"
#include "app/run/MeterReading.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Selectable.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {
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
// (towards the spot under it once the arrow stands over its goal, and round the walls of closed plots),
// sweeping around a goal where standing still earns nothing. It picks up bonus coins it sees, tries each
// kind of activity it has not yet been paid by, and without an arrow plays the game's loop itself: buys
// the cheapest plot on offer when the energy held pays for it (or for half of it), else burns its
// calories at the gym, else eats; and once the journey's end is open it walks there.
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
    // What the stand-in sets out to do of its own accord.
    struct Errand {
        enum class Why { Coin, Finish, Try, Buy, Burn, Eat, Wander };
        Why For = Why::Wander;
        engine::Vector3 To = {};
        // An activity or the journey's end: stand there, and sweep round it while nothing moves.
        bool Stay = false;
        game::MiniGames Kind = game::MiniGames::None;
        // The kind burns calories (the gym) rather than filling them.
        bool Burns = false;
        engine::Ref<game::GridBehaviour> Plot = {};
        engine::Ref<engine::SceneObject> Spot = {};
        double Since = 0.0;
        double Until = 0.0;
    };

    void Steer(double now, const game::Player& player, const engine::Camera& camera);
    void WorkThePen(double now, const engine::Transform& avatar, const AutoplayWorld::PenTask& work,
                    const engine::Camera& camera);
    // Drags the way the aim lies on the screen, over the open plots and round what stands in the way.
    void DragTowards(double now, const engine::Camera& camera, engine::Vector3 avatar, engine::Vector3 aim);
    // Drags the finger this many pixels the way `to` lies from `from` on the screen; false when the two
    // meet there.
    bool DragOnScreen(const engine::Camera& camera, engine::Vector3 from, engine::Vector3 to, float pixels);
    // Where the guide arrow leads, when it shows; sets whether it stands over its goal.
    std::optional<engine::Vector3> GuideAim(engine::Vector3 avatar, bool& overGoal);
    // The errand for now: the one under way while it still makes sense, else a new one.
    Errand Plan(double now, engine::Vector3 avatar);
    // An errand to stand at an activity's spot for at most `seconds`.
    static Errand SpotErrand(Errand::Why why, const AutoplayWorld::Spot& spot, double now, double seconds);
    bool StillWorthIt(const Errand& errand, double now) const;
    const AutoplayWorld::Spot* NearestSpot(engine::Vector3 avatar, bool burns, bool untriedOnly,
                                           double now) const;
    Errand WanderErrand(double now, engine::Vector3 avatar);
    // The aim, turned aside for a moment when the avatar has stood still against something.
    engine::Vector3 Unstuck(double now, engine::Vector3 avatar, engine::Vector3 aim);
    game::MiniGames CurrentKind() const;
    // Whether the calorie meter, which every kind of food fills, stands below the share of its capacity.
    bool HasRoomForFood(float share) const;
    bool Paid(game::MiniGames kind) const { return (paid_ & static_cast<int>(kind)) != 0; }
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
    AutoplayWorld world_;

    // The finger.
    bool dragging_ = false;
    engine::Vector2 anchor_;
    std::optional<engine::Vector2> moveDue_;

    std::vector<TapMemory> taps_;
    double activitySince_ = -1.0;
    std::vector<CardTaps> cardTaps_;
    double lastRewardedStart_ = -1e9;

    // What the meters showed, and when they last moved.
    MeterReading meters_;
    double metersMovedAt_ = 0.0;
    // The kinds of activity whose meters have moved while they ran, and the spots that gave nothing the
    // last time, with when they are worth another visit.
    int paid_ = 0;
    std::vector<std::pair<engine::Ref<engine::SceneObject>, double>> restUntil_;

    // The goal the arrow stands over, and the sweep around it.
    std::optional<engine::Vector3> goal_;
    double atGoalSince_ = -1.0;
    int sweepStep_ = 0;
    double sweepStepSince_ = 0.0;

    std::optional<Errand> errand_;
    // The arrow is left aside for a while when following it has earned nothing for long.
    double arrowIgnoredUntil_ = -1.0;

    // Where the avatar stood when it last moved, to notice it pressing against something.
    engine::Vector3 lastPosition_;
    double lastMovedAt_ = 0.0;
    double sidestepUntil_ = -1.0;
    engine::Vector3 sidestep_;
};

}  // namespace app
