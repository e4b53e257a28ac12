#pragma once

namespace game {

enum class BonusType { PointsBonus = 0, BallReward = 1, Coin = 2 };

// One stretch of the multiplier gauge in coin mode, in the units of the arrow's anchored x.
struct BonusArea {
    BonusArea(float areaStart, float areaEnd, BonusType type, int rewardAmount)
        : BonusAreaStart(areaStart), BonusAreaEnd(areaEnd), BonusType(type), RewardAmount(rewardAmount) {}

    // Both ends count, so a shared end belongs to the earlier area in lookup order.
    bool IsArrowInArea(float currentAnchoredX) const {
        return BonusAreaStart <= currentAnchoredX && currentAnchoredX <= BonusAreaEnd;
    }

    float BonusAreaStart;
    float BonusAreaEnd;
    game::BonusType BonusType;
    int RewardAmount;
};

}  // namespace game
