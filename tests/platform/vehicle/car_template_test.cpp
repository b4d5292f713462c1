/*
 * Checks that a chassis prefab rolls by itself and that a spawned car adds a controller and camera
 * mounts to it. The first test instantiates the chassis alone and puts torque on its wheels by
 * hand; the second goes through the fixture's spawn.
 */
#include "platform/physics/wheel_collider.hpp"
#include "vehicle_fixture.hpp"

namespace tv::testing {
namespace {

using CarTemplateTest = VehicleTest;

TEST_F(CarTemplateTest, AChassisRollsOnItsFourWheelsWithNothingToDriveIt) {
    road();
    const CarSpec& model = *findCarModel("Sedan");
    // The quaternion is written w first, so this is no rotation and forward is +z, the axis
    // checked at the end.
    GameObject* car = engine.scene().instantiate(carChassisPrefab(model), {0, 0.6f, 0}, {1, 0, 0, 0});
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->getComponent<VehicleController>(), nullptr);
    ASSERT_NE(car->getComponent<Rigidbody>(), nullptr);
    EXPECT_FLOAT_EQ(car->getComponent<Rigidbody>()->mass(), model.mass);
    std::vector<WheelCollider*> wheels;
    car->getComponentsInChildren(wheels);
    // Stops the test on a wrong count, because the wheels are indexed below, with 2 and 3 taken as
    // the rear pair.
    ASSERT_EQ(wheels.size(), 4u);
    EXPECT_EQ(wheels[0]->gameObject().name(), "WheelFL");
    EXPECT_EQ(wheels[3]->gameObject().name(), "WheelRR");

    // Torque set on its rear wheels by whatever drives it moves it forward.
    seconds(0.5f);
    wheels[2]->motorTorque = wheels[3]->motorTorque = 800;
    seconds(2.0f);
    EXPECT_GT(car->transform().position().z, 1.0f);
    EXPECT_GT(wheels[2]->rpm(), 0.0f);
}

TEST_F(CarTemplateTest, ADrivenCarIsItsChassisWithAControllerAndCameraMounts) {
    road();
    const CarSpec& model = *findCarModel("Coupe");
    VehicleController& car = spawn(model);
    EXPECT_FLOAT_EQ(car.engineTorque, model.engineTorque);
    EXPECT_NE(car.gameObject().findChild("CockpitMount"), nullptr);
    EXPECT_NE(car.gameObject().findChild("WheelViewMount"), nullptr);
    EXPECT_NE(car.gameObject().findChild("WheelRL"), nullptr);
}

}  // namespace
}  // namespace tv::testing
