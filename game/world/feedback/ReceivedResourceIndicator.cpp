/*
 * Turns two change events into floating badges. Each event delivers the amount before the change;
 * the handler subtracts it from the current amount, drops what is not a visible gain, and passes
 * the text to ShowBadge. That method makes a child copy, adapts it to the current mini game, lets
 * it rise and then destroys it. Start makes the subscriptions and OnDestroy removes them.
 */
#include "game/world/feedback/ReceivedResourceIndicator.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tweens.h"
#include "foundation/numbers/Extensions.h"
#include "game/activities/minigames/MiniGameController.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/player/PlayerData.h"
#include "game/world/avatar/Player.h"
#include "game/world/feedback/ResourceIndicator.h"

namespace game {

namespace {

using Tamvira::FloatingPoint::Extensions;

constexpr float kRise = 3.0f;
constexpr float kMiniGameRise = 2.0f;
constexpr float kRiseDuration = 1.0f;
constexpr float kMiniGameOffsetShare = 5.0f;

}  // namespace

void ReceivedResourceIndicator::Start() {
    // Kept so that OnDestroy unsubscribes from the same controller; when there is none at Start,
    // no energy badges appear.
    _calories = CalorieController::Instance();
    if (CalorieController* calories = _calories.Get())
        calories->EnergyChanged().Subscribe(this, &ReceivedResourceIndicator::OnEnergyChanged);
    PlayerData::Instance().CoinAmountChanged().Subscribe(this,
                                                         &ReceivedResourceIndicator::OnCoinAmountChanged);
    coinSubscribed_ = true;
    _player = engine::SceneObject::FindObjectOfType<game::Player>();
    // Taken once, so later changes to the scene value have no effect.
    spawnOffset_ = _spawnOffset;
}

void ReceivedResourceIndicator::OnDestroy() {
    if (CalorieController* calories = _calories.Get())
        calories->EnergyChanged().Unsubscribe(this, &ReceivedResourceIndicator::OnEnergyChanged);
    if (coinSubscribed_)
        PlayerData::Instance().CoinAmountChanged().Unsubscribe(
            this, &ReceivedResourceIndicator::OnCoinAmountChanged);
    coinSubscribed_ = false;
}

bool ReceivedResourceIndicator::InMiniGame() const {
    const game::Player* player = _player.Get();
    const MiniGameController* dispatcher = player ? player->MiniGames.Get() : nullptr;
    if (!dispatcher) return false;
    const MiniGames current = dispatcher->CurrentMinigame();
    return current == MiniGames::GymCenter || current == MiniGames::Barbell ||
           current == MiniGames::WallClimb;
}

float ReceivedResourceIndicator::Offset() const {
    // The default of 1.5 becomes 0.3 in these activities.
    return InMiniGame() ? spawnOffset_ / kMiniGameOffsetShare : spawnOffset_;
}

void ReceivedResourceIndicator::OnEnergyChanged(float previous) {
    const CalorieController* calories = _calories.Get();
    if (!calories) return;
    // A rise from 10 to 11.6 rounds to 2 and shows "+2"; a rise to 11.4 rounds to 1 and shows
    // nothing. A loss is negative and ends at the same test.
    const int gain = engine::Mathf::RoundToInt(calories->Energy() - previous);
    if (gain < 2) return;
    ShowBadge(_energyIndicator, engine::Vector3::Right(), "+" + std::to_string(gain));
}

void ReceivedResourceIndicator::OnCoinAmountChanged(ScientificFloatPtr previous) {
    if (!previous) return;
    const ScientificFloatPtr diff = PlayerData::Instance().CoinAmount() - previous;
    const std::string text = Extensions::Beautify(diff, 2);
    // Spending gives a text with a leading minus, and a difference near zero is no gain worth a
    // badge, so both end here.
    if (engine::Mathf::Approximately(static_cast<float>(*diff), 0.0f) || text.starts_with("-")) return;
    ShowBadge(_coinIndicator, engine::Vector3::Left(), "+" + text);
}

void ReceivedResourceIndicator::ShowBadge(const engine::Template& badge, engine::Vector3 side,
                                          const std::string& text) {
    if (!badge) return;
    const bool inMiniGame = InMiniGame();
    // The random point lies 0.65 from the centre. At the default offset of 1.5, energy therefore
    // starts 0.85 to 2.15 to the right and coins as far to the left, so the two kinds start apart;
    // at 0.3 their ranges overlap.
    const engine::Vector3 position =
        GetTransform().Position() + engine::Random::OnUnitSphere() * SpreadRadius + side * Offset();
    engine::SceneObject& copy = badge.Instantiate(position, engine::Quaternion::Identity(), &GetTransform());
    if (inMiniGame) copy.GetTransform().SetLocalScale(engine::Vector3::One() * MiniGameScale);
    if (ResourceIndicator* indicator = copy.GetComponent<ResourceIndicator>())
        if (engine::Text* label = indicator->GetText()) label->SetText(text);
    // Switched on after the scale and text are set, so that a copy of an inactive template first
    // shows with them.
    copy.SetActive(true);
    engine::Ref<engine::SceneObject> ref(copy);
    engine::Tweens::MoveY(copy.GetTransform(), position.y + (inMiniGame ? kMiniGameRise : kRise),
                          kRiseDuration)
        .OnComplete([ref] {
            if (engine::SceneObject* shown = ref.Get()) engine::SceneObject::Destroy(*shown);
        });
}

}  // namespace game
