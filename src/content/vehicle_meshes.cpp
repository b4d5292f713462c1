// Car bodies, wheels and the truck. Bodies are built from a few tapered blocks: a lower body,
// a glass cabin with a painted roof and pillars, then lamps, bumpers and dark wheel wells.
#include <cmath>

#include "content/mesh_palette.hpp"
#include "content/prop_builders.hpp"

namespace tv {

namespace {

struct CarProfile {
    float length, width;
    float clearance;              // underside of the body above the ground
    float belt;                   // top of the lower body, where the windows start
    float roof;                   // top of the glass
    float roofSlab;               // painted roof thickness above the glass
    float cabinRear, cabinFront;  // cabin footprint along z at the belt line
    float rearSlope, frontSlope;  // how far the roof edge sits inside the footprint
    float nose, tail;             // how much the lower body's top is shorter than its bottom
    float wheelRadius, wheelWidth;
    float frontAxle, rearAxle;
    unsigned features;  // Feature bits
};

// What sets a body apart beyond its proportions.
enum Feature : unsigned {
    kPlain = 0,
    kSpoiler = 1,     // a small lip spoiler on the boot
    kWing = 2,        // a tall rear wing on two struts
    kBed = 4,         // an open load bed behind a short cab
    kRoofRails = 8,   // rails along the roof
    kHoodScoop = 16,  // a scoop and twin stripes on the bonnet
    kOpenTop = 32,    // no roof: a windscreen, seats and a roll bar
};

CarProfile profileOf(CarShape shape) {
    switch (shape) {
        case CarShape::Hatch:
            return {3.9f,  1.75f, 0.25f, 0.95f, 1.47f, 0.05f, -1.85f, 0.55f, 0.22f,
                    0.75f, 0.28f, 0.10f, 0.31f, 0.21f, 1.25f, -1.30f, kPlain};
        case CarShape::Sedan:
            return {4.6f,  1.80f, 0.25f, 0.90f, 1.40f, 0.05f, -1.25f, 0.75f, 0.48f,
                    0.70f, 0.30f, 0.20f, 0.33f, 0.22f, 1.45f, -1.40f, kPlain};
        case CarShape::Sports:
            return {4.4f,  1.90f, 0.20f, 0.72f, 1.12f, 0.04f, -1.10f, 0.50f,   0.62f,
                    0.72f, 0.45f, 0.15f, 0.34f, 0.26f, 1.40f, -1.35f, kSpoiler};
        case CarShape::Van:
            return {4.9f,  1.95f, 0.30f, 1.05f, 1.62f, 0.48f, -2.40f, 1.45f, 0.00f,
                    0.50f, 0.22f, 0.05f, 0.36f, 0.24f, 1.65f, -1.60f, kPlain};
        case CarShape::Pickup:
            return {5.2f,  1.95f, 0.38f, 1.08f, 1.72f, 0.05f, -0.55f, 0.95f, 0.04f,
                    0.40f, 0.40f, 0.04f, 0.40f, 0.26f, 1.75f, -1.65f, kBed};
        case CarShape::Suv:
            return {4.7f,  1.95f, 0.40f, 1.12f, 1.78f, 0.05f, -2.05f, 0.95f,     0.10f,
                    0.55f, 0.50f, 0.12f, 0.38f, 0.26f, 1.50f, -1.45f, kRoofRails};
        case CarShape::Muscle:
            return {4.8f,  1.92f, 0.22f, 0.86f, 1.30f, 0.04f, -1.45f, 0.30f,     0.50f,
                    0.55f, 0.15f, 0.18f, 0.35f, 0.27f, 1.55f, -1.45f, kHoodScoop};
        case CarShape::Roadster:
            return {4.0f,  1.78f, 0.20f, 0.78f, 1.14f, 0.00f, -0.95f, 0.25f,   0.00f,
                    0.30f, 0.40f, 0.22f, 0.32f, 0.24f, 1.30f, -1.25f, kOpenTop};
        case CarShape::Wedge:
            return {4.5f,  2.00f, 0.16f, 0.66f, 1.04f, 0.03f, -0.95f, 0.85f, 0.75f,
                    0.95f, 0.55f, 0.22f, 0.35f, 0.30f, 1.45f, -1.40f, kWing};
    }
    return profileOf(CarShape::Sedan);
}

// The lower body: full footprint at the bottom, its top pulled in at the nose and tail.
void addLowerBody(MeshData& mesh, const CarProfile& p) {
    const float hw = p.width * 0.5f, topHw = hw - 0.04f;
    const float z0 = -p.length * 0.5f, z1 = p.length * 0.5f;
    glm::vec3 k[8];
    for (int i = 0; i < 8; ++i) {
        const bool top = (i & 2) != 0;
        const float x = ((i & 1) ? 1.f : -1.f) * (top ? topHw : hw);
        const float z = (i & 4) ? (top ? z1 - p.nose : z1) : (top ? z0 + p.tail : z0);
        k[i] = {x, top ? p.belt : p.clearance, z};
    }
    mesh.addHexahedron(k, palette::kPaint);
}

void addCabin(MeshData& mesh, const CarProfile& p, bool pillars = true) {
    const float bottomHw = p.width * 0.5f - 0.08f, topHw = bottomHw - 0.12f;
    const float topRear = p.cabinRear + p.rearSlope, topFront = p.cabinFront - p.frontSlope;
    glm::vec3 k[8];
    for (int i = 0; i < 8; ++i) {
        const bool top = (i & 2) != 0;
        const float x = ((i & 1) ? 1.f : -1.f) * (top ? topHw : bottomHw);
        const float z = (i & 4) ? (top ? topFront : p.cabinFront) : (top ? topRear : p.cabinRear);
        k[i] = {x, top ? p.roof : p.belt, z};
    }
    mesh.addHexahedron(k, palette::kGlass);
    // Roof slab, a touch larger than the glass top so its edge reads as the roof line.
    mesh.addBox({0, p.roof + p.roofSlab * 0.5f, (topRear + topFront) * 0.5f},
                {topHw * 2 + 0.04f, p.roofSlab, topFront - topRear + 0.06f}, palette::kPaint);
    if (!pillars)
        return;
    // B-pillars splitting the side windows: one in each side, so that the cabin stays open
    // inside for the driver's view.
    const float pillarZ = (p.cabinRear + p.cabinFront) * 0.5f;
    const float topZ = pillarZ + (p.rearSlope - p.frontSlope) * 0.25f;
    constexpr float kOut = 0.015f, kIn = 0.05f, kHalfDepth = 0.07f;
    for (const float side : {-1.f, 1.f}) {
        glm::vec3 k[8];
        for (int i = 0; i < 8; ++i) {
            const bool top = (i & 2) != 0;
            const float half = top ? topHw : bottomHw;
            const bool outer = ((i & 1) != 0) == (side > 0);
            const float x = side * (outer ? half + kOut : half - kIn);
            const float z = (top ? topZ : pillarZ) + ((i & 4) ? kHalfDepth : -kHalfDepth);
            k[i] = {x, top ? p.roof : p.belt, z};
        }
        mesh.addHexahedron(k, palette::kPaint);
    }
}

// z of the sloped front (sign +1) or rear (sign -1) face of the lower body at height y.
float endFaceZ(const CarProfile& p, float y, float sign) {
    const float t = (y - p.clearance) / (p.belt - p.clearance);
    const float inset = sign > 0 ? p.nose : p.tail;
    return sign * (p.length * 0.5f - inset * t);
}

void addLampsAndBumpers(MeshData& mesh, const CarProfile& p) {
    const float hw = p.width * 0.5f;
    const float lampY = p.belt - 0.14f;
    for (const float side : {-1.f, 1.f}) {
        const float x = side * (hw - 0.30f);
        mesh.addBox({x, lampY, endFaceZ(p, lampY, 1) + 0.01f}, {0.36f, 0.12f, 0.06f}, palette::kHeadlight);
        mesh.addBox({x, lampY, endFaceZ(p, lampY, -1) - 0.01f}, {0.32f, 0.12f, 0.06f}, palette::kTaillight);
    }
    const float grilleY = lampY - 0.13f;
    mesh.addBox({0, grilleY, endFaceZ(p, grilleY, 1) + 0.01f}, {p.width * 0.42f, 0.12f, 0.05f},
                palette::kTrim);
    const float bumperY = p.clearance + 0.09f;
    for (const float sign : {-1.f, 1.f})
        mesh.addBox({0, bumperY, sign * (p.length * 0.5f + 0.02f)}, {p.width + 0.02f, 0.18f, 0.14f},
                    palette::kTrim);
}

void addWheelWells(MeshData& mesh, const CarProfile& p) {
    const float hw = p.width * 0.5f;
    const float top = std::min(p.wheelRadius * 2 + 0.07f, p.belt - 0.05f);
    for (const float axle : {p.frontAxle, p.rearAxle})
        for (const float side : {-1.f, 1.f})
            mesh.addBox({side * (hw - 0.02f), (p.clearance + top) * 0.5f, axle},
                        {0.07f, top - p.clearance + 0.02f, p.wheelRadius * 2 + 0.16f}, palette::kTyre);
}

void addSpoiler(MeshData& mesh, const CarProfile& p) {
    const float z = -p.length * 0.5f + p.tail + 0.18f;
    for (const float side : {-1.f, 1.f})
        mesh.addBox({side * 0.55f, p.belt + 0.12f, z}, {0.06f, 0.24f, 0.1f}, palette::kTrim);
    mesh.addBox({0, p.belt + 0.26f, z - 0.04f}, {p.width - 0.1f, 0.05f, 0.32f}, palette::kPaint);
}

void addWing(MeshData& mesh, const CarProfile& p) {
    const float z = -p.length * 0.5f + p.tail * 0.5f + 0.25f;
    const float top = p.roof - 0.06f;
    for (const float side : {-1.f, 1.f})
        mesh.addBox({side * 0.6f, (p.belt + top) * 0.5f, z}, {0.07f, top - p.belt, 0.14f}, palette::kTrim);
    mesh.addBox({0, top + 0.025f, z - 0.05f}, {p.width - 0.05f, 0.05f, 0.42f}, palette::kPaint);
}

// A load bed: floor, side walls and tailgate behind the cab, the walls painted, the floor dark.
void addBed(MeshData& mesh, const CarProfile& p) {
    const float hw = p.width * 0.5f;
    const float rear = -p.length * 0.5f + 0.06f, front = p.cabinRear - 0.05f;
    const float wall = 0.38f, thickness = 0.08f;
    const float length = front - rear, mid = (front + rear) * 0.5f;
    mesh.addBox({0, p.belt + 0.01f, mid}, {p.width - 2 * thickness, 0.02f, length}, palette::kTrim);
    for (const float side : {-1.f, 1.f})
        mesh.addBox({side * (hw - thickness * 0.5f), p.belt + wall * 0.5f, mid}, {thickness, wall, length},
                    palette::kPaint);
    mesh.addBox({0, p.belt + wall * 0.5f, rear + thickness * 0.5f},
                {p.width - 2 * thickness, wall, thickness}, palette::kPaint);
    mesh.addBox({0, p.belt + wall * 0.5f, front - thickness * 0.5f},
                {p.width - 2 * thickness, wall, thickness}, palette::kTrim);
}

void addRoofRails(MeshData& mesh, const CarProfile& p) {
    const float topHw = p.width * 0.5f - 0.2f;
    const float rear = p.cabinRear + p.rearSlope + 0.1f, front = p.cabinFront - p.frontSlope - 0.1f;
    const float y = p.roof + p.roofSlab + 0.02f;
    for (const float side : {-1.f, 1.f})
        mesh.addBox({side * (topHw - 0.06f), y, (rear + front) * 0.5f}, {0.05f, 0.04f, front - rear},
                    palette::kTrim);
}

void addHoodScoop(MeshData& mesh, const CarProfile& p) {
    const float hoodFront = p.length * 0.5f - p.nose, hoodRear = p.cabinFront;
    const float mid = (hoodFront + hoodRear) * 0.5f;
    mesh.addTaperedBox({0, p.belt, mid}, {0.55f, 0.7f}, {0.45f, 0.5f}, 0.1f, -0.05f, palette::kTrim);
    // Twin stripes along the bonnet, roof and boot.
    for (const float side : {-1.f, 1.f}) {
        mesh.addBox({side * 0.42f, p.belt + 0.005f, mid}, {0.16f, 0.01f, hoodFront - hoodRear - 0.1f},
                    palette::kMarkingWhite);
        mesh.addBox({side * 0.42f, p.roof + p.roofSlab + 0.005f, (p.cabinRear + p.cabinFront) * 0.5f},
                    {0.16f, 0.01f, 0.4f}, palette::kMarkingWhite);
    }
}

// Open top: a raked windscreen in a painted frame, two seats and a roll bar behind them.
void addOpenCockpit(MeshData& mesh, const CarProfile& p) {
    const float hw = p.width * 0.5f - 0.12f;
    mesh.addTaperedBox({0, p.belt, p.cabinFront}, {hw * 2, 0.06f}, {hw * 2 - 0.1f, 0.05f}, p.roof - p.belt,
                       -p.frontSlope, palette::kGlass);
    mesh.addBox({0, p.roof - 0.02f, p.cabinFront - p.frontSlope}, {hw * 2 - 0.06f, 0.05f, 0.07f},
                palette::kPaint);
    for (const float side : {-1.f, 1.f}) {
        mesh.addBox({side * 0.4f, p.belt + 0.06f, p.cabinRear + 0.45f}, {0.5f, 0.12f, 0.5f}, palette::kTrim);
        mesh.addBox({side * 0.4f, p.belt + 0.17f, p.cabinRear + 0.2f}, {0.48f, 0.3f, 0.12f}, palette::kTrim);
    }
    mesh.addBox({0, p.belt + 0.2f, p.cabinRear - 0.05f}, {hw * 2 - 0.3f, 0.06f, 0.06f}, palette::kRimDark);
    for (const float side : {-1.f, 1.f})
        mesh.addBox({side * (hw - 0.2f), p.belt + 0.12f, p.cabinRear - 0.05f}, {0.06f, 0.22f, 0.06f},
                    palette::kRimDark);
}

void addFeatures(MeshData& mesh, const CarProfile& p) {
    if (p.features & kSpoiler)
        addSpoiler(mesh, p);
    if (p.features & kWing)
        addWing(mesh, p);
    if (p.features & kBed)
        addBed(mesh, p);
    if (p.features & kRoofRails)
        addRoofRails(mesh, p);
    if (p.features & kHoodScoop)
        addHoodScoop(mesh, p);
}

}  // namespace

VehicleLayout carLayout(CarShape shape) {
    const CarProfile p = profileOf(shape);
    VehicleLayout layout;
    layout.size = {p.width, p.roof + p.roofSlab, p.length};
    layout.cabin = {p.belt,
                    p.roof,
                    p.cabinFront,
                    p.cabinFront - p.frontSlope,
                    p.cabinRear + p.rearSlope,
                    p.width * 0.5f - 0.08f};
    layout.wheelRadius = p.wheelRadius;
    layout.wheelWidth = p.wheelWidth;
    const float x = p.width * 0.5f - p.wheelWidth * 0.5f + 0.03f;
    layout.wheels = {glm::vec3{-x, p.wheelRadius, p.frontAxle}, glm::vec3{x, p.wheelRadius, p.frontAxle},
                     glm::vec3{-x, p.wheelRadius, p.rearAxle}, glm::vec3{x, p.wheelRadius, p.rearAxle}};
    layout.wheelCount = 4;
    return layout;
}

MeshData buildCarBody(CarShape shape) {
    const CarProfile p = profileOf(shape);
    MeshData mesh;
    addLowerBody(mesh, p);
    if (p.features & kOpenTop)
        addOpenCockpit(mesh, p);
    else
        addCabin(mesh, p);
    addLampsAndBumpers(mesh, p);
    addWheelWells(mesh, p);
    addFeatures(mesh, p);
    mesh.computeBounds();
    return mesh;
}

MeshData buildCarBodyLow(CarShape shape) {
    const CarProfile p = profileOf(shape);
    MeshData mesh;
    addLowerBody(mesh, p);
    if (p.features & kOpenTop)
        mesh.addTaperedBox({0, p.belt, p.cabinFront}, {p.width - 0.24f, 0.06f}, {p.width - 0.34f, 0.05f},
                           p.roof - p.belt, -p.frontSlope, palette::kGlass);
    else
        addCabin(mesh, p, false);
    mesh.computeBounds();
    return mesh;
}

MeshData buildWheel(float radius, float width) {
    constexpr int kSegments = 16;
    constexpr int kSpokeSlices = 10;  // alternating light and dark: five spokes
    MeshData mesh;
    mesh.addCylinder({0, 0, 0}, {1, 0, 0}, radius, width, kSegments, palette::kTyre, palette::kTyre);
    const float rimRadius = radius * 0.64f;
    for (const float side : {-1.f, 1.f}) {
        const glm::vec3 n{side, 0, 0};
        const float x = side * (width * 0.5f + 0.004f);
        const uint32_t hub = mesh.addVertex({x, 0, 0}, n, {0.5f, 0.5f}, palette::kRim);
        for (int i = 0; i < kSpokeSlices; ++i) {
            const float a0 = 6.28318530718f * static_cast<float>(i) / kSpokeSlices;
            const float a1 = 6.28318530718f * static_cast<float>(i + 1) / kSpokeSlices;
            const glm::vec4& color = (i % 2 == 0) ? palette::kRim : palette::kRimDark;
            const uint32_t centre = (i % 2 == 0) ? hub : mesh.addVertex({x, 0, 0}, n, {0.5f, 0.5f}, color);
            const uint32_t b =
                mesh.addVertex({x, std::cos(a0) * rimRadius, std::sin(a0) * rimRadius}, n,
                               {0.5f + 0.5f * std::sin(a0), 0.5f - 0.5f * std::cos(a0)}, color);
            const uint32_t c =
                mesh.addVertex({x, std::cos(a1) * rimRadius, std::sin(a1) * rimRadius}, n,
                               {0.5f + 0.5f * std::sin(a1), 0.5f - 0.5f * std::cos(a1)}, color);
            mesh.addTriangle(centre, b, c, n);
        }
    }
    mesh.computeBounds();
    return mesh;
}

VehicleLayout truckLayout() {
    VehicleLayout layout;
    layout.size = {2.5f, 3.8f, 9.0f};
    // The cab's glass (see buildTruck): from 2.1 to 2.95 high, its front from 4.5 back to 4.1.
    layout.cabin = {2.1f, 2.95f, 4.5f, 4.1f, 2.6f, 1.15f};
    layout.wheelRadius = 0.5f;
    layout.wheelWidth = 0.36f;
    const float x = 1.25f - 0.18f + 0.02f;
    layout.wheels = {glm::vec3{-x, 0.5f, 3.3f}, glm::vec3{x, 0.5f, 3.3f},   glm::vec3{-x, 0.5f, -2.4f},
                     glm::vec3{x, 0.5f, -2.4f}, glm::vec3{-x, 0.5f, -3.6f}, glm::vec3{x, 0.5f, -3.6f}};
    layout.wheelCount = 6;
    return layout;
}

MeshData buildTruck() {
    MeshData mesh;
    // Cab: painted box with a sloped glass top and a roof.
    mesh.addBox({0, 1.3f, 3.55f}, {2.4f, 1.6f, 1.9f}, palette::kPaint);
    mesh.addTaperedBox({0, 2.1f, 3.55f}, {2.3f, 1.9f}, {2.2f, 1.5f}, 0.85f, -0.2f, palette::kGlass);
    mesh.addBox({0, 3.0f, 3.35f}, {2.3f, 0.12f, 1.6f}, palette::kPaint);
    for (const float side : {-1.f, 1.f}) {
        mesh.addBox({side * 0.85f, 0.9f, 4.51f}, {0.4f, 0.18f, 0.04f}, palette::kHeadlight);
        mesh.addBox({side * 1.0f, 1.25f, -4.52f}, {0.3f, 0.16f, 0.04f}, palette::kTaillight);
    }
    mesh.addBox({0, 1.35f, 4.51f}, {1.5f, 0.5f, 0.04f}, palette::kTrim);
    mesh.addBox({0, 0.55f, 4.55f}, {2.45f, 0.22f, 0.14f}, palette::kTrim);
    // Chassis beam and the trailer box with a painted stripe on each side.
    mesh.addBox({0, 0.7f, -0.3f}, {1.2f, 0.3f, 8.2f}, palette::kTrim);
    mesh.addBox({0, 2.35f, -1.05f}, {2.5f, 2.9f, 6.9f}, palette::kTrailer);
    for (const float side : {-1.f, 1.f})
        mesh.addBox({side * 1.255f, 1.3f, -1.05f}, {0.02f, 0.35f, 6.9f}, palette::kPaint);
    mesh.computeBounds();
    return mesh;
}

}  // namespace tv
