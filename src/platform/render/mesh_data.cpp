/*
 * Assembles triangle meshes from simple solids by appending to parallel arrays of positions,
 * normals, texture coordinates and colours, plus an index list. The solids go through addVertex
 * and addTriangle; the latter turns each triangle to face a given outward direction, so callers
 * need not care about corner order. Boxes are made as hexahedra, and those as quads. Each call
 * adds to what is already there, and the bounds stay as they were until computeBounds is called.
 */
#include "platform/render/mesh_data.hpp"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {
constexpr float kTwoPi = 6.28318530718f;

// A vector of almost no length takes the fallback, because dividing by its length would put NaN or
// huge values into the mesh.
glm::vec3 safeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    const float len = glm::length(v);
    return len > 1e-12f ? v / len : fallback;
}

// Two unit vectors perpendicular to `axis` and to each other.
void basisAround(const glm::vec3& axis, glm::vec3& u, glm::vec3& v) {
    // The helper must not be nearly parallel to the axis, or the cross product shrinks to zero.
    // For the axis (0, 1, 0) the helper is x, which gives u = +z and v = +x.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    u = glm::normalize(glm::cross(helper, axis));
    v = glm::cross(axis, u);
}
}  // namespace

void MeshData::computeBounds() {
    if (positions.empty()) {
        bounds = Bounds{};
        return;
    }
    // Starting from a real vertex rather than from zero keeps the origin out of the box of a mesh
    // that lies away from it.
    bounds.min = bounds.max = positions.front();
    for (const glm::vec3& p : positions) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
}

// The four arrays grow together, so one index addresses a whole vertex. The returned index counts
// from the start of the mesh, including shapes added earlier.
uint32_t MeshData::addVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv,
                             const glm::vec4& color) {
    positions.push_back(position);
    normals.push_back(safeNormalize(normal, {0, 1, 0}));
    uvs.push_back(uv);
    colors.push_back(color);
    return static_cast<uint32_t>(positions.size() - 1);
}

// The cross product shows which way the corners wind; if it points against the outward direction,
// two corners are swapped, so the triangle runs counter-clockwise seen from outside. With a
// (0,0,0), b (1,0,0), c (0,1,0) and outward -z, the product is +z and the order becomes a, c, b.
// The three vertices must already have been added.
void MeshData::addTriangle(uint32_t a, uint32_t b, uint32_t c, const glm::vec3& outward) {
    const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    if (glm::dot(n, outward) < 0)
        std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

// The corners must follow each other around the edge, since the quad is split along the diagonal
// from a to c. All four share one normal, which makes the face flat shaded. When given, uvs must
// hold four entries in corner order.
void MeshData::addQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                       const glm::vec3& outward, const glm::vec4& color, const glm::vec2* uvs) {
    static constexpr glm::vec2 kDefaultUvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const glm::vec2* uv = uvs ? uvs : kDefaultUvs;
    const glm::vec3 n = safeNormalize(outward, {0, 1, 0});
    const uint32_t ia = addVertex(a, n, uv[0], color);
    const uint32_t ib = addVertex(b, n, uv[1], color);
    const uint32_t ic = addVertex(c, n, uv[2], color);
    const uint32_t id = addVertex(d, n, uv[3], color);
    addTriangle(ia, ib, ic, n);
    addTriangle(ia, ic, id, n);
}

// Corners are numbered by bits: 1 for the +x side, 2 for the top, 4 for the +z side. Corner 5 is
// therefore +x, bottom, +z. The face table depends on this numbering.
void MeshData::addHexahedron(const glm::vec3 (&k)[8], const glm::vec4& color) {
    // Each face as a loop of corners; the normal comes from the diagonals, which stays right
    // for the slightly twisted faces a tapered body can have.
    static constexpr int kFaces[6][4] = {
        {1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3}, {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1},
    };
    const glm::vec3 centroid = (k[0] + k[1] + k[2] + k[3] + k[4] + k[5] + k[6] + k[7]) * 0.125f;
    for (const auto& f : kFaces) {
        const glm::vec3& a = k[f[0]];
        const glm::vec3& b = k[f[1]];
        const glm::vec3& c = k[f[2]];
        const glm::vec3& d = k[f[3]];
        glm::vec3 n = glm::cross(c - a, d - b);
        if (glm::length(n) < 1e-10f)
            continue;  // a face squashed to a line adds nothing
        const glm::vec3 faceCenter = (a + b + c + d) * 0.25f;
        // The sign of the diagonals' product depends on the loop's direction, so the normal is
        // turned away from the centre of the solid.
        if (glm::dot(n, faceCenter - centroid) < 0)
            n = -n;
        addQuad(a, b, c, d, n, color);
    }
}

