/*
 * Puts a computer-driven car on a path of points, runs simulated frames and checks what the driver
 * leaves in its fields, wheels, body, lights and horn. Players and posts are placed relative to
 * where the car stands at that moment, because it has already settled or driven a little. One case
 * instead calls two path-following functions directly from the same state and demands the same
 * answers.
 */
#include "traffic/AICarScript.hpp"

#include <random>

#include "traffic/wheel_drive.hpp"
#include "traffic_fixture.hpp"

namespace tv::testing {
namespace {

/// Writes a drive torque in every frame update, as any other component could.
class TorqueMeddler : public Behaviour<TorqueMeddler> {
  public:
    static constexpr const char* kTypeName = "TorqueMeddler";
    void update() override {
        if (car)
            car->maxTorque = 12345;
    }
    // Assigned after addComponent returns; while it is empty, update writes nothing.
    Ref<AICarScript> car;
};

class AICarScriptTest : public TrafficTest {
  protected:
    AICarScriptTest() { ground(0); }
    // With no group given, the path is a single point far ahead, so the car keeps driving along
    // +z.
    AICarScript& traffic(const glm::vec3& at = {0, 0.4f, 0}, GameObject* group = nullptr) {
        if (!group)
            group = &pathGroup("Route", {{0, 0, 400}});
        return computerCar<AICarScript>("TrafficCar0", at, 0, group);
    }
    static constexpr std::array<float, 4> kObstacleBrake{4000, 4000, 4000, 4000};
};

TEST_F(AICarScriptTest, FollowingThePathUnseenMovesOnAtTheSamePointsAsSteering) {
    // Cars turned every which way, some scaled, with the point they make for at their reach to
    // within a few units in the last place, nearer, or well beyond: the point they make for next
    // and the end-of-path answer must be the steering's, every time.
    GameObject& group = pathGroup("Route", {{0, 0, 10}, {0, 0, 20}, {0, 0, 30}});
    AICarScript& car = traffic({0, 0.4f, 0}, &group);
    frames(1);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0, 1);
    int movedOn = 0, stayed = 0;
    for (int n = 0; n < 4000; ++n) {
        SCOPED_TRACE(n);
        Transform& t = car.transform();
        const glm::vec3 at(200 * unit(random) - 100, 10 * unit(random), 200 * unit(random) - 100);
        t.setLocalScale(n % 7 == 3 ? glm::vec3(1.5f) : glm::vec3(1));
        t.setPositionAndRotation(
            at, eulerToQuat({20 * unit(random) - 10, 360 * unit(random), 10 * unit(random) - 5}));
        car.distFrompath = n % 11 == 5 ? -1.0f : 2 + 10 * unit(random);
        // A float draw can round up to 1, giving 3; the remainder brings that back to 0 and keeps
        // the index within the three points.
        const int target = static_cast<int>(unit(random) * 3) % 3;
        // Level distance to the point: at the reach to the last few places, within it, or beyond.
        const float ulps = std::round(40 * unit(random) - 20);
        // A step of 6e-8 is about half a unit in the last place at 1, so twenty of them shift the
        // distance by roughly 1.2 millionths of the reach, where two slightly different formulas
        // would first disagree.
        const float distance = n % 3 == 0   ? car.distFrompath * (1 + ulps * 6e-8f)
                               : n % 3 == 1 ? car.distFrompath * 2 * unit(random)
                                            : car.distFrompath * (1 + 2 * unit(random));
        const float heading = glm::radians(360 * unit(random));
        group.children()[static_cast<std::size_t>(target)]->transform().setPosition(
            at +
            glm::vec3(std::sin(heading) * distance, 3 * unit(random) - 1.5f, std::cos(heading) * distance));
        car.currentPathobj = target;
        const bool steered = wheeldrive::steerTowardsPath(car);
        const int steeredTo = car.currentPathobj;
        // The steering call may have moved the index on, so it goes back to the same start before
        // the second function is asked.
        car.currentPathobj = target;
        const bool unseen = wheeldrive::followPathUnseen(car);
        ASSERT_EQ(unseen, steered);
        ASSERT_EQ(car.currentPathobj, steeredTo);
        (steeredTo == target ? stayed : movedOn) += 1;
    }
    // Equal answers would mean little if nearly every round fell on one side, so both outcomes
    // must be well represented.
    EXPECT_GT(movedOn, 500);
    EXPECT_GT(stayed, 500);
}

TEST_F(AICarScriptTest, RunsItsStepsAfterEveryFrameUpdate) {
    AICarScript& car = traffic();
    // The meddler's 12345 would remain if the driver finished within its own turn of the update
    // pass; reading 1000 shows that the driver wrote later.
    car.gameObject().addComponent<TorqueMeddler>().car = &car;  // created after the driver
    frames(3);
    EXPECT_EQ(car.maxTorque, 1000.0f);  // the torque limit had the last word
}

TEST_F(AICarScriptTest, TakesItsCentreOfMassFromThePointCom) {
    AICarScript& car = traffic({5, 0.4f, 0});
    car.transform().setRotation(eulerToQuat({0, 90, 0}));
    GameObject& com = scene().createObject("COM", &car.gameObject());
    // Placed after the turn, since a child moves with its parent. The world offset from the car is
    // (0.3, -0.3, 0), which a car facing +x sees as 0.3 down and 0.3 forward, hence (0, -0.3,
    // 0.3).
    com.transform().setPosition({5.3f, 0.1f, 0});  // 0.3 ahead of the car, now facing +x
    car.COM = &com;
    frames(1);
    const glm::vec3 centre = car.getComponent<Rigidbody>()->centerOfMass();
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.y, -0.3f, 1e-2f);  // the car had sunk a little onto its springs
    EXPECT_NEAR(centre.z, 0.3f, 1e-3f);
}

