#include "physics_fixture.hpp"

namespace tv::testing {
namespace {

class TriggerTest : public PhysicsTest {};

TEST_F(TriggerTest, BodyPassingThroughReportsOneEntryAndOneExitToBothSides) {
    GameObject& zone = box("Zone", {0, 0, 10}, {4, 4, 4}, true);
    auto& zoneLog = zone.addComponent<ContactLog>();
    GameObject& car = box("Car", {0, 0, 0}, {1, 1, 1});
    auto& carLog = car.addComponent<ContactLog>();
    Rigidbody& rb = body(car);
    rb.setUseGravity(false);
    rb.setVelocity({0, 0, 10});

    seconds(2.0f);  // well past the zone

    EXPECT_EQ(zoneLog.entries, (std::vector<std::string>{"enter:Car", "exit:Car"}));
    EXPECT_EQ(carLog.entries, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
    EXPECT_GT(car.transform().position().z, 14.0f);
}

TEST_F(TriggerTest, ColliderOnAChildReportsToTheBodyObjectToo) {
    GameObject& zone = box("Zone", {0, 0, 8}, {4, 4, 4}, true);
    GameObject& car = scene().createObject("Car");
    auto& carLog = car.addComponent<ContactLog>();
    GameObject& shell = scene().createObject("Shell", &car);
    shell.addComponent<BoxCollider>(glm::vec3(1));
    auto& shellLog = shell.addComponent<ContactLog>();
    Rigidbody& rb = body(car);
    rb.setUseGravity(false);
    rb.setVelocity({0, 0, 10});
    (void)zone;

    seconds(2.0f);

    const std::vector<std::string> pass{"enter:Zone", "exit:Zone"};
    EXPECT_EQ(shellLog.entries, pass);
    EXPECT_EQ(carLog.entries, pass);
}

TEST_F(TriggerTest, ColliderMovedByItsTransformTriggersWithoutABody) {
    GameObject& zone = box("Limit", {0, 0, 10}, {4, 4, 1}, true);
    auto& zoneLog = zone.addComponent<ContactLog>();
    GameObject& traffic = box("Traffic", {0, 0, 0}, {1, 1, 2});
    auto& trafficLog = traffic.addComponent<ContactLog>();

    // A driver writes the position every frame, as the traffic cars do.
    for (int i = 0; i < 100; ++i) {
        traffic.transform().setPosition({0, 0, 0.2f * static_cast<float>(i)});
        steps(1);
    }

    EXPECT_EQ(zoneLog.entries, (std::vector<std::string>{"enter:Traffic", "exit:Traffic"}));
    EXPECT_EQ(trafficLog.entries, (std::vector<std::string>{"enter:Limit", "exit:Limit"}));
}

TEST_F(TriggerTest, StillCollidersNeverReportEachOther) {
    GameObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto& zoneLog = zone.addComponent<ContactLog>();
    box("Sign", {0, 0, 0}, {1, 1, 1});
    seconds(0.5f);
    EXPECT_TRUE(zoneLog.entries.empty());
}

TEST_F(TriggerTest, SwitchedOffLayerPairNeitherCollidesNorTriggers) {
    constexpr int kOpponents = layers::RaceOpponents, kPlayer = layers::RacePlayer;
    world->ignoreLayerCollision(kOpponents, kPlayer);
    EXPECT_FALSE(world->layersCollide(kPlayer, kOpponents));
    EXPECT_TRUE(world->layersCollide(kPlayer, layers::RaceTraffic));

    GameObject& floor = ground(kPlayer);
    (void)floor;
    GameObject& ghost = box("Ghost", {0, 2, 0}, {1, 1, 1});
    ghost.setLayer(kOpponents);
    body(ghost);
    GameObject& solid = box("Solid", {5, 2, 0}, {1, 1, 1});
    solid.setLayer(layers::RaceTraffic);
    body(solid);
    GameObject& zone = box("Zone", {0, -3, 0}, {3, 1, 3}, true);
    zone.setLayer(kPlayer);
    auto& zoneLog = zone.addComponent<ContactLog>();

    seconds(1.5f);

    EXPECT_LT(ghost.transform().position().y, -3.0f) << "fell through the ground of a switched-off layer";
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.05f) << "rests on the ground";
    EXPECT_TRUE(zoneLog.entries.empty());

    // Switched back on, the pair collides again.
    world->ignoreLayerCollision(kOpponents, kPlayer, false);
    ghost.transform().setPosition({0, 2, 0});
    ghost.getComponent<Rigidbody>()->setVelocity({0, 0, 0});
    seconds(1.5f);
    EXPECT_NEAR(ghost.transform().position().y, 0.5f, 0.05f);
}

TEST_F(TriggerTest, SwitchedOffColliderReportsNoExitAndEntersAgainWhenBack) {
    GameObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto& zoneLog = zone.addComponent<ContactLog>();
    GameObject& car = box("Car", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rb = body(car);
    rb.setUseGravity(false);
    steps(3);
    ASSERT_EQ(zoneLog.entries, std::vector<std::string>{"enter:Car"});

    car.getComponent<BoxCollider>()->setEnabled(false);
    steps(3);
    EXPECT_EQ(zoneLog.entries, std::vector<std::string>{"enter:Car"});
    car.getComponent<BoxCollider>()->setEnabled(true);
    steps(3);
    EXPECT_EQ(zoneLog.entries, (std::vector<std::string>{"enter:Car", "enter:Car"}));
}

}  // namespace
}  // namespace tv::testing
