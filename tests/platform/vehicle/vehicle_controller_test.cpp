/*
 * Drives cars through a physics world and checks their speed, gears, braking and steering and the
 * ways a car is put back on its wheels. A test sets the input with hold(), whose arguments are
 * throttle, brake and steering, runs frames and then reads the controller; the input stays held
 * until it is changed or released. Speeds are in km/h, while the rigid body's velocity is in m/s.
 * Tests that drive several cars one after another load a fresh scene for each.
 */
#include "vehicle_fixture.hpp"

#include "content/car_models.hpp"
#include "platform/core/type_info.hpp"

namespace tv::testing {
namespace {

class VehicleControllerTest : public VehicleTest {};

TEST_F(VehicleControllerTest, FullThrottleReachesEachTemplatesTopSpeedAndNeverExceedsIt) {
    for (const CarSpec& model : carModels()) {
        SCOPED_TRACE(model.name);
        VehicleController& car = onFreshRoad(model);
        input().hold(1, 0, 0);
        float fastest = 0;
        int topGear = 0;
        for (int i = 0; i < 60 * 50; ++i) {
            engine.runFrame(kStep);
            fastest = std::max(fastest, car.speed());
            topGear = std::max(topGear, car.currentGear());
        }
        // The highest speed of the whole 60 s run is held against the limit, so a brief overshoot
        // fails too. The final speed need only come within 3 %, such as 194 for a limit of 200.
        EXPECT_LE(fastest, model.maxSpeed);
        EXPECT_GE(car.speed(), model.maxSpeed * 0.97f);
        EXPECT_EQ(topGear, car.gears) << "shifted up through every gear";
        EXPECT_NEAR(car.speed(), glm::length(car.rigidbody()->velocity()) * 3.6f, 1e-3f);
        input().release();
    }
}

// The gear box is worked out from its settings once: settings changed on the way must be driven by.
TEST_F(VehicleControllerTest, TheGearsFollowTheirSettingsChangedOnTheWay) {
    VehicleController& car = player();
    input().hold(1, 0, 0);
    // Clears topGear first, so it reports the highest gear of this stretch alone. A failed
    // assertion in here leaves only the lambda, not the test.
    const auto driveFor = [&](float s, int& topGear) {
        topGear = 0;
        for (int i = 0; i < static_cast<int>(s / kStep); ++i) {
            engine.runFrame(kStep);
            topGear = std::max(topGear, car.currentGear());
            ASSERT_GE(car.engineRPM(), car.minEngineRPM - 1e-3f);
            ASSERT_LE(car.engineRPM(), car.maxEngineRPM + 1e-3f);
        }
    };
    int topGear = 0;
    driveFor(25, topGear);
    ASSERT_EQ(topGear, car.gears);
    // The speeds are read here, before the loop changes car.maxSpeed, so both halved entries mean
    // half the original speed.
    const struct {
        int gears;
        float maxSpeed;
    } settings[] = {{3, car.maxSpeed}, {8, car.maxSpeed}, {8, car.maxSpeed * 0.5f}, {5, car.maxSpeed * 0.5f}};
    for (const auto& setting : settings) {
        car.gears = setting.gears;
        car.maxSpeed = setting.maxSpeed;
        driveFor(15, topGear);
        // topGear covers every frame since the change: when 8 gears become 5, a single frame in
        // gear 6 would already fail.
        EXPECT_EQ(topGear, setting.gears) << setting.gears << " gears, " << setting.maxSpeed << " km/h";
        EXPECT_EQ(car.currentGear(), setting.gears) << "in top gear at top speed";
        EXPECT_NEAR(car.speed(), setting.maxSpeed, setting.maxSpeed * 0.05f);
    }
}

TEST_F(VehicleControllerTest, HeavierAndWeakerMakesAccelerateMoreSlowly) {
    auto timeTo100 = [this](const char* make) {
        engine.loadSceneNow("Road", [](Scene&) {});
        VehicleController& car = player(make);
        input().hold(1, 0, 0);
        float t = 0;
        // The 60 s cap ends the loop for a car that never gets to 100.
        while (car.speed() < 100 && t < 60) {
            engine.runFrame(kStep);
            t += kStep;
        }
        input().release();
        return t;
    };
    EXPECT_LT(timeTo100("Super"), timeTo100("Sedan"));
    EXPECT_LT(timeTo100("Sedan"), timeTo100("Truck"));
}

TEST_F(VehicleControllerTest, BrakingStopsTheCarAndHoldingBrakeThenBacksUp) {
    VehicleController& car = player();
    input().hold(1, 0, 0);
    seconds(6);
    ASSERT_GT(car.speed(), 60);
    const float zBefore = car.transform().position().z;
    input().hold(0, 1, 0);
    float lowest = car.speed();
    // 250 frames are 5 s. The loop also ends once the car is nearly still, before the held brake
    // can reverse it.
    for (int i = 0; i < 250 && car.forwardSpeed() > 0.5f; ++i) {
        engine.runFrame(kStep);
        lowest = std::min(lowest, car.speed());
    }
    EXPECT_LT(car.forwardSpeed(), 0.5f) << "stopped within 5 s";
    EXPECT_LT(car.transform().position().z - zBefore, 120.0f);
    seconds(3);
    EXPECT_LT(car.forwardSpeed(), -5.0f) << "the brake held at a standstill reverses";
    EXPECT_EQ(car.currentGear(), -1);
    input().release();
}

TEST_F(VehicleControllerTest, BrakesStopEveryMakeAtAboutOneG) {
    for (const CarSpec& model : carModels()) {
        SCOPED_TRACE(model.name);
        VehicleController& car = onFreshRoad(model);
        input().hold(1, 0, 0);
        for (int i = 0; i < 60 * 50 && car.speed() < 100; ++i)
            engine.runFrame(kStep);
        ASSERT_GE(car.speed(), 100.0f);
        const float before = car.speed();
        input().hold(0, 1, 0);
        seconds(1.0f);
        // The speed lost in exactly one second, turned from km/h to m/s and divided by gravity. A
        // drop from 100 to 65 gives 35 / 3.6 / 9.81, or about 0.99 g.
        const float g = (before - car.speed()) / 3.6f / 9.81f;
        EXPECT_GT(g, 0.85f);
        EXPECT_LT(g, 1.15f);
        EXPECT_GT(car.transform().up().y, 0.95f) << "stays on its wheels";
        input().release();
    }
}

TEST_F(VehicleControllerTest, LettingGoWhileReversingCoastsDownAsDrivingForwardDoesAndShowsReverse) {
    // Reverse up to its top speed under the brake, or forward to the same speed, then let go.
    struct Run {
        float start = 0, after5 = 0, after10 = 0;
        bool gearsRight = true;
    };
    auto coast = [this](bool backwards) {
        engine.loadSceneNow("Road", [](Scene&) {});
        VehicleController& car = player();
        // A brake held from a standstill reverses the car, so the backward run uses the brake as
        // its throttle.
        input().hold(backwards ? 0 : 1, backwards ? 1 : 0, 0);
        for (int i = 0; i < 20 * 50 && std::fabs(car.forwardSpeed()) < 29.5f; ++i)
            engine.runFrame(kStep);
        input().release();
        Run run;
        run.start = car.speed();
        for (int i = 1; i <= 10 * 50; ++i) {
            engine.runFrame(kStep);
            // At 4 km/h or less the gear is not checked. Above that, it must be negative exactly
            // when the run is backwards, and one wrong frame makes gearsRight false for good.
            if (car.speed() > 4)
                run.gearsRight = run.gearsRight && (car.currentGear() < 0) == backwards;
            if (i == 5 * 50)
                run.after5 = car.speed();
        }
        run.after10 = car.speed();
        return run;
    };
    const Run back = coast(true);
    const Run ahead = coast(false);
    ASSERT_GT(back.start, 29.0f);
    ASSERT_GT(ahead.start, 29.0f);
    EXPECT_TRUE(back.gearsRight) << "reverse shown all the way down";
    EXPECT_TRUE(ahead.gearsRight) << "a forward gear shown all the way down";
    EXPECT_LT(ahead.after5, ahead.start * 0.75f) << "lifting off slows a car noticeably";
    EXPECT_LT(back.after5, back.start * 0.75f) << "backwards as well";
    EXPECT_LT(back.after10, back.start * 0.35f);
    // Compares the fractions of speed kept, so slightly different starting speeds do not matter:
    // 0.60 against 0.70 passes, 0.60 against 0.80 does not.
    EXPECT_NEAR(back.after5 / back.start, ahead.after5 / ahead.start, 0.15f) << "much as forwards";
}

TEST_F(VehicleControllerTest, GrassHoldsTheCarBackAndTheRoadDoesNot) {
    auto topSpeed = [this](const Surface& surface) {
        VehicleController& car = onFreshRoad(*findCarModel("Sedan"), surface);
        input().hold(1, 0, 0);
        seconds(40);
        // No frame runs after the release, so the returned speed is still the one under full
        // throttle.
        input().release();
        return car.speed();
    };
    const float road = topSpeed(Surface::road());
    const float grass = topSpeed(Surface::grass());
    EXPECT_GT(road, 165.0f);
    EXPECT_LT(grass, 115.0f);
    EXPECT_GT(grass, 60.0f) << "slow going, not a wall";
}

TEST_F(VehicleControllerTest, SteeringTurnsTheCarBothWays) {
    struct Case {
        const char* name;
        float steer;
        float headingSign;
    };
    for (const Case& c : {Case{"right", 1, 1}, Case{"left", -1, -1}}) {
        SCOPED_TRACE(c.name);
        engine.loadSceneNow("Road", [](Scene&) {});
        VehicleController& car = player();
        input().hold(0.6f, 0, 0);
        seconds(3);
        input().hold(0.6f, 0, c.steer);
        seconds(1.5f);
        // A left turn of 30 degrees reads as a heading of 330. Taking off 360 gives -30, and the
        // case's sign makes it 30 for the comparison.
        float turn = car.transform().heading();
        if (turn > 180)
            turn -= 360;
        EXPECT_GT(turn * c.headingSign, 20.0f);
        EXPECT_GT(car.transform().position().x * c.headingSign, 1.0f);
        EXPECT_GT(car.transform().up().y, 0.9f) << "still on its wheels";
        input().release();
    }
}

TEST_F(VehicleControllerTest, CanControlOffIgnoresInput) {
    VehicleController& car = player();
    car.canControl = false;
    input().hold(1, 0, 1);
    seconds(3);
    EXPECT_LT(car.speed(), 0.05f);
    EXPECT_NEAR(car.transform().position().z, 0.0f, 0.05f);
    EXPECT_EQ(car.appliedInput().throttle, 0.0f);
    // The throttle and steering are still held, so the car must pick them up without a new call to
    // hold().
    car.canControl = true;
    seconds(2);
    EXPECT_GT(car.speed(), 10.0f);
    input().release();
}

TEST_F(VehicleControllerTest, AControlSchemeSetsTheSteeringSwitchesAndAnUnknownOneLeavesThem) {
    struct Case {
        const char* name;
        int scheme;
        bool wheel, tilt;
    };
    const Case cases[] = {{"buttons", 0, false, false},
                          {"wheel", 1, true, false},
                          {"tilt", 2, false, true},
                          {"other", 7, true, true}};
    VehicleController& car = player();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both switches start on, so schemes 0 to 2 have to turn off what they do not use, while
        // the unknown scheme 7 must leave both on.
        car.useSteeringWheel = true;
        car.useAccelerometer = true;
        car.applyControlScheme(c.scheme);
        EXPECT_EQ(car.useSteeringWheel, c.wheel);
        EXPECT_EQ(car.useAccelerometer, c.tilt);
    }
}

TEST_F(VehicleControllerTest, ResetLiftsUprightsAndTakesTheDirectionMarkersRotation) {
    VehicleController& car = player();
    GameObject& marker = engine.scene().createObject("CarDirection");
    marker.transform().setRotation(eulerToQuat({0, 210, 0}));
    car.resetFacing = &marker;
    // Tip the car on its side, as after a crash.
    Transform& t = car.transform();
    t.setPositionAndRotation({4, 0.9f, 30}, eulerToQuat({0, 80, 95}));
    seconds(0.5f);
    // Taken after the half second of falling and right before the reset. No frame runs in between,
    // so the differences below are the reset's own work.
    const glm::vec3 before = t.position();

    car.resetCar();

    EXPECT_NEAR(t.position().x, before.x, 1e-4f);
    EXPECT_NEAR(t.position().z, before.z, 1e-4f);
    EXPECT_NEAR(t.position().y, before.y + 3, 1e-4f);
    EXPECT_GT(t.up().y, 0.999f);
    EXPECT_NEAR(t.heading(), 210.0f, 0.01f);
    EXPECT_EQ(car.resetTimer(), 0.0f);
    seconds(2);
    EXPECT_GT(t.up().y, 0.95f) << "lands on its wheels";
}

TEST_F(VehicleControllerTest, ResetWithoutAMarkerKeepsTheHeading) {
    VehicleController& car = player();
    car.transform().setRotation(eulerToQuat({10, 135, 40}));
    car.resetCar();
    EXPECT_GT(car.transform().up().y, 0.999f);
    EXPECT_NEAR(car.transform().heading(), 135.0f, 0.5f);
}

TEST_F(VehicleControllerTest, ResetInMidAirPutsTheCarAboveTheGroundBeneathIt) {
    VehicleController& car = player();
    // The settled height is the base for the expected result: a reset from y = 25 must give this
    // height plus 3, where a plain lift would give 28.
    const float standing = car.transform().position().y;
    Transform& t = car.transform();
    t.setPositionAndRotation({5, 25, 40}, eulerToQuat({30, 70, 0}));
    car.resetCar();
    EXPECT_NEAR(t.position().x, 5.0f, 1e-3f);
    EXPECT_NEAR(t.position().z, 40.0f, 1e-3f);
    EXPECT_NEAR(t.position().y, standing + 3, 0.05f) << "3 above where it stands, not 3 above the air";
    EXPECT_GT(t.up().y, 0.999f);
}

TEST_F(VehicleControllerTest, DrivingOffTheEdgeOfTheGroundBringsTheCarBackToWhereItLastDrove) {
    GameObject& slab = engine.scene().createObject("Slab");
    slab.transform().setPosition({0, -0.5f, 60});
    slab.addComponent<BoxCollider>(glm::vec3(40, 1, 140));  // ends at z = 130
    // Uses spawn() and not player(), which would lay the long road as well and leave no edge to
    // drive off.
    VehicleController& car = spawn(*findCarModel("Sedan"));
    seconds(1);
    input().hold(1, 0, 0);
    float fastest = 0, lowest = 0;
    bool wentOver = false, cameBack = false;
    for (int i = 0; i < 30 * 50 && !cameBack; ++i) {
        engine.runFrame(kStep);
        fastest = std::max(fastest, car.speed());
        lowest = std::min(lowest, car.transform().position().y);
        // Stays true once the car has been 5 past the edge, so that standing on the slab later
        // counts as a return and not as never having left.
        wentOver = wentOver || car.transform().position().z > 135;
        if (wentOver && car.transform().position().z < 130 && car.transform().position().y > 0)
            cameBack = true;
        // Letting go keeps the returned car from being driven straight over the edge again.
        if (wentOver)
            input().release();
    }
    ASSERT_TRUE(wentOver);
    EXPECT_TRUE(cameBack) << "put back on the slab";
    EXPECT_GT(lowest, -40.0f) << "no endless fall";
    EXPECT_LT(fastest, car.maxSpeed) << "and no speed gained by falling";
    const glm::vec3 edge = car.lastGroundPosition();
    EXPECT_GT(edge.z, 100.0f) << "near where it went over";
    EXPECT_LT(edge.z, 130.0f);

    // Pressed while falling past the edge, the reset brings it back at once.
    car.transform().setPosition({0, -5, 150});
    // The slab ends at z = 130, so at 150 there is no ground beneath; the reset takes the last
    // ground position and adds the usual lift of 3.
    car.resetCar();
    EXPECT_NEAR(car.transform().position().z, car.lastGroundPosition().z, 1e-3f);
    EXPECT_NEAR(car.transform().position().y, car.lastGroundPosition().y + 3, 1e-3f);
    input().release();
}

TEST_F(VehicleControllerTest, ACapsizedCarPutsItselfBackAfterItsResetDelay) {
    VehicleController& car = player();
    car.transform().setPositionAndRotation({0, 2.5f, 0}, eulerToQuat({0, 0, 180}));
    seconds(2);
    EXPECT_GT(car.resetTimer(), 0.0f);
    seconds(car.autoResetDelay + 2);
    EXPECT_GT(car.transform().up().y, 0.9f);
    // Had the timer counted on through the reset, it would be past the delay by now.
    EXPECT_LT(car.resetTimer(), car.autoResetDelay);
}

TEST_F(VehicleControllerTest, NitroPushBeyondTopSpeedIsKeptAndBledOffByDrag) {
    VehicleController& car = player("Hatch");
    input().hold(1, 0, 0);
    seconds(40);
    const glm::vec3 v = car.rigidbody()->velocity();
    // VelocityChange adds 20 m/s, or 72 km/h, at once and whatever the mass, so the velocity can
    // be checked before a frame runs.
    car.rigidbody()->addForce({0, 0, 20}, ForceMode::VelocityChange);
    EXPECT_NEAR(car.rigidbody()->velocity().z, v.z + 20, 1e-3f);
    seconds(0.1f);
    EXPECT_GT(car.speed(), car.maxSpeed + 30);
    seconds(30);
    EXPECT_LE(car.speed(), car.maxSpeed + 5);
    input().release();
}

TEST_F(VehicleControllerTest, SnapshotReportsPositionHeadingSpeedAndGear) {
    VehicleController& car = player();
    EXPECT_EQ(firstPlayerDrivenCar(engine.scene()), &car);
    input().hold(1, 0, 0);
    seconds(5);
    const CarSnapshot s = car.snapshot();
    EXPECT_GT(s.position.z, 20);
    // Headings wrap at 360, so a car pointing slightly left of straight ahead reads near 359; both
    // ends of the range count as straight.
    EXPECT_TRUE(s.heading < 2 || s.heading > 358);
    EXPECT_NEAR(s.speed, car.speed(), 1e-4f);
    EXPECT_GE(s.gear, 2);
    input().release();
}

}  // namespace
}  // namespace tv::testing
