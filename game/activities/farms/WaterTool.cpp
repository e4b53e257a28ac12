/*
 * Grows sown points on contact, enlarges the water jet for a reward, and switches the holder's
 * right-hand IK together with the tool.
 */
#include "game/activities/farms/WaterTool.h"

#include "game/activities/farms/SeedPoint.h"

namespace game {

namespace {

constexpr float kRewardedJet = 2.0f;

}  // namespace

void WaterTool::EnterSeedPoint(SeedPoint& point) {
    if (point.SeedStatus() == SeedStatus::Seed) point.PreparePlant(_farmer.Get(), false, true);
}

void WaterTool::SetRewarded(bool isRewarded) {
    // Scaled from _baseScale, not from the current scale, so repeated calls don't compound: 10
    // becomes 20, then 10 again.
    if (engine::Transform* jet = _particle.Get())
        jet->SetLocalScale(isRewarded ? _baseScale * kRewardedJet : _baseScale);
}

void WaterTool::OnEnable() {
    ToggleIk(true);
}

void WaterTool::OnDisable() {
    ToggleIk(false);
}

void WaterTool::ToggleIk(bool on) {
    engine::PolyIk* ik = _ik.Get();
    if (!ik) return;
    ik->SetEnabled(on);
    ik->rightHandIk = on;
}

}  // namespace game
