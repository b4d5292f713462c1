// A road race with its traffic, raced twice with the same seed: its traffic goes between its
// wheels and its route as the racers come and go, and the race ends the same, car for car.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autopilot_switch.hpp"
#include "app/data_dir.hpp"
#include "app/game_setup.hpp"
#include "circuit/CarPositioning.hpp"
#include "circuit/GamePlay.hpp"
#include "platform/core/engine.hpp"
#include "platform/surface/platform.hpp"
#include "scenes/circuit_race_view.hpp"
#include "state/pref_keys.hpp"
#include "state/scene_names.hpp"
#include "traffic/traffic_detail.hpp"

namespace tv::testing {
namespace {

struct RoadRace {
    bool won = false;
    std::vector<int> progress;       ///< every racer's progress markers at the end
    float raced = 0;                 ///< seconds
    std::vector<glm::vec3> traffic;  ///< where each traffic car stands at the end
    int mostFar = 0;                 ///< most traffic cars moved along their routes at once
    int handedBack = 0;              ///< times a car went back to its wheels
    bool operator==(const RoadRace&) const = default;
};

RoadRace raceRoadTrack(uint32_t seed) {
    TemporaryDataDir scratch;
    GameSetup setup;
    setup.dataDir = scratch.path();
    setup.seed = seed;
    setup.adsAvailable = false;
    std::unique_ptr<Engine> engine = createGameEngine(setup);
    PrefStore& store = engine->platform().store;
    store.setInt(keys::TrackNumber, 1);
    store.setInt(keys::Reverse, 0);
    store.setInt(keys::TotalOpponents, 6);
    store.setInt(keys::MaxSpeed, 140);
    store.setInt(keys::MaxTourque, 6500);
    store.setInt(keys::AiMaxSpeed, 30);
    AutopilotSwitch::of(*engine).setOn(*engine, true);
    engine->loadSceneNow(scenes::MyScene);
    engine->runFrame(0);
    GamePlay* gp = engine->scene().findObjectOfType<GamePlay>();
    const TrafficDetail* detail = engine->scene().findObjectOfType<TrafficDetail>();
    EXPECT_NE(detail, nullptr);
    RoadRace race;
    if (!gp || !detail)
        return race;
    auto decided = [gp] {
        return (gp->LevelComplete && gp->LevelComplete->activeInHierarchy()) ||
               (gp->LevelFailed && gp->LevelFailed->activeInHierarchy());
    };
    int far = detail->farCount();
    while (!decided() && engine->time().time < 600) {
        engine->runFrame(0.02f);
        const int now = detail->farCount();
        race.mostFar = std::max(race.mostFar, now);
        race.handedBack += std::max(0, far - now);
        far = now;
    }
    engine->runFrame(0.02f);
    race.won = gp->LevelComplete && gp->LevelComplete->activeInHierarchy();
    for (const Ref<CarPositioning>& c : gp->CarPositioningScript)
        race.progress.push_back(c ? c->i : -1);
    if (const RaceStopwatch* watch = engine->scene().findObjectOfType<RaceStopwatch>())
        race.raced = watch->raced();
    for (const Ref<GameObject>& car : detail->cars)
        race.traffic.push_back(car ? car->transform().position() : glm::vec3(0));
    return race;
}

TEST(RoadRaceRepeat, TheSameSeedRacesTheSameRaceThroughTheSameTraffic) {
    const RoadRace first = raceRoadTrack(7);
    const RoadRace second = raceRoadTrack(7);
    ASSERT_EQ(first.progress.size(), 7u);  // the player and six opponents
    EXPECT_GT(first.raced, 30);
    EXPECT_GT(first.mostFar, static_cast<int>(first.traffic.size()) / 2);
    EXPECT_GT(first.handedBack, 0);  // racers drove up to far traffic
    EXPECT_EQ(first.won, second.won);
    EXPECT_EQ(first.progress, second.progress);
    EXPECT_EQ(first.raced, second.raced);
    EXPECT_EQ(first.traffic, second.traffic);
    EXPECT_EQ(first.handedBack, second.handedBack);
}

}  // namespace
}  // namespace tv::testing
