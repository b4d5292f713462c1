#include "traffic/traffic_detail.hpp"

#include <cmath>
#include <vector>

#include "platform/core/random.hpp"
#include "traffic/AICarScript.hpp"
#include "traffic/TrafficAIWheelScript.hpp"
#include "traffic/wheel_drive.hpp"
#include "traffic_fixture.hpp"

namespace tv::testing {
namespace {

constexpr float kTopSpeed = 30;  ///< in the drivers' measure: about 17.5 units per second

class TrafficDetailTest : public TrafficTest {
  protected:
    TrafficDetailTest() {
        ground(0);
        racer_ = &scene().createObject("Racer");
        racer_->transform().setPosition({0, 0.5f, -5000});
        GameObject& race = scene().createObject("Race");
        detail_ = &race.addComponent<TrafficDetail>();
        detail_->racers.emplace_back(racer_);
        detail_->player = racer_;
        detail_->nearDistance = 60;
        detail_->farDistance = 80;
        detail_->behindNearDistance = 20;
        detail_->behindFarDistance = 30;
        detail_->rivalNearDistance = 25;
        detail_->rivalFarDistance = 35;
        detail_->settleTime = 1;
    }
    /// A straight route up the slab along +z, a point every 20 units, 0.6 over the ground.
    GameObject& straightRoute(float from = -190, float to = 190) {
        GameObject& group = scene().createObject("Route");
        int i = 0;
        for (float z = from; z <= to + 0.01f; z += 20) {
            GameObject& point = scene().createObject("P" + std::to_string(i++), &group);
            point.transform().setPosition({0, 0.6f, z});
        }
        return group;
    }
    AICarScript& car(GameObject& route, float z, int nextPoint, float topSpeed = kTopSpeed) {
        AICarScript& d = computerCar<AICarScript>("TrafficCar" + std::to_string(detail_->cars.size()),
                                                  {0, 0.4f, z}, 0, &route);
        d.currentPathobj = nextPoint;
        d.topSpeed = topSpeed;
        detail_->cars.emplace_back(&d.gameObject());
        return d;
    }
    /// Keeps the racer `distance` units beside `c` (across the road, so the distance is exact).
    void racerBeside(const AICarScript& c, float distance) {
        racer_->transform().setPosition(c.transform().position() + glm::vec3(distance, 0, 0));
    }
    /// Keeps the racer, heading along +z, `distance` units from `c`, which it sees `bearing`
    /// degrees off its heading (to its right for a positive bearing).
    void racerSeeing(const AICarScript& c, float bearing, float distance) {
        const float a = glm::radians(bearing);
        racer_->transform().setPosition(c.transform().position() -
                                        distance * glm::vec3(std::sin(a), 0, std::cos(a)));
        racer_->transform().setRotation(glm::quat(1, 0, 0, 0));
    }
    bool far(const AICarScript& c) const { return detail_->isFar(c.gameObject()); }
    /// Drawn wheels on the car's four wheel colliders, as the race's computer cars have them.
    static std::vector<TrafficAIWheelScript*> drawnWheels(AICarScript& c) {
        std::vector<TrafficAIWheelScript*> drawn;
        for (const Ref<WheelCollider>* w : {&c.wheelFL, &c.wheelFR, &c.wheelRL, &c.wheelRR}) {
            GameObject& wheel = c.scene().createObject("WheelTurn", &(*w)->gameObject());
            drawn.push_back(&wheel.addComponent<TrafficAIWheelScript>());
            drawn.back()->mywheelCollider = *w;
        }
        return drawn;
    }
    static float topSpeedUnits(float measured = kTopSpeed) { return wheeldrive::unitsPerSecondAt(measured); }

