#pragma once

#include <limits>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class SceneObject;

struct RaycastHit {
    Collider* HitCollider = nullptr;
    Vector3 Point;
    Vector3 Normal;
    float Distance = 0.0f;

    SceneObject& Object() const;
};

// The physics service's queries and settings. Queries see colliders where their objects are now.
class Physics {
  public:
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vector3 Gravity();
    static void SetGravity(Vector3 g);

    // The nearest collider (solid or trigger) on the masked layers along the ray, within maxDistance.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = AllLayers);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        int layerMask = AllLayers);
    // Every collider on the masked layers touching the sphere.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers);

    // The layer collision matrix: pairs of ignored layers neither touch nor raise callbacks.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace engine
