/*
 * Loads races by track number, stored direction and number of opponents, then reads what start-up
 * picked and built: scenery, spawn points, routes, traffic and cars. The fixture's options and the
 * store take effect while a race loads, so a test sets them before calling loadRace. Each load
 * puts a new race in place, which is why race() and player() are asked again afterwards.
 */
#include "race_fixture.hpp"

namespace tv::testing {
namespace {

using RouteChoiceTest = RaceTest;

std::vector<std::string> routeNames(const GamePlay::Routes& routes) {
    std::vector<std::string> names;
    for (const Ref<WaypointContainer>& r : routes)
        names.push_back(r ? r->gameObject().path() : "<none>");
    return names;
}

TEST_F(RouteChoiceTest, RoadTrackFiveTheOtherWayTakesItsOppositeGridTrafficAndScenery) {
    loadRace(5, 1, 3);
    GamePlay& gp = race();
    EXPECT_EQ(gp.SelectedSpawnPoints, gp.Track5spawnpointsOpposite);
    EXPECT_EQ(gp.SelectedTrafficWaypointContainer1, gp.TrafficTrack5Waypoints1Opposite);
    EXPECT_EQ(gp.SelectedTrafficWaypointContainer2, gp.TrafficTrack5Waypoints2Opposite);
    // The opponents' routes stay those of the normal direction, unlike the grid and the traffic,
    // so each driver has to carry the direction itself.
    EXPECT_EQ(routeNames(gp.SelectedWaypointContainer), routeNames(gp.Track5WayPionts));
    EXPECT_TRUE(shown(gp.Track5ObjectsOpposite));
    EXPECT_FALSE(shown(gp.Track5Objects));
    EXPECT_FALSE(shown(gp.LapInfoTxt));
    // The opponents drive the same routes from their last point back.
    for (int i = 0; i < 3; ++i) {
        auto* driver = opponent(i)->getComponent<ComputerDriver>();
        EXPECT_TRUE(driver->reversePath);
        EXPECT_EQ(driver->currentWaypoint, options.routePoints - 1);
    }
    // Exactly one scenery object is switched on in the whole race.
    int on = 0;
    // Asks for both directions of tracks 1 to 24. trackObjects gives null where there is no object
    // for that direction, and those are skipped. The sum catches scenery left on from another
    // track as well as none at all.
    for (int n = 1; n <= 24; ++n)
        for (bool opposite : {false, true})
            if (Ref<GameObject>* objects = gp.trackObjects(n, opposite))
                on += shown(*objects);
    EXPECT_EQ(on, 1);
}

TEST_F(RouteChoiceTest, TracksOneAndThreeTheOtherWaySwitchOnTheirOwnOppositeObjects) {
    loadRace(1, 1);
    EXPECT_TRUE(shown(race().Track1OppositeObjects));
    EXPECT_FALSE(shown(race().Track1Objects));
    loadRace(3, 1);
    GamePlay& gp = race();
    EXPECT_TRUE(shown(gp.Track3ObjectsOppposite));
    EXPECT_EQ(gp.SelectedTrafficWaypointContainer2, gp.TrafficTrack3Waypoints2Oppsosite);
    EXPECT_EQ(gp.SelectedSpawnPoints, gp.Track3spawnpointsOpposite);
}

TEST_F(RouteChoiceTest, RoadTracksInTheNormalDirectionStartOnTheirFirstWaypoint) {
    loadRace(8, 0, 2);
    GamePlay& gp = race();
    EXPECT_TRUE(shown(gp.Track8Objects));
    EXPECT_EQ(gp.SelectedSpawnPoints, gp.Track8spawnpoints);
    EXPECT_EQ(gp.SelectedTrafficWaypointContainer1, gp.TrafficTrack8Waypoints1);
    for (int i = 0; i < 2; ++i) {
        auto* driver = opponent(i)->getComponent<ComputerDriver>();
        EXPECT_FALSE(driver->reversePath);
        EXPECT_EQ(driver->currentWaypoint, 0);
    }
}

TEST_F(RouteChoiceTest, LapCircuitFourteenShowsTheLapCounterAndHasNoTraffic) {
    loadRace(14, 0, 4);
    GamePlay& gp = race();
    // Traffic is switched on for this race, so the empty container and the zero count below come
    // from the track and not from the setting.
    ASSERT_TRUE(gp.UseTraffic);
    EXPECT_TRUE(shown(gp.LapInfoTxt));
    EXPECT_TRUE(shown(gp.Track14Objects));
    EXPECT_EQ(gp.SelectedSpawnPoints, gp.Track14spawnpoints);
    EXPECT_FALSE(gp.SelectedTrafficWaypointContainer1);
    EXPECT_EQ(scene().findObjectsOfType<AICarScript>().size(), 0u);
}

// A lap circuit the other way round, or a track the race does not have, would leave the cars
// nowhere to start: the race runs the closest it can, and says so.
TEST_F(RouteChoiceTest, AnUnraceableTrackFallsBackToOneItCanRaceAndSaysSo) {
    struct Case {
        int track, reverse, raced;
        bool opposite;
    };
    // Track 17 reversed keeps its number but runs forwards; 0, 25 and -3 become track 1 forwards,
    // even where reverse was asked. Track 9 reversed is raced as asked.
    for (const Case c : {Case{17, 1, 17, false}, Case{0, 0, 1, false}, Case{25, 1, 1, false},
                         Case{-3, 1, 1, false}, Case{9, 1, 9, true}}) {
        SCOPED_TRACE(c.track);
        // A warning left from the previous case could otherwise satisfy the search below.
        engine.log().clear();
        loadRace(c.track, c.reverse, 2);
        GamePlay& gp = race();
        EXPECT_EQ(gp.SelectedTrackNo, c.raced);
        EXPECT_EQ(gp.UseReverseTrack, c.opposite);
        ASSERT_NE(player(), nullptr);
        EXPECT_EQ(player()->transform().position(), gridPoint(c.raced, c.opposite, options.gridPoints - 1));
        bool said = false;
        for (const LogLine& line : engine.log().lines())
            said = said || (line.level == LogLevel::Warning &&
                            line.text.find(std::to_string(c.track)) != std::string::npos);
        // A warning is due exactly when track or direction was changed. For 17 reversed the number
        // matches but the direction differs, so one is expected; for 9 reversed both match, so
        // none is.
        EXPECT_EQ(said, c.raced != c.track || c.opposite != (c.reverse == 1));
    }
}

TEST_F(RouteChoiceTest, AStoredDirectionOtherThanZeroOrOneLeavesTheScenesDirection) {
    // The scene is preset to the opposite direction, so that a stored 7 wrongly taken as the
    // normal direction would be noticed.
    options.extra = [](Scene&, GamePlay& gp) { gp.UseReverseTrack = true; };
    loadRace(4, 7);
    EXPECT_TRUE(race().UseReverseTrack);
    EXPECT_TRUE(shown(race().Track4ObjectsOpposite));
}

using SpawningTest = RaceTest;

TEST_F(SpawningTest, ThePlayerStartsAtTheBackOfTheGridAndOpponentIOnPointI) {
    loadRace(2, 0, 3);
    GamePlay& gp = race();
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->name(), names::Player);
    EXPECT_EQ(player()->transform().position(), gridPoint(2, false, options.gridPoints - 1));
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(opponent(i), nullptr) << i;
        EXPECT_EQ(opponent(i)->transform().position(), gridPoint(2, false, i));
        VehicleController* c = gp.AIVehicleScripts[static_cast<std::size_t>(i)].get();
        EXPECT_EQ(c, opponent(i)->getComponent<VehicleController>());
        EXPECT_FLOAT_EQ(c->maxSpeed, 150);
        EXPECT_FLOAT_EQ(c->engineTorque, 7000);
    }
    EXPECT_EQ(opponent(3), nullptr);
}