    GameObject* racer_ = nullptr;
    TrafficDetail* detail_ = nullptr;
};

TEST_F(TrafficDetailTest, WithNoRacerNearACarIsMovedAlongItsRouteAtItsTopSpeedWithoutRays) {
    AICarScript& c = car(straightRoute(), -170, 1);
    step(0.9f);
    EXPECT_FALSE(far(c));  // still settling on its springs
    const float settled = c.transform().position().y;
    step(1.0f);
    ASSERT_TRUE(far(c));
    EXPECT_TRUE(c.getComponent<Rigidbody>()->isKinematic());
    for (const Ref<WheelCollider>* w : {&c.wheelFL, &c.wheelFR, &c.wheelRL, &c.wheelRR})
        EXPECT_FALSE((*w)->isSimulated());
    step(3.0f);  // up to its top speed
    const glm::vec3 before = c.transform().position();
    step(1.0f);
    const glm::vec3 after = c.transform().position();
    EXPECT_NEAR(after.z - before.z, topSpeedUnits(), 0.2f);
    EXPECT_NEAR(after.x, 0.0f, 0.05f);
    EXPECT_NEAR(after.y, settled, 0.02f);  // on the road, neither floating nor sunk
    EXPECT_NEAR(c.transform().forward().z, 1.0f, 1e-3f);
    // Its wheels are shown rolling at its speed, and its speed reads as its top speed.
    EXPECT_NEAR(c.wheelRL->rpm(), wheeldrive::rollingRpm(topSpeedUnits(), c.wheelRL->radius), 1.0f);
    EXPECT_NEAR(c.wheelFL->rpm(), c.wheelRL->rpm(), 1e-3f);
    EXPECT_EQ(c.currentSpeed, kTopSpeed);
}

TEST_F(TrafficDetailTest, OnlyACarWithARacerNearSeesWithItsSensors) {
    AICarScript& c = car(straightRoute(), -170, 1);
    step(2.0f);
    ASSERT_TRUE(far(c));
    // The player right ahead, in reach of the centre sensor, for a second.
    GameObject& player = box("Player", {0, 1, 0}, {2, 2, 1}, tags::Player);
    auto playerAhead = [&] {
        for (int i = 0; i < 60; ++i) {
            player.transform().setPosition(c.transform().position() + c.transform().forward() * 6.5f +
                                           glm::vec3(0, 0.6f, 0));
            frames(1);
        }
    };
    playerAhead();
    EXPECT_EQ(hornsPlayed(), 0);
    EXPECT_EQ(c.wheelRL->brakeTorque, 0.0f);
    racerBeside(c, 40);  // a racer comes near: the car drives and looks for itself again
    frames(1);
    ASSERT_FALSE(far(c));
    playerAhead();
    EXPECT_EQ(hornsPlayed(), 1);
}

TEST_F(TrafficDetailTest, ARacerComingNearHandsTheCarBackWhereItStandsAtItsSpeed) {
    AICarScript& c = car(straightRoute(), -170, 1);
    step(5.0f);
    ASSERT_TRUE(far(c));
    const float v = topSpeedUnits();
    glm::vec3 last = c.transform().position();
    const float height = last.y;
    // Each frame around the hand-over the car moves on by its speed's worth, in line (frames of
    // one physics step each, so that a car on its wheels moves every frame too).
    constexpr float kStepFrame = 0.02f;
    for (int i = 0; i < 120; ++i) {
        if (i == 30)
            racerBeside(c, 50);
        engine.runFrame(kStepFrame);
        const glm::vec3 now = c.transform().position();
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_NEAR(now.z - last.z, v * kStepFrame, 0.05f);
        EXPECT_NEAR(now.x, last.x, 0.02f);
        EXPECT_NEAR(now.y, height, 0.03f);
        last = now;
        if (i == 30) {
            ASSERT_FALSE(far(c));
            EXPECT_FALSE(c.getComponent<Rigidbody>()->isKinematic());
            EXPECT_NEAR(c.getComponent<Rigidbody>()->velocity().z, v, 0.3f);
        }
    }
    EXPECT_TRUE(c.wheelRL->isSimulated());
    EXPECT_NEAR(c.wheelRL->rpm(), wheeldrive::rollingRpm(v, c.wheelRL->radius), 15.0f);
}

TEST_F(TrafficDetailTest, ACarChangesItsDetailOnlyAcrossTheWholeBandBetweenTheDistances) {
    AICarScript& c = car(straightRoute(), -170, 1);
    struct Stage {
        const char* what;
        float distance;
        float seconds;
        bool far;
    };
    const Stage stages[] = {
        {"every racer beyond the far distance", 200, 1.5f, true},
        {"a racer within the band stays away", 70, 1.5f, true},
        {"a racer within the near distance", 55, 0.1f, false},
        {"back into the band", 70, 2.0f, false},
        {"wavering on the near distance", 60.5f, 1.5f, false},
        {"beyond the far distance again", 85, 1.5f, true},
        {"wavering on the far distance", 79.5f, 1.5f, true},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.what);
        for (float t = 0; t < s.seconds; t += kFrame) {
            racerBeside(c, s.distance);
            frames(1);
        }
        EXPECT_EQ(far(c), s.far);
    }
}

// The racers' distances are not measured every frame while none can have come near: however a
// racer gets there, a far car must still come near on the first frame it is within reach.
struct Approach {
    const char* what;
    glm::vec3 (*racerAt)(const glm::vec3& car, int frame);  ///< before the frame
    bool fromBehind = false;  ///< the car comes up behind the racer (which heads along +z)
};
const Approach kApproaches[] = {
    {"ClosingAt150UnitsASecond",
     [](const glm::vec3& car, int frame) { return car + glm::vec3(400 - 2.5f * frame, 0, 0); }},
    {"PutBackBesideItFromFarOff",
     [](const glm::vec3& car, int frame) { return car + glm::vec3(frame < 90 ? 3000 : 20, 0, 0); }},
    {"StandingOnItsRouteAhead", [](const glm::vec3&, int) { return glm::vec3(0, 0.5f, -20); }, true},
    {"ClosingFromBehindAt150UnitsASecond",
     [](const glm::vec3& car, int frame) { return car + glm::vec3(0, 0, 400 - 2.5f * frame); }, true},
    {"PutBackAheadOfItFromFarOff",
     [](const glm::vec3& car, int frame) { return car - glm::vec3(0, 0, frame < 90 ? 3000 : 40); }},
};

class TrafficDetailApproach : public TrafficDetailTest, public ::testing::WithParamInterface<Approach> {};

TEST_P(TrafficDetailApproach, AFarCarComesNearOnTheFrameARacerFirstComesWithinTheNearDistance) {
    AICarScript& c = car(straightRoute(), -170, 1);
    step(2.0f);
    ASSERT_TRUE(far(c));
    bool cameNear = false;
    for (int frame = 0; frame < 600 && !cameNear; ++frame) {
        const glm::vec3 at = c.transform().position();
        racer_->transform().setPosition(GetParam().racerAt(at, frame));
        const float distance = glm::length(racer_->transform().position() - at);
        frames(1);
        SCOPED_TRACE("frame " + std::to_string(frame) + ", " + std::to_string(distance) + " units off");
        cameNear = !far(c);
        ASSERT_EQ(cameNear,
                  distance < (GetParam().fromBehind ? detail_->behindNearDistance : detail_->nearDistance));
    }
    EXPECT_TRUE(cameNear);
}

INSTANTIATE_TEST_SUITE_P(Approaches, TrafficDetailApproach, ::testing::ValuesIn(kApproaches),
                         [](const ::testing::TestParamInfo<Approach>& info) { return info.param.what; });

// The player's distances by where the car is: ahead (within 105° of the racer's heading) 60 near
// and 80 far; behind (beyond 120°) 20 and 30; in between a car keeps its detail.
struct Bearing {
    const char* what;
    bool startsFar;
    float bearing;   ///< degrees off the racer's heading
    float distance;  ///< units from the racer
    bool far;        ///< after a second there
};
const Bearing kBearings[] = {
    {"FarDeadAheadWithinTheNearDistance", true, 0, 55, false},
    {"FarDeadAheadBeyondIt", true, 0, 65, true},
    {"FarAbreastWithinTheNearDistance", true, 90, 55, false},
    {"FarJustWithinTheAheadAngle", true, -100, 55, false},
    {"FarBetweenTheAngles", true, 110, 55, true},
    {"FarBetweenTheAnglesWithinTheBehindDistance", true, 110, 15, false},
    {"FarDeadBehindWithinTheNearDistance", true, 180, 55, true},
    {"FarDeadBehindWithinTheBehindDistance", true, 180, 15, false},
    {"NearDeadAheadInTheBand", false, 0, 70, false},
    {"NearDeadAheadBeyondTheFarDistance", false, 0, 85, true},
    {"NearDeadBehindInTheBand", false, 180, 25, false},
    {"NearDeadBehindBeyondTheBehindFarDistance", false, 180, 35, true},
    {"NearBetweenTheAnglesBeyondTheBehindFarDistance", false, -110, 35, false},
    {"NearBehindBeyondTheBehindAngle", false, 130, 35, true},
};

class TrafficDetailBearing : public TrafficDetailTest, public ::testing::WithParamInterface<Bearing> {};

TEST_P(TrafficDetailBearing, ThePlayersDistancesAreShorterBehindItsCar) {
    const Bearing& b = GetParam();
    AICarScript& c = car(straightRoute(), -170, 1);
    for (float t = 0; t < 2.0f; t += kFrame) {
        if (!b.startsFar)
            racerBeside(c, 10);
        frames(1);
    }
    ASSERT_EQ(far(c), b.startsFar);
    for (float t = 0; t < 1.0f; t += kFrame) {
        racerSeeing(c, b.bearing, b.distance);
        frames(1);
    }
    EXPECT_EQ(far(c), b.far);
}

INSTANTIATE_TEST_SUITE_P(Bearings, TrafficDetailBearing, ::testing::ValuesIn(kBearings),
                         [](const ::testing::TestParamInfo<Bearing>& info) { return info.param.what; });

TEST_F(TrafficDetailTest, ACarBehindThePlayersCarComesNearTheFrameItTurnsRound) {
    AICarScript& c = car(straightRoute(), -170, 1);
    step(2.0f);
    ASSERT_TRUE(far(c));
    // Coming up behind the racer, out of its sight, the car stays far well within 60 units.
    for (int i = 0; i < 60; ++i) {
        racerSeeing(c, 180, 45);
        frames(1);
    }
    ASSERT_TRUE(far(c));
    // The racer turns round where it stands: the car is now dead ahead of it, 45 units off.
    racer_->transform().setRotation(eulerToQuat({0, 180, 0}));
    frames(1);
    EXPECT_FALSE(far(c));
    // And, near, it stays near while the racer faces it within the far distance.
    for (int i = 0; i < 120; ++i) {
        frames(1);
        ASSERT_FALSE(far(c)) << "frame " << i;
    }
}

// However the racer moves, jumps and turns, each frame's detail follows the rule: a far car
// comes near on the frame the racer is within reach of it, a near car goes far only beyond.
TEST_F(TrafficDetailTest, TheDetailFollowsTheRuleHoweverTheRacerMovesAndTurns) {
    AICarScript& c = car(straightRoute(), -170, 1);
    step(2.0f);
    Random random(7);
    const float aheadCos = std::cos(glm::radians(detail_->aheadAngle));
    const float behindCos = std::cos(glm::radians(detail_->behindAngle));
    glm::vec3 offset(200, 0, 0);
    float heading = 0;
    int cameNear = 0, wentFar = 0;
    for (int frame = 0; frame < 2400; ++frame) {
        if (random.range(0, 20) == 0)  // put back somewhere else, facing anywhere
            offset = glm::vec3(random.range(-100.0f, 100.0f), 0, random.range(-100.0f, 100.0f));
        else
            offset += glm::vec3(random.range(-2.0f, 2.0f), 0, random.range(-2.0f, 2.0f));
        heading += random.range(0, 30) == 0 ? random.range(-180.0f, 180.0f) : random.range(-3.0f, 3.0f);
        const glm::vec3 at = c.transform().position();
        racer_->transform().setPosition(at + offset);
        racer_->transform().setRotation(eulerToQuat({0, heading, 0}));
        const bool wasFar = far(c);
        frames(1);
        const glm::vec3 way = at - racer_->transform().position();
        const float distance = glm::length(way);
        const glm::vec3 forward = racer_->transform().forward();
        const float bearing =
            glm::dot(glm::vec2(way.x, way.z), glm::normalize(glm::vec2(forward.x, forward.z))) /
            glm::length(glm::vec2(way.x, way.z));
        SCOPED_TRACE("frame " + std::to_string(frame) + ", " + std::to_string(distance) + " units off");
        const bool reaches = distance < detail_->behindNearDistance ||
                             (distance < detail_->nearDistance && bearing > aheadCos);
        if (wasFar) {
            ASSERT_EQ(far(c), !reaches);
            cameNear += !far(c);
        } else if (far(c)) {
            // A car on its wheels moved by up to a frame's worth since: a unit's margin.
            ASSERT_TRUE(distance > detail_->farDistance - 1 ||
                        (distance > detail_->behindFarDistance - 1 && bearing < behindCos + 0.05f));
            ++wentFar;
        }
    }
    // Both ways, many times over.
    EXPECT_GT(cameNear, 10);
    EXPECT_GT(wentFar, 10);
}

TEST_F(TrafficDetailTest, ACarGoesFarOnceTheOnlyRacerNearItIsGone) {
    AICarScript& c = car(straightRoute(), -170, 1);
    GameObject& close = scene().createObject("CloseRacer");
    detail_->racers.emplace_back(&close);
    for (int i = 0; i < 150; ++i) {
        close.transform().setPosition(c.transform().position() + glm::vec3(20, 0, 0));
        frames(1);
    }
    ASSERT_FALSE(far(c));
    close.destroy();
    frames(3);
    EXPECT_TRUE(far(c));  // the other racer is 5 km off
}

TEST_F(TrafficDetailTest, AnotherRacerHandsACarBackOnlyWithinItsOwnShorterDistance) {
    // The player's car counts from 60 units (far again beyond 80), another racer from 25 (35).
    AICarScript& c = car(straightRoute(), -170, 1);
    GameObject& rival = scene().createObject("Rival");
    detail_->racers.emplace_back(&rival);
    struct Stage {
        const char* what;
        float player;  ///< units beside the car
        float rival;
        float seconds;
        bool far;
    };
    const Stage stages[] = {
        {"both away", 5000, 5000, 2.0f, true},
        {"the rival where the player's car would hand it back", 5000, 50, 1.5f, true},
        {"the rival within its own distance", 5000, 20, 0.1f, false},
        {"the rival in its band", 5000, 30, 2.0f, false},
        {"the rival beyond its band", 5000, 40, 1.5f, true},
        {"the player's car at the same distance", 50, 5000, 0.1f, false},
        {"the player's car in its band, the rival beyond its own", 70, 40, 2.0f, false},
        {"the player's car beyond its band", 85, 40, 1.5f, true},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.what);
        for (float t = 0; t < s.seconds; t += kFrame) {
            racerBeside(c, s.player);
            rival.transform().setPosition(c.transform().position() - glm::vec3(s.rival, 0, 0));
            frames(1);
        }
        EXPECT_EQ(far(c), s.far);
    }
}

