/*
 * Assembles a traffic level scene from a TrafficSceneSpec: one road shared by the levels, and for
 * each level an inactive root holding its start, land, destination, traffic and settings. The
 * level controller is made first and then filled with cars, camera and level lists. Lanes, gates,
 * starts and finishes are placed through the RoadLayout's frame by distance along the road. One
 * RoadGuide is made before the levels because their checkpoint gates are added to it as they are
 * built.
 */
#include "scenes/traffic_level_scene.hpp"

#include <algorithm>
#include <string>

#include "content/garage_lineup.hpp"
#include "content/prop_meshes.hpp"
#include "content/sky_presets.hpp"
#include "level/GameMangerScript.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/light.hpp"
#include "platform/vehicle/follow_camera.hpp"
#include "player/player_car_template.hpp"
#include "player/road_guide.hpp"
#include "scenes/level_hud.hpp"
#include "scenes/level_keys.hpp"
#include "scenes/level_land.hpp"
#include "scenes/level_pause_settings.hpp"
#include "scenes/level_road.hpp"
#include "scenes/level_traffic.hpp"
#include "scenes/sky_lighting.hpp"
#include "scenes/traffic_level_settings.hpp"
#include "state/tags.hpp"
#include "traffic/AICarStraightScript.hpp"
#include "traffic/TunnelTrafficControl.hpp"

