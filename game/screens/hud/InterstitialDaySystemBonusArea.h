#pragma once

namespace game {

enum class InterstitialDaySystemBonusType { PointsBonus = 0, BallReward = 1, Coin = 2 };

// One stretch of the multiplier gauge in interstitial mode. The bounds are kept for the scene's sake; the
// gauge picks an area by the border markers instead.
struct InterstitialDaySystemBonusArea {
    InterstitialDaySystemBonusArea(float areaStart, float areaEnd, InterstitialDaySystemBonusType type,
                                   float rewardAmount)
        : BonusAreaStart(areaStart), BonusAreaEnd(areaEnd), BonusType(type), RewardAmount(rewardAmount) {}

    float BonusAreaStart;
    float BonusAreaEnd;
    InterstitialDaySystemBonusType BonusType;
    float RewardAmount;
};

}  // namespace game
