#include "app/run/Autoplay.h"

#include "app/run/TouchSink.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Camera.h"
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
        player_ = engine::SceneObject::FindObjectOfType<game::Player>();
        arrow_ = engine::SceneObject::FindObjectOfType<game::Navigation3DBehaviour>(/*includeInactive=*/true);
        plots_.clear();
        for (game::GridBehaviour* plot : engine::SceneObject::FindObjectsOfType<game::GridBehaviour>(true))
            plots_.emplace_back(plot);
    }
    thinksSinceFind_ = (thinksSinceFind_ + 1) % kThinksPerFind;

    screen_.Survey();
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

    Steer(now, *player, *camera);
}

void Autoplay::WatchMeters(double now) {
    const game::PlayerData& data = game::PlayerData::Instance();
    const float calories = data.Calorie();
    const float energy = data.Energy();
    if (std::fabs(calories - calories_) > 0.01f || std::fabs(energy - energy_) > 0.01f) metersMovedAt_ = now;
    calories_ = calories;
    energy_ = energy;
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
            taps_.erase(
                std::remove_if(taps_.begin(), taps_.end(), [](const TapMemory& m) { return !m.Button; }),
                taps_.end());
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

engine::Vector3 Autoplay::WanderAim(double now, engine::Vector3 avatar) {
    const bool reached = wanderAim_ && Flat(*wanderAim_, avatar) < kArrived;
    if (wanderAim_ && now < wanderUntil_ && !(reached && now + kWanderSeconds * 0.5 > wanderUntil_))
        return *wanderAim_;
    // A plot on offer that the energy held pays for, the nearest; else a random open plot.
    const float energy = energy_;
    const game::GridBehaviour* nearest = nullptr;
    float nearestDistance = 0.0f;
    std::vector<const game::GridBehaviour*> open;
    for (const engine::Ref<game::GridBehaviour>& ref : plots_) {
        const game::GridBehaviour* plot = ref.Get();
        if (!plot) continue;
        if (plot->IsOpen()) {
            open.push_back(plot);
            continue;
        }
        const engine::SceneObject* sign = plot->Canvas.Get();
        if (!sign || !sign->ActiveInHierarchy() || plot->IsRewardedGrid || plot->RequiredMoney > energy)
            continue;
        const float distance = Flat(plot->GetTransform().Position(), avatar);
        if (!nearest || distance < nearestDistance) {
            nearest = plot;
            nearestDistance = distance;
        }
    }
    if (nearest) {
        wanderAim_ = nearest->GetTransform().Position();
    } else if (!open.empty()) {
        const auto index = static_cast<std::size_t>(Uniform() * static_cast<double>(open.size()));
        const engine::Vector3 centre = open[std::min(index, open.size() - 1)]->GetTransform().Position();
        // Somewhere on the plot, not only its middle, so that the spots on it are met.
        wanderAim_ = centre + engine::Vector3{static_cast<float>(Uniform() * 8.0 - 4.0), 0.0f,
                                              static_cast<float>(Uniform() * 8.0 - 4.0)};
    } else {
        wanderAim_ = avatar;
    }
    wanderUntil_ = now + kWanderSeconds;
    return *wanderAim_;
}

void Autoplay::Steer(double now, const game::Player& player, const engine::Camera& camera) {
    const engine::Vector3 avatar = player.GetTransform().Position();
    bool overGoal = false;
    engine::Vector3 aim;
    if (auto guided = GuideAim(avatar, overGoal)) {
        aim = *guided;
        wanderAim_.reset();
    } else {
        aim = WanderAim(now, avatar);
    }

    if (overGoal) {
        if (!goal_ || Flat(*goal_, aim) > 1.0f) {
            goal_ = aim;
            atGoalSince_ = -1.0;
            sweepStep_ = 0;
        }
        const bool atGoal = Flat(aim, avatar) < kArrived;
        if (atGoal && atGoalSince_ < 0.0) atGoalSince_ = now;
        const bool sweeping =
            atGoalSince_ >= 0.0 && now - atGoalSince_ > kStandStill && now - metersMovedAt_ > kStandStill;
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

    const engine::Vector2 from = Screen(camera, avatar);
    const engine::Vector2 to = Screen(camera, aim);
    engine::Vector2 direction{to.x - from.x, to.y - from.y};
    const float length = std::hypot(direction.x, direction.y);
    if (length < 1e-3f || !std::isfinite(length)) {
        LiftFinger();
        return;
    }
    const float drag = Flat(aim, avatar) < kCreepWithin ? kCreepDrag : kFullDrag;
    Drag({direction.x / length * drag, direction.y / length * drag});
}

}  // namespace app
