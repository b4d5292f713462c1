/*
 * Drives the sandbox scene headless and judges it by where the car ends up and how fast it went.
 * The first test takes the car from where the scene puts it and counts gate triggers with a
 * component added to it. The others place the car through driveFrom, which sets position, velocity
 * and throttle afresh, so several runs can share one loaded scene.
 */
#include "scenes/sandbox_scene.hpp"
#include "content/player_car.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {
namespace {

class GateCounter : public Behaviour<GateCounter> {
  public:
    static constexpr const char* kTypeName = "GateCounter";
    // The bool from compareTag is added as 0 or 1, so triggers with another tag leave the counts
    // unchanged.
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
    // At most 1500 frames, which is 30 simulated seconds, so a car that gets stuck ends the loop
    // and fails the distance check.
    for (int i = 0; i < 50 * 30 && car->transform().position().z < 500; ++i) {
        engine.runFrame(0.02f);
        // Heights before z 430 are left out, so a bump or drop earlier on the road cannot pass for
        // the ramp.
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

class SandboxDriving : public GameTest {
  protected:
    SandboxDriving() {
        load("Sandbox", buildSandboxScene);
        engine.runFrame(0.02f);  // everything started
        car = playerCarOf(scene());
    }
    /// Puts the player's car at `at` facing `heading`, standing, and holds full throttle for
    /// `seconds`; returns the highest speed reached, km/h.
    float driveFrom(const glm::vec3& at, float heading, float seconds) {
        car->rigidbody()->teleport(at, eulerToQuat({0, heading, 0}));
        // Speed left from an earlier call must not carry into this run, since a test may call this
        // several times on one car.
        car->rigidbody()->setVelocity(glm::vec3(0));
        platform().driving.hold(1, 0, 0);
        float fastest = 0;
        for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
            engine.runFrame(0.02f);
            fastest = std::max(fastest, car->speed());
        }
        // No frame runs after the release, so the position a caller reads next is the one reached
        // under throttle.
        platform().driving.release();
        return fastest;
    }
    // Keeps the scene's object order, which the tests index into, and skips empty entries; the
    // pointers are borrowed from the scene.
    std::vector<GameObject*> named(const std::string& name) {
        std::vector<GameObject*> found;
        for (const auto& object : scene().objects())
            if (object && object->name() == name)
                found.push_back(object.get());
        return found;
    }

    VehicleController* car = nullptr;
};

TEST_F(SandboxDriving, GrassBesideTheRoadHoldsTheCarBack) {
    const float onGrass = driveFrom({-100, 0.6f, 0}, 0, 40);
    EXPECT_LT(onGrass, 115.0f);
    EXPECT_GT(onGrass, 60.0f);
    // Same z, heading and time as the grass run with only x changed, so the two top speeds can be
    // compared directly.
    const float onRoad = driveFrom({0, 0.6f, 0}, 0, 40);
    EXPECT_GT(onRoad, 165.0f);
}

TEST_F(SandboxDriving, TreesAndBuildingsAreSolid) {
    const auto trees = named("Tree");
    const auto buildings = named("Building");
    // These checks also keep the fixed indices 10 and 2 below within range.
    ASSERT_GT(trees.size(), 50u);
    ASSERT_GT(buildings.size(), 10u) << "buildings are placed along the road";

    struct Case {
        const char* name;
        GameObject* obstacle;
    };
    for (const Case& c : {Case{"tree", trees[10]}, Case{"building", buildings[2]}}) {
        SCOPED_TRACE(c.name);
        // For an obstacle at z 200 the car starts at 170 and has to end up between 180 and 200.
        const glm::vec3 at = c.obstacle->transform().position();
        driveFrom({at.x, 0.6f, at.z - 30}, 0, 6);  // the tree before it in the row is 40 back
        EXPECT_LT(car->transform().position().z, at.z) << "stopped in front of it, not driven through";
        EXPECT_GT(car->transform().position().z, at.z - 20) << "got there";
    }
}

TEST_F(SandboxDriving, TheFieldsEdgesKeepTheCarIn) {
    struct Case {
        const char* name;
        glm::vec3 at;
        float heading;
    };
    // Each start lies 100 units inside the limit it faces, such as x 300 against 400 or z -200
    // against -300.
    const Case cases[] = {{"right side", {300, 0.6f, 1000}, 90},
                          {"left side", {-300, 0.6f, 1000}, 270},
                          {"far end", {-100, 0.6f, 2400}, 0},
                          {"near end", {-100, 0.6f, -200}, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driveFrom(c.at, c.heading, 12);
        const glm::vec3 p = car->transform().position();
        EXPECT_LT(std::fabs(p.x), 400.0f);
        EXPECT_GT(p.z, -300.0f);
        EXPECT_LT(p.z, 2500.0f);
        EXPECT_GT(p.y, -1.0f) << "still on the ground";
    }
}

}  // namespace
}  // namespace tv::testing
