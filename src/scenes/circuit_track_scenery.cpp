#include "scenes/circuit_track_scenery.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "circuit/GamePlay.hpp"
#include "content/circuit_props.hpp"
#include "content/game_layers.hpp"
#include "content/prop_meshes.hpp"
#include "content/sky_presets.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/mesh_collider.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/vehicle/brake_zone.hpp"
#include "player/road_guide.hpp"
#include "scenes/circuit_track_layout.hpp"
#include "scenes/circuit_track_mesh.hpp"
#include "scenes/circuit_track_path.hpp"
#include "scenes/circuit_track_table.hpp"
#include "state/object_names.hpp"
#include "state/tags.hpp"

namespace tv {
namespace {

constexpr float kGroundTile = 100;    ///< metres: the ground tile mesh (50) drawn at twice its size
constexpr float kGroundMargin = 450;  ///< metres of ground drawn beyond the track's box
constexpr float kMarkerEvery = 50;    ///< metres between progress markers
constexpr float kSharpTurn = 55;      ///< degrees within 60 m that make a turn worth a warning
constexpr float kHairpin = 100;       ///< degrees within 60 m that make the computer cars brake

// The same scenery every time a track is built: a little random generator of its own.
class Scatter {
  public:
    explicit Scatter(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    float between(float lo, float hi) { return lo + (hi - lo) * next(); }

  private:
    uint32_t state_;
};

struct Build {
    GameObject& holder;
    const TrackSpec& track;
    const TrackTheme& theme;
    const TrackPath& path;
    const TrackLayout& layout;
    bool opposite;
    int made = 0;

