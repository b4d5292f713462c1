#include "circuit/CarPositioning.hpp"
#include "circuit/GamePlay.hpp"
#include "circuit/RallyController.hpp"
#include "circuit/race_track.hpp"
#include "platform/vehicle/computer_driver.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/waypoint_container.hpp"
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
    void race(int track, int reverse, int opponents) {
        PrefStore& store = platform().store;
        store.setInt(keys::TrackNumber, track);
        store.setInt(keys::Reverse, reverse);
        store.setInt(keys::TotalOpponents, opponents);
        store.setInt(keys::MaxSpeed, 140);
        store.setInt(keys::MaxTourque, 6500);
        store.setInt(keys::AiMaxSpeed, 30);
        ASSERT_TRUE(engine.loadSceneNow(scenes::MyScene));
        engine.runFrame(0);
    }
    GamePlay& gp() { return *scene().findObjectOfType<GamePlay>(); }
};

TEST_F(CircuitRaceScene, Probe) {
    race(1, 0, 4);
    std::printf("traffic %zu opponents %zu\n", scene().findObjectsOfType<AICarScript>().size(),
                scene().findObjectsOfType<ComputerDriver>().size());
    std::printf("traffic route points %d %d\n", gp().SelectedTrafficWaypointContainer1->count(),
                gp().SelectedTrafficWaypointContainer2->count());
    for (AICarScript* car : scene().findObjectsOfType<AICarScript>())
        std::printf("  %s at %.1f %.1f %.1f path %zu\n", car->gameObject().name().c_str(),
                    car->transform().position().x, car->transform().position().y,
                    car->transform().position().z, car->path.size());
    std::printf("objects %zu\n", scene().objects().size());
}

}  // namespace
}  // namespace tv::testing
