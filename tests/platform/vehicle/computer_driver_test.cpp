#include "vehicle_fixture.hpp"

#include "content/car_models.hpp"
#include "platform/vehicle/brake_zone.hpp"
#include "platform/vehicle/computer_driver.hpp"
#include "platform/vehicle/waypoint_container.hpp"

namespace tv::testing {
namespace {

/// A square circuit of 160 m sides, its corners as the route.
class ComputerDriverTest : public VehicleTest {
  protected:
    WaypointContainer& route() {
        GameObject& o = engine.scene().createObject("Route");
        auto& r = o.addComponent<WaypointContainer>();
        for (glm::vec3 p :
             {glm::vec3(0, 0, 160), glm::vec3(160, 0, 160), glm::vec3(160, 0, 0), glm::vec3(0, 0, 0)})
            r.addWaypoint(p);
        r.loop = true;
        return r;
    }
    ComputerDriver& opponent(WaypointContainer& r, bool reverse) {
        // Reversed, the route starts at its last point, the corner at the origin: start short of it.
        VehicleController& car = spawn(*findCarModel("Coupe"), {0, 0.6f, reverse ? -40.0f : 0.0f}, 0, "Car0");
        auto& driver = car.gameObject().addComponent<ComputerDriver>();
        driver.waypointsContainer = &r;
        driver.reversePath = reverse;
        driver.currentWaypoint = reverse ? r.count() - 1 : 0;
        return driver;
    }
};

TEST_F(ComputerDriverTest, LapsTheRouteEitherWayAndIgnoresThePlayersInput) {
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "reverse" : "forward");
        engine.loadSceneNow("Road", [](Scene&) {});
        road();
        WaypointContainer& r = route();
        ComputerDriver& driver = opponent(r, reverse);
        input().hold(0, 1, -1);  // a player's input must not reach a computer-driven car
        const int first = driver.currentWaypoint;
        seconds(2);
        EXPECT_EQ(driver.currentWaypoint, first);
        seconds(70);
        EXPECT_GE(driver.laps(), 1) << "went all the way round";
        const glm::vec3 p = driver.transform().position();
        EXPECT_LT(std::fabs(p.x - 80), 110.0f) << "stayed near the circuit";
        EXPECT_LT(std::fabs(p.z - 80), 110.0f);
        input().release();
    }
}

TEST_F(ComputerDriverTest, CanControlOffHoldsTheOpponent) {
    road();
    ComputerDriver& driver = opponent(route(), false);
    auto* car = driver.getComponent<VehicleController>();
    car->canControl = false;
    seconds(3);
    EXPECT_LT(car->speed(), 0.5f);
    car->canControl = true;
    seconds(3);
    EXPECT_GT(car->speed(), 20.0f);
}

TEST_F(ComputerDriverTest, PlansOnARouteHandedOverLaterAsOnOneItStartedWith) {
    // A straight run first, then a route of as many points with a hairpin just ahead: the plan
    // must read the new route's points and bends, not what it measured on the first.
    road();
    GameObject& o = engine.scene().createObject("Straight");
    auto& straight = o.addComponent<WaypointContainer>();
    for (float z : {0.0f, 400.0f, 800.0f, 1200.0f})
        straight.addWaypoint({0, 0, z});
    ComputerDriver& driver = opponent(straight, false);
    driver.currentWaypoint = 1;
    seconds(0.5f);
    const float onTheStraight = driver.targetSpeed();
    GameObject& h = engine.scene().createObject("Hairpin");
    auto& hairpin = h.addComponent<WaypointContainer>();
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(0, 0, 30), glm::vec3(6, 0, 30), glm::vec3(6, 0, 0)})
        hairpin.addWaypoint(p);
    driver.waypointsContainer = &hairpin;
    seconds(0.1f);
    EXPECT_LT(driver.targetSpeed(), 0.6f * onTheStraight) << "slows for the hairpin on the new route";
}

TEST_F(ComputerDriverTest, SlowsToTheBrakeZonesTargetSpeed) {
    road();
    GameObject& routeObject = engine.scene().createObject("Straight");
    auto& r = routeObject.addComponent<WaypointContainer>();
    for (int i = 1; i <= 10; ++i)
        r.addWaypoint({0, 0, 400.0f * static_cast<float>(i)});
    GameObject& zone = engine.scene().createObject("Hairpin");
    zone.transform().setPosition({0, 1, 600});
    zone.addComponent<BoxCollider>(glm::vec3(20, 4, 300), glm::vec3(0), true);
    auto& brake = zone.addComponent<BrakeZone>();
    EXPECT_EQ(brake.targetSpeed, 50.0f);
    ComputerDriver& driver = opponent(r, false);
    auto* car = driver.getComponent<VehicleController>();
    while (car->transform().position().z < 460)
        seconds(0.1f);
    EXPECT_GT(car->speed(), 90.0f) << "fast before the zone";
    float fastestLate = 0;
    while (car->transform().position().z < 740) {
        seconds(0.1f);
        // From top speed, brakes of about 1 g need some 120 m of the zone's 300.
        if (car->transform().position().z > 600)
            fastestLate = std::max(fastestLate, car->speed());
    }
    EXPECT_LT(fastestLate, 58.0f);
    seconds(6);
    EXPECT_GT(car->speed(), 80.0f) << "speeds up again after it";
}