void MeshData::addBox(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color) {
    const glm::vec3 h = size * 0.5f;
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    addHexahedron(corners, color);
}

// The position given is the middle of the bottom face, not of the solid. The second component of
// both sizes runs along z, and topShiftZ slides only the top face, which gives a slanted front and
// back.
void MeshData::addTaperedBox(const glm::vec3& bottomCenter, const glm::vec2& bottomSize,
                             const glm::vec2& topSize, float height, float topShiftZ,
                             const glm::vec4& color) {
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        const bool top = (i & 2) != 0;
        const glm::vec2 half = (top ? topSize : bottomSize) * 0.5f;
        corners[i] = bottomCenter + glm::vec3((i & 1) ? half.x : -half.x, top ? height : 0,
                                              ((i & 4) ? half.y : -half.y) + (top ? topShiftZ : 0));
    }
    addHexahedron(corners, color);
}

void MeshData::addCylinder(const glm::vec3& center, const glm::vec3& axisIn, float radius, float length,
                           int segments, const glm::vec4& sideColor, const glm::vec4& capColor) {
    // The axis may have any length except zero, as it is normalised without a fallback; segments
    // must be above zero because the ring divides by it.
    const glm::vec3 axis = glm::normalize(axisIn);
    glm::vec3 u, v;
    basisAround(axis, u, v);
    const glm::vec3 half = axis * (length * 0.5f);
    const auto ring = [&](int i) {
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        return u * std::cos(a) + v * std::sin(a);
    };
    // Sides: shared vertices per ring so the shading is round.
    const uint32_t base = static_cast<uint32_t>(positions.size());
    // One step more than there are segments: the last pair lies on the first but carries s = 1
    // instead of 0, so the texture does not run backwards across the seam.
    for (int i = 0; i <= segments; ++i) {
        const glm::vec3 dir = ring(i);
        const float s = static_cast<float>(i) / static_cast<float>(segments);
        addVertex(center - half + dir * radius, dir, {s, 1}, sideColor);
        addVertex(center + half + dir * radius, dir, {s, 0}, sideColor);
    }
    for (int i = 0; i < segments; ++i) {
        // a and b are the lower and upper vertex at step i, c and d those at step i + 1.
        const uint32_t a = base + 2 * i, b = a + 1, c = a + 2, d = a + 3;
        // The sum of two neighbouring ring directions points through the middle of the panel
        // between them.
        const glm::vec3 outward = ring(i) + ring(i + 1);
        addTriangle(a, c, d, outward);
        addTriangle(a, d, b, outward);
    }
    // Caps as fans.
    for (const float side : {-1.0f, 1.0f}) {
        const glm::vec3 n = axis * side;
        const glm::vec3 capCenter = center + half * side;
        // Caps need vertices of their own, because their normals run along the axis while those of
        // the sides point outwards. With 16 segments the sides take 34 vertices and the two caps
        // 18 each, 70 in all.
        const uint32_t hub = addVertex(capCenter, n, {0.5f, 0.5f}, capColor);
        const uint32_t first = static_cast<uint32_t>(positions.size());
        for (int i = 0; i <= segments; ++i) {
            const glm::vec3 dir = ring(i);
            addVertex(capCenter + dir * radius, n,
                      {0.5f + 0.5f * glm::dot(dir, u), 0.5f - 0.5f * glm::dot(dir, v)}, capColor);
        }
        for (int i = 0; i < segments; ++i)
            addTriangle(hub, first + i, first + i + 1, n);
    }
}

