#include <cmath>
#include <set>

#include "circuit/CarPositioning.hpp"
#include "circuit/GamePlay.hpp"
#include "circuit/RallyController.hpp"
#include "circuit/circuit_levels.hpp"
#include "circuit/race_track.hpp"
#include "content/game_layers.hpp"
#include "platform/core/layers.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/vehicle/computer_driver.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/waypoint_container.hpp"
#include "player/autopilot.hpp"
#include "player/road_guide.hpp"
#include "scenes/circuit_race_view.hpp"
#include "scenes/circuit_track_path.hpp"
#include "scenes/circuit_track_scenery.hpp"
#include "scenes/circuit_track_table.hpp"
#include "scenes/scene_list.hpp"
#include "state/object_names.hpp"
#include "state/pref_keys.hpp"
#include "state/scene_names.hpp"
#include "state/tags.hpp"
#include "support/game_fixture.hpp"
#include "traffic/AICarScript.hpp"

namespace tv::testing {
namespace {

class CircuitRaceScene : public GameTest {
  protected:
    CircuitRaceScene() {
        registerGameScenes(engine.buildList());
        TrackTableLoad tracks = loadTrackTable(std::string(TV_SOURCE_DIR) + "/assets/circuit_tracks.json");
        EXPECT_TRUE(tracks.problems.empty()) << (tracks.problems.empty() ? "" : tracks.problems.front());
        useCircuitTrackTable(engine, std::move(tracks.table));
    }
    void race(int track, int reverse, int opponents, int topSpeed = 140) {
        PrefStore& store = platform().store;
        store.setInt(keys::TrackNumber, track);
        store.setInt(keys::Reverse, reverse);
        store.setInt(keys::TotalOpponents, opponents);
        store.setInt(keys::MaxSpeed, topSpeed);
        store.setInt(keys::MaxTourque, 6500);
        store.setInt(keys::AiMaxSpeed, 30);
        ASSERT_TRUE(engine.loadSceneNow(scenes::MyScene));
        engine.runFrame(0);
    }
    GamePlay& gp() { return *scene().findObjectOfType<GamePlay>(); }
    const TrackTable& table() { return circuitTrackTable(engine); }
    /// Height of what a car stands on under `p`, or nothing.
    std::optional<float> groundUnder(const glm::vec3& p) {
        RaycastHit hit;
        if (!platform().physics.raycast(p + glm::vec3(0, 3, 0), {0, -1, 0}, hit, 10,
                                        layerMask(gameLayers::Ground)))
            return std::nullopt;
        return hit.point.y;
    }
    bool shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
};

// Every track in every direction it is raced: its scenery switched on, the cars on the road at the
// back of a nine-place grid, the routes on the road, and the triggers the race's rules look for.
TEST_F(CircuitRaceScene, EveryTrackAndDirectionCarriesWhatTheRaceLooksFor) {
    for (int track = 1; track <= kRaceTracks; ++track)
        for (int reverse : {0, 1}) {
            if (reverse && isLapCircuit(track))
                continue;
            SCOPED_TRACE("track " + std::to_string(track) + (reverse ? " reversed" : ""));
            race(track, reverse, 5);
            GamePlay& g = gp();
            EXPECT_EQ(g.SelectedTrackNo, track);
            EXPECT_TRUE(shown(*g.trackObjects(track, reverse == 1)));
            ASSERT_EQ(g.SelectedSpawnPoints.size(), 9u);
            for (const Ref<GameObject>& slot : g.SelectedSpawnPoints) {
                const std::optional<float> ground = groundUnder(slot->transform().position());
                ASSERT_TRUE(ground) << "a grid place off the road";
                EXPECT_NEAR(slot->transform().position().y - *ground, 0.6f, 0.05f);
            }
            ASSERT_FALSE(g.SelectedWaypointContainer.empty());
            for (const Ref<WaypointContainer>& route : g.SelectedWaypointContainer)
                for (int p = 0; p < route->count(); p += 5)
                    EXPECT_TRUE(groundUnder(route->point(p))) << "route point " << p << " off the road";
            EXPECT_EQ(scene().findObjectsOfType<ComputerDriver>().size(), 5u);
            EXPECT_NE(scene().findObjectOfType<RoadGuide>(), nullptr);
            EXPECT_GE(scene().findAllWithTag(tags::WaypointCollider).size(), 20u);
            if (isRoadTrack(track)) {
                EXPECT_EQ(scene().findAllWithTag(tags::Destination).size(), 1u);
                EXPECT_GT(scene().findObjectsOfType<AICarScript>().size(), 6u);
                EXPECT_FALSE(shown(g.LapInfoTxt));
            } else {
                EXPECT_TRUE(shown(g.LapInfoTxt));
                ASSERT_EQ(g.rallyPoints(track)->size(), 4u);
                for (const Ref<GameObject>& cp : *g.rallyPoints(track))
                    EXPECT_TRUE(cp && cp->activeInHierarchy() && cp->compareTag(tags::collider));
                EXPECT_EQ(scene().findObjectsOfType<AICarScript>().size(), 0u);
            }
            EXPECT_GT(g.timer, 30);
        }
}

// Twelve roads and twelve circuits, no two alike: their own names and looks, curves that turn
// through real bends, hills on most, and each of its own length or size.
TEST_F(CircuitRaceScene, TheTwentyFourTracksAreEachTheirOwn) {
    std::set<std::string> names, looks;
    int hilly = 0;
    std::vector<glm::vec3> sizes;  ///< length, and the width and depth of the box round each track
    for (int n = 1; n <= kRaceTracks; ++n) {
        SCOPED_TRACE(n);
        const TrackSpec& spec = table().track(n);
        const TrackPath path(spec);
        names.insert(spec.name);
        looks.insert(spec.theme + "/" + table().themeOf(spec).sky);
        float bend = 0, low = 1e9f, high = -1e9f;
        for (const PathSample& p : path.samples()) {
            bend = std::max(bend, std::fabs(path.turn(p.s, 200)));
            low = std::min(low, p.position.y);
            high = std::max(high, p.position.y);
        }
        EXPECT_GT(bend, 25) << "no real bend";
        EXPECT_GE(low, 0) << "below the ground";
        hilly += high - low > 4;
        const glm::vec2 box = path.maxCorner() - path.minCorner();
        const glm::vec3 size(path.length(), box.x, box.y);
        for (const glm::vec3& other : sizes)
            EXPECT_GT(glm::length(other - size), 10) << "the length and size of another track";
        sizes.push_back(size);
        EXPECT_GT(path.length(), 1000);
        if (spec.circuit()) {
            const glm::vec3 start = path.samples().front().position, end = path.samples().back().position;
            EXPECT_LT(glm::length(glm::vec2(start.x - end.x, start.z - end.z)), 2.5f)
                << "a circuit that does not close";
        }
    }
    EXPECT_EQ(names.size(), 24u);
    EXPECT_EQ(looks.size(), 24u);
    EXPECT_GE(hilly, 12);
}

TEST_F(CircuitRaceScene, ARaceRunsItsParTimeAndTheTrackThatWasAskedFor) {
    race(9, 1, 3);
    EXPECT_FLOAT_EQ(gp().timer, table().track(9).par);
    EXPECT_TRUE(gp().UseReverseTrack);
    EXPECT_TRUE(shown(gp().Track9ObjectsOpposite));
    // A stored track that does not exist races track 1 the normal way.
    race(31, 1, 3);
    EXPECT_EQ(gp().SelectedTrackNo, 1);
    EXPECT_TRUE(shown(gp().Track1Objects));
}

// The whole of the 144 levels is raced by `torvanta --headless --audit-races` (minutes of
// simulated racing). These two races are the fast check of the same road: a road track the
// opposite way through its traffic to its destination, and four laps of a lap circuit against
// eight opponents to the finishing order, both with the autopilot at the wheel, each to a result.
TEST_F(CircuitRaceScene, TheAutopilotRacesARoadTrackAndALapCircuitToTheirResults) {
    for (const int level : {7, 28}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const RaceParameters values = *fullTableValues(level);
        race(values.track, values.reverse, values.opponents, values.maxSpeed);
        platform().store.setInt(keys::CurrentLevel, level);
        GameObject* car = gp().CurrentPlayerVehicle.get();
        ASSERT_NE(car, nullptr);
        car->addComponent<Autopilot>();
        const double start = engine.time().time;
        while (!shown(gp().LevelComplete) && !shown(gp().LevelFailed) && engine.time().time - start < 600)
            engine.runFrame(0.02f);
        EXPECT_TRUE(shown(gp().LevelComplete) || shown(gp().LevelFailed)) << "no result after 600 s";
        engine.runFrame(0.02f);
        const RaceStopwatch* watch = scene().findObjectOfType<RaceStopwatch>();
        ASSERT_NE(watch, nullptr);
        EXPECT_GT(watch->raced(), 30);
        if (isLapCircuit(values.track)) {
            EXPECT_EQ(car->getComponent<RallyController>()->currentlap, 4);
            EXPECT_NE(gp().Carpositions[0], nullptr);
        }
    }
}

}  // namespace
}  // namespace tv::testing
