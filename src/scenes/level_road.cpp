/*
 * Builds the road every level stands on, as one "Road" object with three groups of children.
 * Positions are given as distance along the road, offset across it and height, and RoadFrame turns
 * them into world positions and headings. Collision and looks are kept apart: roadBox makes
 * invisible boxes, solid or trigger, while placeProp makes drawn meshes without colliders. Both
 * the solid boxes and the trigger volumes are sized from the same RoadLayout, so a change to its
 * lanes or extent moves them together.
 */
#include "scenes/level_road.hpp"

#include <string>

#include "content/game_layers.hpp"
#include "content/prop_builders.hpp"
#include "content/prop_meshes.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/mesh_catalog.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/shared_tints.hpp"
#include "state/tags.hpp"

namespace tv {
namespace {

// Both the length of a generated mesh and the step between pieces, so the ready-made three-lane
// mesh must be this long too.
constexpr float kPieceLength = 20;
constexpr float kBarrierPiece = 12;

// The road pieces for this many lanes, one-way or two-way, made once per process.
MeshAsset roadMesh(const RoadLayout& road) {
    if (road.lanes == 3 && !road.twoWay)
        return propMesh(PropMesh::Road);
    const std::string name = "road_" + std::to_string(road.lanes) + (road.twoWay ? "_two_way" : "_one_way");
    MeshCatalog& catalog = MeshCatalog::shared();
    // Looked up before adding, so each name is added once: four two-way lanes share
    // "road_4_two_way".
    if (const std::optional<MeshAsset> known = catalog.find(name))
        return *known;
    RoadOptions options;
    options.lanes = road.lanes;
    options.laneWidth = road.laneWidth;
    options.shoulder = road.shoulder;
    options.length = kPieceLength;
    options.twoWay = road.twoWay;
    MeshRecipe recipe;
    recipe.name = name;
    // Options are captured by value because the recipe moves into the catalog and must not refer
    // to this local.
    recipe.build = [options] { return buildRoad(options); };
    return catalog.add(std::move(recipe));
}

// A solid or trigger box lying along the road.
GameObject& roadBox(Scene& scene, GameObject& parent, const char* name, const RoadFrame& frame, float s,
                    float x, float y, const glm::vec3& size, bool trigger) {
    GameObject& o = scene.createObject(name, &parent);
    o.transform().setPositionAndRotation(frame.at(s, x, y), frame.facing());
    // The size goes to the collider, not the transform's scale, so children such as the barrier
    // pieces aren't stretched by it.
    o.addComponent<BoxCollider>(size, glm::vec3(0), trigger);
    return o;
}

// The ground the car stands on when it leaves the road; each level lays its own land over it.
void buildGround(Scene& scene, GameObject& root, const RoadLayout& road) {
    const float length = road.to - road.from;
    const float middle = (road.from + road.to) * 0.5f;
    // One unit thick and centred at -0.5, so its top lies at height 0. It runs 200 past each road
    // end and 100 past the land on either side.
    GameObject& slab = roadBox(scene, root, "Ground", road.frame, middle, 0, -0.5f,
                               {RoadLayout::kLandReach * 2 + 200, 1, length + 400}, false);
    slab.setLayer(gameLayers::Ground);
}

void buildSurface(Scene& scene, GameObject& root, const RoadLayout& road) {
    const MeshAsset mesh = roadMesh(road);
    GameObject& surface = scene.createObject("RoadSurface", &root);
    // Pieces are placed by their centres, the first half a piece in: from -80 to 1900 that gives
    // 99, at -70 up to 1890. They sit 0.02 above the slab's top.
    for (float s = road.from + kPieceLength * 0.5f; s < road.to; s += kPieceLength)
        placeProp(scene, surface, "RoadPiece", mesh, road.frame.at(s, 0, 0.02f), RoadFrame::kHeading);
}

// Concrete barriers keep the car on the road; beyond them the car is out of bounds.
void buildEdges(Scene& scene, GameObject& root, const RoadLayout& road) {
    const RoadFrame& f = road.frame;
    const float length = road.to - road.from;
    const float middle = (road.from + road.to) * 0.5f;
    // With the default layout halfWidth is 6, so barriers centre on 6.4 and their inner faces
    // stand at 6.1, just off the paving.
    const float edge = road.halfWidth() + 0.4f;
    GameObject& edges = scene.createObject("RoadEdges", &root);
    for (const float side : {-1.0f, 1.0f}) {
        GameObject& barrier =
            roadBox(scene, edges, "Barrier", f, middle, side * edge, 0.5f, {0.6f, 1.0f, length}, false);
        barrier.setLayer(gameLayers::Ground);
        for (float s = road.from + kBarrierPiece * 0.5f; s < road.to; s += kBarrierPiece)
            placeProp(scene, barrier, "BarrierPiece", propMesh(PropMesh::Barrier), f.at(s, side * edge, 0),
                      RoadFrame::kHeading, {1, 1, kBarrierPiece / 4});
        // Spans from 2 to 82 beyond the barrier's centre line, so a car touching the barrier from
        // the road side doesn't reach it.
        GameObject& outside = roadBox(scene, edges, "OutOfBounds", f, middle, side * (edge + 42), 3,
                                      {80, 10, length + 200}, true);
        outside.setTag(tags::Spawn);
    }
    // Behind the start and past the end of the road.
    for (const float s : {road.from - 30, road.to + 30}) {
        // Forty deep and centred 30 out, so it starts 10 past the road's end.
        GameObject& end = roadBox(scene, edges, "OutOfBounds", f, s, 0, 3, {edge * 2 + 160, 10, 40}, true);
        end.setTag(tags::Spawn);
    }
    // Below the world, for a car that falls past its edge.
    GameObject& below = roadBox(scene, edges, "OutOfBounds", f, middle, 0, -40,
                                {RoadLayout::kLandReach * 2 + 400, 20, length + 600}, true);
    below.setTag(tags::Spawn);
}

}  // namespace

GameObject& placeProp(Scene& scene, GameObject& parent, const char* name, int mesh, const glm::vec3& at,
                      float heading, const glm::vec3& scale, const glm::vec4& tint) {
    GameObject& prop = scene.createObject(name, &parent);
    // Heading is in degrees about the vertical axis.
    prop.transform().setPositionAndRotation(at, eulerToQuat({0, heading, 0}));
    prop.transform().setLocalScale(scale);
    // Plain white means untinted and passes no material; other tints go through sharedTint.
    prop.addComponent<MeshRenderer>(static_cast<MeshAsset>(mesh),
                                    tint == glm::vec4(1) ? nullptr : sharedTint(tint));
    return prop;
}

GameObject& buildLevelRoad(Scene& scene, const RoadLayout& road) {
    GameObject& root = scene.createObject("Road");
    buildGround(scene, root, road);
    buildSurface(scene, root, road);
    buildEdges(scene, root, road);
    return root;
}

}  // namespace tv