TEST_F(TrafficDetailTest, WithoutThePlayersCarNamedEveryRacerCountsAsAnotherRacer) {
    detail_->player = nullptr;
    AICarScript& c = car(straightRoute(), -170, 1);
    step(2.0f);
    ASSERT_TRUE(far(c));
    racerBeside(c, 50);
    frames(30);
    EXPECT_TRUE(far(c));
    racerBeside(c, 20);
    frames(1);
    EXPECT_FALSE(far(c));
}

/// A drawn wheel's pose split into its steer about y over its spin about x, degrees.
struct WheelPose {
    float steer = 0;
    float spin = 0;
    float tilt = 0;  ///< what is left over, a turn about neither: 0 for a steer-over-spin pose
};
WheelPose wheelPose(const glm::quat& pose) {
    // The spin leaves the wheel's own x axis alone: where it points is the steer.
    const glm::vec3 axle = pose * glm::vec3(1, 0, 0);
    WheelPose p;
    p.steer = glm::degrees(std::atan2(-axle.z, axle.x));
    const glm::quat spin = glm::angleAxis(glm::radians(-p.steer), glm::vec3(0, 1, 0)) * pose;
    p.spin = glm::degrees(2 * std::atan2(spin.x, spin.w));
    p.tilt = std::max(std::fabs(spin.y), std::fabs(spin.z));
    return p;
}

