#include "scenes/circuit_race_scene.hpp"

#include "circuit/GamePlay.hpp"
#include "content/sky_presets.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/vehicle/follow_camera.hpp"
#include "scenes/circuit_cars.hpp"
#include "scenes/circuit_race_hud.hpp"
#include "scenes/circuit_race_keys.hpp"
#include "scenes/circuit_race_view.hpp"
#include "scenes/circuit_track_path.hpp"
#include "scenes/circuit_track_routes.hpp"
#include "scenes/circuit_track_table.hpp"

namespace tv {
namespace {

constexpr float kSkyTurn = 0.4f;  ///< degrees per second

void offerCars(GamePlay& gp) {
    for (const CircuitCar& car : circuitGarage())
        gp.PlayerVehicle.push_back(circuitPlayerCar(car.model));
    for (const CarSpec& model : circuitOpponents())
        gp.AIVehicles.push_back(circuitOpponentCar(model));
    gp.TrafficVehicles = circuitTrafficCars();
}

}  // namespace

void buildCircuitRaceScene(Scene& scene) {
    // The controller comes first: it starts before everything else in the scene.
    auto& gp = scene.createObject("GamePlay").addComponent<GamePlay>();
    gp.RotateSkybox = true;
    gp.skyboxRotationSpeed = kSkyTurn;
    gp.useTimer = true;  // the track sets its par time when it is switched on
    gp.UseTraffic = true;
    // A traffic car every tenth point of a traffic route: one each way every 300 m or so.
    gp.TrafficDifficulty = 10;
    // Every car is solid: the player races the opponents wheel to wheel and dodges the traffic.
    gp.Usecollision = true;
    scene.look.skybox = makeSkyMaterial("sky_day");  // the chosen track gives it its colours

    const TrackTable& table = circuitTrackTable(scene.engine());
    GameObject& tracks = scene.createObject("Tracks");
    for (const TrackSpec& track : table.tracks)
        buildTrackRoutes(scene, gp, track, TrackPath(track), tracks);
    offerCars(gp);

    GameObject& view = scene.createObject("RaceCamera");
    auto& camera = view.addComponent<FollowCamera>();
    view.addComponent<RaceCameraTarget>().camera = &camera;
    buildRaceHud(scene, gp, camera);
    scene.createObject("RaceKeys").addComponent<RaceKeys>();
}

}  // namespace tv
