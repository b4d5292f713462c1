#include "scenes/level_road.hpp"

#include <cmath>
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
#include "state/tags.hpp"

namespace tv {
namespace {

constexpr float kPieceLength = 20;
constexpr float kBarrierPiece = 12;
constexpr float kGrassTile = 100;
constexpr float kGrassReach = 300;  ///< grass laid this far to each side of the road

// The road pieces for this many lanes, one-way or two-way, made once per process.
MeshAsset roadMesh(const RoadLayout& road) {
    if (road.lanes == 3 && !road.twoWay)
        return propMesh(PropMesh::Road);
    const std::string name = "road_" + std::to_string(road.lanes) + (road.twoWay ? "_two_way" : "_one_way");
    MeshCatalog& catalog = MeshCatalog::shared();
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
    recipe.build = [options] { return buildRoad(options); };
    return catalog.add(std::move(recipe));
}

// A solid or trigger box lying along the road.
GameObject& roadBox(Scene& scene, GameObject& parent, const char* name, const RoadFrame& frame, float s,
                    float x, float y, const glm::vec3& size, bool trigger) {
    GameObject& o = scene.createObject(name, &parent);
    o.transform().setPositionAndRotation(frame.at(s, x, y), frame.facing());
    o.addComponent<BoxCollider>(size, glm::vec3(0), trigger);
    return o;
}

void buildGround(Scene& scene, GameObject& root, const RoadLayout& road) {
    const RoadFrame& f = road.frame;
    const float length = road.to - road.from;
    const float middle = (road.from + road.to) * 0.5f;
    GameObject& slab =
        roadBox(scene, root, "Ground", f, middle, 0, -0.5f, {kGrassReach * 2 + 200, 1, length + 400}, false);
    slab.setLayer(gameLayers::Ground);
    for (float s = road.from - 100; s < road.to + 150; s += kGrassTile)
        for (float x = -kGrassReach; x <= kGrassReach; x += kGrassTile)
            placeProp(scene, slab, "Grass", primitives::groundTile(), f.at(s, x, -0.01f), RoadFrame::kHeading,
                      {2, 1, 2}, {0.42f, 0.62f, 0.3f, 1});
}

void buildSurface(Scene& scene, GameObject& root, const RoadLayout& road) {
    const MeshAsset mesh = roadMesh(road);
    GameObject& surface = scene.createObject("RoadSurface", &root);
    for (float s = road.from + kPieceLength * 0.5f; s < road.to; s += kPieceLength)
        placeProp(scene, surface, "RoadPiece", mesh, road.frame.at(s, 0, 0.02f), RoadFrame::kHeading);
}

// Concrete barriers keep the car on the road; beyond them the car is out of bounds.
void buildEdges(Scene& scene, GameObject& root, const RoadLayout& road) {
    const RoadFrame& f = road.frame;
    const float length = road.to - road.from;
    const float middle = (road.from + road.to) * 0.5f;
    const float edge = road.halfWidth() + 0.4f;
    GameObject& edges = scene.createObject("RoadEdges", &root);
    for (const float side : {-1.0f, 1.0f}) {
        GameObject& barrier =
            roadBox(scene, edges, "Barrier", f, middle, side * edge, 0.5f, {0.6f, 1.0f, length}, false);
        barrier.setLayer(gameLayers::Ground);
        for (float s = road.from + kBarrierPiece * 0.5f; s < road.to; s += kBarrierPiece)
            placeProp(scene, barrier, "BarrierPiece", propMesh(PropMesh::Barrier), f.at(s, side * edge, 0),
                      RoadFrame::kHeading, {1, 1, kBarrierPiece / 4});
        GameObject& outside = roadBox(scene, edges, "OutOfBounds", f, middle, side * (edge + 42), 3,
                                      {80, 10, length + 200}, true);
        outside.setTag(tags::Spawn);
    }
    // Behind the start and past the end of the road.
    for (const float s : {road.from - 30, road.to + 30}) {
        GameObject& end = roadBox(scene, edges, "OutOfBounds", f, s, 0, 3, {edge * 2 + 160, 10, 40}, true);
        end.setTag(tags::Spawn);
    }
}

// Trees in loose rows and a building now and then; the same every time the level loads.
void buildScenery(Scene& scene, GameObject& root, const RoadLayout& road) {
    const RoadFrame& f = road.frame;
    GameObject& scenery = scene.createObject("Scenery", &root);
    const float edge = road.halfWidth() + 6;
    uint32_t seed = 7;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (float s = road.from; s < road.to + 100; s += 26) {
        for (const float side : {-1.0f, 1.0f}) {
            const float x = side * (edge + next() * 30);
            const float size = 0.8f + next() * 0.7f;
            placeProp(scene, scenery, "Tree", propMesh(PropMesh::Tree), f.at(s + next() * 20, x, 0),
                      next() * 360, glm::vec3(size));
        }
        if (next() < 0.18f) {
            const float side = next() < 0.5f ? -1.0f : 1.0f;
            const float shade = 0.6f + next() * 0.3f;
            placeProp(scene, scenery, "Building", propMesh(PropMesh::Building),
                      f.at(s, side * (edge + 45 + next() * 40), 0), RoadFrame::kHeading,
                      {1 + next(), 0.6f + next() * 1.2f, 1 + next()},
                      {shade, shade * 0.95f, shade * 0.9f, 1});
        }
    }
}

}  // namespace

GameObject& placeProp(Scene& scene, GameObject& parent, const char* name, int mesh, const glm::vec3& at,
                      float heading, const glm::vec3& scale, const glm::vec4& tint) {
    GameObject& prop = scene.createObject(name, &parent);
    prop.transform().setPositionAndRotation(at, eulerToQuat({0, heading, 0}));
    prop.transform().setLocalScale(scale);
    auto& renderer = prop.addComponent<MeshRenderer>(static_cast<MeshAsset>(mesh));
    if (tint != glm::vec4(1))
        renderer.material().color = tint;
    return prop;
}

GameObject& buildLevelRoad(Scene& scene, const RoadLayout& road) {
    GameObject& root = scene.createObject("Road");
    buildGround(scene, root, road);
    buildSurface(scene, root, road);
    buildEdges(scene, root, road);
    buildScenery(scene, root, road);
    return root;
}

}  // namespace tv
