#include "app/run/Autoplay.h"

#include "app/run/TouchSink.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Camera.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/player/PlayerData.h"
#include "game/core/plots/GridBehaviour.h"
#include "game/screens/guidance/Navigation3DBehaviour.h"
#include "game/screens/hud/InGamePanel.h"
#include "game/world/avatar/Player.h"

namespace app {

namespace {

using Layer = AutoplayScreen::Layer;

// About a player's reaction time; also keeps the stand-in cheap next to the frame.
constexpr double kThinkSeconds = 0.1;
// Thinks between two searches of the scene for the avatar, the arrow and the plots.
constexpr int kThinksPerFind = 20;
// A drag this long walks at full speed; the short one creeps up on a goal.
constexpr float kFullDrag = 60.0f;
constexpr float kCreepDrag = 5.0f;
// Horizontal distances in world units.
constexpr float kArrived = 0.6f;
constexpr float kAtSpot = 1.6f;
// Food thrown from here lands in the trough ahead (the burst flies some five units in a narrow cone).
constexpr float kTroughReach = 2.5f;
constexpr float kTroughThrow = 4.2f;
constexpr float kCreepWithin = 1.5f;
constexpr float kSweepRadius = 2.5f;
constexpr int kSweepSteps = 8;
constexpr double kSweepStepSeconds = 1.5;
// Standing at a goal this long with meters that do not move starts a sweep around it.
constexpr double kStandStill = 2.5;
// An activity is left when its meters have not moved for this long, or after the longest run.
constexpr double kActivityIdle = 4.0;
constexpr double kActivityLongest = 45.0;
// A button tapped this often within the window without going away is left alone for a while.
constexpr int kRepeatTaps = 4;
constexpr double kRepeatWindow = 10.0;
constexpr double kBanSeconds = 30.0;
constexpr int kCardTaps = 3;
// A rewarded start is tried at most this often (it needs an advert, which may not come).
constexpr double kRewardedStartEvery = 20.0;
constexpr double kWanderSeconds = 12.0;
// How long an errand of its own is kept up at most: a plot or the gym, food (farms take their time), a
// kind of activity not yet paid, and when a try that paid nothing is made again.
constexpr double kErrandSeconds = 60.0;
constexpr double kEatSeconds = 90.0;
constexpr double kTrySeconds = 90.0;
constexpr double kRetrySeconds = 240.0;
// An errand whose meters stood still this long at its end gave nothing.
constexpr double kFruitless = 15.0;
constexpr double kGiveUp = 30.0;
// How much farther than a tree a bed or a pen may be and still come first.
constexpr float kFarmDetour = 20.0f;
constexpr float kPenDetour = 40.0f;
// Food is worth the walk while the calorie meter is below this share of its capacity, and worth staying
// for below the second.
constexpr float kRoomToEat = 0.9f;
constexpr float kRoomToKeepEating = 0.95f;
// Fewer calories than this are not worth the walk to the gym.
constexpr float kCaloriesToBurn = 20.0f;
// Moving less than this while the finger drags, for this long, is standing against something.
constexpr float kStuckDistance = 0.3f;
constexpr double kStuckSeconds = 1.5;
constexpr double kSidestepSeconds = 0.8;
// Following the arrow this long without the meters moving, the stand-in goes its own way for a while.
constexpr double kArrowPatience = 25.0;
constexpr double kOwnWaySeconds = 60.0;

float Flat(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

engine::Vector2 Screen(const engine::Camera& camera, engine::Vector3 world) {
    const engine::Vector3 p = camera.WorldToScreenPoint(world);
    return {p.x, p.y};
}

}  // namespace

Autoplay::Autoplay(std::uint32_t seed) : random_(seed) {}

double Autoplay::Uniform() {
    // The engine's generator is specified to the bit; the distributions of the library are not, so the
    // draw is made here.
    return static_cast<double>(random_()) / 4294967296.0;
}

std::function<void(TouchSink&)> Autoplay::Player(std::uint32_t seed) {
    auto player = std::make_shared<Autoplay>(seed);
    return [player](TouchSink& touches) { player->Play(touches); };
}

void Autoplay::Play(TouchSink& touches) {
    touches_ = &touches;
    const double now = touches.Now();
    // A drag moves one frame after its press, so that the game sees the press where it began.
    if (moveDue_) {
        touches.Move(*moveDue_);
        moveDue_.reset();
        return;
    }
    if (now + 1e-9 < nextThink_) return;
    nextThink_ = now + kThinkSeconds;
    Think(now);
}

void Autoplay::Think(double now) {
    if (thinksSinceFind_ == 0 || !player_) {
        // The avatar and the guide arrow stay for the scene's life.
        if (!player_ || !arrow_) {
            player_ = engine::SceneObject::FindObjectOfType<game::Player>();
            arrow_ =
                engine::SceneObject::FindObjectOfType<game::Navigation3DBehaviour>(/*includeInactive=*/true);
        }
        world_.Find();
    }
    thinksSinceFind_ = (thinksSinceFind_ + 1) % kThinksPerFind;

    screen_.Survey();
    // A button that went away did what it was for: when it comes back (the start panel of the next
    // activity) its taps count afresh.
    std::erase_if(taps_, [&](const TapMemory& memory) {
        return std::none_of(
            screen_.Targets().begin(), screen_.Targets().end(),
            [&](const AutoplayScreen::Target& target) { return target.Button == memory.Button; });
    });
    // Whatever covers the game comes first.
    for (Layer layer : {Layer::Overlay, Layer::Popup, Layer::Panel})
        if (const AutoplayScreen::Target* target = Pick(layer, now)) {
            TapButton(*target, now);
            return;
        }

    const game::Player* player = player_.Get();
    const engine::Camera* camera = engine::Camera::Main();
    if (!player || !camera || !game::InGamePanel::ActivePanel()) {
        LiftFinger();
        return;
    }
    WatchMeters(now);

    // The start panel: the plain start, else the rewarded one now and then (it may be free).
    const AutoplayScreen::Target* rewardedStart = nullptr;
    for (const AutoplayScreen::Target& target : screen_.Targets()) {
        if (target.Where != Layer::StartPanel || Banned(target.Button.Get(), now)) continue;
        if (target.StartsActivity) {
            TapButton(target, now);
            return;
        }
        if (target.Rewarded && !rewardedStart) rewardedStart = &target;
    }
    if (rewardedStart && now - lastRewardedStart_ >= kRewardedStartEvery) {
        lastRewardedStart_ = now;
        TapButton(*rewardedStart, now);
        return;
    }

    if (screen_.ActivityBarShown()) {
        HandleActivity(now);
        return;
    }
    activitySince_ = -1.0;

    // A card: a few upgrades it offers for coins, then its close. Each card counts its own taps while it
    // shows, so a card that always shows does not keep the others from being used.
    cardTaps_.erase(std::remove_if(cardTaps_.begin(), cardTaps_.end(),
                                   [&](const CardTaps& card) {
                                       return std::none_of(screen_.Targets().begin(), screen_.Targets().end(),
                                                           [&](const AutoplayScreen::Target& target) {
                                                               return target.Where == Layer::Card &&
                                                                      target.Owner == card.Card;
                                                           });
                                   }),
                    cardTaps_.end());
    for (const AutoplayScreen::Target& target : screen_.Targets()) {
        if (target.Where != Layer::Card || Banned(target.Button.Get(), now)) continue;
        auto card = std::find_if(cardTaps_.begin(), cardTaps_.end(),
                                 [&](const CardTaps& c) { return c.Card == target.Owner; });
        if (card == cardTaps_.end()) card = cardTaps_.insert(cardTaps_.end(), {target.Owner, 0});
        const bool upgrade = !target.Closes && !target.Rewarded;
        if ((upgrade && card->Taps < kCardTaps) || (target.Closes && card->Taps >= kCardTaps)) {
            ++card->Taps;
            TapButton(target, now);
            return;
        }
    }

    // At work in a pen: to the next trough to fill or animal to harvest.
    if (CurrentKind() == game::MiniGames::Animal) {
        const engine::Vector3 avatar = player->GetTransform().Position();
        if (auto work = world_.PenWork(avatar)) {
            WorkThePen(now, player->GetTransform(), *work, *camera);
            return;
        }
    }
    Steer(now, *player, *camera);
}

bool Autoplay::HasRoomForFood(float share) const {
    return meters_.Calories < static_cast<float>(game::PlayerData::Instance().CalorieCapacity()) * share;
}

game::MiniGames Autoplay::CurrentKind() const {
    const game::Player* player = player_.Get();
    const game::MiniGameController* activities = player ? player->MiniGames.Get() : nullptr;
    return activities ? activities->CurrentMinigame() : game::MiniGames::None;
}

void Autoplay::WatchMeters(double now) {
    const MeterReading meters = MeterReading::Now();
    if (meters.MetersMovedSince(meters_)) metersMovedAt_ = now;
    // What raises a meter or the coins while an activity runs is that activity's pay (a plot's price
    // draining the energy is not).
    if (meters.RoseSince(meters_)) paid_ |= static_cast<int>(CurrentKind());
    meters_ = meters;
}

void Autoplay::HandleActivity(double now) {
    if (activitySince_ < 0.0) activitySince_ = now;
    const bool stale = now - metersMovedAt_ > kActivityIdle && now - activitySince_ > kActivityIdle;
    if (stale || now - activitySince_ > kActivityLongest) {
        if (const AutoplayScreen::Target* exit = Pick(Layer::ActivityBar, now); exit && exit->Closes) {
            TapButton(*exit, now);
            return;
        }
    }
    // Taps pace the gym's lifts, jumps and climbs and shake the tree.
    if (dragging_) {
        LiftFinger();
        return;
    }
    if (auto point = AutoplayScreen::FreePoint()) Tap(*point);
}

const AutoplayScreen::Target* Autoplay::Pick(Layer layer, double now) const {
    // What a player presses first: what neither closes nor needs an advert, then what closes, then the
    // rest; from the top of the screen down among equals.
    const AutoplayScreen::Target* best = nullptr;
    int bestRank = 3;
    for (const AutoplayScreen::Target& target : screen_.Targets()) {
        if (target.Where != layer || Banned(target.Button.Get(), now)) continue;
        const int rank = target.Rewarded ? 2 : target.Closes ? 1 : 0;
        if (rank < bestRank) {
            best = &target;
            bestRank = rank;
        }
    }
    return best;
}

bool Autoplay::Banned(const engine::Button* button, double now) const {
    for (const TapMemory& memory : taps_)
        if (memory.Button.Get() == button) return now < memory.BannedUntil;
    return false;
}

bool Autoplay::TapButton(const AutoplayScreen::Target& target, double now) {
    engine::Button* button = target.Button.Get();
    auto memory = std::find_if(taps_.begin(), taps_.end(),
                               [&](const TapMemory& m) { return m.Button.Get() == button; });
    if (memory == taps_.end() || now - memory->Since > kRepeatWindow) {
        if (memory == taps_.end()) {
            taps_.push_back({target.Button, 0, now, -1.0});
            memory = taps_.end() - 1;
        }
        memory->Count = 0;
        memory->Since = now;
    }
    if (++memory->Count >= kRepeatTaps) {
        memory->BannedUntil = now + kBanSeconds;
        memory->Count = 0;
        memory->Since = now;
    }
    return Tap(target.At);
}

bool Autoplay::Tap(engine::Vector2 at) {
    if (dragging_) {
        LiftFinger();
        return true;
    }
    touches_->Tap(at);
    return true;
}

void Autoplay::Drag(engine::Vector2 offset) {
    if (!dragging_) {
        const auto anchor = AutoplayScreen::FreePoint();
        if (!anchor) return;
        anchor_ = *anchor;
        touches_->Press(anchor_);
        moveDue_ = engine::Vector2{anchor_.x + offset.x, anchor_.y + offset.y};
        dragging_ = true;
        return;
    }
    touches_->Move({anchor_.x + offset.x, anchor_.y + offset.y});
}

void Autoplay::LiftFinger() {
    if (!dragging_) return;
    dragging_ = false;
    moveDue_.reset();
    touches_->Release();
}

std::optional<engine::Vector3> Autoplay::GuideAim(engine::Vector3 avatar, bool& overGoal) {
    overGoal = false;
    const game::Navigation3DBehaviour* arrow = arrow_.Get();
    if (!arrow || !arrow->Object().ActiveInHierarchy()) return std::nullopt;
    const engine::Transform& t = arrow->GetTransform();
    const engine::Vector3 at = t.Position();
    // Pointing down, the arrow stands over its goal; otherwise it stands beside the avatar on the side
    // to walk to.
    if (t.Forward().y < -0.7f) {
        overGoal = true;
        return engine::Vector3{at.x, avatar.y, at.z};
    }
    engine::Vector3 side{at.x - avatar.x, 0.0f, at.z - avatar.z};
    if (side.SqrMagnitude() < 1e-8f) {
        const engine::Vector3 forward = t.Forward();
        side = {forward.x, 0.0f, forward.z};
        if (side.SqrMagnitude() < 1e-8f) return std::nullopt;
    }
    return avatar + side.Normalized() * 5.0f;
}

Autoplay::Errand Autoplay::WanderErrand(double now, engine::Vector3 avatar) {
    Errand errand;
    errand.Until = now + kWanderSeconds;
    std::vector<const game::GridBehaviour*> open;
    for (const engine::Ref<game::GridBehaviour>& ref : world_.Plots())
        if (const game::GridBehaviour* plot = ref.Get(); plot && plot->IsOpen()) open.push_back(plot);
    if (open.empty()) {
        errand.To = avatar;
        return errand;
    }
    const auto index = static_cast<std::size_t>(Uniform() * static_cast<double>(open.size()));
    const engine::Vector3 centre = open[std::min(index, open.size() - 1)]->GetTransform().Position();
    // Somewhere on the plot, not only its middle, so that the spots on it are met.
    errand.To = centre + engine::Vector3{static_cast<float>(Uniform() * 8.0 - 4.0), 0.0f,
                                         static_cast<float>(Uniform() * 8.0 - 4.0)};
    return errand;
}

const AutoplayWorld::Spot* Autoplay::NearestSpot(engine::Vector3 avatar, bool burns, bool untriedOnly,
                                                 double now) const {
    const AutoplayWorld::Spot* nearest = nullptr;
    float nearestCost = 0.0f;
    for (const AutoplayWorld::Spot& spot : world_.Spots()) {
        if (spot.Burns != burns || !AutoplayWorld::Usable(spot)) continue;
        if (!burns && !HasRoomForFood(kRoomToEat)) continue;
        if (untriedOnly && Paid(spot.Kind)) continue;
        const auto resting = std::find_if(restUntil_.begin(), restUntil_.end(),
                                          [&](const auto& entry) { return entry.first == spot.Object; });
        if (resting != restUntil_.end() && now < resting->second) continue;
        // Food that is quick to have first: a tree with candies, then the drink station, the beds, a pen.
        float detour = 0.0f;
        if (spot.Kind == game::MiniGames::Farm) detour = kFarmDetour;
        if (spot.Kind == game::MiniGames::Animal) detour = kPenDetour;
        const float cost = Flat(spot.Object->GetTransform().Position(), avatar) + detour;
        if (!nearest || cost < nearestCost) {
            nearest = &spot;
            nearestCost = cost;
        }
    }
    return nearest;
}

bool Autoplay::StillWorthIt(const Errand& errand, double now) const {
    if (now >= errand.Until) return false;
    // At a spot where nothing has moved for long, there is nothing to be had for now.
    if (errand.Spot && now - std::max(errand.Since, metersMovedAt_) > kGiveUp) return false;
    const game::PlayerData& data = game::PlayerData::Instance();
    switch (errand.For) {
        case Errand::Why::Try:
            // Food with the calorie meter full pays nothing (a farm next door may have filled it).
            return !Paid(errand.Kind) && (errand.Burns || HasRoomForFood(kRoomToKeepEating));
        case Errand::Why::Buy:
            return errand.Plot && !errand.Plot->IsOpen() && meters_.Energy >= 1.0f;
        case Errand::Why::Burn:
            return meters_.Calories >= 1.0f && meters_.Energy < static_cast<float>(data.EnergyCapacity());
        case Errand::Why::Eat:
            return HasRoomForFood(kRoomToKeepEating);
        case Errand::Why::Wander:
            return true;
        case Errand::Why::Coin:
        case Errand::Why::Finish:
            return false;
    }
    return false;
}

Autoplay::Errand Autoplay::SpotErrand(Errand::Why why, const AutoplayWorld::Spot& spot, double now,
                                      double seconds) {
    return {.For = why,
            .To = spot.Object->GetTransform().Position(),
            .Stay = true,
            .Kind = spot.Kind,
            .Burns = spot.Burns,
            .Spot = spot.Object,
            .Since = now,
            .Until = now + seconds};
}

Autoplay::Errand Autoplay::Plan(double now, engine::Vector3 avatar) {
    // A coin lying about and the open journey's end come before anything else.
    if (auto coin = world_.Coin(avatar)) return {.For = Errand::Why::Coin, .To = *coin};
    if (auto finish = world_.Finish()) return {.For = Errand::Why::Finish, .To = *finish, .Stay = true};
    if (errand_ && errand_->For != Errand::Why::Coin && errand_->For != Errand::Why::Finish &&
        StillWorthIt(*errand_, now)) {
        // A spot keeps its place; a plot's sign may move as its neighbours open.
        if (errand_->For == Errand::Why::Buy && errand_->Plot && errand_->Plot->Canvas)
            errand_->To = errand_->Plot->Canvas->GetTransform().Position();
        return *errand_;
    }
    if (errand_ && errand_->Spot &&
        ((errand_->For == Errand::Why::Try && !Paid(errand_->Kind)) || now - metersMovedAt_ > kFruitless)) {
        // The spot gave nothing this time; another visit later.
        std::erase_if(restUntil_,
                      [&](const auto& entry) { return !entry.first || entry.first == errand_->Spot; });
        restUntil_.emplace_back(errand_->Spot, now + kRetrySeconds);
    }
    const game::PlayerData& data = game::PlayerData::Instance();
    const float energyCapacity = static_cast<float>(data.EnergyCapacity());

    // A kind of activity not yet paid: the gym while there are calories to burn, food while there is
    // room for it.
    const AutoplayWorld::Spot* untried = nullptr;
    if (meters_.Calories >= kCaloriesToBurn) untried = NearestSpot(avatar, true, true, now);
    if (!untried) untried = NearestSpot(avatar, false, true, now);
    if (untried) return SpotErrand(Errand::Why::Try, *untried, now, kTrySeconds);

    if (game::GridBehaviour* plot = world_.CheapestOnOffer();
        plot && plot->Canvas &&
        (meters_.Energy >= plot->RequiredMoney || meters_.Energy >= energyCapacity * 0.5f))
        return {.For = Errand::Why::Buy,
                .To = plot->Canvas->GetTransform().Position(),
                .Plot = engine::Ref<game::GridBehaviour>(plot),
                .Since = now,
                .Until = now + kErrandSeconds};
    if (meters_.Calories >= kCaloriesToBurn)
        if (const AutoplayWorld::Spot* gym = NearestSpot(avatar, true, false, now))
            return SpotErrand(Errand::Why::Burn, *gym, now, kErrandSeconds);
    if (const AutoplayWorld::Spot* food = NearestSpot(avatar, false, false, now))
        return SpotErrand(Errand::Why::Eat, *food, now, kEatSeconds);
    if (errand_ && errand_->For == Errand::Why::Wander && now < errand_->Until) return *errand_;
    return WanderErrand(now, avatar);
}

engine::Vector3 Autoplay::Unstuck(double now, engine::Vector3 avatar, engine::Vector3 aim) {
    if (Flat(avatar, lastPosition_) > kStuckDistance || !dragging_) {
        lastPosition_ = avatar;
        lastMovedAt_ = now;
    }
    if (now < sidestepUntil_) return avatar + sidestep_;
    if (now - lastMovedAt_ < kStuckSeconds) return aim;
    // Pressed against something: a step to one side (a random one) and then on again.
    engine::Vector3 ahead{aim.x - avatar.x, 0.0f, aim.z - avatar.z};
    if (ahead.SqrMagnitude() < 1e-8f) return aim;
    ahead = ahead.Normalized();
    const float side = Uniform() < 0.5 ? -1.0f : 1.0f;
    sidestep_ = engine::Vector3{-ahead.z * side, 0.0f, ahead.x * side} * 4.0f - ahead * 1.0f;
    sidestepUntil_ = now + kSidestepSeconds;
    lastMovedAt_ = now;
    return avatar + sidestep_;
}

void Autoplay::Steer(double now, const game::Player& player, const engine::Camera& camera) {
    const engine::Vector3 avatar = player.GetTransform().Position();
    bool overGoal = false;
    engine::Vector3 aim;
    const Errand errand = Plan(now, avatar);
    // Coins, the journey's end and a kind not yet paid come before the arrow; the arrow before the rest.
    const bool ownWay = errand.For == Errand::Why::Coin || errand.For == Errand::Why::Finish ||
                        errand.For == Errand::Why::Try;
    std::optional<engine::Vector3> guided;
    if (!ownWay && now >= arrowIgnoredUntil_) {
        guided = GuideAim(avatar, overGoal);
        // The arrow may point at what cannot be had yet (a machine behind a plot there is no energy for):
        // after a long while without anything moving the stand-in goes its own way for a time.
        if (guided && now - metersMovedAt_ > kArrowPatience) {
            arrowIgnoredUntil_ = now + kOwnWaySeconds;
            guided.reset();
            overGoal = false;
        }
    }
    if (guided) {
        aim = *guided;
        errand_.reset();
    } else {
        errand_ = errand;
        overGoal = errand.Stay;
        aim = errand.To;
    }

    if (overGoal) {
        if (!goal_ || Flat(*goal_, aim) > 1.0f) {
            goal_ = aim;
            atGoalSince_ = -1.0;
            sweepStep_ = 0;
        }
        // A spot of its own is reached as near as what stands on it lets one come (a station's counter,
        // a field's beds): pressing on until the finger steps aside leads off the spot, into the buy area
        // of a plot next to it. The drink station works while one stands at it; walking round it would
        // leave its area and come back, and the beds next to it fill the calorie meter before the drinks.
        const bool station = !guided && errand.Kind == game::MiniGames::GatoradeFarm;
        const bool atGoal = Flat(aim, avatar) < (guided ? kArrived : kAtSpot);
        if (atGoal && atGoalSince_ < 0.0) atGoalSince_ = now;
        const bool sweeping = !station && atGoalSince_ >= 0.0 && now - atGoalSince_ > kStandStill &&
                              now - metersMovedAt_ > kStandStill;
        if (sweeping) {
            // Round the goal, one point of the circle after the other, as a finger circles a field.
            const engine::Vector3 point =
                *goal_ + engine::Vector3{kSweepRadius * std::cos(6.2831853f * sweepStep_ / kSweepSteps), 0.0f,
                                         kSweepRadius * std::sin(6.2831853f * sweepStep_ / kSweepSteps)};
            if (Flat(point, avatar) < kArrived || now - sweepStepSince_ > kSweepStepSeconds) {
                sweepStep_ = (sweepStep_ + 1) % kSweepSteps;
                sweepStepSince_ = now;
                // A full round without anything moving: stand at the goal again for a while.
                if (sweepStep_ == 0) atGoalSince_ = now;
            }
            aim = point;
        } else if (atGoal) {
            LiftFinger();
            return;
        }
    } else {
        goal_.reset();
        atGoalSince_ = -1.0;
        if (Flat(aim, avatar) < kArrived) {
            LiftFinger();
            return;
        }
    }

    DragTowards(now, camera, avatar, aim);
}

void Autoplay::WorkThePen(double now, const engine::Transform& avatarAt, const AutoplayWorld::PenTask& work,
                          const engine::Camera& camera) {
    const engine::Vector3 avatar = avatarAt.Position();
    const engine::Vector3 facing = avatarAt.Forward();
    if (!work.Trough) {
        // The stick has to touch the animal.
        if (Flat(work.At, avatar) < kArrived) {
            LiftFinger();
            return;
        }
        DragTowards(now, camera, avatar, work.At);
        return;
    }
    // Food is thrown ahead: in front of the trough, facing it. Lined up, creep towards it (which turns
    // the avatar to it) and stand; otherwise first go to the place in front of it.
    const engine::Vector3 offset{avatar.x - work.At.x, 0.0f, avatar.z - work.At.z};
    const float ahead = offset.x * work.Front.x + offset.z * work.Front.z;
    const float aside = std::fabs(offset.x * work.Front.z - offset.z * work.Front.x);
    if (aside < 1.0f && ahead > 0.5f && ahead < kTroughThrow) {
        // Facing it, stand and throw; else turn to it with a short drag (the animals may be in the way).
        const float distance = std::hypot(offset.x, offset.z);
        if (facing.x * -offset.x / distance + facing.z * -offset.z / distance > 0.95f) {
            LiftFinger();
            return;
        }
        DragOnScreen(camera, avatar, work.At, kCreepDrag);
        return;
    }
    DragTowards(now, camera, avatar, work.At + work.Front * kTroughReach);
}

void Autoplay::DragTowards(double now, const engine::Camera& camera, engine::Vector3 avatar,
                           engine::Vector3 aim) {
    // Round the walls: over the open plots towards the aim.
    aim = Unstuck(now, avatar, world_.Waypoint(avatar, aim));
    if (!DragOnScreen(camera, avatar, aim, Flat(aim, avatar) < kCreepWithin ? kCreepDrag : kFullDrag))
        LiftFinger();
}

bool Autoplay::DragOnScreen(const engine::Camera& camera, engine::Vector3 from, engine::Vector3 to,
                            float pixels) {
    const engine::Vector2 a = Screen(camera, from);
    const engine::Vector2 b = Screen(camera, to);
    const engine::Vector2 direction{b.x - a.x, b.y - a.y};
    const float length = std::hypot(direction.x, direction.y);
    if (length < 1e-3f || !std::isfinite(length)) return false;
    Drag({direction.x / length * pixels, direction.y / length * pixels});
    return true;
}

}  // namespace app
