/*
 * Chooses the trainer's words from the carried calories and moves it between its greeting and
 * flirting poses. Greet and the finished trade both go through UpdateSpeech, which makes the offer
 * and starts the walk only from one calorie up. Once the greeting pose is reached, a separate
 * routine keeps turning the trainer to the player until Flirt or OnDestroy stops it.
 */
#include "game/world/characters/PersonalTrainerBehaviour.h"

#include "engine/core/SceneObject.h"
#include "foundation/numbers/Extensions.h"
#include "game/core/config/GameConfig.h"
#include "game/core/economy/CalorieController.h"
#include "game/world/avatar/Player.h"
#include "platform/localisation/Localisation.h"

namespace game {

namespace {
constexpr const char* kBurnTerm = "NPC/PTBurn";
constexpr const char* kGetCalorieTerm = "NPC/PTGetCalorie";

std::string Translate(const char* term) {
    return platform::Localisation::Get().GetTranslation(term).value_or(term);
}

float CarriedCalories() {
    const CalorieController* calories = CalorieController::Instance();
    return calories ? calories->Calorie() : 0.0f;
}
}  // namespace

// The product is what gets formatted: 40 calories at a ratio of 0.5 are shown as a gain of 20.
std::string PersonalTrainerBehaviour::OfferText(float calories, float ratio) {
    return "+" + Tamvira::FloatingPoint::Extensions::Beautify(
                     Tamvira::FloatingPoint::Extensions::Scientify(calories * ratio), 2);
}

void PersonalTrainerBehaviour::OnGameInitialized() {
    if (!GameConfig::Instance().PersonalTrainerEnabled.Value()) {
        // The parent holds the trainer and its zones.
        if (engine::Transform* parent = GetTransform().Parent())
            parent->Object().SetActive(false);
        else
            Object().SetActive(false);
        return;
    }
    // The player is looked up only when turning is wanted; otherwise _player stays empty.
    if (_rotateToPlayer) _player = engine::SceneObject::FindObjectOfType<game::Player>(true);
}

void PersonalTrainerBehaviour::Greet() {
    UpdateSpeech();
}

void PersonalTrainerBehaviour::Flirt() {
    // Turning must end before the walk, or both routines would set the rotation.
    StopRotateRoutine();
    DisableSpeech();
    MoveTowards(_flirtingTransform.Get(), "Run", "Idle");
}

void PersonalTrainerBehaviour::UpdateSpeech() {
    const float c = CarriedCalories();
    // This is the same threshold as in the offer zone, so the trainer does not promise a trade
    // that the prompt would not show.
    if (c < 1.0f) {
        SetSpeech(Translate(kGetCalorieTerm));
        return;
    }
    SetSpeechWithImage(Translate(kBurnTerm),
                       OfferText(c, GameConfig::Instance().PersonalTrainerCalorieToEnergyRatio.Value()));
    engine::Ref<PersonalTrainerBehaviour> self(this);
    // Turning waits for arrival, because the walk sets its own rotation on each step and takes the
    // pose's rotation at the end.
    MoveTowards(_greetingTransform.Get(), "Run", "Talk", [self] {
        if (PersonalTrainerBehaviour* trainer = self.Get()) trainer->StartRotateRoutine();
    });
}

void PersonalTrainerBehaviour::StartRotateRoutine() {
    if (!_rotateToPlayer) return;
    // Any earlier routine is stopped first, so that at most one turns the trainer.
    StopRotateRoutine();
    if (!Object().ActiveInHierarchy()) return;
    _rotateRoutine =
        engine::Routines::Start(*this, RotateToPlayer(engine::Ref<PersonalTrainerBehaviour>(this)));
}

bool PersonalTrainerBehaviour::IsRotating() const {
    return _rotateRoutine.IsRunning();
}

void PersonalTrainerBehaviour::StopRotateRoutine() {
    if (_rotateRoutine) _rotateRoutine.Stop();
}

// The base call must stay, as it stops a walk still in progress.
void PersonalTrainerBehaviour::OnDestroy() {
    StopRotateRoutine();
    BaseNPCBehaviour::OnDestroy();
}

engine::Routine PersonalTrainerBehaviour::RotateToPlayer(engine::Ref<PersonalTrainerBehaviour> self) {
    while (true) {
        co_await engine::WaitForPhysicsStep();
        PersonalTrainerBehaviour* trainer = self.Get();
        if (!trainer) co_return;
        if (const game::Player* player = trainer->_player.Get()) {
            const engine::Vector3 p = player->GetTransform().Position();
            engine::Transform& t = trainer->GetTransform();
            // The look target is put at the trainer's own height, so it turns without tilting up
            // or down.
            t.LookAt(engine::Vector3{p.x, t.Position().y, p.z});
        }
    }
}

}  // namespace game
