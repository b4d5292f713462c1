/*
 * Builds scenery meshes out of simple solids and quads, and resolves scenery names to mesh
 * handles. A name goes through sceneryMesh to circuitPropMesh, whose first call registers a recipe
 * per prop in the shared mesh catalogue; the recipe calls buildCircuitProp, which picks the shape
 * function. A prop's enum value is the index into both the name table and the handle table, so
 * their order has to agree. The shape functions add their geometry first and compute the bounds
 * last.
 */
#include "content/circuit_props.hpp"

#include <array>
#include <cmath>
#include <string>

#include "content/mesh_palette.hpp"
#include "content/prop_meshes.hpp"

namespace tv {
namespace {

// Listed in the order of CircuitProp's values. A list that is too short still compiles and leaves
// empty names at the end.
constexpr std::array<std::string_view, kCircuitPropCount> kNames = {
    "rock",       "cactus",     "palm",      "bush",      "round_tree", "pine",
    "grandstand", "tyre_stack", "lamp_post", "billboard", "mountain",   "snowy_mountain",
};

// The fourth component carries the painted mark. The tv:: is needed because the constant being
// declared already hides the outer name inside its own initialiser.
constexpr glm::vec4 kPainted{1, 1, 1, tv::kPainted};
constexpr glm::vec4 kCactusGreen{0.30f, 0.52f, 0.26f, kUnpainted};
constexpr glm::vec4 kPalmBark{0.55f, 0.42f, 0.26f, kUnpainted};
constexpr glm::vec4 kFrond{0.24f, 0.55f, 0.22f, kUnpainted};
constexpr glm::vec4 kSteel{0.55f, 0.57f, 0.60f, kUnpainted};
constexpr glm::vec4 kDarkSteel{0.22f, 0.23f, 0.26f, kUnpainted};
constexpr glm::vec4 kSnow{0.94f, 0.96f, 0.98f, kUnpainted};
constexpr glm::vec4 kTyreBlack{0.06f, 0.06f, 0.07f, kUnpainted};

// Same numbers every time: the props look alike on every run and in every window.
float jitter(int i, int salt) {
    // Unsigned arithmetic, so the multiplications wrap instead of overflowing. The low 16 bits of
    // the mix are scaled to 0..1 and shifted to -0.5..0.5; i = 0 with salt = 0 gives -0.5.
    const uint32_t h = static_cast<uint32_t>(i) * 374761393u + static_cast<uint32_t>(salt) * 668265263u;
    const uint32_t m = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((m ^ (m >> 16)) & 0xffff) / 65535.0f - 0.5f;
}

MeshData rock() {
    MeshData mesh;
    glm::vec3 c[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the corner number choose the high x, y and z side, the same order as
        // the literal corners of the second stone. Corner 3 is (0.6, 1.4, -0.54) before jitter.
        // Bottom corners have y = 0, which the jitter's factor leaves on the ground.
        const float x = (i & 1) ? 1.0f : -1.0f, y = (i & 2) ? 1.4f : 0.0f, z = (i & 4) ? 0.9f : -0.9f;
        const float top = (i & 2) ? 0.6f : 1.0f;  // narrower at the top
        c[i] = {x * top * (1 + 0.35f * jitter(i, 1)), y * (1 + 0.3f * jitter(i, 2)),
                z * top * (1 + 0.35f * jitter(i, 3))};
    }
    mesh.addHexahedron(c, kPainted);
    mesh.addHexahedron({{0.3f, 0, -0.4f},
                        {1.5f, 0, -0.3f},
                        {0.4f, 0.7f, -0.2f},
                        {1.2f, 0.6f, -0.2f},
                        {0.2f, 0, 0.6f},
                        {1.4f, 0, 0.5f},
                        {0.5f, 0.6f, 0.4f},
                        {1.1f, 0.5f, 0.3f}},
                       kPainted);
    mesh.computeBounds();
    return mesh;
}

MeshData cactus() {
    MeshData mesh;
    mesh.addCylinder({0, 1.6f, 0}, {0, 1, 0}, 0.28f, 3.2f, 8, kCactusGreen, kCactusGreen);
    for (const float side : {-1.0f, 1.0f}) {
        // The arms leave the trunk at different heights. The level piece starts at 0.25 from the
        // axis, inside the trunk's 0.28 radius, and the upright runs from h to h + 1, so the left
        // one spans 1.3 to 2.3.
        const float h = side < 0 ? 1.3f : 1.8f;
        mesh.addCylinder({side * 0.55f, h, 0}, {1, 0, 0}, 0.17f, 0.6f, 6, kCactusGreen, kCactusGreen);
        mesh.addCylinder({side * 0.8f, h + 0.5f, 0}, {0, 1, 0}, 0.17f, 1.0f, 6, kCactusGreen, kCactusGreen);
    }
    mesh.computeBounds();
    return mesh;
}

MeshData palm() {
    MeshData mesh;
    // A trunk leaning a little, in rings, then a crown of fronds drooping out all round.
    glm::vec3 at{0, 0, 0};
    for (int ring = 0; ring < 6; ++ring) {
        const glm::vec3 next = at + glm::vec3(0.12f, 1.1f, 0);
        // Pieces are 1.15 long but their centres are only about 1.107 apart, so they overlap and
        // the bends show no gap.
        mesh.addCylinder((at + next) * 0.5f, glm::normalize(next - at), 0.22f - 0.015f * ring, 1.15f, 7,
                         kPalmBark, kPalmBark);
        at = next;
    }
    for (int f = 0; f < 7; ++f) {
        // The loop above has left the position at the trunk's top, (0.72, 6.6, 0), and the seven
        // fronds spread from there.
        const float a = 6.2831853f * static_cast<float>(f) / 7.0f;
        const glm::vec3 dir{std::cos(a), 0, std::sin(a)};
        const glm::vec3 mid = at + dir * 1.4f + glm::vec3(0, 0.15f, 0);
        const glm::vec3 tip = at + dir * 2.6f - glm::vec3(0, 0.9f, 0);
        // The direction is level, so its cross product with the up axis is never zero and can be
        // normalised.
        const glm::vec3 side = glm::normalize(glm::cross(dir, glm::vec3(0, 1, 0))) * 0.45f;
        mesh.addQuad(at - side * 0.3f, at + side * 0.3f, mid + side, mid - side, {0, 1, 0}, kFrond);
        mesh.addQuad(mid - side, mid + side, tip + side * 0.2f, tip - side * 0.2f, {0, 1, 0}, kFrond);
        // The same two quads again with the corners reversed and the normal down, giving the flat
        // frond an underside.
        mesh.addQuad(at + side * 0.3f, at - side * 0.3f, mid - side, mid + side, {0, -1, 0}, kFrond);
        mesh.addQuad(mid + side, mid - side, tip - side * 0.2f, tip + side * 0.2f, {0, -1, 0}, kFrond);
    }
    mesh.computeBounds();
    return mesh;
}

MeshData bush() {
    MeshData mesh;
    // The three spheres reach 0.1 to 0.2 below the ground, so the bush sits in it instead of
    // touching at a point.
    mesh.addSphere({0, 0.6f, 0}, 0.8f, 8, 5, kPainted);
    mesh.addSphere({0.7f, 0.45f, 0.2f}, 0.55f, 7, 4, kPainted);
    mesh.addSphere({-0.6f, 0.4f, -0.1f}, 0.5f, 7, 4, kPainted);
    mesh.computeBounds();
    return mesh;
}

MeshData roundTree() {
    MeshData mesh;
    // The trunk's top at 2.8 lies inside the main sphere, which starts at 1.9.
    mesh.addCylinder({0, 1.4f, 0}, {0, 1, 0}, 0.25f, 2.8f, 7, palette::kBark, palette::kBark);
    mesh.addSphere({0, 4.0f, 0}, 2.1f, 9, 6, kPainted);
    mesh.addSphere({0.9f, 3.3f, 0.5f}, 1.4f, 8, 5, kPainted);
    mesh.addSphere({-0.8f, 3.5f, -0.6f}, 1.5f, 8, 5, kPainted);
    mesh.computeBounds();
    return mesh;
}

MeshData pine() {
    MeshData mesh;
    mesh.addCylinder({0, 0.8f, 0}, {0, 1, 0}, 0.2f, 1.6f, 7, palette::kBark, palette::kBark);
    for (int tier = 0; tier < 4; ++tier) {
        // Tiers rise by 1.35, less than a cone's height of 2.4, so they overlap; the radii shrink
        // 1.9, 1.5, 1.1, 0.7.
        const float y = 1.2f + 1.35f * tier;
        mesh.addCone({0, y, 0}, 1.9f - 0.4f * tier, 2.4f, 8, kPainted);
    }
    mesh.computeBounds();
    return mesh;
}

// Rows of seats facing +z, a roof on posts: 30 wide.
MeshData grandstand() {
    MeshData mesh;
    constexpr float kWidth = 30, kStep = 1.1f;
    for (int row = 0; row < 8; ++row) {
        const float y = 0.5f + row * 0.7f, z = -row * kStep;
        // A box is placed by its centre, so half the height puts its foot on the ground. The front
        // row is 0.5 high at z = 0, the last 5.4 high at z = -7.7.
        mesh.addBox({0, y * 0.5f, z}, {kWidth, y, kStep}, palette::kConcrete);
        mesh.addBox({0, y + 0.25f, z + 0.2f}, {kWidth - 0.4f, 0.5f, 0.5f}, kPainted);
    }
    const float back = -8 * kStep;
    mesh.addBox({0, 3.5f, back - 0.3f}, {kWidth, 7.0f, 0.5f}, palette::kConcrete);
    for (const float x : {-kWidth * 0.5f + 0.3f, 0.0f, kWidth * 0.5f - 0.3f})
        mesh.addBox({x, 4.5f, back}, {0.35f, 9.0f, 0.35f}, kSteel);
    // With the back at -8.8 the roof is 10.8 deep and overhangs by 1 at both front and rear. Its
    // underside, at 8.975, is just below the post tops at 9.
    mesh.addBox({0, 9.1f, back * 0.5f}, {kWidth + 1, 0.25f, -back + 2}, kDarkSteel);
    mesh.computeBounds();
    return mesh;
}

// Three stacks of five tyres in a row along x, bound by a painted band.
MeshData tyreStack() {
    MeshData mesh;
    for (int stack = -1; stack <= 1; ++stack)
        for (int t = 0; t < 5; ++t)
            mesh.addCylinder({stack * 0.75f, 0.13f + t * 0.25f, 0}, {0, 1, 0}, 0.37f, 0.24f, 10, kTyreBlack,
                             kTyreBlack);
    // The band spans z 0.37 to 0.39, so it just touches the front of the tyres, whose radius is
    // 0.37.
    mesh.addBox({0, 0.9f, 0.38f}, {2.3f, 0.3f, 0.02f}, kPainted);
    mesh.computeBounds();
    return mesh;
}

// A pole 8 high with its lamp over +x.
MeshData lampPost() {
    MeshData mesh;
    mesh.addCylinder({0, 4, 0}, {0, 1, 0}, 0.1f, 8, 6, kDarkSteel, kDarkSteel);
    mesh.addBox({0.8f, 7.9f, 0}, {1.6f, 0.12f, 0.12f}, kDarkSteel);
    mesh.addBox({1.5f, 7.75f, 0}, {0.7f, 0.2f, 0.35f}, palette::kLamp);
    mesh.computeBounds();
    return mesh;
}

// A board 8 wide on two posts, facing +z; the board takes the tint.
MeshData billboard() {
    MeshData mesh;
    for (const float x : {-2.8f, 2.8f})
        mesh.addBox({x, 2.5f, -0.2f}, {0.25f, 5, 0.25f}, kDarkSteel);
    mesh.addBox({0, 5.0f, 0}, {8.4f, 3.4f, 0.25f}, palette::kWarningWhite);
    // Stands 0.04 proud of the white board behind, so the two faces do not coincide, and leaves
    // 0.2 of white as a frame.
    mesh.addBox({0, 5.0f, 0.14f}, {8, 3, 0.05f}, kPainted);
    mesh.computeBounds();
    return mesh;
}

// A rough cone 1 high and 2 across (scaled up to hundreds of metres), lumpy round its rim.
MeshData mountain(bool snow) {
    MeshData mesh;
    constexpr int kSides = 11;
    const glm::vec3 peak{0.08f, 1, -0.05f};
    for (int i = 0; i < kSides; ++i) {
        // Wrapping the number makes the last side end exactly on corner 0, jitter included;
        // otherwise the rim would not close.
        const auto corner = [](int k) {
            const float a = 6.2831853f * static_cast<float>(k % kSides) / kSides;
            const float r = 1 + 0.25f * jitter(k % kSides, 7);
            return glm::vec3(std::cos(a) * r, 0, std::sin(a) * r);
        };
        const glm::vec3 a = corner(i), b = corner(i + 1);
        // Lower flank painted; with snow, the top third is white.
        const glm::vec3 a2 = a + (peak - a) * 0.62f, b2 = b + (peak - b) * 0.62f;
        // This order of operands points into the mountain and down: with a near (1, 0, 0) and b
        // turned towards +z it is roughly (-1, -1, 0). The faces below therefore take its negation
        // as their normal.
        const glm::vec3 out = glm::normalize(glm::cross(b - a, peak - a));
        mesh.addQuad(a, b, b2, a2, -out, kPainted);
        // The cap has its own vertices instead of sharing the quad's, which keeps the snow line
        // sharp rather than blending white into the flank.
        const uint32_t p = mesh.addVertex(peak, {0, 1, 0}, {0.5f, 0}, snow ? kSnow : kPainted);
        const uint32_t q = mesh.addVertex(a2, -out, {0, 1}, snow ? kSnow : kPainted);
        const uint32_t r = mesh.addVertex(b2, -out, {1, 1}, snow ? kSnow : kPainted);
        mesh.addTriangle(q, r, p, -out);
    }
    mesh.computeBounds();
    return mesh;
}

std::array<MeshAsset, kCircuitPropCount> registeredAssets() {
    std::array<MeshAsset, kCircuitPropCount> assets{};
    MeshCatalog& catalog = MeshCatalog::shared();
    for (int i = 0; i < kCircuitPropCount; ++i) {
        const auto prop = static_cast<CircuitProp>(i);
        MeshRecipe recipe;
        recipe.name = std::string(kNames[static_cast<std::size_t>(i)]);
        // Captures the enum value alone, by copy, because the recipe outlives this loop.
        recipe.build = [prop] { return buildCircuitProp(prop); };
        assets[static_cast<std::size_t>(i)] = catalog.add(std::move(recipe));
    }
    return assets;
}

}  // namespace

std::string_view circuitPropName(CircuitProp prop) {
    // A value past the table, Count included, gives "unknown", which circuitPropFromName does not
    // map back to a prop.
    const auto index = static_cast<std::size_t>(prop);
    return index < kNames.size() ? kNames[index] : std::string_view("unknown");
}

std::optional<CircuitProp> circuitPropFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<CircuitProp>(i);
    return std::nullopt;
}

