#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace tv {

/// Axis-aligned box in a mesh's own space, scene units.
struct Bounds {
    glm::vec3 min{0};
    glm::vec3 max{0};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    /// Radius of the sphere around center() that holds the box.
    float radius() const { return glm::length(size()) * 0.5f; }
};

/// Vertex colour alpha says how much the material colour paints the vertex: 1 takes the tint
/// (car paint), 0 keeps the vertex colour as it is (glass, lamps, tyres, lane markings).
inline constexpr float kPainted = 1;
inline constexpr float kUnpainted = 0;

/// Triangles made on the CPU, ready for upload. One vertex per entry of each attribute list.
/// Triangles wind so that cross(b - a, c - a) points out of the surface, like their normals.
struct MeshData {
    std::vector<glm::vec3> positions;  ///< scene units
    std::vector<glm::vec3> normals;    ///< unit length
    std::vector<glm::vec2> uvs;        ///< texture coordinates; v grows downwards in the image
    std::vector<glm::vec4> colors;     ///< RGB 0..1 and the paint mask (see kPainted)
    std::vector<uint32_t> indices;     ///< three per triangle
    Bounds bounds;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    /// Recomputes `bounds` from the positions (an empty mesh gets a zero box).
    void computeBounds();

    /// Adds one vertex and returns its index.
    uint32_t addVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv,
                       const glm::vec4& color);
    /// Adds a triangle, turned if needed so that it faces along `outward`.
    void addTriangle(uint32_t a, uint32_t b, uint32_t c, const glm::vec3& outward);
    /// Adds a flat quad a-b-c-d (a loop) facing `outward`, with uvs (0,1) (1,1) (1,0) (0,0)
    /// unless `uvs` is given.
    void addQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                 const glm::vec3& outward, const glm::vec4& color, const glm::vec2* uvs = nullptr);
    /// Adds a flat-shaded six-faced solid from its corners; corner i has x from bit 0, y from
    /// bit 1 and z from bit 2 (0: low side, 1: high side). Tapered boxes are fine.
    void addHexahedron(const glm::vec3 (&corners)[8], const glm::vec4& color);
    /// Adds an axis-aligned box by centre and full size.
    void addBox(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color);
    /// Adds a box narrowing upwards: bottom face `bottomSize` (x, z), top face `topSize`, with the
    /// top shifted by `topShiftZ` along z, between heights y0 and y1.
    void addTaperedBox(const glm::vec3& bottomCenter, const glm::vec2& bottomSize, const glm::vec2& topSize,
                       float height, float topShiftZ, const glm::vec4& color);
    /// Adds a cylinder around `axis` (unit) through `center`, flat caps; smooth sides.
    void addCylinder(const glm::vec3& center, const glm::vec3& axis, float radius, float length, int segments,
                     const glm::vec4& sideColor, const glm::vec4& capColor);
    /// Adds a flat-shaded cone standing on `baseCenter`, pointing along +y.
    void addCone(const glm::vec3& baseCenter, float radius, float height, int segments,
                 const glm::vec4& color);
    /// Adds a smooth sphere.
    void addSphere(const glm::vec3& center, float radius, int segments, int rings, const glm::vec4& color);
    /// Appends another mesh moved by `transform` (normals follow, winding kept).
    void append(const MeshData& other, const glm::mat4& transform);
};

}  // namespace tv
