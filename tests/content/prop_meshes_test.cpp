#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "content/prop_builders.hpp"
#include "content/prop_meshes.hpp"
#include "platform/render/mesh_catalog.hpp"

namespace tv {

// Lets testing::Range step through the enum.
inline PropMesh operator+(PropMesh kind, int step) {
    return static_cast<PropMesh>(static_cast<int>(kind) + step);
}

namespace {

// Every mesh the catalog can make, the platform's primitives and the game's props alike.
class EveryCatalogMesh : public testing::TestWithParam<MeshAsset> {};

// The checks go from array sizes to index range to triangles and use ASSERT, because the later
// steps index with values that the earlier ones proved valid. A failure ends the case of that one
// mesh; the other catalog entries still run.
TEST_P(EveryCatalogMesh, IsWellFormedWithOutwardWindingAndSaneBounds) {
    const MeshRecipe* recipe = MeshCatalog::shared().recipe(GetParam());
    ASSERT_NE(recipe, nullptr);
    const MeshData mesh = recipe->build();
    SCOPED_TRACE(recipe->name);
    ASSERT_GT(mesh.vertexCount(), 0u);
    ASSERT_EQ(mesh.normals.size(), mesh.vertexCount());
    ASSERT_EQ(mesh.uvs.size(), mesh.vertexCount());
    ASSERT_EQ(mesh.colors.size(), mesh.vertexCount());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);

    for (const uint32_t index : mesh.indices)
        ASSERT_LT(index, mesh.vertexCount());
    for (const glm::vec3& n : mesh.normals)
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (const glm::vec4& c : mesh.colors) {
        ASSERT_TRUE(glm::all(glm::greaterThanEqual(c, glm::vec4(0))) &&
                    glm::all(glm::lessThanEqual(c, glm::vec4(1))));
        // Alpha is compared exactly, without a tolerance, so a value between the two constants
        // fails even though it lies within 0 to 1.
        ASSERT_TRUE(c.a == kPainted || c.a == kUnpainted) << "paint mask is all or nothing";
    }
    // Every triangle has area and faces the way its vertex normals say: the renderer culls by
    // winding, so a flipped triangle would vanish on screen.
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const glm::vec3& a = mesh.positions[mesh.indices[t]];
        const glm::vec3& b = mesh.positions[mesh.indices[t + 1]];
        const glm::vec3& c = mesh.positions[mesh.indices[t + 2]];
        // With a = (0,0,0), b = (1,0,0) and c = (0,1,0) this gives (0,0,1), so counter-clockwise
        // corners point the face at the viewer. The length is twice the triangle's area, which is
        // why a repeated corner shows up as nearly zero.
        const glm::vec3 face = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << t / 3;
        // Each corner's own normal has to agree with the face. A normal at exact right angles
        // gives 0 and fails too.
        for (int k = 0; k < 3; ++k)
            ASSERT_GT(glm::dot(face, mesh.normals[mesh.indices[t + k]]), 0) << "triangle " << t / 3;
    }
    // Bounds hold every vertex exactly and describe a real object of plausible size.
    MeshData copy = mesh;
    // The bounds are recomputed on a copy so that the stored ones stay as the builder left them; a
    // builder that adds vertices after computing its bounds is caught here.
    copy.computeBounds();
    EXPECT_EQ(copy.bounds.min, mesh.bounds.min);
    EXPECT_EQ(copy.bounds.max, mesh.bounds.max);
    const glm::vec3 size = mesh.bounds.size();
    EXPECT_LE(std::max({size.x, size.y, size.z}), 60.0f);
    EXPECT_GE(std::max({size.x, size.y, size.z}), 0.5f);
    // Each comparison adds 0 or 1. A flat sheet of size (10, 0, 20) counts one flat axis and
    // passes; two flat axes would leave just a line.
    const int flatAxes = (size.x < 1e-3f) + (size.y < 1e-3f) + (size.z < 1e-3f);
    EXPECT_LE(flatAxes, 1);
}

class StandIn : public testing::TestWithParam<PropMesh> {};