TEST_F(TrafficDetailTest, AFarCarsDrawnWheelsRestAndTurnOnTheFrameItIsHandedBack) {
    AICarScript& c = car(straightRoute(), -170, 1);
    const std::vector<TrafficAIWheelScript*> drawn = drawnWheels(c);
    step(2.0f);
    ASSERT_TRUE(far(c));
    // Out of sight (or a pixel or two across) the drawn wheels stand still; their colliders roll.
    std::vector<glm::quat> resting;
    for (const TrafficAIWheelScript* w : drawn)
        resting.push_back(w->transform().localRotation());
    frames(90);
    ASSERT_TRUE(far(c));
    for (std::size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i]->transform().localRotation(), resting[i]) << "wheel " << i;
    EXPECT_GT(c.wheelRL->rpm(), 100.0f);
    const std::vector<glm::quat> before = resting;

    // Handed back knocked askew, every wheel shows its collider's steering (hard over, where it
    // rested straight) and turns on by its rate: never the pose it was left in.
    c.transform().setRotation(eulerToQuat({0, 20, 0}));
    racerBeside(c, 40);
    std::vector<float> spins;
    for (const glm::quat& pose : before)
        spins.push_back(wheelPose(pose).spin);
    bool steered = false;
    for (int frame = 0; frame < 30; ++frame) {
        frames(1);
        ASSERT_FALSE(far(c));
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "frame " << frame << ", wheel " << i);
            const WheelCollider& collider = *drawn[i]->mywheelCollider;
            const WheelPose pose = wheelPose(drawn[i]->transform().localRotation());
            EXPECT_LT(pose.tilt, 1e-4f);
            EXPECT_NEAR(pose.steer, collider.steerAngle, 0.01f);
            // Its body back in the world, a wheel's rate is measured again from the next step on.
            const float turned = kFrame * collider.rpm() / 60 * 360;
            if (frame > 0) {
                EXPECT_GT(turned, 1.0f);
            }
            EXPECT_NEAR(wrapDegrees(pose.spin - spins[i] - turned + 180), 180.0f, 0.05f);
            spins[i] = pose.spin;
            steered = steered || std::fabs(collider.steerAngle) > 3.0f;
        }
    }
    EXPECT_TRUE(steered);
}

