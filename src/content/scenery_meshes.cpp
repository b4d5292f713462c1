/*
 * Builds scenery meshes from boxes, cylinders, cones and computed surfaces, and files them in the
 * shared mesh catalog. sceneryMesh and tunnelHillMesh look a mesh up by name and, when the catalog
 * does not know it, add a recipe whose build function makes the geometry through buildSceneryMesh
 * or buildTunnelHill. The fixed meshes take their names from a table in enum order, while a tunnel
 * hill's name is put together from its sizes. The builders share no mutable state: each fills a
 * MeshData of its own and computes the bounds last.
 */
#include "content/scenery_meshes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/mesh_palette.hpp"

namespace tv {
namespace {

constexpr float kPi = 3.14159265f;
constexpr glm::vec4 kSteel{0.42f, 0.45f, 0.5f, kUnpainted};
constexpr glm::vec4 kLampCase{0.2f, 0.21f, 0.23f, kUnpainted};
constexpr glm::vec4 kPole{0.55f, 0.57f, 0.6f, kUnpainted};
constexpr glm::vec4 kConeOrange{0.98f, 0.42f, 0.08f, kUnpainted};
constexpr glm::vec4 kPalmTrunk{0.55f, 0.42f, 0.28f, kUnpainted};
constexpr glm::vec4 kPalmLeaf{0.2f, 0.55f, 0.22f, kPainted};

// Indexed by the enum's value, so the order must follow SceneryMesh. A new enumerator without a
// name here still compiles and leaves a null pointer at the end.
constexpr std::array<const char*, static_cast<std::size_t>(SceneryMesh::Count)> kNames{
    "scenery_hill",  "scenery_lamp_post",     "scenery_lamp_glow",   "scenery_rock", "scenery_palm",
    "scenery_water", "scenery_bridge_girder", "scenery_bridge_pier", "scenery_cone"};

// A dome of `rings` flat-shaded bands: a hill whose sides flatten into the land.
MeshData buildHill() {
    MeshData mesh;
    constexpr int kSegments = 14, kRings = 5;
    const auto point = [](int ring, int segment) {
        const float t = static_cast<float>(ring) / kRings;  // 0 at the foot, 1 at the top
        // Radius and height follow a quarter circle: ring 0 lies on the ground with radius 0.5,
        // ring 1 is about 0.31 high with radius 0.48, and ring 5 closes to a point at height 1.
        const float radius = 0.5f * std::cos(t * kPi * 0.5f);
        const float height = std::sin(t * kPi * 0.5f);
        // A little unevenness, the same for every hill, so that the mound is not a perfect bowl.
        const float wobble =
            1 + 0.08f * std::sin(static_cast<float>(segment) * 2.3f + static_cast<float>(ring));
        const float a = 2 * kPi * static_cast<float>(segment) / kSegments;
        return glm::vec3(std::cos(a) * radius * wobble, height, std::sin(a) * radius * wobble);
    };
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            const glm::vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1),
                            d = point(r + 1, s);
            // Measured from a point 0.3 below the ground, so that even the lowest band's normals
            // lean upwards.
            const glm::vec3 outward = glm::normalize((a + b + c + d) * 0.25f - glm::vec3(0, -0.3f, 0));
            // In the last band c and d meet at the summit, so a single triangle fills the space
            // where a quad would have a side of no length.
            if (r + 1 == kRings) {
                const uint32_t i0 = mesh.addVertex(a, outward, {0, 0}, palette::kPaint);
                const uint32_t i1 = mesh.addVertex(b, outward, {1, 0}, palette::kPaint);
                const uint32_t i2 = mesh.addVertex(c, outward, {0.5f, 1}, palette::kPaint);
                mesh.addTriangle(i0, i1, i2, outward);
            } else {
                mesh.addQuad(a, b, c, d, outward, palette::kPaint);
            }
        }
    mesh.computeBounds();
    return mesh;
}