TEST_P(StandIn, KeepsTheSizeWithFewerTriangles) {
    const auto low = buildPropLowDetail(GetParam());
    ASSERT_TRUE(low.has_value());
    const MeshData full = buildPropMesh(GetParam());
    // Strictly less than half: for a full mesh of 1000 triangles, 499 pass and 500 fail.
    EXPECT_LT(low->triangleCount() * 2, full.triangleCount());
    // The difference is taken as a vector, so errors on the three axes add up. A full size of (2,
    // 1, 4) has a diagonal of about 4.58 and allows about 0.69.
    EXPECT_LT(glm::length(low->bounds.size() - full.bounds.size()), 0.15f * glm::length(full.bounds.size()));
    EXPECT_LT(glm::length(low->bounds.center() - full.bounds.center()), 0.15f * full.bounds.radius());
    EXPECT_GT(propLowDetailBelowPixels(GetParam()), 1);
    // The catalog hands the same stand-in to the renderer.
    const MeshRecipe* recipe = MeshCatalog::shared().recipe(propMesh(GetParam()));
    ASSERT_TRUE(recipe && recipe->buildLowDetail);
    // Equal triangle counts stand for equal meshes here; vertices are not compared.
    EXPECT_EQ(recipe->buildLowDetail()->triangleCount(), low->triangleCount());
    for (std::size_t t = 0; t < low->indices.size(); t += 3) {
        const glm::vec3 face =
            glm::cross(low->positions[low->indices[t + 1]] - low->positions[low->indices[t]],
                       low->positions[low->indices[t + 2]] - low->positions[low->indices[t]]);
        // One corner per triangle is enough to catch a flipped winding; the other two normals are
        // not looked at.
        ASSERT_GT(glm::dot(face, low->normals[low->indices[t]]), 0);
    }
}

// This list is kept by hand. A prop that gains a low-detail mesh is not covered until it is added
// here.
INSTANTIATE_TEST_SUITE_P(FarAway, StandIn,
                         testing::Values(PropMesh::CarHatch, PropMesh::CarSedan, PropMesh::CarSports,
                                         PropMesh::CarVan, PropMesh::Wheel, PropMesh::Truck, PropMesh::Tree,
                                         PropMesh::Building),
                         [](const testing::TestParamInfo<PropMesh>& info) {
                             // GoogleTest accepts letters, digits and underscores in a case name
                             // and wants each name unique, so the prop names have to keep to that.
                             return std::string(propMeshName(info.param));
                         });

// GoogleTest calls this while it generates the cases, before any test body runs. Registration has
// to come first, or the size read below would miss the props. StandIn and PropNames also need the
// props in the catalog, and neither registers them itself.
std::vector<MeshAsset> everyCatalogMesh() {
    registerPropMeshes();
    std::vector<MeshAsset> all;
    // Catalog ids are taken to run from 0 to size() - 1 without gaps, so an index can be cast
    // straight to an id.
    for (std::size_t i = 0; i < MeshCatalog::shared().size(); ++i)
        all.push_back(static_cast<MeshAsset>(i));
    return all;
}

INSTANTIATE_TEST_SUITE_P(Catalog, EveryCatalogMesh, testing::ValuesIn(everyCatalogMesh()),
                         [](const testing::TestParamInfo<MeshAsset>& info) {
                             return MeshCatalog::shared().recipe(info.param)->name;
                         });

TEST(PropNames, RoundTripRejectUnknownAndMatchTheCatalog) {
    std::set<std::string_view> seen;
    // The loop needs the enum values to run from 0 without gaps and kPropMeshCount to match them.
    for (int i = 0; i < kPropMeshCount; ++i) {
        const auto prop = static_cast<PropMesh>(i);
        EXPECT_EQ(propMeshFromName(propMeshName(prop)), prop);
        // The insert reports false for a name already in the set, so two props sharing a name
        // fail. The set holds views, not copies, so the names must outlive the loop.
        EXPECT_TRUE(seen.insert(propMeshName(prop)).second);
        EXPECT_EQ(MeshCatalog::shared().find(propMeshName(prop)), propMesh(prop));
    }
    // An unknown name has to give an empty result, not some default prop.
    EXPECT_FALSE(propMeshFromName("spaceship").has_value());
    EXPECT_FALSE(MeshCatalog::shared().find("spaceship").has_value());
}

// This works because the shapes are convex and centred on the origin: a vertex's position is then
// itself an outward direction. For a cube corner (0.5, 0.5, 0.5) with normal (1,0,0) the dot
// product is 0.5. A vertex at the origin has no direction and is skipped.
TEST(ConvexPrimitives, NormalsPointAwayFromTheCentre) {
    for (const MeshAsset asset : {primitives::cube(), primitives::sphere(), primitives::cylinder()}) {
        const MeshRecipe* recipe = MeshCatalog::shared().recipe(asset);
        ASSERT_NE(recipe, nullptr);
        const MeshData mesh = recipe->build();
        SCOPED_TRACE(recipe->name);
        EXPECT_NEAR(mesh.bounds.size().x, 1.0f, 1e-4f);
        EXPECT_NEAR(mesh.bounds.size().y, 1.0f, 1e-4f);
        for (std::size_t i = 0; i < mesh.vertexCount(); ++i)
            if (glm::length(mesh.positions[i]) > 1e-4f) {
                ASSERT_GT(glm::dot(mesh.normals[i], mesh.positions[i]), 0);
            }
    }
}