TEST_F(AICarScriptTest, AfterTheLastPointStandsOnTheFirstWithItsRotation) {
    GameObject& group = pathGroup("Route", {{30, 0.6f, 10}, {0, 0, 10}});
    group.children()[0]->transform().setRotation(eulerToQuat({0, 45, 0}));
    AICarScript& car = traffic({0, 0.4f, 0}, &group);
    car.currentPathobj = 1;
    car.topSpeed = 60;
    // Drives to point 1, then stands on point 0 at once.
    const glm::vec3 first(30, 0.6f, 10);
    int frame = 0;
    while (glm::length(car.transform().position() - first) > 0.01f && frame++ < 300)
        frames(1);
    // Running out of frames leaves the counter at 301 and stops the test here, so the checks below
    // see a car that arrived.
    ASSERT_LT(frame, 300);
    EXPECT_EQ(car.currentPathobj, 0);
    EXPECT_EQ(car.getComponent<Rigidbody>()->velocity(), glm::vec3(0));
    EXPECT_NEAR(car.transform().heading(), 45.0f, 0.01f);
}

TEST_F(AICarScriptTest, IncreaseZonesAlternateBetweenABoostAndASlowDown) {
    AICarScript& car = traffic();
    car.topSpeed = 1000;
    GameObject& zone = box("Zone", {0, 1, 0}, {10, 4, 10}, tags::Increase, true);
    struct Entry {
        float torque;
        float topSpeed;
    };
    // From a top speed of 1000, the first entry adds 10 and sets the torque to 2000, the second
    // keeps 1010 and cuts the torque to 500, and the third acts like the first again.
    const Entry entries[] = {{2000, 1010}, {500, 1010}, {2000, 1020}};
    for (const Entry& e : entries) {
        zone.transform().setPosition(car.transform().position());
        step(0.1f);
        EXPECT_EQ(car.maxTorque, e.torque);
        EXPECT_EQ(car.topSpeed, e.topSpeed);
        zone.transform().setPosition({0, 1, -300});  // leaving changes nothing
        step(0.1f);
        EXPECT_EQ(car.maxTorque, e.torque);
    }
}

TEST_F(AICarScriptTest, ThePlayerAheadFlashesTheHeadlightsForGoodAndSoundsTheHorn) {
    AICarScript& car = traffic();
    GameObject& flash = scene().createObject("HeadLightFlash", &car.gameObject());
    flash.setActive(false);
    car.HeadLightFlASH = &flash;
    step(0.5f);
    EXPECT_FALSE(flash.activeSelf());
    GameObject& player =
        box("Player", car.transform().position() + glm::vec3(0, 0.6f, 6), {2, 2, 2}, tags::Player);
    frames(1);
    EXPECT_TRUE(flash.activeSelf());
    EXPECT_EQ(hornsPlayed(), 1);
    EXPECT_EQ(brakes(car), kObstacleBrake);
    player.destroy();
    step(12.0f);
    EXPECT_TRUE(flash.activeSelf());
    EXPECT_EQ(hornsPlayed(), 1);
}

TEST_F(AICarScriptTest, WithoutAClipTheHornIsSilentButTheLightsStillFlash) {
    AICarScript& car = traffic();
    car.HornSound.clear();
    GameObject& flash = scene().createObject("HeadLightFlash", &car.gameObject());
    flash.setActive(false);
    car.HeadLightFlASH = &flash;
    step(0.5f);
    box("Player", car.transform().position() + glm::vec3(0, 0.6f, 6), {2, 2, 2}, tags::Player);
    frames(1);
    // The lights prove that the player was noticed, so the silence comes from the empty clip and
    // not from a missed sighting.
    EXPECT_TRUE(flash.activeSelf());
    EXPECT_EQ(hornsPlayed(), 0);
}

TEST_F(AICarScriptTest, BrakesForThePlayerAndTrafficOnlyAndNeverLogs) {
    struct Case {
        const char* what;
        float side;
        const char* tag;
        bool brakes;
    };
    const Case cases[] = {
        {"centre, traffic", 0, tags::Traffic, true},
        {"centre, stop marker", 0, tags::StopTraffic, false},
        {"right, traffic", 1.28f, tags::Traffic, true},
        {"left, the player", -1.28f, tags::Player, true},
        {"left, stop marker", -1.28f, tags::StopTraffic, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AICarScript& car = traffic({x, 0.4f, 0});
        frames(1);
        const glm::vec3 centre = car.transform().position() + car.transform().forward() * 4.19f;
        // The post's centre ends up 6.19 ahead. At 0.3 wide, one set 1.28 to the side covers 1.13
        // to 1.43 and stays clear of the centre line.
        GameObject& post = box("Post", centre + car.transform().right() * c.side + glm::vec3(0, 0, 2),
                               {0.3f, 3, 0.3f}, c.tag);
        frames(1);
        EXPECT_EQ(car.wheelRL->brakeTorque == 4000, c.brakes);
        car.gameObject().destroy();
        post.destroy();
        x += 60;
    }
    // The log is not cleared between cases, so one look at the end covers them all.
    EXPECT_FALSE(platform().log.contains("hitting"));
}

}  // namespace
}  // namespace tv::testing