MeshData buildLampPost() {
    MeshData mesh;
    mesh.addBox({0, 0.2f, 0}, {0.5f, 0.4f, 0.5f}, palette::kConcrete);
    mesh.addCylinder({0, 4, 0}, {0, 1, 0}, 0.11f, 8, 8, kPole, kPole);
    mesh.addBox({1.1f, 7.9f, 0}, {2.2f, 0.12f, 0.14f}, kPole);
    mesh.addBox({2.2f, 7.8f, 0}, {0.9f, 0.22f, 0.45f}, kLampCase);
    mesh.computeBounds();
    return mesh;
}

MeshData buildLampGlow() {
    MeshData mesh;
    // Spans 7.63 to 7.69 in height, right against the underside of the housing in buildLampPost,
    // and is smaller than it in plan. Move the two together.
    mesh.addBox({2.2f, 7.66f, 0}, {0.75f, 0.06f, 0.36f}, palette::kLamp);
    mesh.computeBounds();
    return mesh;
}

// A boulder: a low sphere pushed in and out at fixed places.
MeshData buildRock() {
    MeshData mesh;
    constexpr int kSegments = 7, kRings = 4;
    const auto point = [](int ring, int segment) {
        const float v = kPi * static_cast<float>(ring) / kRings;
        const float a = 2 * kPi * static_cast<float>(segment) / kSegments;
        // The bump scales x and z but not y, so the rock's height stays 0.76 and its lowest ring
        // stays at y = 0.
        const float bump = 1 + 0.22f * std::sin(static_cast<float>(segment * 3 + ring * 5));
        return glm::vec3(std::sin(v) * std::cos(a) * 0.55f * bump, (1 - std::cos(v)) * 0.38f,
                         std::sin(v) * std::sin(a) * 0.5f * bump);
    };
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            const glm::vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1),
                            d = point(r + 1, s);
            const glm::vec3 outward = (a + b + c + d) * 0.25f - glm::vec3(0, 0.38f, 0);
            mesh.addQuad(a, b, c, d, outward, palette::kPaint);
        }
    mesh.computeBounds();
    return mesh;
}

MeshData buildPalm() {
    MeshData mesh;
    // A trunk of leaning pieces, then fronds fanning out and drooping.
    glm::vec3 base{0};
    constexpr int kPieces = 6;
    for (int i = 0; i < kPieces; ++i) {
        // Piece i leans by 0.036 * i, so the trunk curves more the higher it goes. The six pieces
        // end 0.54 along x and 6.6 up; after the loop, base holds that crown point, from which the
        // fronds grow.
        const glm::vec3 top = base + glm::vec3(0.12f * static_cast<float>(i) * 0.3f, 1.1f, 0);
        mesh.addCylinder((base + top) * 0.5f, glm::normalize(top - base),
                         0.22f - 0.015f * static_cast<float>(i), glm::length(top - base), 6, kPalmTrunk,
                         kPalmTrunk);
        base = top;
    }
    constexpr int kFronds = 7;
    for (int f = 0; f < kFronds; ++f) {
        const float a = 2 * kPi * static_cast<float>(f) / kFronds;
        const glm::vec3 out{std::cos(a), 0, std::sin(a)};
        // A quarter turn from out in the ground plane, used to give the frond its width.
        const glm::vec3 side{-out.z, 0, out.x};
        // The frond first rises 0.35 to its widest place and then drops to 0.8 below the crown at
        // its tip, which makes the droop.
        const glm::vec3 mid = base + out * 1.6f + glm::vec3(0, 0.35f, 0);
        const glm::vec3 tip = base + out * 3.0f - glm::vec3(0, 0.8f, 0);
        const glm::vec3 up = glm::vec3(0, 1, 0);
        mesh.addQuad(base - side * 0.1f, base + side * 0.1f, mid + side * 0.55f, mid - side * 0.55f, up,
                     kPalmLeaf);
        mesh.addQuad(mid - side * 0.55f, mid + side * 0.55f, tip + side * 0.05f, tip - side * 0.05f, up,
                     kPalmLeaf);
        // The underside, so the fronds show from below too.
        mesh.addQuad(mid - side * 0.55f, mid + side * 0.55f, base + side * 0.1f, base - side * 0.1f, -up,
                     kPalmLeaf);
        mesh.addQuad(tip - side * 0.05f, tip + side * 0.05f, mid + side * 0.55f, mid - side * 0.55f, -up,
                     kPalmLeaf);
    }
    mesh.computeBounds();
    return mesh;
}