namespace tv {
namespace {

constexpr float kCarStartHeight = 0.6f;
constexpr int kCheckpointPoints = 4;  ///< three time bonuses, then the finish
/// The sun shines from behind and to the left of the player, so the cars ahead show their lit backs.
constexpr float kSunHeading = RoadFrame::kHeading + 35;

// One road serves every level, so it is measured by the longest and runs 220 units past that
// length: a longest level of 1800 ends the road at 2020.
RoadLayout roadFor(const TrafficSceneSpec& spec) {
    RoadLayout road;
    road.lanes = spec.lanes;
    road.twoWay = spec.twoWay;
    road.to = spec.longestLevel() + 220;
    return road;
}

// The player starts in the middle of a one-way road and in the outer lane of their side of a
// two-way road, unless the level says otherwise.
int playerLane(const RoadLayout& road, int levelLane = -1) {
    // A level counts its lanes from the player's first own lane, and the road's last lane caps it:
    // with 4 lanes and a first own lane of 2, level lane 1 gives 3 and level lane 5 also gives 3.
    if (levelLane >= 0)
        return std::min(road.firstOwnLane() + levelLane, road.lanes - 1);
    return road.twoWay ? road.lanes - 1 : road.lanes / 2;
}

void buildLook(Scene& scene, GameMangerScript& gm, const TrafficSceneSpec& spec) {
    scene.look.skybox = makeSkyMaterial(spec.look.sky);
    for (const std::string& sky : spec.skies)
        gm.Skyboxes_level2.push_back(makeSkyMaterial(sky));
    gm.RotateSkybox = spec.look.skyTurn > 0;
    gm.skyboxRotationSpeed = spec.look.skyTurn;
    GameObject& sun = scene.createObject("Sun");
    // The pitch of 42 holds only until SkyLighting starts and sets the sky's own; the heading is
    // handed to it below because it writes that angle again.
    sun.transform().setEulerAngles({42, kSunHeading, 0});
    auto& lighting = scene.createObject("SkyLighting").addComponent<SkyLighting>();
    lighting.sun = &sun.addComponent<Light>();
    lighting.sunHeading = kSunHeading;
}

// The cars of the garage, in its order ("SelectedVehicle" indexes both), as the player drives
// them in a level, in the paint the garage gave them; through a tunnel they hide the scenery
// outside it.
void offerCars(Engine& engine, GameMangerScript& gm, GameObject& roadDirection, const RoadLayout& road) {
    PlayerCarSetup setup;
    setup.roadDirection = &roadDirection;
    setup.checkpointReach = road.halfWidth() + 1.5f;
    const GarageLineup& garage = garageLineup(engine);
    for (std::size_t car = 0; car < garage.cars.size(); ++car) {
        setup.paint = garageBodyPaint(engine, static_cast<int>(car));
        const Prefab prefab = playerCarPrefab(*garage.cars[car].model, setup);
        // The lambda keeps its own copy of the prefab, since it can run after this loop has ended.
        // The tunnel control is added once the car is built, and TrafficLevelSettings looks for it
        // on the player's car to give it the level's tunnel.
        gm.PlayerVehicles.push_back({prefab.name, [prefab](GameObject& root) {
                                         prefab.build(root);
                                         root.addComponent<TunnelTrafficControl>();
                                     }});
    }
}

GameObject& gate(Scene& scene, GameObject& parent, const char* name, PropMesh mesh, const RoadLayout& road,
                 float s, float meshWidth, const glm::vec4& tint = glm::vec4(1)) {
    // Leaves one unit beyond each road edge, then stretches the mesh in width only: a half width
    // of 6 gives 14, so a mesh 16 wide is scaled by 0.875 while its height and depth stay.
    const float width = road.halfWidth() * 2 + 2;
    return placeProp(scene, parent, name, propMesh(mesh), road.frame.at(s, 0, 0), RoadFrame::kHeading,
                     {width / meshWidth, 1, 1}, tint);
}

void buildDestination(Scene& scene, GameObject& level, const RoadLayout& road, float at) {
    gate(scene, level, "DestinationGate", PropMesh::DestinationGate, road, at, 16);
    GameObject& zone = scene.createObject("Destination", &level);
    zone.setTag(tags::Destination);
    // The box is 6 high and centred 3 up, so its underside lies on the road and leaves no gap
    // beneath.
    zone.transform().setPositionAndRotation(road.frame.at(at, 0, 3), road.frame.facing());
    zone.addComponent<BoxCollider>(glm::vec3(road.halfWidth() * 2, 6, 4), glm::vec3(0), true);
}

// Four points down the middle of the road: gates mark the first three, the finish the last.
void buildCheckpoints(Scene& scene, GameObject& level, TrafficLevelSettings& settings, const RoadLayout& road,
                      const TrafficLevelSpec& spec, RoadGuide& guide) {
    GameObject& path = scene.createObject("CheckpointPath", &level);
    for (int i = 0; i < kCheckpointPoints; ++i) {
        // The points divide the level evenly: a length of 1000 gives 250, 500, 750 and 1000, the
        // last at the same distance as the destination. The float factor keeps the division from
        // truncating.
        const float s = spec.length * static_cast<float>(i + 1) / kCheckpointPoints;
        scene.createObject("Point" + std::to_string(i), &path)
            .transform()
            .setPosition(road.frame.at(s, 0, kCarStartHeight));
        if (i + 1 < kCheckpointPoints) {
            GameObject& marker = gate(scene, level, "CheckpointGate", PropMesh::CheckpointGate, road, s, 14,
                                      {0.2f, 0.75f, 0.35f, 1});
            // Settings and guide get the same gate. The settings belong to this level, while the
            // guide is shared, so its list gathers the gates of each level with checkpoints in
            // build order.
            settings.CheckPointDetector.emplace_back(&marker);
            guide.gates.emplace_back(&marker);
        }
    }
    settings.checkpoints = &path;
    settings.UseCheckPoints = true;
    settings.AddBonusTime = spec.bonusPerCheckpoint;
}

GameObject& buildLevel(Scene& scene, const RoadLayout& road, const TrafficSceneSpec& sceneSpec,
                       const TrafficLevelSpec& spec, RoadGuide& guide, GameObject*& start) {
    GameObject& level = scene.createObject("Level" + std::to_string(spec.levelNus));
    // Switched off before anything is added, so that the settings and the rest of the level wake
    // only if the controller activates this root.
    level.setActive(false);
    auto& settings = level.addComponent<TrafficLevelSettings>();
    settings.useTimer = spec.timeLimit > 0;
    settings.timer = spec.timeLimit;
    if (!spec.sky.empty())
        settings.sky = makeSkyMaterial(spec.sky);

    start = &scene.createObject("Start" + std::to_string(spec.levelNus), &level);
    start->transform().setPositionAndRotation(
        road.frame.at(0, road.laneCentre(playerLane(road, spec.startLane)), kCarStartHeight),
        road.frame.facing());
    const LevelLand land = buildLevelLand(scene, level, road, spec, sceneSpec.look);
    settings.scenery = land.scenery;
    settings.tunnelHill = land.tunnelHill;
    buildDestination(scene, level, road, spec.length);
    // Worked out once and used twice: each closure is built on the road, and the traffic is given
    // the same list so that the two agree.
    const std::vector<LaneClosure> closures = closuresOf(road, spec);
    for (const LaneClosure& c : closures)
        buildClosure(scene, level, road, c);
    const int rivalLane = spec.rivals > 0 ? road.firstOwnLane() : -1;
    buildTraffic(scene, level, road, spec, closures, rivalLane);
    if (spec.rivals > 0)
        for (AICarStraightScript* rival : buildRivals(scene, level, road, spec, rivalLane))
            settings.AiScript.emplace_back(rival);
    if (spec.checkpoints)
        buildCheckpoints(scene, level, settings, road, spec, guide);
    return level;
}

// The road as a driver reads it: the centre line, the lanes of the player's side and the
// checkpoint gates to pass through.
RoadGuide& buildRoadGuide(Scene& scene, const RoadLayout& road) {
    GameObject& guideObject = scene.createObject("RoadGuide");
    GameObject& line = scene.createObject("CentreLine", &guideObject);
    // Two end points are enough, as the road keeps the one heading RoadFrame::kHeading throughout.
    for (const float s : {road.from, road.to})
        scene.createObject("Point", &line).transform().setPosition(road.frame.at(s, 0, 0));
    auto& guide = guideObject.addComponent<RoadGuide>();
    guide.PathGroup = &line;
    guide.laneWidth = road.laneWidth;
    // Clears any preset offsets, so that entry n is own lane n, the numbering playerLane uses for
    // a level's lane.
    guide.laneOffsets.clear();
    for (int lane = road.firstOwnLane(); lane < road.lanes; ++lane)
        guide.laneOffsets.push_back(road.laneCentre(lane));
    guide.gateHalfWidth = road.halfWidth();
    return guide;
}

// The controller reads the lists of its own mode; entry n is level n, entry 0 never a level.
void buildLevels(Scene& scene, GameMangerScript& gm, const RoadLayout& road, const TrafficSceneSpec& spec,
                 RoadGuide& guide) {
    int highest = 0;
    for (const TrafficLevelSpec& level : spec.levels)
        highest = std::max(highest, level.levelNus);
    // Sized by the highest number, so levels 1, 2 and 5 give 6 entries with 0, 3 and 4 left empty.
    // Numbers index directly: they must not be negative, and of two levels with the same number
    // the later takes the entry.
    std::vector<Ref<GameObject>> levels(static_cast<std::size_t>(highest + 1));
    std::vector<Ref<GameObject>> starts(levels.size());
    for (const TrafficLevelSpec& level : spec.levels) {
        GameObject* start = nullptr;
        levels[static_cast<std::size_t>(level.levelNus)] =
            &buildLevel(scene, road, spec, level, guide, start);
        starts[static_cast<std::size_t>(level.levelNus)] = start;
    }
    // Only the pair of lists for this scene's mode is filled; those of the other modes stay as the
    // controller made them.
    switch (spec.mode) {
        case GameMode::OneWay:
            gm.Levels = levels;
            gm.CarStartingPositions = starts;
            break;
        case GameMode::TwoWay:
            gm.LevelsTwoMode = levels;
            gm.CarStartingPositions_LevelsTwoMode = starts;
            break;
        case GameMode::TimeLeft:
            gm.LevelsTimeMode = levels;
            gm.CarStartingPositions_LevelsTimeMode = starts;
            break;
        case GameMode::Race:
            gm.LevelsRaceMode = levels;
            gm.CarStartingPositions_LevelsRaceMode = starts;
            break;
    }
}

}  // namespace

void buildTrafficLevelScene(Scene& scene, const TrafficSceneSpec& spec) {
    // The controller comes first: it picks the level and creates the car before anything starts.
    auto& gm = scene.createObject("GameManager").addComponent<GameMangerScript>();
    buildLook(scene, gm, spec);
    const RoadLayout road = roadFor(spec);
    buildLevelRoad(scene, road);

    GameObject& roadDirection = scene.createObject("RoadDirection");
    roadDirection.transform().setRotation(road.frame.facing());
    offerCars(scene.engine(), gm, roadDirection, road);
    GameObject& spawn = scene.createObject("SpawnPosition");
    spawn.transform().setPositionAndRotation(
        road.frame.at(0, road.laneCentre(playerLane(road)), kCarStartHeight), road.frame.facing());
    gm.SpawnPosition = &spawn;
    gm.PlayerCamera = &scene.createObject("PlayerCamera").addComponent<FollowCamera>();

    RoadGuide& guide = buildRoadGuide(scene, road);
    buildLevels(scene, gm, road, spec, guide);
    const bool timed = spec.mode == GameMode::TimeLeft;
    buildLevelHud(scene, gm, {timed, timed});
    addLevelMusic(scene);
    scene.createObject("LevelKeys").addComponent<LevelKeys>();
}

// Only the mode is captured; the spec is looked up when the scene is built, through that scene's
// engine.
SceneBuilder trafficLevelScene(GameMode mode) {
    return [mode](Scene& scene) { buildTrafficLevelScene(scene, trafficLevels(scene.engine()).of(mode)); };
}

}  // namespace tv