TEST(Wheel, TurnsAboutXWithTheGivenSize) {
    const float radius = 0.4f, width = 0.3f;
    const MeshData wheel = buildWheel(radius, width);
    // The width grows from 0.3 to 0.308. As the centre must also stay at the origin, that is 0.004
    // on each side.
    EXPECT_NEAR(wheel.bounds.size().x, width + 0.008f, 1e-3f);  // rim discs sit a hair proud
    EXPECT_NEAR(wheel.bounds.size().y, 2 * radius, 1e-3f);
    EXPECT_NEAR(wheel.bounds.size().z, 2 * radius, 1e-3f);
    EXPECT_NEAR(glm::length(wheel.bounds.center()), 0.0f, 1e-4f);
    // The tread's normals are radial about x; everything lies within the radius of the axle.
    for (std::size_t i = 0; i < wheel.vertexCount(); ++i) {
        const glm::vec3& p = wheel.positions[i];
        EXPECT_LE(std::hypot(p.y, p.z), radius + 1e-4f);
        const glm::vec3& n = wheel.normals[i];
        // A normal is either square to the axle, as on the tread, or along it, as on the side
        // discs; a bevelled edge with slanted normals would fail.
        EXPECT_TRUE(std::abs(n.x) < 1e-4f || std::abs(std::abs(n.x) - 1) < 1e-4f);
    }
    // Light and dark spokes, so a spinning wheel visibly turns.
    std::set<std::tuple<float, float, float>> colours;
    for (const glm::vec4& c : wheel.colors)
        colours.insert({c.r, c.g, c.b});
    EXPECT_GE(colours.size(), 3u);
}

// The lamps are found by vertex colour, since the mesh carries no part names. Changing a lamp's
// colour in the builder can therefore mean changing the thresholds here.
TEST(CarBodies, FaceForwardSitOnTheirWheelsAndDifferInShape) {
    std::set<std::tuple<float, float, float>> sizes;
    for (const CarShape shape : kCarShapes) {
        const MeshData body = buildCarBody(shape);
        const VehicleLayout layout = carLayout(shape);
        SCOPED_TRACE(static_cast<int>(shape));
        // Sizes are compared exactly, so two shapes with the same box collapse into one entry and
        // the count at the end falls short.
        sizes.insert({body.bounds.size().x, body.bounds.size().y, body.bounds.size().z});
        EXPECT_GT(body.bounds.size().z, body.bounds.size().x) << "longer than wide";
        EXPECT_GT(body.bounds.min.y, 0.1f) << "body clears the ground";
        EXPECT_NEAR(body.bounds.max.y, layout.size.y, 0.05f);
        // Headlights at the front (+z), red lamps at the back.
        bool sawHead = false, sawTail = false;
        for (std::size_t i = 0; i < body.vertexCount(); ++i) {
            const glm::vec4& c = body.colors[i];
            // Painted vertices are left out so that pale bodywork is not taken for a headlight.
            if (c.r > 0.99f && c.g > 0.9f && c.b > 0.7f && c.a == kUnpainted) {
                sawHead = true;
                EXPECT_GT(body.positions[i].z, 0);
            }
            // The paint mask is not consulted here: any strongly red vertex counts as a tail lamp
            // and must lie behind the middle.
            if (c.r > 0.8f && c.g < 0.1f) {
                sawTail = true;
                EXPECT_LT(body.positions[i].z, 0);
            }
        }
        // Without this, a body with no lamps at all would pass the position checks above.
        EXPECT_TRUE(sawHead && sawTail);
        // Wheels touch the ground, sit under the body at its sides, front pair ahead of the rear.
        ASSERT_EQ(layout.wheelCount, 4);
        for (int w = 0; w < 4; ++w) {
            const glm::vec3& at = layout.wheels[w];
            EXPECT_NEAR(at.y - layout.wheelRadius, 0.0f, 1e-5f);
            EXPECT_LT(std::abs(at.z), body.bounds.max.z);
            // The wheel's outer face should be about flush with the body: with a half-width of 0.9
            // and a wheel 0.2 wide, the hub belongs at 0.8, give or take 0.1.
            EXPECT_NEAR(std::abs(at.x), body.bounds.max.x - layout.wheelWidth * 0.5f, 0.1f);
            // Even indices are the left side, at negative x. With the front pair first, the order
            // is front left, front right, rear left, rear right.
            EXPECT_EQ(at.x < 0, w % 2 == 0) << "left wheels first";
        }
        EXPECT_GT(layout.wheels[0].z, layout.wheels[2].z);
    }
    EXPECT_EQ(sizes.size(), kCarShapes.size());
}