MeshData buildWater() {
    MeshData mesh;
    // The coordinates run to 8 whatever size the square is scaled to, so a repeating texture grows
    // with it: at 80 across, one tile covers 10.
    const glm::vec2 uvs[4] = {{0, 8}, {8, 8}, {8, 0}, {0, 0}};
    mesh.addQuad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0},
                 palette::kPaint, uvs);
    mesh.computeBounds();
    return mesh;
}

// One side of a steel truss bridge: two chords and the diagonals between them.
MeshData buildBridgeGirder() {
    MeshData mesh;
    constexpr float kLength = 10, kHeight = 2.4f, kBar = 0.22f;
    mesh.addBox({0, kBar * 0.5f, 0}, {kBar, kBar, kLength}, kSteel);
    mesh.addBox({0, kHeight - kBar * 0.5f, 0}, {kBar, kBar, kLength}, kSteel);
    for (int i = 0; i < 2; ++i) {
        const float z0 = -kLength * 0.5f + static_cast<float>(i) * kLength * 0.5f;
        // Two crossing diagonals fill each 5 m half, running between the inner faces of the
        // chords, from 0.22 to 2.18 high.
        const glm::vec3 from{0, kBar, z0}, to{0, kHeight - kBar, z0 + kLength * 0.5f};
        const glm::vec3 back{0, kHeight - kBar, z0}, down{0, kBar, z0 + kLength * 0.5f};
        for (const auto& [a, b] : {std::pair{from, to}, std::pair{back, down}})
            mesh.addCylinder((a + b) * 0.5f, glm::normalize(b - a), kBar * 0.5f, glm::length(b - a), 5,
                             kSteel, kSteel);
        // Uprights stand at z = -5 and z = 0 but not at the +z end, where a girder placed next in
        // line brings its own.
        mesh.addBox({0, kHeight * 0.5f, z0}, {kBar, kHeight, kBar}, kSteel);
    }
    mesh.computeBounds();
    return mesh;
}

MeshData buildBridgePier() {
    MeshData mesh;
    mesh.addTaperedBox({0, 0, 0}, {2.4f, 3.2f}, {1.8f, 2.6f}, 1, 0, palette::kConcrete);
    mesh.computeBounds();
    return mesh;
}

MeshData buildCone() {
    MeshData mesh;
    mesh.addBox({0, 0.03f, 0}, {0.42f, 0.06f, 0.42f}, palette::kHazardBlack);
    mesh.addCone({0, 0.06f, 0}, 0.17f, 0.66f, 8, kConeOrange);
    // At the band's lower edge the cone is about 0.09 in radius, so a band of 0.105 stands clear
    // of it all round.
    mesh.addCylinder({0, 0.42f, 0}, {0, 1, 0}, 0.105f, 0.1f, 8, palette::kWarningWhite,
                     palette::kWarningWhite);
    mesh.computeBounds();
    return mesh;
}

// The height of the hill above a point of its ground plan, 0 at its foot: an ellipsoid's cap.
float hillHeightAt(float x, float z, float width, float height, float length) {
    // Scales the plan so that its edge is where u² + v² = 1. Halfway from the middle to the edge
    // along one axis, inside is 0.75 and the height is about 0.87 of the full one; outside the
    // edge it is 0.
    const float u = 2 * x / width, v = 2 * z / length;
    const float inside = 1 - u * u - v * v;
    return inside > 0 ? height * std::sqrt(inside) : 0;
}

}  // namespace