    Scene& scene() const { return holder.scene(); }
    GameObject& object(const std::string& name, GameObject* parent = nullptr) {
        ++made;
        return scene().createObject(name, parent ? parent : &holder);
    }
    /// Metres raced from the start of this direction to the track position `s`.
    float raced(float s) const { return opposite ? path.length() - s : s; }
    /// The track position `d` metres into the race of this direction.
    float at(float d) const { return opposite ? path.length() - d : d; }
    /// Degrees the race turns to the right over `ahead` metres from `d`.
    float raceTurn(float d, float ahead) const {
        const float t = path.turn(at(d), opposite ? -ahead : ahead);
        return opposite ? -t : t;
    }
};

MaterialPtr tinted(const std::string& name, const glm::vec3& rgb) {
    auto material = std::make_shared<Material>(name);
    material->color = glm::vec4(rgb, 1);
    return material;
}

void applyLook(Build& b) {
    Scene& scene = b.scene();
    // The race keeps hold of the scene's sky material to turn it: give it this track's colours.
    const MaterialPtr sky = makeSkyMaterial(b.theme.sky);
    if (scene.look.skybox)
        *scene.look.skybox = *sky;
    else
        scene.look.skybox = sky;
    scene.look.fogColor = b.theme.fog;
    scene.look.fogStart = b.theme.fogStart;
    scene.look.fogEnd = b.theme.fogEnd;
    GameObject& sun = b.object("Sun");
    sun.transform().setEulerAngles({b.theme.sun.x, b.theme.sun.y, 0});
    Light& light = sun.addComponent<Light>();
    if (b.theme.ambient) {
        light.ambient = *b.theme.ambient;
        scene.look.ambient = *b.theme.ambient;
    }
}

void buildGround(Build& b) {
    const glm::vec2 lo = b.path.minCorner() - glm::vec2(kGroundMargin),
                    hi = b.path.maxCorner() + glm::vec2(kGroundMargin);
    const glm::vec2 mid = (lo + hi) * 0.5f, size = hi - lo;
    GameObject& ground = b.object("Ground");
    ground.setLayer(gameLayers::Ground);
    ground.transform().setPosition({mid.x, -0.5f, mid.y});
    ground.addComponent<BoxCollider>(glm::vec3(size.x + 1000, 1, size.y + 1000)).setSurface(Surface::grass());
    const MaterialPtr grass = tinted("ground", b.theme.ground);
    for (float x = lo.x; x < hi.x; x += kGroundTile)
        for (float z = lo.y; z < hi.y; z += kGroundTile) {
            GameObject& tile = b.object("Grass", &ground);
            tile.transform().setPosition({x + kGroundTile * 0.5f, 0, z + kGroundTile * 0.5f});
            tile.transform().setLocalScale({2, 1, 2});
            tile.addComponent<MeshRenderer>(primitives::groundTile(), grass);
        }
}

uint32_t fingerprint(const TrackSpec& track, const TrackTheme& theme) {
    // FNV-1a over what shapes and colours the road: a table with other tracks never reuses a
    // mesh made for these.
    uint32_t h = 2166136261u;
    const auto mix = [&h](float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 16777619u;
        }
    };
    for (const glm::vec3& p : track.points) {
        mix(p.x);
        mix(p.y);
        mix(p.z);
    }
    mix(static_cast<float>(track.lanes));
    mix(track.width);
    for (const glm::vec3& c : {theme.asphalt, theme.lines, theme.verge})
        for (int i = 0; i < 3; ++i)
            mix(c[i]);
    mix(static_cast<float>(theme.barrier));
    return h;
}

MeshAsset chunkMesh(const std::string& name, std::shared_ptr<const TrackPath> path, const TrackLayout& layout,
                    const TrackLook& look, const TrackChunk& chunk) {
    MeshCatalog& catalog = MeshCatalog::shared();
    if (const std::optional<MeshAsset> known = catalog.find(name))
        return *known;
    MeshRecipe recipe;
    recipe.name = name;
    recipe.build = [path, layout, look, chunk] { return buildTrackChunkMesh(*path, layout, look, chunk); };
    return catalog.add(std::move(recipe));
}

// The drawn road in long stretches; what cars drive on in short ones, so that a wheel's ray or a
// car's body is only ever near the few pieces under it; the barriers as boxes.
void buildRoad(Build& b) {
    const auto path = std::make_shared<const TrackPath>(b.path);
    const TrackLook look = TrackLook::of(b.theme);
    const std::string prefix = "circuit_track" + std::to_string(b.track.number) + "_" +
                               std::to_string(fingerprint(b.track, b.theme)) + "_";
    int index = 0;
    GameObject& drawn = b.object("Road");
    for (const TrackChunk& chunk : trackChunks(b.path, 100)) {
        b.object("Stretch" + std::to_string(index), &drawn)
            .addComponent<MeshRenderer>(
                chunkMesh(prefix + std::to_string(index), path, b.layout, look, chunk));
        ++index;
    }
    // Colliders right under the holder: see sceneryHolder.
    for (const TrackChunk& chunk : trackChunks(b.path, 30)) {
        const TrackChunkColliders colliders = buildTrackChunkColliders(b.path, b.layout, chunk);
        GameObject& road = b.object("Asphalt");
        road.setLayer(gameLayers::Ground);
        road.addComponent<MeshCollider>(colliders.road);
        GameObject& verge = b.object("Verge");
        verge.setLayer(gameLayers::Ground);
        verge.addComponent<MeshCollider>(colliders.verge).setSurface(Surface::grass());
    }
    for (const BarrierPiece& piece : barrierPieces(b.path, b.layout)) {
        GameObject& box = b.object("Barrier");
        box.setLayer(gameLayers::Ground);
        box.transform().setPositionAndRotation(piece.centre, eulerToQuat({0, piece.heading, 0}));
        box.addComponent<BoxCollider>(piece.size);
    }
}

// Props of one rule down both sides, never on or over the track itself.
void placeProps(Build& b, const PropRule& rule, int ruleIndex, GameObject& parent) {
    const std::optional<MeshAsset> mesh = sceneryMesh(rule.mesh);
    if (!mesh)
        return;
    const MaterialPtr material = rule.tint ? tinted(rule.mesh, *rule.tint) : nullptr;
    Scatter scatter(static_cast<uint32_t>(b.track.number * 97 + ruleIndex * 13 + 1));
    const float length = b.path.length();
    const float keepClear = b.layout.barrier + 2.5f;
    for (float s = scatter.between(0, rule.every); s < length; s += rule.every * scatter.between(0.7f, 1.3f))
        for (const float side : {-1.0f, 1.0f}) {
            const int k = std::min(static_cast<int>(s / 2), static_cast<int>(b.path.samples().size()) - 1);
            const float bank = bankReach(b.path, b.layout, k, side);
            const float out = b.layout.barrier + bank + scatter.between(rule.from, rule.to);
            glm::vec3 at = b.path.point(s + scatter.between(-3, 3), side * out);
            at.y = 0;
            if (b.path.distanceTo(at) < keepClear + bank)
                continue;
            GameObject& prop = b.object(rule.mesh, &parent);
            const float scale = scatter.between(rule.scale.x, rule.scale.y);
            prop.transform().setPositionAndRotation(at, eulerToQuat({0, scatter.between(0, 360), 0}));
            prop.transform().setLocalScale(glm::vec3(scale));
            prop.addComponent<MeshRenderer>(*mesh, material);
        }
}

void buildScenery(Build& b) {
    GameObject& scenery = b.object("Scenery");
    for (std::size_t r = 0; r < b.theme.props.size(); ++r)
        placeProps(b, b.theme.props[r], static_cast<int>(r), scenery);
    const MountainRule& m = b.theme.mountains;
    const std::optional<MeshAsset> mesh = sceneryMesh(m.mesh);
    if (m.count <= 0 || !mesh)
        return;
    const MaterialPtr rock = tinted(m.mesh, m.tint);
    const glm::vec2 mid = (b.path.minCorner() + b.path.maxCorner()) * 0.5f;
    const float reach = glm::length(b.path.maxCorner() - b.path.minCorner()) * 0.5f;
    Scatter scatter(static_cast<uint32_t>(b.track.number * 31 + 7));
    for (int i = 0; i < m.count; ++i) {
        const float angle =
            glm::radians((static_cast<float>(i) + scatter.between(0.2f, 0.8f)) * 360.0f / m.count);
        const float distance = reach + scatter.between(450, 800);
        const float height = scatter.between(m.height.x, m.height.y);
        GameObject& peak = b.object("Mountain", &scenery);
        peak.transform().setPositionAndRotation(
            {mid.x + std::sin(angle) * distance, -2, mid.y + std::cos(angle) * distance},
            eulerToQuat({0, scatter.between(0, 360), 0}));
        peak.transform().setLocalScale(
            {height * scatter.between(1.4f, 2.2f), height, height * scatter.between(1.4f, 2.2f)});
        peak.addComponent<MeshRenderer>(*mesh, rock);
    }
}

// A trigger across the whole track at raced distance `d`.
GameObject& across(Build& b, GameObject& parent, const std::string& name, const char* tag, float d,
                   float depth, float height = 10) {
    GameObject& zone = b.object(name, &parent);
    zone.setTag(tag);
    const float s = b.at(d);
    zone.transform().setPositionAndRotation(b.path.point(s, 0, height * 0.5f - 1),
                                            b.path.facing(s, b.opposite));
    zone.addComponent<BoxCollider>(glm::vec3(b.layout.barrier * 2 + 2, height, depth), glm::vec3(0), true);
    return zone;
}

void buildMarkers(Build& b, GameObject& triggers) {
    const float length = b.path.length();
    const float from = b.layout.circuit ? kMarkerEvery * 0.5f : 60;
    const float to = b.layout.circuit ? length : length - 60;
    int index = 0;
    for (float d = from; d < to; d += kMarkerEvery)
        across(b, triggers, "Progress" + std::to_string(index++), tags::WaypointCollider, d, 2);
}

// Ahead of every sharp turn of this direction: a warning for the player 100 m before its apex, a
// slow-down zone 45 m before, and before a hairpin a zone where computer cars brake.
void buildTurnWarnings(Build& b, GameObject& triggers) {
    const float length = b.path.length();
    const float from = b.layout.circuit ? 0 : 80;
    const float to = b.layout.circuit ? length : length - 80;
    float apex = -1, sharpest = 0;
    const auto place = [&] {
        if (apex < 0)
            return;
        const float turn = b.raceTurn(apex - 30, 60);
        const char* name = turn > 0 ? names::RightTurn : names::LeftTurn;
        if (apex - 100 > from || b.layout.circuit)
            across(b, triggers, name, tags::Trigger, apex - 100, 4);
        across(b, triggers, "SlowDown", tags::SlowSpeed, apex - 45, 4);
        if (std::fabs(turn) >= kHairpin) {
            GameObject& zone = across(b, triggers, "HairpinBrake", "Untagged", apex - 40, 50);
            const float radius = 60 / glm::radians(std::fabs(turn));
            zone.addComponent<BrakeZone>().targetSpeed =
                std::clamp(std::sqrt(radius * 9.81f * 0.9f) * 3.6f, 40.0f, 110.0f);
        }
        apex = -1;
        sharpest = 0;
    };
    for (float d = from; d < to; d += 4) {
        const float t = std::fabs(b.raceTurn(d - 30, 60));
        if (t >= kSharpTurn) {
            if (t > sharpest) {
                sharpest = t;
                apex = d;
            }
        } else {
            place();
        }
    }
    place();
}

GameObject& prop(Build& b, GameObject& parent, const char* name, MeshAsset mesh, float s, float across_,
                 float up, bool backwards, const glm::vec3& scale, const MaterialPtr& material = nullptr) {
    GameObject& o = b.object(name, &parent);
    o.transform().setPositionAndRotation(b.path.point(s, across_, up), b.path.facing(s, backwards));
    o.transform().setLocalScale(scale);
    o.addComponent<MeshRenderer>(mesh, material);
    return o;
}

// The road as a driver reads it, in this direction's driving order: the centre line, and the lanes
// the race is driven in (on a road track the inner two and the outer one of the race's own way).
void buildRoadGuide(Build& b) {
    GameObject& guide = b.object("RoadGuide");
    GameObject& line = b.object("CentreLine", &guide);
    const float length = b.path.length();
    constexpr float kEvery = 8;
    for (float d = 0; d < length - (b.layout.circuit ? kEvery * 0.5f : 0); d += kEvery)
        b.object("Point", &line).transform().setPosition(b.path.point(b.at(d), 0, 0.5f));
    if (!b.layout.circuit)
        b.object("Point", &line).transform().setPosition(b.path.point(b.at(length), 0, 0.5f));
    auto& road = guide.addComponent<RoadGuide>();
    road.PathGroup = &line;
    road.loop = b.layout.circuit;
    road.laneWidth = b.layout.circuit ? b.track.width / 3 : b.layout.laneWidth;
    if (b.layout.circuit)
        road.laneOffsets = b.layout.routes;
    else
        road.laneOffsets = {-b.layout.routes[0], b.layout.routes[0], b.layout.trafficLanes[0]};
    // It woke as it was added, before it had its line: read the line now.
    road.build();
}

void buildFinish(Build& b, GameObject& triggers) {
    const float width = b.layout.barrier * 2 + 1;
    if (b.layout.circuit) {
        // The start and finish gantry over the line, grandstands facing it from both sides.
        prop(b, triggers, "StartGantry", propMesh(PropMesh::DestinationGate), 0, 0, 0, false,
             {width / 16, 1, 1});
        const MaterialPtr seats = tinted("seats", {0.15f, 0.35f, 0.75f});
        const MeshAsset stand = circuitPropMesh(CircuitProp::Grandstand);
        for (const float s : {-30.0f, 20.0f, 70.0f})
            prop(b, triggers, "Grandstand", stand, s, -(b.layout.barrier + 14), 0, true, glm::vec3(1), seats)
                .transform()
                .setRotation(b.path.facing(s) * eulerToQuat({0, 90, 0}));
        return;
    }
    const float d = b.path.length() - b.layout.finish;
    GameObject& finish = across(b, triggers, "Destination", tags::Destination, d, 4, 8);
    (void)finish;
    prop(b, triggers, "DestinationGate", propMesh(PropMesh::DestinationGate), b.at(d), 0, 0, b.opposite,
         {width / 16, 1, 1});
    prop(b, triggers, "StartGate", propMesh(PropMesh::CheckpointGate), b.at(b.layout.gridFront + 6), 0, 0,
         b.opposite, {width / 14, 1, 1}, tinted("start", {0.2f, 0.7f, 0.3f}));
}

}  // namespace

void CircuitTrackScenery::describe(TypeBuilder<CircuitTrackScenery>& t) {
    t.field("track", &CircuitTrackScenery::track).field("opposite", &CircuitTrackScenery::opposite);
    t.reading("built", &CircuitTrackScenery::built);
}

void CircuitTrackScenery::awake() {
    const TrackTable& table = circuitTrackTable(engine());
    const TrackSpec& spec = table.track(track);
    built_ = buildTrackScenery(gameObject(), spec, table.themeOf(spec), opposite && !spec.circuit());
    // The race timer counts down from the track's par time.
    if (GamePlay* race = scene().findObjectOfType<GamePlay>())
        race->timer = spec.par;
}

int buildTrackScenery(GameObject& holder, const TrackSpec& track, const TrackTheme& theme, bool opposite) {
    const TrackPath path(track);
    const TrackLayout layout = TrackLayout::of(track);
    Build b{holder, track, theme, path, layout, opposite};
    applyLook(b);
    buildGround(b);
    buildRoad(b);
    buildScenery(b);
    // Triggers right under the holder too; only the drawn props are grouped.
    buildMarkers(b, holder);
    buildTurnWarnings(b, holder);
    buildFinish(b, holder);
    buildRoadGuide(b);
    return b.made;
}

}  // namespace tv
