/*
 * Adds up the calories burned while online in PlayerData and passes the total, with the stored
 * walking distance, to the day popup. Falls of the calorie value raise the total. Registering the
 * popup, a reported connection change and disabling this object each set both stored counts back
 * to zero.
 */
#include "game/screens/screens/NewInterstitialDaySystemManager.h"

#include <cmath>
#include <limits>
#include <memory>

#include "engine/math/Mathf.h"
#include "foundation/device/InternetConnectionController.h"
#include "foundation/navigation/Nav.h"
#include "foundation/navigation/PopupManager.h"
#include "game/core/economy/CalorieController.h"
#include "game/core/player/PlayerData.h"
#include "game/screens/screens/NewInterstitialDaySystemPopupParams.h"

namespace game {

using ZantraUtils::InternetConnectionController;

void NewInterstitialDaySystemManager::OnEnable() {
    if (CalorieController* calories = CalorieController::Instance()) {
        calories->CalorieChanged().Subscribe(this, &NewInterstitialDaySystemManager::OnCalorieChanged);
        InternetConnectionController::StatusChanged().Subscribe(
            this, &NewInterstitialDaySystemManager::OnConnectionChanged);
        // Set along with both subscriptions, so OnDisable undoes them just when they were made.
        // Without a calorie controller neither is made.
        listening_ = true;
    }
}

void NewInterstitialDaySystemManager::OnDisable() {
    if (listening_) {
        if (CalorieController* calories = CalorieController::Instance())
            calories->CalorieChanged().Unsubscribe(this, &NewInterstitialDaySystemManager::OnCalorieChanged);
        InternetConnectionController::StatusChanged().Unsubscribe(
            this, &NewInterstitialDaySystemManager::OnConnectionChanged);
        listening_ = false;
    }
    ResetCounts();
}

void NewInterstitialDaySystemManager::OnCalorieChanged(float previous) {
    CalorieController* calories = CalorieController::Instance();
    if (!calories || !InternetConnectionController::HasConnection()) return;
    const float current = calories->Calorie();
    // A rise is energy gained, not burned. An equal value passes but adds 0.
    if (previous < current) return;
    // Holds the latest fall alone, in whole units: from 10 to 7.5 counts 2. The running total is
    // kept in PlayerData.
    _calorieBurnAmount = engine::Mathf::FloorToInt(std::fabs(previous - current));
    PlayerData& player = PlayerData::Instance();
    // Added in 64 bits, so a total beyond the int range is capped at the maximum instead of
    // overflowing.
    const long long total = static_cast<long long>(player.CalorieBurn()) + _calorieBurnAmount;
    player.SetCalorieBurn(total > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                  : static_cast<int>(total));
}

// Going online and going offline both start the count afresh.
void NewInterstitialDaySystemManager::OnConnectionChanged(bool /*hasConnection*/) {
    ResetCounts();
}

void NewInterstitialDaySystemManager::ResetCounts() {
    _calorieBurnAmount = 0;
    _walkingDistanceCount = 0;
    PlayerData& player = PlayerData::Instance();
    player.SetCalorieBurn(0);
    player.SetWalkingDistance(static_cast<float>(_walkingDistanceCount));
}

void NewInterstitialDaySystemManager::RegisterPopup() {
    PlayerData& player = PlayerData::Instance();
    // The counts are read into the parameters here, before the reset below clears them in
    // PlayerData.
    if (ZantraNavigation::PopupManager* popups = ZantraNavigation::Nav::Popup())
        popups->Register(std::make_shared<NewInterstitialDaySystemPopupParams>(player.CalorieBurn(),
                                                                               player.WalkingDistance()));
    ResetCounts();
}

}  // namespace game