struct RoadCase {
    const char* name;
    RoadOptions options;
    // The two solid edge lines are not counted here; the test adds them.
    int whiteDashes;  // dashes of the lane dividers
    bool yellow;
};

class RoadMarkings : public testing::TestWithParam<RoadCase> {};

TEST_P(RoadMarkings, LieOnTheLanesAndTileAlongTheRoad) {
    const RoadCase& c = GetParam();
    const MeshData road = buildRoad(c.options);
    // The same clamp is expected of the builder. Zero lanes become one, so the clamped case is 1 *
    // 4 wide plus two shoulders of 0.5, which makes 5.
    const float laneArea = static_cast<float>(std::clamp(c.options.lanes, 1, 8)) * c.options.laneWidth;
    EXPECT_NEAR(road.bounds.size().x, laneArea + 2 * c.options.shoulder, 1e-4f);
    EXPECT_NEAR(road.bounds.size().z, c.options.length, 1e-4f);
    int whiteQuads = 0, yellowQuads = 0;
    // Marking quads are four vertices in a row with the same marking colour.
    for (std::size_t i = 0; i + 3 < road.vertexCount(); i += 4) {
        const glm::vec4& col = road.colors[i];
        if (col.a != kUnpainted || road.positions[i].y <= 0)
            continue;
        // White and yellow differ in blue: white has much of it, yellow little.
        const bool yellow = col.b < 0.5f;
        (yellow ? yellowQuads : whiteQuads)++;
        for (int k = 0; k < 4; ++k) {
            EXPECT_LE(std::abs(road.positions[i + k].x), laneArea * 0.5f + 0.1f);
            EXPECT_LE(std::abs(road.positions[i + k].z), c.options.length * 0.5f + 1e-4f);
            EXPECT_LT(road.positions[i + k].y, 0.05f);
        }
    }
    EXPECT_EQ(whiteQuads, 2 + c.whiteDashes) << "two edge lines and the dashes";
    EXPECT_EQ(yellowQuads > 0, c.yellow);
}

// The dash counts are dividers times dashes: three lanes have two dividers of four dashes each.
// Four two-way lanes have three dividers, but the count stays at two because the middle is marked
// in yellow.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RoadMarkings,
    testing::Values(RoadCase{"ThreeLanesOneWay", {20, 3, 3.5f, 0.75f, 3, 2, false}, 2 * 4, false},
                    RoadCase{"FourLanesTwoWay", {20, 4, 3.5f, 0.75f, 3, 2, true}, 2 * 4, true},
                    RoadCase{"OneLaneHasNoDividers", {10, 1, 4, 0.5f, 3, 2, false}, 0, false},
                    RoadCase{"LaneCountIsClamped", {10, 0, 4, 0.5f, 3, 2, false}, 0, false}),
    [](const testing::TestParamInfo<RoadCase>& info) { return info.param.name; });

TEST(Ramp, RisesTowardPlusZ) {
    const MeshData ramp = buildRamp(4, 6, 1.5f);
    // This also ensures that the loop below has vertices near the top to look at. The ramp is 6
    // long and centred on z = 0, so its high edge lies at z = 3.
    EXPECT_NEAR(ramp.bounds.max.y, 1.5f, 1e-4f);
    for (std::size_t i = 0; i < ramp.vertexCount(); ++i)
        if (ramp.positions[i].y > 1.49f) {
            EXPECT_NEAR(ramp.positions[i].z, 3.0f, 1e-4f);
        }
}

TEST(Tunnel, InnerFacesLookIntoTheBore) {
    const MeshData tunnel = buildTunnel(10, 14, 6.5f);
    int wallVertices = 0, inward = 0;
    for (std::size_t i = 0; i < tunnel.vertexCount(); ++i) {
        const glm::vec3& p = tunnel.positions[i];
        const glm::vec3& n = tunnel.normals[i];
        // Vertices of the inner side walls (x = +-7), leaving out the end rims (normals along z).
        if (std::abs(std::abs(p.x) - 7) > 1e-3f || p.y > 3.5f || std::abs(n.z) > 1e-3f ||
            std::abs(n.y) > 1e-3f)
            continue;
        ++wallVertices;
        // Position and normal have opposite signs when a wall faces inward: at x = -7 with a
        // normal of +1 the product is -7, which counts one.
        inward += n.x * p.x < 0;
    }
    // With no wall vertices found, the equality below would hold as 0 == 0.
    EXPECT_GT(wallVertices, 0);
    EXPECT_EQ(inward, wallVertices) << "the driver sees the inside of the walls";
}

}  // namespace
}  // namespace tv
