// Cars at rest sleep as Bullet lets bodies sleep, wake when anything asks them to move, and runs
// stay the same from one time to the next.
#include "vehicle_fixture.hpp"

#include "platform/physics/wheel_collider.hpp"

namespace tv::testing {
namespace {

class RestingCarsTest : public VehicleTest {};

TEST_F(RestingCarsTest, AParkedCarSleepsKeepsItsWheelsOnTheGroundAndWakesWhenHit) {
    road();
    VehicleController& parked = spawn(*findCarModel("Sedan"), {0, 0.6f, 40}, 0, "Parked");
    // Both cars share one driving input, so without this the throttle held for the truck below
    // would drive the parked car too.
    parked.canControl = false;
    seconds(4.0f);
    ASSERT_TRUE(parked.rigidbody()->isSleeping()) << "at rest for seconds";
    WheelHit hit;
    EXPECT_TRUE(parked.wheels[0]->getGroundHit(hit)) << "asleep on its wheels, not in the air";
    const glm::vec3 restingAt = parked.transform().position();

    VehicleController& player = spawn(*findCarModel("Truck"), {0, 0.9f, 0});
    input().hold(1, 0, 0);
    float moved = 0;
    // Runs at most 300 frames, or 6 s, but ends as soon as the parked car has shifted half a
    // metre.
    for (int i = 0; i < 50 * 6 && moved < 0.5f; ++i) {
        engine.runFrame(kStep);
        moved = glm::length(parked.transform().position() - restingAt);
    }
    EXPECT_GT(moved, 0.5f) << "the truck's hit woke it";
    // The parked car stood at z = 40, so a truck beyond 30 has driven up to it from z = 0.
    EXPECT_GT(player.transform().position().z, 30.0f);
}

TEST_F(RestingCarsTest, ASleepingCarWakesWhenItsEngineIsAskedToPull) {
    VehicleController& car = player();
    seconds(3.0f);
    ASSERT_TRUE(car.rigidbody()->isSleeping());
    input().hold(0, 0, 1);  // steering alone moves nothing, but the wheels turn
    seconds(1.0f);
    glm::vec3 at;
    glm::quat turned;
    car.wheels[0]->getWorldPose(at, turned);
    // Multiplying by the inverse of the body's rotation leaves the wheel's turn relative to the
    // car, so the angle measures steering and not the car's heading.
    EXPECT_GT(glm::degrees(glm::angle(glm::conjugate(car.transform().rotation()) * turned)), 10.0f);
    input().hold(1, 0, 0);
    seconds(1.0f);
    EXPECT_GT(car.speed(), 10.0f);
}

// Two runs of the same input give the same result to the last bit, sleeping and waking included.
TEST(RestingCars, RunsRepeatExactly) {
    auto run = [] {
        // Each run builds its own engine and subsystems, so the second cannot pick up state from
        // the first through them.
        Engine engine;
        Input& devices = engine.addSubsystem(std::make_unique<Input>());
        engine.addSubsystem(std::make_unique<PhysicsWorld>());
        DrivingInput& driving = engine.addSubsystem(std::make_unique<DrivingInput>(&devices));
        engine.loadSceneNow("Road", [](Scene& scene) {
            GameObject& g = scene.createObject("Road");
            g.transform().setPosition({0, -0.5f, 2900});
            g.addComponent<BoxCollider>(glm::vec3(400, 1, 6000));
            // Three parked cars stand at z = 30, 42 and 54; the player's car starts at z = 0, half
            // a metre off their line.
            for (int i = 0; i < 3; ++i)
                scene
                    .instantiate(carPrefab(*findCarModel("Hatch")),
                                 {0, 0.6f, 30.0f + 12.0f * static_cast<float>(i)}, glm::quat(1, 0, 0, 0))
                    ->getComponent<VehicleController>()
                    ->canControl = false;
            scene.instantiate(carPrefab(*findCarModel("Muscle")), {0.5f, 0.6f, 0}, glm::quat(1, 0, 0, 0))
                ->setName("Player");
        });
        // These 4 s without input give the cars time to settle and fall asleep, so that the run
        // covers waking as well.
        for (int i = 0; i < 200; ++i)
            engine.runFrame(0.02f);
        driving.hold(1, 0, 0.1f);
        std::vector<glm::vec3> placed;
        for (int i = 0; i < 400; ++i) {
            engine.runFrame(1.0f / 60);
            // Samples are taken at frames 0, 50 and so on up to 350: 8 samples of 4 cars, 32
            // positions in all.
            if (i % 50 == 0)
                for (VehicleController* car : engine.scene().findObjectsOfType<VehicleController>())
                    placed.push_back(car->transform().position());
        }
        return placed;
    };
    const std::vector<glm::vec3> first = run();
    const std::vector<glm::vec3> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << "sample " << i;
}

}  // namespace
}  // namespace tv::testing