MeshAsset circuitPropMesh(CircuitProp prop) {
    // Registration happens once, on the first call, whichever prop is asked for; later calls just
    // index the table.
    static const std::array<MeshAsset, kCircuitPropCount> assets = registeredAssets();
    const auto index = static_cast<std::size_t>(prop);
    return index < assets.size() ? assets[index] : kNoMeshAsset;
}

std::optional<MeshAsset> sceneryMesh(std::string_view name) {
    // The circuit props are tried first, so they win if a shared prop has the same name.
    if (const std::optional<CircuitProp> own = circuitPropFromName(name))
        return circuitPropMesh(*own);
    if (const std::optional<PropMesh> shared = propMeshFromName(name))
        return propMesh(*shared);
    return std::nullopt;
}

MeshData buildCircuitProp(CircuitProp prop) {
    switch (prop) {
        case CircuitProp::Rock:
            return rock();
        case CircuitProp::Cactus:
            return cactus();
        case CircuitProp::Palm:
            return palm();
        case CircuitProp::Bush:
            return bush();
        case CircuitProp::RoundTree:
            return roundTree();
        case CircuitProp::Pine:
            return pine();
        case CircuitProp::Grandstand:
            return grandstand();
        case CircuitProp::TyreStack:
            return tyreStack();
        case CircuitProp::LampPost:
            return lampPost();
        case CircuitProp::Billboard:
            return billboard();
        case CircuitProp::Mountain:
            return mountain(false);
        case CircuitProp::SnowyMountain:
            return mountain(true);
        case CircuitProp::Count:
            break;
    }
    // Reached for Count or a value outside the enum, and gives an empty mesh.
    return {};
}

}  // namespace tv
