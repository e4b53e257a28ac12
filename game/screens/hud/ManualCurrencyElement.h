#pragma once

#include "game/screens/hud/CurrencyElement.h"

namespace game {

// A coin display that changes its number only when asked (UpdateCoin, FakeUpdateCoin), for screens that
// count a reward in on their own time.
class ManualCurrencyElement : public CurrencyElement {
  protected:
    bool FollowsCoinStat() const override { return false; }
};

}  // namespace game
