#include <cmath>

#include "wheeled_car_fixture.hpp"

namespace tv::testing {
namespace {

class WheelColliderTest : public WheeledCarTest {
  protected:
    float c_z() const { return rb->transform().position().z; }
};

TEST_F(WheelColliderTest, StandsOnItsSpringsDrivesBrakesAndSteers) {
    ground();
    GameObject& c = car();
    seconds(2.0f);
    const float restHeight = c.transform().position().y;
    EXPECT_GT(restHeight, 0.2f) << "held up by the suspension, body clear of the ground";
    EXPECT_LT(restHeight, 0.75f);
    for (WheelCollider* w : wheels)
        EXPECT_TRUE(w->isGrounded());
    EXPECT_NEAR(rb->velocity().z, 0.0f, 0.05f);

    all(800, 0, 0);
    seconds(3.0f);
    const float speed = rb->velocity().z;
    EXPECT_GT(speed, 3.0f) << "motor torque drives it forward";
    // Rolling wheels turn at speed / circumference.
    EXPECT_NEAR(wheels[0]->rpm(), speed / (2 * 3.14159f * 0.35f) * 60, speed * 0.5f);

    all(0, 3000, 0);
    seconds(3.0f);
    EXPECT_LT(glm::length(glm::vec2(rb->velocity().x, rb->velocity().z)), 0.05f) << "brakes stop it";

    all(800, 0, 20);
    seconds(3.0f);
    EXPECT_GT(c.transform().position().x, 1.0f) << "a positive steer angle turns right";
}

// The wheels keep the sine and cosine of a steering angle until it changes: every new angle,
// held for a while or for a single step, must turn the car its own way.
TEST_F(WheelColliderTest, EveryChangeOfSteeringTurnsTheCarItsWay) {
    ground();
    GameObject& c = car();
    seconds(1.0f);
    all(900, 0, 0);
    seconds(2.0f);
    // The turn rate (degrees of heading a second, right positive) under each steering in turn.
    const auto turnRate = [&](float steer, float holdSeconds) {
        all(900, 0, steer);
        seconds(0.4f);  // settle into the turn
        const float before = c.transform().heading();
        seconds(holdSeconds);
        float turned = c.transform().heading() - before;
        turned -= 360.0f * std::round(turned / 360.0f);
        return turned / holdSeconds;
    };
    struct Case {
        float steer;
        int sign;  // of the turn rate
    };
    const Case cases[] = {{20, 1}, {-20, -1}, {0, 0}, {15, 1}, {-10, -1}, {-10, -1}, {25, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.steer);
        const float rate = turnRate(k.steer, 0.6f);
        if (k.sign == 0)
            EXPECT_NEAR(rate, 0.0f, 2.0f);
        else
            EXPECT_GT(rate * static_cast<float>(k.sign), 5.0f);
        // The drawn front wheel is steered as far, whatever its spin: its axle in the car's axes.
        glm::vec3 at;
        glm::quat turned;
        wheels[0]->getWorldPose(at, turned);
        const glm::vec3 axle = glm::conjugate(c.transform().rotation()) * (turned * glm::vec3(1, 0, 0));
        EXPECT_NEAR(glm::degrees(std::atan2(-axle.z, axle.x)), k.steer, 0.5f);
    }
}

TEST_F(WheelColliderTest, DrawnWheelSitsOnTheGroundUnderItsMountAfterEachStep) {
    ground();
    GameObject& c = car();
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (WheelCollider* w : wheels) {
            glm::vec3 position;
            glm::quat rotation;
            w->getWorldPose(position, rotation);
            WheelHit hit;
            ASSERT_TRUE(w->getGroundHit(hit));
            EXPECT_NEAR(position.y, hit.point.y + 0.35f, 0.02f) << "a radius above the ground";
            // Under its mount as the body stands after the step, not one step behind it.
            const glm::vec3 mount = w->transform().position();
            EXPECT_NEAR(position.x, mount.x, 0.02f);
            EXPECT_NEAR(position.z, mount.z, 0.02f);
        }
    };
    seconds(2.0f);
    check("at rest");
    all(800, 0, 0);
    seconds(3.0f);
    ASSERT_GT(rb->velocity().z, 3.0f);
    check("driving");
    (void)c;
}

// A drawn wheel's turn is made from the spin and steering the last step left, when it is first
// asked for: it must be the step's, whatever changes after the step, and follow every step.
TEST_F(WheelColliderTest, DrawnWheelTurnsAsTheLastStepLeftIt) {
    ground();
    GameObject& c = car();
    seconds(1.0f);
    // The wheel's spin (degrees about its axle) and steering (degrees about the car's up axis)
    // from its rotation relative to the body.
    const auto pose = [&](WheelCollider& w) {
        glm::vec3 at;
        glm::quat turned;
        EXPECT_TRUE(w.getBodyPose(at, turned));
        glm::vec3 worldAt;
        glm::quat worldTurned;
        w.getWorldPose(worldAt, worldTurned);
        const glm::quat relative = glm::conjugate(c.transform().rotation()) * worldTurned;
        EXPECT_LT(glm::length(glm::vec4(relative.x - turned.x, relative.y - turned.y, relative.z - turned.z,
                                        relative.w - turned.w)),
                  1e-4f)
            << "the world pose is the body pose on the body";
        return turned;
    };
    const auto angleBetween = [](const glm::quat& a, const glm::quat& b) {
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
    };
    all(900, 0, 0);
    seconds(2.0f);
    for (const float steer : {0.0f, 18.0f, -12.0f}) {
        SCOPED_TRACE(steer);
        all(900, 0, steer);
        steps(1);
        const glm::quat front = pose(*wheels[0]);
        const glm::quat rear = pose(*wheels[2]);
        // The front axle points where the steering said at the step.
        const glm::vec3 axle = front * glm::vec3(1, 0, 0);
        EXPECT_NEAR(glm::degrees(std::atan2(-axle.z, axle.x)), steer, 0.01f);
        // Steering changed after the step turns nothing until the next step.
        all(900, 0, steer + 10.0f);
        EXPECT_LT(angleBetween(pose(*wheels[0]), front), 1e-3f);
        all(900, 0, steer);
        // One step on, each wheel has spun by what its rolling rate says, about its axle.
        steps(1);
        const float expected = std::fabs(wheels[2]->rpm() / 60.0f * 360.0f * kStep);
        ASSERT_GT(expected, 1.0f) << "the car rolls";
        EXPECT_NEAR(angleBetween(pose(*wheels[2]), rear), expected, 1e-2f * expected);
    }
    // A car asleep keeps its wheels' spin, but its drawn wheels still follow the steering.
    all(0, 3000, 0);
    for (int i = 0; i < 1000 && !rb->isSleeping(); ++i)
        steps(1);
    ASSERT_TRUE(rb->isSleeping());
    const glm::quat rear = pose(*wheels[2]);
    all(0, 3000, 15);
    steps(1);
    ASSERT_TRUE(rb->isSleeping());
    EXPECT_LT(angleBetween(pose(*wheels[2]), rear), 1e-3f);
    const glm::vec3 axle = pose(*wheels[0]) * glm::vec3(1, 0, 0);
    EXPECT_NEAR(glm::degrees(std::atan2(-axle.z, axle.x)), 15.0f, 0.01f);
}

TEST_F(WheelColliderTest, WheelsStandOnWhateverSolidIsUnderThemAndNotOnTriggers) {
    struct Case {
        const char* name;
        std::function<void(PhysicsTest&)> build;  ///< what the car stands on, besides the ground
        float lift;                               ///< how much higher than on the bare ground
    };
    const std::vector<Case> cases{
        {"bare ground", [](PhysicsTest&) {}, 0.0f},
        {"a platform on the ground",
         [this](PhysicsTest&) {
             box("Platform", {0, 0.25f, 0}, {6, 0.5f, 8});
         },
         0.5f},
        {"a platform moved into place",
         [this](PhysicsTest&) {
             GameObject& lift = box("Lift", {30, 0.25f, 0}, {6, 0.5f, 8});
             lift.transform().setPosition({0, 0.25f, 0});  // moved before the car lands
         },
         0.5f},
        {"a trigger zone round the wheels",
         [this](PhysicsTest&) {
             box("Zone", {0, 0.5f, 0}, {6, 1, 8}, true);
         },
         0.0f},
        {"a triangle slab",
         [this](PhysicsTest&) {
             GameObject& slab = scene().createObject("Slab");
             slab.transform().setPosition({0, 0.3f, 0});
             auto mesh = std::make_shared<TriangleMesh>();
             mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
             mesh->indices = {0, 2, 1, 0, 3, 2};
             slab.addComponent<MeshCollider>(mesh);
         },
         0.3f},
    };
    float bare = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.loadSceneNow("Stand", [](Scene&) {});
        ground();
        c.build(*this);
        GameObject& cart = car();
        seconds(2.0f);
        const float height = cart.transform().position().y;
        if (c.lift == 0 && bare == 0)
            bare = height;
        EXPECT_NEAR(height, bare + c.lift, 0.02f);
        for (WheelCollider* w : wheels)
            EXPECT_TRUE(w->isGrounded());
    }
}