TEST_F(TrafficDetailTest, AFarCarPastItsLastPointStandsOnTheFirstOneAndSetsOffAgain) {
    GameObject& route = straightRoute(-190, -90);
    route.children()[0]->transform().setRotation(eulerToQuat({0, 10, 0}));
    AICarScript& c = car(route, -150, 3);
    step(2.0f);
    ASSERT_TRUE(far(c));
    const float riding = c.transform().position().y;
    const glm::vec3 first = route.children()[0]->transform().position();
    auto level = [](glm::vec3 p) { return glm::vec2(p.x, p.z); };
    int frame = 0;
    while (glm::length(level(c.transform().position()) - level(first)) > 0.01f && frame++ < 600)
        frames(1);
    ASSERT_LT(frame, 600);
    EXPECT_TRUE(far(c));
    EXPECT_NEAR(c.transform().position().y, riding, 0.01f);  // on the road there, not the point's height
    EXPECT_EQ(c.currentPathobj, 0);
    EXPECT_NEAR(c.transform().heading(), 10.0f, 0.01f);
    EXPECT_EQ(c.wheelRL->rpm(), 0.0f);  // at a standstill
    step(1.0f);
    EXPECT_EQ(c.currentPathobj, 1);
    EXPECT_GT(c.currentSpeed, 0.0f);
    EXPECT_LT(c.currentSpeed, kTopSpeed);  // gaining speed as its drive would
}