MeshData buildTunnelHill(float width, float height, float length, const TunnelPassage& passage) {
    MeshData mesh;
    // A grid over the ground plan, fine enough that the cut follows the tube closely.
    constexpr int kColumns = 40, kRows = 40;
    const auto vertex = [&](int c, int r) {
        const float x = (static_cast<float>(c) / kColumns - 0.5f) * width;
        const float z = (static_cast<float>(r) / kRows - 0.5f) * length;
        return glm::vec3(x, hillHeightAt(x, z, width, height, length), z);
    };
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const glm::vec3 a = vertex(c, r), b = vertex(c + 1, r), cc = vertex(c + 1, r + 1),
                            d = vertex(c, r + 1);
            const glm::vec3 mid = (a + b + cc + d) * 0.25f;
            if (std::max({a.y, b.y, cc.y, d.y}) <= 0)
                continue;  // beyond the foot
            // A cell is dropped when its middle lies under the arch, so the hillside opens at the
            // ends and stays whole where it rises above the tube. With the default passage and
            // mid.x = 4, across is 0.5 and the arch is about 7.0 high. Testing across < 1 first
            // keeps the square root's argument positive.
            const float across = std::fabs(mid.x) / passage.halfWidth;
            if (across < 1 &&
                mid.y < passage.shoulder + (passage.top - passage.shoulder) * std::sqrt(1 - across * across))
                continue;  // the passage
            // The cross product of the diagonals suits a cell whose four corners need not lie in
            // one plane; it is turned to point up.
            const glm::vec3 up = glm::cross(cc - a, d - b);
            mesh.addQuad(a, b, cc, d, up.y < 0 ? -up : up, palette::kPaint);
        }
    mesh.computeBounds();
    return mesh;
}

MeshAsset tunnelHillMesh(float width, float height, float length, const TunnelPassage& passage) {
    std::string name = "scenery_tunnel_hill";
    // Sizes enter the name in tenths, so a width of 60 adds "_600". Sizes that round to the same
    // tenth share one mesh, built with the sizes of the call that added it.
    for (const float size : {width, height, length, passage.halfWidth, passage.shoulder, passage.top})
        name += "_" + std::to_string(static_cast<int>(std::round(size * 10)));
    MeshCatalog& catalog = MeshCatalog::shared();
    if (const std::optional<MeshAsset> known = catalog.find(name))
        return *known;
    MeshRecipe recipe;
    recipe.name = name;
    // Captures by value, passage included, so the recipe does not depend on the caller's objects
    // when it is run later.
    recipe.build = [=] { return buildTunnelHill(width, height, length, passage); };
    return catalog.add(std::move(recipe));
}

MeshData buildSceneryMesh(SceneryMesh mesh) {
    switch (mesh) {
        case SceneryMesh::Hill:
            return buildHill();
        case SceneryMesh::LampPost:
            return buildLampPost();
        case SceneryMesh::LampGlow:
            return buildLampGlow();
        case SceneryMesh::Rock:
            return buildRock();
        case SceneryMesh::Palm:
            return buildPalm();
        case SceneryMesh::Water:
            return buildWater();
        case SceneryMesh::BridgeGirder:
            return buildBridgeGirder();
        case SceneryMesh::BridgePier:
            return buildBridgePier();
        case SceneryMesh::Cone:
        case SceneryMesh::Count:
            break;
    }
    // Reached for Cone, and also for Count or a value outside the enum, so there is a mesh to
    // return in any case.
    return buildCone();
}

MeshAsset sceneryMesh(SceneryMesh mesh) {
    const std::size_t index = static_cast<std::size_t>(mesh);
    // Keeps Count and stray values from reading past the name table.
    if (index >= kNames.size())
        return kNoMeshAsset;
    MeshCatalog& catalog = MeshCatalog::shared();
    if (const std::optional<MeshAsset> known = catalog.find(kNames[index]))
        return *known;
    MeshRecipe recipe;
    recipe.name = kNames[index];
    recipe.build = [mesh] { return buildSceneryMesh(mesh); };
    return catalog.add(std::move(recipe));
}

}  // namespace tv
