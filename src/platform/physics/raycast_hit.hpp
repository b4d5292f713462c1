#pragma once
#include <glm/glm.hpp>

namespace tv {

class Collider;
class GameObject;
class Rigidbody;

/// The closest thing a ray met.
struct RaycastHit {
    glm::vec3 point{0};                ///< world position of the hit, scene units
    glm::vec3 normal{0};               ///< unit surface normal at the hit
    float distance = 0;                ///< from the ray's origin, scene units
    Collider* collider = nullptr;      ///< the collider hit
    Rigidbody* rigidbody = nullptr;    ///< the rigid body that carries it, or nullptr
    GameObject* gameObject = nullptr;  ///< the hit collider's own object
    /// The object that carries the hit collider's rigid body, or the collider's own object when
    /// it has none: what drivers' sensors classify by tag.
    GameObject* bodyObject = nullptr;
};

/// Whether ray casts see trigger volumes.
enum class TriggerQuery { Ignore, Collide };

}  // namespace tv