// A hairpin of 20 m radius between two 200 m straights, its points 8 m apart round the bend, as
// the circuits' routes have them. Taken too fast, the car runs wide of the points at the apex:
// it must still count them as passed and carry on, never stop and turn back for one behind it.
TEST_F(ComputerDriverTest, RunsWideOfAHairpinAndCarriesOnWithoutTurningBack) {
    struct Case {
        const char* name;
        float cornerSpeed, cornerGrip;
    };
    for (const Case c : {Case{"planned", 60, 7}, Case{"too fast for it", 70, 12}}) {
        SCOPED_TRACE(c.name);
        engine.loadSceneNow("Road", [](Scene&) {});
        road();
        auto& r = engine.scene().createObject("Hairpin").addComponent<WaypointContainer>();
        for (float z = 24; z < 200; z += 24)
            r.addWaypoint({0, 0, z});
        for (int step = 0; step <= 8; ++step) {  // 180 degrees right about (20, 200) in 8 m steps
            const float a = glm::radians(22.5f * static_cast<float>(step));
            r.addWaypoint({20 - 20 * std::cos(a), 0, 200 + 20 * std::sin(a)});
        }
        for (float z = 176; z > 0; z -= 24)
            r.addWaypoint({40, 0, z});
        ComputerDriver& driver = opponent(r, false);
        driver.cornerSpeed = c.cornerSpeed;
        driver.cornerGrip = c.cornerGrip;
        auto* car = driver.getComponent<VehicleController>();
        int furthest = 0;
        float standing = 0, longestStand = 0;
        for (int step = 0; step < 60 * 50 && driver.laps() == 0; ++step) {
            seconds(0.02f);
            if (driver.laps() == 0) {
                EXPECT_GE(driver.currentWaypoint, furthest) << "turned back for a point it had passed";
            }
            furthest = std::max(furthest, driver.currentWaypoint);
            standing = step > 100 && car->speed() < 4 ? standing + 0.02f : 0;
            longestStand = std::max(longestStand, standing);
        }
        EXPECT_EQ(driver.laps(), 1) << "came out of the hairpin and down the other straight";
        EXPECT_LT(longestStand, 1.0f) << "never came to a stop";
        EXPECT_LT(driver.transform().position().z, 24.0f);
        EXPECT_NEAR(driver.transform().position().x, 40, 12) << "back on the line after the bend";
    }
}

// Whether the car is beyond a point follows the route as it stands: a point after it moved while
// the car waits beside it changes what "beyond" means at once.
TEST_F(ComputerDriverTest, APointCountsAsPassedByTheRouteAsItStandsNow) {
    road();
    auto& r = engine.scene().createObject("Bend").addComponent<WaypointContainer>();
    r.addWaypoint({0, 0, 0});
    r.addWaypoint({0, 0, 50});
    GameObject& after = r.addWaypoint({-100, 0, 50});  // a sharp left at the second point
    VehicleController& car = spawn(*findCarModel("Coupe"), {20, 0.6f, 52}, 0, "Car0");
    car.canControl = false;  // it stands 20 m to the right of the second point, 2 m further on
    auto& driver = car.gameObject().addComponent<ComputerDriver>();
    driver.waypointsContainer = &r;
    driver.currentWaypoint = 1;
    seconds(0.5f);
    EXPECT_EQ(driver.currentWaypoint, 1) << "the route turns left there: the car is not past the bend";
    after.transform().setPosition({0, 0, 100});  // now the road runs on straight
    seconds(0.1f);
    EXPECT_EQ(driver.currentWaypoint, 2) << "beyond the point on a straight road";
}

}  // namespace
}  // namespace tv::testing

namespace tv::testing {
namespace {

using WaypointContainerTest = VehicleTest;

// Drivers ask for the points every step, and the list is kept between changes of the scene:
// a point added, switched off or removed must show at once all the same.
TEST_F(WaypointContainerTest, ThePointsFollowTheContainersChildrenAsTheyChange) {
    engine.loadSceneNow("Road", [](Scene&) {});
    auto& route = engine.scene().createObject("Route").addComponent<WaypointContainer>();
    route.addWaypoint({0, 0, 10});
    GameObject& second = route.addWaypoint({0, 0, 20});
    EXPECT_EQ(route.count(), 2);
    EXPECT_EQ(route.point(1), glm::vec3(0, 0, 20));
    route.addWaypoint({0, 0, 30});
    EXPECT_EQ(route.count(), 3);
    second.setActive(false);
    EXPECT_EQ(route.count(), 2);
    EXPECT_EQ(route.point(1), glm::vec3(0, 0, 30));
    second.setActive(true);
    second.transform().setPosition({5, 0, 20});  // moving a point needs no new list
    EXPECT_EQ(route.point(1), glm::vec3(5, 0, 20));
    second.destroy();
    engine.runFrame(0);
    EXPECT_EQ(route.count(), 2);
    EXPECT_EQ(route.point(-1), glm::vec3(0, 0, 30));
}

}  // namespace
}  // namespace tv::testing