// Each wheel ray tries first what the car stood on last; something nearer put under a standing
// car must still be found, wheel by wheel, and the car carried up onto it.
TEST_F(WheelColliderTest, WheelsFindWhatIsPutUnderThemRatherThanWhatTheyStoodOn) {
    ground();
    GameObject& cart = car();
    seconds(2.0f);
    const float bare = cart.transform().position().y;
    // A low ramp under the left wheels only (they stand at x = -0.8, the right ones at 0.8).
    GameObject& ramp = box("Ramp", {-2.5f, 0.05f, 0}, {4, 0.1f, 8});
    ramp.getComponent<BoxCollider>()->setSurface(Surface::grass());
    steps(1);
    for (int i = 0; i < 4; ++i) {
        WheelHit hit;
        ASSERT_TRUE(wheels[i]->getGroundHit(hit));
        EXPECT_FLOAT_EQ(hit.surface.grip, i % 2 == 0 ? Surface::grass().grip : Surface::road().grip) << i;
    }
    ramp.transform().setPosition({0, 0.05f, 0});  // now under all four
    steps(1);
    seconds(1.0f);
    EXPECT_NEAR(cart.transform().position().y, bare + 0.1f, 0.02f);
    for (WheelCollider* w : wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_FLOAT_EQ(hit.surface.grip, Surface::grass().grip);
    }
}