TEST_F(TrafficDetailTest, AFarCarKeepsTheIncreaseZoneRuleAndDrivesAtItsNewTopSpeed) {
    AICarScript& c = car(straightRoute(), -170, 1);
    box("Increase", {0, 1, -60}, {12, 4, 4}, tags::Increase, true);
    step(2.0f);
    ASSERT_TRUE(far(c));
    int frame = 0;
    while (c.transform().position().z < -50 && frame++ < 900)
        frames(1);
    ASSERT_LT(frame, 900);
    EXPECT_TRUE(far(c));
    EXPECT_EQ(c.topSpeed, kTopSpeed + 10);  // the first entry boosts
    EXPECT_EQ(c.driveTorque(), 2000.0f);
    step(3.0f);
    const float z = c.transform().position().z;
    step(1.0f);
    EXPECT_NEAR(c.transform().position().z - z, topSpeedUnits(kTopSpeed + 10), 0.2f);
}

TEST_F(TrafficDetailTest, AFarCarBehindASlowerOneKeepsItsDistance) {
    GameObject& route = straightRoute();
    AICarScript& behind = car(route, -180, 1, 60);
    AICarScript& ahead = car(route, -130, 4, 12);
    step(2.0f);
    ASSERT_TRUE(far(behind));
    ASSERT_TRUE(far(ahead));
    // As close as its sensors would let it come: its reach and the other's half length.
    const float keep = behind.frontSensorstartpoint + behind.sensorLength + ahead.frontSensorstartpoint;
    float closest = 1e9f;
    for (int i = 0; i < 60 * 14; ++i) {
        frames(1);
        closest = std::min(closest, ahead.transform().position().z - behind.transform().position().z);
    }
    EXPECT_GT(closest, keep - 1.0f);
    const float gap = ahead.transform().position().z - behind.transform().position().z;
    EXPECT_NEAR(gap, keep, 1.5f);
    EXPECT_NEAR(behind.currentSpeed, ahead.currentSpeed, 1.0f);
    EXPECT_NEAR(ahead.currentSpeed, 12.0f, 0.5f);
}

