#pragma once

#include "foundation/helpers/SingletonBehaviour.h"

namespace game {

// Counts, between two interstitials, the calories the player burned while online (the walked distance is
// counted by the avatar's movement), and hands both to the day-system popup when the pacing asks for it.
class NewInterstitialDaySystemManager
    : public ZantraUtils::SingletonBehaviour<NewInterstitialDaySystemManager> {
  public:
    // Queues the popup with the counts so far, then starts counting afresh.
    void RegisterPopup();
    void ResetCounts();

    int CalorieBurnAmount() const { return _calorieBurnAmount; }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    void OnAwake() override {}

  private:
    void OnCalorieChanged(float previous);
    void OnConnectionChanged(bool hasConnection);

    int _calorieBurnAmount = 0;
    // Nothing raises it; the reset writes it into the stored distance.
    int _walkingDistanceCount = 0;
    bool listening_ = false;
};

}  // namespace game