TEST_F(WheelColliderTest, WheelsWithoutABodyDoNothingAndJoinWhenOneArrives) {
    ground();
    GameObject& c = scene().createObject("Cart");
    c.transform().setPosition({0, 1, 0});
    c.addComponent<BoxCollider>(glm::vec3(1, 0.4f, 2));
    GameObject& w = scene().createObject("Wheel", &c);
    auto& wheel = w.addComponent<WheelCollider>(0.3f, 0.2f);
    steps(2);
    EXPECT_EQ(wheel.attachedRigidbody(), nullptr);
    EXPECT_FALSE(wheel.isGrounded());
    Rigidbody& body = c.addComponent<Rigidbody>(100.0f);
    seconds(1.0f);
    EXPECT_EQ(wheel.attachedRigidbody(), &body);
    EXPECT_TRUE(wheel.isGrounded());
}

TEST_F(WheelColliderTest, WheelsReportTheSurfaceAndLoadOfWhatTheyStandOn) {
    GameObject& field = ground();
    field.getComponent<BoxCollider>()->setSurface(Surface::grass());
    // A road strip along the car's right wheels only.
    box("Strip", {0.8f, 0.05f, 0}, {0.6f, 0.1f, 20});
    car();
    seconds(2.0f);
    float load = 0;
    for (int i = 0; i < 4; ++i) {
        WheelHit hit;
        ASSERT_TRUE(wheels[i]->getGroundHit(hit));
        const bool right = i % 2 == 1;
        EXPECT_FLOAT_EQ(hit.surface.grip, right ? Surface::road().grip : Surface::grass().grip) << i;
        load += hit.force;
    }
    EXPECT_NEAR(load, 1000 * 9.81f, 1000 * 9.81f * 0.03f) << "the wheels carry the car";
}

TEST_F(WheelColliderTest, AFreeRollingCarIsSlowedByItsSurface) {
    struct Case {
        const char* name;
        Surface surface;
        float lowest, highest;  ///< speed lost over 4 s from 20 m/s, m/s
    };
    // Road: about 0.015 g; grass: 0.06 g plus 0.3 g at 100 km/h, so about 0.2 g at 72 km/h.
    const Case cases[] = {{"road", Surface::road(), 0.4f, 0.8f},
                          {"grass", Surface::grass(), 5.0f, 9.0f},
                          {"frictionless", Surface{1, 0, 0}, 0.0f, 0.05f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.loadSceneNow("Roll", [](Scene&) {});
        ground().getComponent<BoxCollider>()->setSurface(c.surface);
        car();
        seconds(1.5f);
        rb->setVelocity({0, 0, 20});
        seconds(4.0f);
        const float lost = 20 - rb->velocity().z;
        EXPECT_GE(lost, c.lowest);
        EXPECT_LE(lost, c.highest);
        EXPECT_GT(rb->velocity().z, 0.0f) << "resistance never pushes it back";
    }
}

TEST_F(WheelColliderTest, ResistanceHoldsAStandingCarAndNeverPushesItBack) {
    ground().getComponent<BoxCollider>()->setSurface(Surface::grass());
    car();
    seconds(1.5f);
    rb->setVelocity({0, 0, 1});
    seconds(3.0f);
    EXPECT_NEAR(rb->velocity().z, 0.0f, 0.02f) << "rolled to a stop";
    const float z = c_z();
    seconds(2.0f);
    EXPECT_NEAR(c_z(), z, 0.01f) << "and stays there";
}

TEST_F(WheelColliderTest, LowGripSurfacesLetTheCarSlideWide) {
    auto turned = [this](float grip) {
        engine.loadSceneNow("Turn", [](Scene&) {});
        ground().getComponent<BoxCollider>()->setSurface(Surface{grip, 0, 0});
        GameObject& c = car();
        seconds(1.5f);
        rb->setVelocity({0, 0, 12});
        all(0, 0, 25);
        seconds(1.5f);
        return c.transform().heading();
    };
    const float dry = turned(1.0f);
    const float icy = turned(0.15f);
    EXPECT_GT(dry, 45.0f);
    EXPECT_LT(icy, dry * 0.6f) << "dry " << dry << ", icy " << icy;
}

}  // namespace
}  // namespace tv::testing