TEST_F(TrafficDetailTest, AFarCarMovedAsideByAnotherHandNoLongerHoldsUpTheCarBehind) {
    GameObject& route = straightRoute();
    AICarScript& behind = car(route, -180, 1, 60);
    AICarScript& ahead = car(route, -130, 4, 12);
    step(3.0f);
    ASSERT_TRUE(far(behind));
    ASSERT_TRUE(far(ahead));
    // Put down beside the lane just ahead of the other, closer than the sensors would let it
    // come: out of the lane it is passed at once, not braked for.
    const glm::vec3 at = behind.transform().position();
    ahead.transform().setPosition(at + glm::vec3(4, 0, 6));
    frames(1);
    EXPECT_GT(behind.transform().position().z - at.z, 0.5f * kFrame * topSpeedUnits(kTopSpeed));
    step(2.0f);
    EXPECT_GT(behind.transform().position().z, ahead.transform().position().z + 10);
}

TEST_F(TrafficDetailTest, ACarKnockedOutOfItsLaneIsLeftToItsWheels) {
    AICarScript& c = car(straightRoute(), -170, 1);
    c.transform().setPosition({6, 0.4f, -170});  // beside its lane
    c.maxSteer = 0;                              // and kept there
    step(3.0f);
    EXPECT_FALSE(far(c));
    EXPECT_FALSE(c.getComponent<Rigidbody>()->isKinematic());
}

}  // namespace
}  // namespace tv::testing