// The cone stands along +y and is flat shaded: no vertices are shared between segments. Each
// segment adds six vertices and two triangles, so 5 segments make 30 vertices and 10 triangles.
void MeshData::addCone(const glm::vec3& baseCenter, float radius, float height, int segments,
                       const glm::vec4& color) {
    const glm::vec3 apex = baseCenter + glm::vec3(0, height, 0);
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = kTwoPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        const glm::vec3 p0 = baseCenter + glm::vec3(std::sin(a0), 0, std::cos(a0)) * radius;
        const glm::vec3 p1 = baseCenter + glm::vec3(std::sin(a1), 0, std::cos(a1)) * radius;
        const glm::vec3 n = safeNormalize(glm::cross(p1 - p0, apex - p0), {0, 1, 0});
        // The vector from the axis to the middle of the base edge tells which of the two possible
        // normals points outwards.
        const glm::vec3 mid = (p0 + p1) * 0.5f - baseCenter;
        const glm::vec3 outward = glm::dot(n, mid) < 0 ? -n : n;
        const uint32_t i0 = addVertex(p0, outward, {0, 1}, color);
        const uint32_t i1 = addVertex(p1, outward, {1, 1}, color);
        const uint32_t i2 = addVertex(apex, outward, {0.5f, 0}, color);
        addTriangle(i0, i1, i2, outward);
        // Underside, so the cone is closed when seen from below.
        const glm::vec3 down{0, -1, 0};
        const uint32_t b0 = addVertex(p0, down, {0, 0}, color);
        const uint32_t b1 = addVertex(p1, down, {1, 0}, color);
        const uint32_t bc = addVertex(baseCenter, down, {0.5f, 0.5f}, color);
        addTriangle(b0, b1, bc, down);
    }
}

void MeshData::addSphere(const glm::vec3& center, float radius, int segments, int rings,
                         const glm::vec4& color) {
    const uint32_t base = static_cast<uint32_t>(positions.size());
    // Rows run from the top pole (r = 0) to the bottom one, and both rows and columns include
    // their end, so the texture seam has its own vertices. With 16 segments and 12 rings that is
    // 17 times 13, or 221 vertices.
    for (int r = 0; r <= rings; ++r) {
        const float polar = 3.14159265359f * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float azimuth = kTwoPi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 dir{std::sin(polar) * std::sin(azimuth), std::cos(polar),
                                std::sin(polar) * std::cos(azimuth)};
            addVertex(center + dir * radius, dir,
                      {static_cast<float>(s) / static_cast<float>(segments),
                       static_cast<float>(r) / static_cast<float>(rings)},
                      color);
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // a and b are neighbours in the upper row, c and d the ones below them. The sum of the
            // opposite corners a and d, taken from the centre, points out through the patch.
            const uint32_t a = base + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
            const glm::vec3 outward = positions[a] + positions[d] - 2.0f * center;
            if (r != 0)
                addTriangle(a, b, d, outward);  // the pole rows would give squashed triangles
            if (r != rings - 1)
                addTriangle(a, d, c, outward);
        }
    }
}

// The other mesh must not be this one, since the loop reads its size while this mesh grows. Its
// indices are shifted by the number of vertices already here.
void MeshData::append(const MeshData& other, const glm::mat4& transform) {
    const uint32_t base = static_cast<uint32_t>(positions.size());
    // Under uneven scaling normals must be transformed by the inverse transpose to stay
    // perpendicular to their surface. The matrix has to be invertible, so no axis may be scaled to
    // zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform, such as a scale of (-1, 1, 1), has a negative determinant and
    // reverses the winding; swapping two indices below turns the triangles outwards again.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1)));
        normals.push_back(safeNormalize(normalMatrix * other.normals[i], {0, 1, 0}));
        uvs.push_back(other.uvs[i]);
        colors.push_back(other.colors[i]);
    }
    // The bound t + 2 skips an incomplete triple at the end of the list.
    for (std::size_t t = 0; t + 2 < other.indices.size(); t += 3) {
        const uint32_t a = base + other.indices[t];
        const uint32_t b = base + other.indices[t + 1];
        const uint32_t c = base + other.indices[t + 2];
        if (mirrored)
            indices.insert(indices.end(), {a, c, b});
        else
            indices.insert(indices.end(), {a, b, c});
    }
}

}  // namespace tv
