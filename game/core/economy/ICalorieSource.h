#pragma once

namespace game {

// Marks the world's calorie sources (candy trees, animals, crop farms, the energy-drink farm), which pass
// themselves with each fatness step so that the avatar can size the step by its source.
class ICalorieSource {
  public:
    virtual ~ICalorieSource() = default;
};

}  // namespace game