TEST_F(SpawningTest, FiveOpponentsOverTwoRoutesTakeThemInTurn) {
    loadRace(6, 0, 5);
    const GamePlay::Routes& routes = race().Track6WayPionts;
    ASSERT_EQ(routes.size(), 2u);
    // Opponent i takes route i modulo 2, so the fifth one, i = 4, is back on route 0.
    const std::size_t expected[] = {0, 1, 0, 1, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(opponent(i)->getComponent<ComputerDriver>()->waypointsContainer.get(),
                  routes[expected[i]].get())
            << i;
}

TEST_F(SpawningTest, WithNoOpponentsOnlyThePlayerAndTheTrafficRace) {
    loadRace(2, 0, 0);
    GamePlay& gp = race();
    EXPECT_TRUE(gp.AIVehicleScripts.empty());
    EXPECT_EQ(scene().findObjectsOfType<ComputerDriver>().size(), 0u);
    EXPECT_NE(player(), nullptr);
    EXPECT_GT(scene().findObjectsOfType<AICarScript>().size(), 0u);
    EXPECT_EQ(gp.Carpositions.size(), 1u);
}

TEST_F(SpawningTest, TrafficTakesEveryFourthWaypointOfBothRoutes) {
    loadRace(7, 0, 2);
    GamePlay& gp = race();
    std::vector<AICarScript*> traffic = scene().findObjectsOfType<AICarScript>();
    ASSERT_EQ(traffic.size(), 6u);  // points 0, 4 and 8 of two routes of 10
    const int starts[] = {0, 4, 8, 0, 4, 8};
    for (std::size_t k = 0; k < traffic.size(); ++k) {
        AICarScript& car = *traffic[k];
        // Cars come in spawning order, the first route's three before the second's. For k = 4 that
        // means the second route and starting point 4, with the car already heading for node 5.
        const WaypointContainer& route = k < 3 ? *gp.TrafficTrack7Waypoints1 : *gp.TrafficTrack7Waypoints2;
        EXPECT_EQ(car.PathGroup.get(), &route.gameObject());
        // Standing on its own node, each has already moved on to the one after it.
        EXPECT_EQ(car.currentPathobj, starts[k] + 1);
        EXPECT_FLOAT_EQ(car.topSpeed, 30);
        EXPECT_EQ(car.transform().position(), route.point(starts[k]));
        EXPECT_EQ(car.gameObject().name().rfind(names::TrafficCarPrefix, 0), 0u);
    }
}

TEST_F(SpawningTest, TrafficIsSpawnedOnlyWhenTheRaceUsesIt) {
    options.extra = [](Scene&, GamePlay& gp) { gp.UseTraffic = false; };
    loadRace(7, 0, 2);
    EXPECT_EQ(scene().findObjectsOfType<AICarScript>().size(), 0u);
}

// The field is the smallest of the number asked for, the cars there are, and the grid points less
// the player's. With 6 asked and 4 cars, 4 race; with 11 asked and 12 cars, the grid is the limit.
TEST_F(SpawningTest, TheRaceFieldsNoMoreOpponentsThanItHasCarsAndGridPointsFor) {
    options.opponentCars = 4;
    loadRace(2, 0, 6);
    EXPECT_EQ(race().TotalAIVehcles, 4);
    EXPECT_EQ(race().Carpositions.size(), 5u);
    EXPECT_EQ(opponent(4), nullptr);
    options.opponentCars = 12;
    loadRace(2, 0, 11);
    EXPECT_EQ(race().TotalAIVehcles, options.gridPoints - 1);
    EXPECT_EQ(race().AIVehicleScripts.size(), static_cast<std::size_t>(options.gridPoints - 1));
}

TEST_F(SpawningTest, ThePlayerRacesTheStoredCarOnlyOnceItIsUnlocked) {
    struct Case {
        int stored, flag;
        const char* raced;
    };
    // Car 0 needs no flag, while car 1 is raced only with the flags set and gives way to the Hatch
    // otherwise. The indexes 9 and -1 give the Hatch even with the flags set.
    for (const Case c : {Case{0, 0, "Hatch"}, Case{1, 0, "Hatch"}, Case{1, 1, "Sedan"}, Case{2, 1, "Coupe"},
                         Case{9, 1, "Hatch"}, Case{-1, 1, "Hatch"}}) {
        SCOPED_TRACE(c.stored);
        platform().store.setInt(keys::SelectedVehicle, c.stored);
        platform().store.setInt(keys::L6U, c.flag);
        platform().store.setInt(keys::L10U, c.flag);
        loadRace(1);
        EXPECT_NE(player()->findChild(c.raced), nullptr);
    }
}

}  // namespace
}  // namespace tv::testing
