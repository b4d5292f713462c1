// Roads, barriers, ramps, tunnels, trees, buildings and gates.
#include <algorithm>
#include <cmath>
#include <vector>

#include "content/mesh_palette.hpp"
#include "content/prop_builders.hpp"

namespace tv {

namespace {

constexpr glm::vec3 kUp{0, 1, 0};
constexpr float kMarkingLift = 0.015f;  // keeps markings above the asphalt without z-fighting

// A flat up-facing strip on the road: x0..x1 across, z0..z1 along.
void addFlatStrip(MeshData& mesh, float x0, float x1, float z0, float z1, float y, const glm::vec4& color) {
    mesh.addQuad({x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}, kUp, color);
}

// A piece whose length is a whole number of periods begins and ends with half a gap, and its
// neighbour brings the other half. With length 12, dash 3 and gap 3 the dashes run from -4.5 to
// -1.5 and from 1.5 to 4.5.
void addDashedLine(MeshData& mesh, float x, float halfWidth, const RoadOptions& o) {
    // The floor of 0.1 keeps the loop moving when dash and gap are both zero. The 1e-4 in the loop
    // test stops rounding in the summed starts from opening one more period at the very end.
    const float period = std::max(0.1f, o.dashLength + o.dashGap);
    // Dashes are centred in each period so that pieces placed end to end continue the pattern.
    for (float start = -o.length * 0.5f; start + 1e-4f < o.length * 0.5f; start += period) {
        const float z0 = start + o.dashGap * 0.5f;
        const float z1 = std::min(z0 + o.dashLength, o.length * 0.5f);
        // With half a gap or less remaining, the clipped z1 is not past z0 and there is no dash to
        // draw.
        if (z1 > z0)
            addFlatStrip(mesh, x - halfWidth, x + halfWidth, z0, z1, kMarkingLift, palette::kMarkingWhite);
    }
}

}  // namespace

// The asphalt and kerbs use hw, which takes in the shoulders; the lines are placed from laneArea,
// which does not. Three lanes of 3.5 with shoulders of 1 put the edge lines at 5.25 and the kerbs
// at 6.25 either side of the middle.
MeshData buildRoad(const RoadOptions& input) {
    RoadOptions o = input;
    // Clamped before any width is derived, so that asphalt, edge lines and dividers agree on the
    // lane count.
    o.lanes = std::clamp(o.lanes, 1, 8);
    MeshData mesh;
    const float laneArea = static_cast<float>(o.lanes) * o.laneWidth;
    const float hw = laneArea * 0.5f + o.shoulder;
    const float hl = o.length * 0.5f;
    // Asphalt with texture coordinates in 4 m tiles so that a noise texture keeps its scale.
    const glm::vec2 uvs[4] = {{0, o.length / 4}, {2 * hw / 4, o.length / 4}, {2 * hw / 4, 0}, {0, 0}};
    mesh.addQuad({-hw, 0, -hl}, {hw, 0, -hl}, {hw, 0, hl}, {-hw, 0, hl}, kUp, palette::kAsphalt, uvs);
    // Kerb faces so the road has an edge when seen from the side.
    for (const float side : {-1.f, 1.f}) {
        const float x = side * hw;
        mesh.addQuad({x, 0, -hl}, {x, 0, hl}, {x, -0.3f, hl}, {x, -0.3f, -hl}, {side, 0, 0}, palette::kKerb);
    }
    // Solid edge lines.
    constexpr float kLineHalf = 0.075f;
    for (const float side : {-1.f, 1.f}) {
        const float x = side * (laneArea * 0.5f);
        addFlatStrip(mesh, x - kLineHalf, x + kLineHalf, -hl, hl, kMarkingLift, palette::kMarkingWhite);
    }
    // Lane dividers; a two-way road gets a solid double yellow line in the middle instead.
    const int middle = (o.twoWay && o.lanes % 2 == 0) ? o.lanes / 2 : -1;
    // Here i counts the boundaries between lanes from the -x side, so a single lane has none. With
    // four two-way lanes the middle is 2 and its x is 0; a middle of -1 matches no i, which leaves
    // odd or one-way roads with dashes throughout.
    for (int i = 1; i < o.lanes; ++i) {
        const float x = -laneArea * 0.5f + static_cast<float>(i) * o.laneWidth;
        if (i == middle) {
            for (const float offset : {-0.12f, 0.12f})
                addFlatStrip(mesh, x + offset - 0.05f, x + offset + 0.05f, -hl, hl, kMarkingLift,
                             palette::kMarkingYellow);
        } else {
            addDashedLine(mesh, x, kLineHalf, o);
        }
    }
    mesh.computeBounds();
    return mesh;
}

MeshData buildBarrier(float length) {
    MeshData mesh;
    // A concrete safety barrier: wide foot, narrow top.
    mesh.addTaperedBox({0, 0, 0}, {0.6f, length}, {0.38f, length}, 0.3f, 0, palette::kConcrete);
    // Starts at the height and width where the foot ends, so the sides meet without a step. It
    // ends at 0.85, which is the underside of the reflector blocks.
    mesh.addTaperedBox({0, 0.3f, 0}, {0.38f, length}, {0.2f, length}, 0.55f, 0, palette::kConcrete);
    // Red and white reflector blocks along the top, half a metre each.
    const int blocks = std::max(1, static_cast<int>(std::round(length / 0.5f)));
    // The block length is stretched to fill the barrier exactly: 3.2 long rounds to 6 blocks of
    // about 0.533. At least one block is kept, which also avoids dividing by zero on a very short
    // piece.
    const float blockLength = length / static_cast<float>(blocks);
    for (int i = 0; i < blocks; ++i) {
        const float z = -length * 0.5f + (static_cast<float>(i) + 0.5f) * blockLength;
        mesh.addBox({0, 0.87f, z}, {0.2f, 0.04f, blockLength},
                    (i % 2 == 0) ? palette::kWarningRed : palette::kWarningWhite);
    }
    mesh.computeBounds();
    return mesh;
}

// Rises from the ground at the -z end to the full height at the +z end. The length must not be
// zero, because slopeY divides by it.
MeshData buildRamp(float width, float length, float height) {
    MeshData mesh;
    const float hw = width * 0.5f, hl = length * 0.5f;
    const auto slopeY = [&](float z) { return (z + hl) / length * height; };
    // The slope runs along (0, height, length), whose dot product with this vector is zero; the
    // normal points up and back towards the low end.
    const glm::vec3 slopeNormal = glm::normalize(glm::vec3(0, length, -height));
    // Hazard bands across the slope.
    constexpr int kBands = 6;
    for (int i = 0; i < kBands; ++i) {
        // Both edges come from the index rather than a running sum, so a band ends exactly where
        // the next begins. At length 6 and height 1.5, band 2 covers z from -1 to 0 and y from 0.5
        // to 0.75.
        const float z0 = -hl + length * static_cast<float>(i) / kBands;
        const float z1 = -hl + length * static_cast<float>(i + 1) / kBands;
        mesh.addQuad({-hw, slopeY(z0), z0}, {hw, slopeY(z0), z0}, {hw, slopeY(z1), z1}, {-hw, slopeY(z1), z1},
                     slopeNormal, (i % 2 == 0) ? palette::kHazardYellow : palette::kHazardBlack);
    }
    // Sides (triangles), the tall back face and the underside.
    for (const float side : {-1.f, 1.f}) {
        const glm::vec3 n{side, 0, 0};
        const float x = side * hw;
        // The two sides face opposite ways, so they cannot share vertices, which carry the normal.
        const uint32_t a = mesh.addVertex({x, 0, -hl}, n, {0, 1}, palette::kPaint);
        const uint32_t b = mesh.addVertex({x, 0, hl}, n, {1, 1}, palette::kPaint);
        const uint32_t c = mesh.addVertex({x, height, hl}, n, {1, 0}, palette::kPaint);
        mesh.addTriangle(a, b, c, n);
    }
    mesh.addQuad({-hw, 0, hl}, {hw, 0, hl}, {hw, height, hl}, {-hw, height, hl}, {0, 0, 1}, palette::kPaint);
    mesh.addQuad({-hw, 0, -hl}, {hw, 0, -hl}, {hw, 0, hl}, {-hw, 0, hl}, {0, -1, 0}, palette::kPaint);
    mesh.computeBounds();
    return mesh;
}

// The shell is open at the bottom: the outline is not closed from its last point back to its
// first, so the tunnel has no floor of its own.
MeshData buildTunnel(float length, float innerWidth, float innerHeight) {
    MeshData mesh;
    const float hl = length * 0.5f, a = innerWidth * 0.5f;
    const float wallTop = innerHeight * 0.55f;
    constexpr float kThickness = 0.8f;
    constexpr int kVaultSegments = 6;
    // Cross-section from bottom left, up the wall, over the vault, down to bottom right.
    const auto profile = [&](float grow) {
        std::vector<glm::vec2> points;
        points.push_back({-a - grow, 0});
        for (int i = 0; i <= kVaultSegments; ++i) {
            // The angle runs from pi down to 0, so the vault goes from left to right as half an
            // ellipse. With width 8, height 6 and no growth it starts at (-4, 3.3), peaks at (0,
            // 6) and ends at (4, 3.3).
            const float t = 3.14159265f * (1.0f - static_cast<float>(i) / kVaultSegments);
            points.push_back(
                {std::cos(t) * (a + grow), wallTop + std::sin(t) * (innerHeight - wallTop + grow)});
        }
        points.push_back({a + grow, 0});
        return points;
    };
    // Both outlines have the same number of points in the same order, which lets the loop join
    // inner[i] to outer[i] for the end rims.
    const std::vector<glm::vec2> inner = profile(0), outer = profile(kThickness);
    const glm::vec2 axis{0, wallTop};
    for (std::size_t i = 0; i + 1 < inner.size(); ++i) {
        const glm::vec2 mid = (inner[i] + inner[i + 1]) * 0.5f;
        const glm::vec2 edge = inner[i + 1] - inner[i];
        glm::vec2 n{-edge.y, edge.x};  // perpendicular to the edge in the cross-section
        // The perpendicular may point either way, so it is turned towards the middle of the
        // section. The left wall's edge (0, wallTop) gives (-wallTop, 0), which points out and is
        // flipped.
        if (glm::dot(n, axis - mid) < 0)
            n = -n;
        const glm::vec3 inward = glm::vec3(n.x, n.y, 0);
        mesh.addQuad({inner[i].x, inner[i].y, -hl}, {inner[i + 1].x, inner[i + 1].y, -hl},
                     {inner[i + 1].x, inner[i + 1].y, hl}, {inner[i].x, inner[i].y, hl}, inward,
                     palette::kConcrete);
        const glm::vec3 outward = -inward;
        mesh.addQuad({outer[i].x, outer[i].y, -hl}, {outer[i + 1].x, outer[i + 1].y, -hl},
                     {outer[i + 1].x, outer[i + 1].y, hl}, {outer[i].x, outer[i].y, hl}, outward,
                     palette::kConcrete);
        // End rims between the inner and the outer shell.
        for (const float side : {-1.f, 1.f}) {
            const float z = side * hl;
            mesh.addQuad({inner[i].x, inner[i].y, z}, {inner[i + 1].x, inner[i + 1].y, z},
                         {outer[i + 1].x, outer[i + 1].y, z}, {outer[i].x, outer[i].y, z}, {0, 0, side},
                         palette::kConcrete);
        }
    }
    // Ceiling lamps every five metres.
    const int lamps = std::max(1, static_cast<int>(length / 5));
    for (int i = 0; i < lamps; ++i) {
        // Lamps sit in the middle of equal shares of the length: 23 long gives 4 lamps, 5.75
        // apart, and anything under 10 gives one.
        const float z = -hl + (static_cast<float>(i) + 0.5f) * length / static_cast<float>(lamps);
        mesh.addBox({0, innerHeight - 0.08f, z}, {0.5f, 0.1f, 1.6f}, palette::kLamp);
    }
    mesh.computeBounds();
    return mesh;
}

MeshData buildTree(float height) {
    MeshData mesh;
    // The proportions are drawn for a tree 6 high and scaled from there. The top cone starts at
    // 3.7 and is 2.3 tall, so its tip lands on the requested height; the lower cones overlap it
    // and hide the trunk's end.
    const float s = height / 6.0f;
    mesh.addCylinder({0, 0.9f * s, 0}, {0, 1, 0}, 0.18f * s, 1.8f * s, 7, palette::kBark, palette::kBark);
    mesh.addCone({0, 1.3f * s, 0}, 1.5f * s, 2.7f * s, 7, palette::kLeaves);
    mesh.addCone({0, 2.5f * s, 0}, 1.2f * s, 2.4f * s, 7, palette::kLeaves);
    mesh.addCone({0, 3.7f * s, 0}, 0.9f * s, 2.3f * s, 7, palette::kLeaves);
    mesh.computeBounds();
    return mesh;
}

MeshData buildBuilding(float width, float depth, float height) {
    MeshData mesh;
    mesh.addBox({0, height * 0.5f, 0}, {width, height, depth}, palette::kPaint);
    mesh.addBox({0, height + 0.15f, 0}, {width + 0.3f, 0.3f, depth + 0.3f}, palette::kRoof);
    // Windows on each wall: floors every 3 m, a column every 2.5 m; some lit, by a fixed pattern.
    constexpr float kFloor = 3.0f, kColumn = 2.5f, kLift = 0.03f;
    // A height of 10 gives (10 - 1.5) / 3, cut down to 2 floors, with windows from 1.6 to 3.2 and
    // from 4.6 to 6.2. Cutting down keeps the top row below the roof once there is room for a full
    // floor.
    const int floors = std::max(1, static_cast<int>((height - 1.5f) / kFloor));
    int windowIndex = 0;
    for (int face = 0; face < 4; ++face) {
        const bool alongX = face < 2;
        const float sign = (face % 2 == 0) ? 1.f : -1.f;
        const float span = alongX ? width : depth;
        // Faces 0 and 1 look along z and 2 and 3 along x, so the distance out is half of the other
        // dimension, plus a lift that keeps the panes off the wall's own plane.
        const float offset = (alongX ? depth : width) * 0.5f + kLift;
        const glm::vec3 n = alongX ? glm::vec3(0, 0, sign) : glm::vec3(sign, 0, 0);
        const int columns = std::max(1, static_cast<int>(span / kColumn));
        for (int f = 0; f < floors; ++f) {
            const float y0 = 1.6f + static_cast<float>(f) * kFloor, y1 = y0 + 1.6f;
            for (int c = 0; c < columns; ++c) {
                const float u = -span * 0.5f + (static_cast<float>(c) + 0.5f) * span / columns;
                const auto at = [&](float along, float y) {
                    return alongX ? glm::vec3(along, y, sign * offset) : glm::vec3(sign * offset, y, along);
                };
                // The index runs on across floors and faces, so the pattern does not restart on
                // each wall, and the same sizes give the same lit windows. On the ground floor
                // indices 0, 5 and 10 are lit; one floor up it is those like 1, 6 and 11.
                const bool lit = (windowIndex * 7 + f * 3) % 5 == 0;
                ++windowIndex;
                mesh.addQuad(at(u - 0.7f, y0), at(u + 0.7f, y0), at(u + 0.7f, y1), at(u - 0.7f, y1), n,
                             lit ? palette::kWindowLit : palette::kWindow);
            }
        }
    }
    mesh.addQuad({-0.8f, 0, depth * 0.5f + kLift}, {0.8f, 0, depth * 0.5f + kLift},
                 {0.8f, 2.3f, depth * 0.5f + kLift}, {-0.8f, 2.3f, depth * 0.5f + kLift}, {0, 0, 1},
                 palette::kTrim);
    mesh.computeBounds();
    return mesh;
}

MeshData buildCheckpointGate(float width, float height) {
    MeshData mesh;
    const float hw = width * 0.5f;
    for (const float side : {-1.f, 1.f})
        mesh.addBox({side * hw, height * 0.5f, 0}, {0.5f, height, 0.5f}, palette::kPaint);
    // Banner in alternating painted and white panels, so the tint shows as stripes.
    constexpr int kPanels = 9;
    // Nine is odd, so the banner begins and ends with a painted panel.
    const float panel = width / kPanels;
    for (int i = 0; i < kPanels; ++i) {
        const float x = -hw + (static_cast<float>(i) + 0.5f) * panel;
        mesh.addBox({x, height - 0.6f, 0}, {panel, 1.0f, 0.3f},
                    (i % 2 == 0) ? palette::kPaint : palette::kWarningWhite);
    }
    mesh.computeBounds();
    return mesh;
}

MeshData buildDestinationGate(float width, float height) {
    MeshData mesh;
    const float hw = width * 0.5f;
    // Posts striped red and white every 0.8 m.
    const int stripes = std::max(2, static_cast<int>(height / 0.8f));
    // Stripes are stretched to fill the post: a height of 6 gives 7 stripes of about 0.857, not
    // 0.8.
    const float stripe = height / static_cast<float>(stripes);
    for (const float side : {-1.f, 1.f})
        for (int i = 0; i < stripes; ++i)
            mesh.addBox({side * hw, (static_cast<float>(i) + 0.5f) * stripe, 0}, {0.7f, stripe, 0.7f},
                        (i % 2 == 0) ? palette::kWarningRed : palette::kWarningWhite);
    // Chequered banner: two rows of squares.
    constexpr float kSquare = 0.8f;
    const int columns = std::max(2, static_cast<int>(width / kSquare));
    const float square = width / static_cast<float>(columns);
    for (int row = 0; row < 2; ++row)
        for (int c = 0; c < columns; ++c) {
            const float x = -hw + (static_cast<float>(c) + 0.5f) * square;
            // Row 0 reaches up to the gate's height and row 1 ends 1.6 below it. Squares keep
            // their height of 0.8 while their width is stretched to fit the span.
            const float y = height - 0.4f - static_cast<float>(row) * kSquare;
            mesh.addBox({x, y, 0}, {square, kSquare, 0.35f},
                        ((row + c) % 2 == 0) ? palette::kHazardBlack : palette::kWarningWhite);
        }
    // The extra 0.7 is one post's width, half at either end, so the bar ends flush with the posts'
    // outer faces.
    mesh.addBox({0, height + 0.1f, 0}, {width + 0.7f, 0.2f, 0.45f}, palette::kPaint);
    mesh.computeBounds();
    return mesh;
}

}  // namespace tv
