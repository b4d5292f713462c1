#include "scenes/sandbox_scene.hpp"
#include "content/player_car.hpp"
#include "platform/physics/collider.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {
namespace {

class GateCounter : public Behaviour<GateCounter> {
  public:
    static constexpr const char* kTypeName = "GateCounter";
    void onTriggerEnter(Collider& other) override { entries += other.gameObject().compareTag("SandboxGate"); }
    void onTriggerExit(Collider& other) override { exits += other.gameObject().compareTag("SandboxGate"); }
    int entries = 0;
    int exits = 0;
};

using SandboxScene = GameTest;

TEST_F(SandboxScene, PlayerCarDrivesAtOnceThroughTheGateAndOverTheRamp) {
    load("Sandbox", buildSandboxScene);
    VehicleController* car = playerCarOf(scene());
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->gameObject().name(), "Player");
    EXPECT_TRUE(car->canControl);
    auto& gate = car->gameObject().addComponent<GateCounter>();
    ASSERT_NE(engine.scene().findWithTag("newleft"), nullptr);
    ASSERT_NE(engine.scene().find("PlayerCamera"), nullptr);

    platform().driving.hold(1, 0, 0);
    float highest = 0;
    for (int i = 0; i < 50 * 30 && car->transform().position().z < 500; ++i) {
        engine.runFrame(0.02f);
        if (car->transform().position().z > 430)
            highest = std::max(highest, car->transform().position().y);
    }
    EXPECT_GT(car->transform().position().z, 500.0f) << "drove the road";
    EXPECT_EQ(gate.entries, 1);
    EXPECT_EQ(gate.exits, 1);
    EXPECT_GT(highest, 2.0f) << "went over the ramp";
    for (VehicleController* other : engine.scene().findObjectsOfType<VehicleController>()) {
        if (other != car) {
            EXPECT_FALSE(other->canControl) << other->gameObject().name();
        }
    }
}

}  // namespace
}  // namespace tv::testing
