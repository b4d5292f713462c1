/*
 * Lets the autopilot drive simulated roads and checks where the car ends up, how fast it went and
 * what it touched. The level tests set extraRoad first and then call engage(), which loads the
 * level, builds the road and adds the pilot to the player. The circuit tests load a bare scene
 * with a guide line of their own, and the last one questions the RoadGuide with no car at all.
 * Driving runs in fixed steps of 0.02 s, so durations are simulated time.
 */
#include <cmath>

#include "content/car_look.hpp"
#include "level/AiCarsController.hpp"
#include "platform/audio/audio_source.hpp"
#include "player/Horn_script.hpp"
#include "player/autopilot.hpp"
#include "player/road_guide.hpp"
#include "support/level_fixture.hpp"
#include "traffic/TrafficController.hpp"

namespace tv::testing {
namespace {

constexpr float kLane = 3.5f;
// Heading turns from +z towards +x: at 0 degrees forward is (0, 0, 1) and right is (1, 0, 0). Both
// have length 1, which along() and across() depend on to give distances.
const glm::vec3 kForward =
    glm::vec3(std::sin(glm::radians(kRoadHeading)), 0, std::cos(glm::radians(kRoadHeading)));
const glm::vec3 kRight = glm::vec3(kForward.z, 0, -kForward.x);
const glm::vec3 kStart{20, 0, 0};  ///< level 1's start in the level fixture

// Turns road coordinates into a world position: s units ahead of the start, x to the right of the
// centre line, y up.
glm::vec3 onRoad(float s, float x, float y = 0) {
    return kStart + kForward * s + kRight * x + glm::vec3(0, y, 0);
}

/// A three-lane road through the fixture's first level, and the horn button of a level.
class AutopilotOnTheRoad : public LevelTest {
  protected:
    AutopilotOnTheRoad() {
        // Stored now and run while the level loads. It looks at extraRoad at that moment, so a
        // test can still fill it in after the fixture is constructed.
        options.extra = [this](Scene& s, GameMangerScript&) {
            GameObject& guideObject = s.createObject("RoadGuide");
            // Two points make the straight centre line, from 100 units behind the start to 1800
            // ahead.
            GameObject& line = s.createObject("CentreLine", &guideObject);
            for (float along : {-100.0f, 1800.0f})
                s.createObject("Point", &line).transform().setPosition(onRoad(along, 0));
            auto& guide = guideObject.addComponent<RoadGuide>();
            guide.PathGroup = &line;
            // Listed from left to right, so lane index 1 is the centre line. Traffic lanes count
            // -1, 0, 1 instead.
            guide.laneOffsets = {-kLane, 0, kLane};
            GameObject& horn = s.createObject("HornButton", s.findPath("RCCCanvas"));
            horn.addComponent<RectTransform>().place({1, 0.5f}, {-100, 0}, {120, 120});
            horn.addComponent<Image>();
            horn.addComponent<Button>().addBinding(horn.addComponent<Horn_script>(), "HornOn");
            horn.addComponent<AudioSource>().clip = "horn";
            // Clear of the fixture's other boxes, which all sit in the middle of the screen.
            s.findPath("RCCCanvas/NOSButtob")
                ->getComponent<RectTransform>()
                ->place({1, 0}, {-100, 100}, {100, 100});
            if (extraRoad)
                extraRoad(s);
        };
    }

    /// A traffic car in `lane` (-1, 0, 1), `ahead` units along the road, at `speed`.
    static GameObject& trafficCar(Scene& s, int lane, float ahead, float speed) {
        GameObject& car = s.createObject("TrafficCar");
        car.setTag("Traffic");
        car.setLayer(gameLayers::Traffic);
        car.transform().setPositionAndRotation(onRoad(ahead, lane * kLane, 0.6f),
                                               eulerToQuat({0, kRoadHeading, 0}));
        car.addComponent<BoxCollider>(glm::vec3(1.8f, 1.3f, 4.4f), glm::vec3(0, 0.1f, 0));
        // The path has one point, 3000 units along the car's own lane, so the car drives straight
        // on.
        GameObject& path = s.createObject("Path");
        s.createObject("End", &path).transform().setPosition(onRoad(3000, lane * kLane, 0.6f));
        auto& driver = car.addComponent<TrafficController>();
        driver.PathGroup = &path;
        driver.carSpeeddddd = speed;
        driver.currentSpeed = speed;
        driver.AITrafficTag = "Traffic";
        return car;
    }

    // Undo onRoad(): the dot product with each axis gives back s and x, and height drops out.
    float along(const GameObject& o) const { return glm::dot(o.transform().position() - kStart, kForward); }
    float across(const GameObject& o) const { return glm::dot(o.transform().position() - kStart, kRight); }

    // Whatever the road needs must be set before this call, since the level is built inside it.
    Autopilot& engage() {
        loadLevel(scenes::Level1, 1);
        return player()->addComponent<Autopilot>();
    }

