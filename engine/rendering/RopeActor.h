#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// A simulated rope. Forces added to it are kept in order, for the game's
// effects to be checked; the rope's shape itself is not simulated.
class RopeActor : public Behaviour {
  public:
    struct AddedForce {
        Vector3 Force;
        ForceMode Mode;
    };

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force) { forces_.push_back({force, mode}); }
    const std::vector<AddedForce>& Forces() const { return forces_; }
    void ClearForces() { forces_.clear(); }

  private:
    std::vector<AddedForce> forces_;
};

}  // namespace engine
