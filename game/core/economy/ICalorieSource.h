#pragma once

namespace game {

// The kinds of calorie source whose fatness step the avatar sizes by the source rather than by the
// calories eaten.
enum class CalorieSourceKind {
    Other,             // the step is the calories themselves
    CandyTree,         // the capacity shared by the candies still on the tree
    PlayerCropFarmer,  // the capacity shared by the farmer's collect size
    FarmAnimal,        // an eighth of the capacity
    EnergyDrinkFarm,   // the capacity shared by the farm's collect items
};

// Marks the world's calorie sources (candy trees, animals, crop farms, the energy-drink farm), which pass
// themselves with each fatness step so that the avatar can size the step by its source.
class ICalorieSource {
  public:
    virtual ~ICalorieSource() = default;

    virtual CalorieSourceKind SourceKind() const { return CalorieSourceKind::Other; }
    // The count the kind shares the capacity by: candies left on the tree, the farmer's collect size, the
    // farm's collect item count; unused by the other kinds.
    virtual int ShareCount() const { return 0; }
};

}  // namespace game