    std::function<void(Scene&)> extraRoad;
};

TEST_F(AutopilotOnTheRoad, OnAnEmptyRoadItKeepsToItsLaneAtTheCarsTopSpeed) {
    Autopilot& pilot = engage();
    step(4.4f + 25, 0.02f);
    EXPECT_NEAR(across(*player()), 0, 0.3f);
    EXPECT_GT(car()->speed(), car()->maxSpeed * 0.92f);
    EXPECT_NEAR(player()->transform().heading(), kRoadHeading, 1.5f);
    EXPECT_EQ(pilot.lane(), 1);
}

TEST_F(AutopilotOnTheRoad, ItMovesOverToPassASlowCarAndNeverTouchesIt) {
    GameObject* slow = nullptr;
    extraRoad = [&](Scene& s) { slow = &trafficCar(s, 0, 120, 8); };
    engage();
    float closest = 1e9f;
    // Steps by hand, 1500 frames or 30 seconds, because the gap has to be measured after each
    // frame; a look at the end would miss a touch on the way past. The gap runs between the two
    // cars' positions, not their bodywork.
    for (int i = 0; i < 50 * 30; ++i) {
        engine.runFrame(0.02f);
        closest =
            std::min(closest, glm::length(player()->transform().position() - slow->transform().position()));
    }
    EXPECT_GT(along(*player()), along(*slow) + 50) << "passed it";
    EXPECT_GT(closest, 2.5f);
    // The count reads 5 while nothing has been hit, so this checks that it has not changed.
    EXPECT_EQ(gm().TotalHits, 5) << "no hit";
}

TEST_F(AutopilotOnTheRoad, BoxedInItFollowsWithoutTouchingAndSoundsTheHorn) {
    std::vector<GameObject*> wall;
    // Three cars abreast at one speed leave no lane to pass in. They are stored left to right, so
    // wall[1] is the car in the player's lane.
    extraRoad = [&](Scene& s) {
        for (int lane : {-1, 0, 1})
            wall.push_back(&trafficCar(s, lane, 150, 9));
    };
    Autopilot& pilot = engage();
    step(4.4f + 40, 0.02f);
    EXPECT_LT(along(*player()), along(*wall[1]) - 4) << "still behind the cars";
    EXPECT_GT(along(*player()), along(*wall[1]) - 40) << "and close behind them";
    // speed() is in km/h and the traffic speed in units per second, hence the 3.6: following at 9
    // is about 32 km/h.
    EXPECT_NEAR(car()->speed() / 3.6f, 9, 2);
    EXPECT_EQ(gm().TotalHits, 5);
    EXPECT_GT(pilot.hornTaps(), 0);
    EXPECT_TRUE(pilot.boxedIn());
}

TEST_F(AutopilotOnTheRoad, ItLeavesALaneClosedAheadAndGetsPastTheClosure) {
    GameObject* closure = nullptr;
    extraRoad = [&](Scene& s) {
        closure = &s.createObject("RoadWorks");
        closure->setTag("Crash");
        closure->transform().setPositionAndRotation(onRoad(300, 0, 1), eulerToQuat({0, kRoadHeading, 0}));
        // The box is 36 long and centred at 300, so it closes the middle lane from 282 to 318. At
        // 2.8 wide it stays inside the 3.5 lane and leaves both neighbours open.
        closure->addComponent<BoxCollider>(glm::vec3(2.8f, 2, 36), glm::vec3(0), true);
    };
    engage();
    step(4.4f + 25, 0.02f);
    EXPECT_GT(along(*player()), 400);
    // The flag is still true as long as the level has not failed, so true is the good outcome
    // here.
    EXPECT_TRUE(gm().LevelFailedCallOnce) << "did not run into the closed stretch";
}

TEST_F(AutopilotOnTheRoad, ItFiresTheNitroWhenTheRoadAheadIsClear) {
    Autopilot& pilot = engage();
    step(4.4f + 12, 0.02f);
    EXPECT_GE(pilot.nitroTaps(), 1);
    EXPECT_TRUE(gm().FillBool) << "the gauge drains: the tap reached the nitro button";
}

TEST_F(AutopilotOnTheRoad, SwitchedOffItLetsGoOfTheControls) {
    Autopilot& pilot = engage();
    step(4.4f + 3, 0.02f);
    EXPECT_TRUE(platform().driving.holding());
    pilot.setEnabled(false);
    // No step runs in between, so the controls must be let go inside setEnabled() itself.
    EXPECT_FALSE(platform().driving.holding());
    EXPECT_EQ(platform().driving.held().throttle, 0);
}

/// A round track and a car with no level rules: the autopilot on a circuit.
class AutopilotOnACircuit : public GameTest {};

TEST_F(AutopilotOnACircuit, ItGoesRoundABendInItsLaneSlowingForIt) {
    constexpr float kRadius = 90;
    VehicleController* driven = nullptr;
    load("Circuit", [&](Scene& s) {
        GameObject& ground = s.createObject("Ground");
        ground.setLayer(gameLayers::Ground);
        // The box is 1 thick and centred at -0.5, which puts its top at height 0.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>(glm::vec3(1000, 1, 1000));
        GameObject& line = s.createObject("RacingLine");
        for (int i = 0; i < 48; ++i) {
            const float a = glm::two_pi<float>() * static_cast<float>(i) / 48;
            // Counter-clockwise seen from above: heading falls, the car turns left.
            s.createObject("P", &line)
                .transform()
                .setPosition({kRadius * std::cos(a), 0, kRadius * std::sin(a)});
        }
        auto& guide = s.createObject("RoadGuide").addComponent<RoadGuide>();
        guide.PathGroup = &line;
        guide.loop = true;
        guide.laneOffsets = {0};
        // Starts on the line's first point, (90, 0, 0). Heading 0 faces +z, which is the direction
        // the circle runs there.
        GameObject* car = s.instantiate(dressedCarPrefab(*findCarModel("Sedan")), {kRadius, 0.6f, 0},
                                        eulerToQuat({0, 0, 0}));
        car->setName("Player");
        car->addComponent<Autopilot>();
        driven = car->getComponent<VehicleController>();
    });
    float worst = 0, fastest = 0, travelled = 0;
    glm::vec3 last = driven->transform().position();
    for (int i = 0; i < 50 * 40; ++i) {
        engine.runFrame(0.02f);
        const glm::vec3 p = driven->transform().position();
        travelled += glm::length(p - last);
        last = p;
        // The first 5 seconds are left out of the worst distance, while the car gets going and
        // settles. Top speed and distance count from the start; one lap is about 565 units.
        if (i > 50 * 5)
            worst = std::max(worst, std::fabs(glm::length(glm::vec2(p.x, p.z)) - kRadius));
        fastest = std::max(fastest, driven->speed());
    }
    EXPECT_LT(worst, 2.0f) << "kept to the line";
    EXPECT_GT(travelled, glm::two_pi<float>() * kRadius) << "more than a lap";
    EXPECT_LT(fastest, driven->maxSpeed * 0.9f) << "slowed for the bend";
}

// A bend far down the road must not slow the car yet: only as much as braking to it from here
// needs. Right before it, the bend's own speed holds.
TEST_F(AutopilotOnACircuit, ItPlansEachBendWithTheRoadLeftToBrakeForIt) {
    constexpr float kRadius = 30, kStraight = 400, kCornering = 16, kBraking = 6;
    RoadGuide* guide = nullptr;
    load("Bend", [&](Scene& s) {
        GameObject& line = s.createObject("RacingLine");
        for (float z = 0; z < kStraight; z += 8)
            s.createObject("P", &line).transform().setPosition({0, 0, z});
        for (int i = 0; i <= 12; ++i) {  // a right-angle bend to the right, 3.9 m between points
            // Twelve steps of 7.5 degrees. The arc begins at the end of the straight facing +z and
            // ends 30 further along both x and z, facing +x.
            const float a = glm::half_pi<float>() * static_cast<float>(i) / 12;
            s.createObject("P", &line)
                .transform()
                .setPosition({kRadius - kRadius * std::cos(a), 0, kStraight + kRadius * std::sin(a)});
        }
        for (float x = kRadius + 8; x < kRadius + 200; x += 8)
            s.createObject("P", &line).transform().setPosition({x, 0, kStraight + kRadius});
        guide = &s.createObject("RoadGuide").addComponent<RoadGuide>();
        guide->PathGroup = &line;
        guide->laneOffsets = {0};
    });
    // No frame runs in this test, so the guide is built by hand before it is asked.
    guide->build();
    const float bend = std::sqrt(kCornering * kRadius);  // some 22 m/s
    struct Case {
        float s, expected, tolerance;
    };
    // The bend allows sqrt(16 * 30), about 21.9. From 100 before it, braking at 6 allows sqrt(480
    // + 2 * 6 * 100), about 41. From 0 the bend is 400 away, beyond the 150 looked at, and 1e9
    // means no limit.
    for (const Case c :
         {Case{kStraight - 2, bend, 3}, Case{kStraight - 100, std::sqrt(bend * bend + 2 * kBraking * 100), 4},
          Case{0, 1e9f, 1}}) {
        SCOPED_TRACE(c.s);
        const float allowed = guide->speedForBendsAhead(c.s, 150, kCornering, kBraking);
        if (c.expected >= 1e9f)
            EXPECT_EQ(allowed, 1e9f) << "no bend within reach";
        else
            EXPECT_NEAR(allowed, c.expected, c.tolerance);
    }
}

}  // namespace
}  // namespace tv::testing
