#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {

// A collider of an object. For now it only carries what trigger callbacks hand to behaviours: the object
// it belongs to, with its tag and layer; the physics service gives it shape and contacts.
class Collider : public Component {
public:
    bool IsTrigger = false;

    bool CompareTag(std::string_view tag) const { return Object().CompareTag(tag); }
};

}  // namespace engine
