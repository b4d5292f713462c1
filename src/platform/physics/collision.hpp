#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace tv {

class Collider;
class GameObject;
class Rigidbody;

/// One point where two colliders touch, as seen by the object receiving the report.
struct ContactPoint {
    glm::vec3 point{0};    ///< world position, scene units
    glm::vec3 normal{0};   ///< unit, pointing away from the other collider toward this one
    float separation = 0;  ///< signed gap, scene units; negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// The first touch of two solid colliders, reported to the components of each side.
/// Pointers are valid during the callback only.
struct Collision {
    Collider* collider = nullptr;      ///< the other side's collider
    GameObject* gameObject = nullptr;  ///< the other collider's object
    Rigidbody* rigidbody = nullptr;    ///< the rigid body carrying the other collider, or nullptr
    /// Velocity of the other side relative to this one at the moment of contact, units per second.
    glm::vec3 relativeVelocity{0};
    std::vector<ContactPoint> contacts;  ///< at least one
};

}  // namespace tv
