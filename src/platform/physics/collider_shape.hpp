#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace tv {

/// Triangles for a mesh collider, shared between colliders (a long road is stored once).
struct TriangleMesh {
    std::vector<glm::vec3> vertices;  ///< in the collider object's own space, scene units
    std::vector<uint32_t> indices;    ///< three per triangle
};
using TriangleMeshPtr = std::shared_ptr<const TriangleMesh>;

/// What a collider looks like to the physics world, in the collider object's own space
/// (before its scale is applied). Colliders describe themselves; the world builds the shape.
struct ColliderShape {
    enum class Kind : uint8_t { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    glm::vec3 center{0};   ///< offset of the shape from the object's origin
    glm::vec3 size{1};     ///< box: full size along each axis
    float radius = 0.5f;   ///< sphere and capsule
    float height = 2.0f;   ///< capsule: full height including both caps
    int axis = 1;          ///< capsule: 0 x, 1 y, 2 z
    TriangleMeshPtr mesh;  ///< mesh only
};

}  // namespace tv
