#include "game/screens/hud/CoinResourceContainerElement.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/ProcessState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "foundation/numbers/Extensions.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/hud/detail/CountedCoin.h"

namespace game {

namespace {

using Tamvira::FloatingPoint::Extensions;
using Tamvira::FloatingPoint::ScientificFloat;

constexpr float kCountSeconds = 1.0f;
// Float rounding leaves a residue of about 1e-7 s after the last whole step, which would cost the count
// one frame more than its whole steps.
constexpr float kTimerResidue = 1e-4f;

struct TrackingSignals {
    engine::Event<> pause;
    engine::Event<> resume;
};

TrackingSignals& Signals() {
    static engine::ProcessLocal<TrackingSignals> signals;
    return *signals;
}

// The sign is read from the mantissa: the type's own comparison orders by the power first, which puts -20
// above 0.
bool AtOrBelowZero(const CoinResourceContainerElement::ScientificFloatPtr& amount) {
    return !amount || amount->Prefix() <= 0.0f;
}

// Coins never read as a negative number.
std::string CoinText(const CoinResourceContainerElement::ScientificFloatPtr& amount) {
    if (AtOrBelowZero(amount)) return "0";
    return Extensions::Beautify(amount, 2);
}

}  // namespace

engine::Event<>& CoinResourceContainerElement::PauseTracking() {
    return Signals().pause;
}

engine::Event<>& CoinResourceContainerElement::ResumeTracking() {
    return Signals().resume;
}

void CoinResourceContainerElement::OnEnable() {
    _tracking = true;
    InitializeValues();
    // Removed first, so that a counter holds one handler on each signal however often it is enabled.
    RemoveTrackingHandlers();
    PauseTracking().Subscribe(this, &CoinResourceContainerElement::OnPauseTracking);
    ResumeTracking().Subscribe(this, &CoinResourceContainerElement::OnResumeTracking);
}

void CoinResourceContainerElement::OnDisable() {
    RemoveTrackingHandlers();
}

void CoinResourceContainerElement::OnDestroy() {
    RemoveTrackingHandlers();
    _valueRoutine.Stop();
    ResourceContainerElement::OnDestroy();
}

void CoinResourceContainerElement::RemoveTrackingHandlers() {
    PauseTracking().Unsubscribe(this, &CoinResourceContainerElement::OnPauseTracking);
    ResumeTracking().Unsubscribe(this, &CoinResourceContainerElement::OnResumeTracking);
}

void CoinResourceContainerElement::OnPauseTracking() {
    _tracking = false;
}

void CoinResourceContainerElement::OnResumeTracking() {
    _tracking = true;
    RefreshView();
}

void CoinResourceContainerElement::RefreshView() {
    UpdateText(CoinText(PlayerData::Instance().CoinAmount()));
}

void CoinResourceContainerElement::InitializeValues() {
    const ScientificFloatPtr amount = PlayerData::Instance().CoinAmount();
    if (amount == 0.0f) {
        UpdateText("0");
        return;
    }
    ResourceValueTween(amount);
    UpdateText(CoinText(amount));
}

void CoinResourceContainerElement::SubscribeChangeEvent() {
    PlayerData::Instance().CoinAmountChanged().Subscribe(
        this, &CoinResourceContainerElement::OnResourceValueChanged);
}

void CoinResourceContainerElement::UnSubscribeChangeEvent() {
    PlayerData::Instance().CoinAmountChanged().Unsubscribe(
        this, &CoinResourceContainerElement::OnResourceValueChanged);
}

void CoinResourceContainerElement::OnResourceValueChanged(ScientificFloatPtr oldValue) {
    if (!_tracking) return;
    if (AtOrBelowZero(oldValue)) oldValue = ScientificFloat::Zero();
    ResourceValueTween(std::move(oldValue));
}

void CoinResourceContainerElement::ResourceValueTween(ScientificFloatPtr oldValue) {
    _valueRoutine.Stop();
    _valueRoutine = engine::RoutineHandle();
    ScaleTween();
    // A hidden counter cannot host a count; it shows where the count would have ended.
    if (!Object().ActiveInHierarchy()) {
        RefreshView();
        return;
    }
    _valueRoutine = engine::Routines::Start(*this, Count(std::move(oldValue)));
}

engine::Routine CoinResourceContainerElement::Count(ScientificFloatPtr from) {
    ScientificFloatPtr counter = std::make_shared<ScientificFloat>(*from);
    const ScientificFloatPtr difference = PlayerData::Instance().CoinAmount() - counter;
    float timer = kCountSeconds;
    while (timer > kTimerResidue) {
        const float step = engine::Time::FixedDeltaTime();
        counter = counter + difference * step;
        UpdateText(CoinText(counter == 0.0f ? ScientificFloat::Zero() : detail::CountedCoin(counter)));
        timer -= step;
        co_await engine::NextFrame();
    }
    UpdateText(CoinText(PlayerData::Instance().CoinAmount()));
    _valueRoutine = engine::RoutineHandle();
}

}  // namespace game
