#include "physics_fixture.hpp"

#include <memory>

#include <glm/gtc/quaternion.hpp>

namespace tv::testing {
namespace {

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, VelocityChangeIsExactWhateverTheMass) {
    for (float mass : {0.5f, 1.0f, 1200.0f, 40000.0f}) {
        SCOPED_TRACE(mass);
        engine.loadSceneNow("Push", [](Scene&) {});
        GameObject& car = box("Car", {0, 0, 0}, {2, 1, 4});
        Rigidbody& rb = body(car, mass);
        rb.setUseGravity(false);
        rb.setVelocity({1, 2, 3});
        rb.addForce({-12, 0, -23}, ForceMode::VelocityChange);
        const glm::vec3 v = rb.velocity();
        EXPECT_FLOAT_EQ(v.x, 1 - 12);
        EXPECT_FLOAT_EQ(v.y, 2);
        EXPECT_FLOAT_EQ(v.z, 3 - 23);
        steps(1);  // and it is still that after a step with no drag
        EXPECT_NEAR(rb.velocity().z, -20.0f, 1e-4f);
    }
}

TEST_F(RigidbodyTest, ForceActsForOneStepScaledByStepAndMass) {
    GameObject& car = box("Car", {0, 10, 0}, {1, 1, 1});
    Rigidbody& rb = body(car, 4);
    rb.setUseGravity(false);
    rb.addForce({0, 50, 200});
    steps(1);
    EXPECT_NEAR(rb.velocity().y, 50.0f / 4 * kStep, 1e-4f);
    EXPECT_NEAR(rb.velocity().z, 200.0f / 4 * kStep, 1e-4f);
    steps(1);  // no lasting push
    EXPECT_NEAR(rb.velocity().z, 200.0f / 4 * kStep, 1e-4f);
}

TEST_F(RigidbodyTest, DragSlowsByItsRatePerSecond) {
    GameObject& car = box("Car", {0, 10, 0}, {1, 1, 1});
    Rigidbody& rb = body(car);
    rb.setUseGravity(false);
    rb.setDrag(0.4f);
    rb.setVelocity({10, 0, 0});
    steps(50);
    EXPECT_NEAR(rb.velocity().x, 10 * std::pow(1 - 0.4f * kStep, 50.0f), 0.05f);
}

TEST_F(RigidbodyTest, FallsRestsOnGroundAndReportsOneCollisionWithUpwardNormal) {
    ground();
    GameObject& crate = box("Crate", {0, 3, 0}, {1, 1, 1});
    auto& log = crate.addComponent<ContactLog>();
    body(crate, 10);
    seconds(2.0f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
    ASSERT_EQ(log.entries, std::vector<std::string>{"hit:Ground"});
    const Collision& c = log.collisions.front();
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_GT(c.contacts[0].normal.y, 0.9f) << "points from the ground toward the crate";
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.1f);
    EXPECT_GT(c.relativeVelocity.y, 1.0f) << "seen from the falling crate the ground rushes up";
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.contacts[0].thisCollider, crate.getComponent<BoxCollider>());
}

TEST_F(RigidbodyTest, ContactPointLiesBetweenTheSurfacesWhicheverObjectCameFirst) {
    // The impact is the same whether the ground or the crate was made first (and so whichever
    // Bullet lists first); a fast crate sinks several centimetres into the ground in its first step.
    std::vector<glm::vec3> points;
    for (bool groundFirst : {true, false}) {
        SCOPED_TRACE(groundFirst);
        engine.loadSceneNow("Contacts", [](Scene&) {});
        if (groundFirst)
            ground();
        GameObject& crate = box("Crate", {0, 3.3f, 0}, {1, 1, 1});
        auto& log = crate.addComponent<ContactLog>();
        Rigidbody& rb = body(crate, 10);
        rb.setVelocity({0, -9, 0});
        if (!groundFirst)
            ground();
        seconds(1.0f);
        ASSERT_EQ(log.entries, std::vector<std::string>{"hit:Ground"});
        const Collision& c = log.collisions.front();
        ASSERT_FALSE(c.contacts.empty());
        const ContactPoint& p = c.contacts[0];
        // Half the first step's sinking at most: the deepest point of a 0.2 m plunge is 0.1 m down.
        EXPECT_NEAR(p.point.y, 0.0f, 0.1f);
        EXPECT_LT(p.point.y, 0.0f) << "the crate went in before the contact was seen";
        points.push_back(p.point);
    }
    EXPECT_NEAR(points[0].y, points[1].y, 1e-3f);
}

TEST_F(RigidbodyTest, ColliderMovedByItsTransformHitsWithTheSpeedItMoves) {
    // Traffic at 10 m/s runs into a crate standing in its lane, then stops; a second crate later
    // rolls into the stopped car. Each impact carries the car's speed of that moment.
    GameObject& traffic = box("Traffic", {0, 0, 0}, {2, 1, 4});
    GameObject& crate = box("Crate", {0, 0, 6}, {1, 1, 1});
    auto& crateLog = crate.addComponent<ContactLog>();
    Rigidbody& crateBody = body(crate, 50);
    crateBody.setUseGravity(false);
    for (int i = 1; i <= 25; ++i) {
        traffic.transform().setPosition({0, 0, 0.2f * static_cast<float>(i)});
        steps(1);
    }
    ASSERT_EQ(crateLog.entries, std::vector<std::string>{"hit:Traffic"});
    EXPECT_NEAR(crateLog.collisions[0].relativeVelocity.z, 10.0f, 0.5f) << "the car closing at its own speed";
    EXPECT_GT(crateBody.velocity().z, 9.0f) << "pushed ahead of the car";

    steps(10);  // the car stands still now
    GameObject& second = box("Second", {0, 0, 1}, {1, 1, 1});
    auto& secondLog = second.addComponent<ContactLog>();
    Rigidbody& secondBody = body(second, 50);
    secondBody.setUseGravity(false);
    secondBody.setVelocity({0, 0, 3});
    seconds(1.0f);
    ASSERT_EQ(secondLog.entries, std::vector<std::string>{"hit:Traffic"});
    EXPECT_NEAR(secondLog.collisions[0].relativeVelocity.z, -3.0f, 0.3f) << "a standing car has no speed";
    EXPECT_LT(secondBody.velocity().z, 0.5f) << "stopped by the car, not thrown back";
}

TEST_F(RigidbodyTest, TransformWrittenByGameCodeMovesTheBody) {
    GameObject& car = box("Car", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rb = body(car);
    rb.setUseGravity(false);
    rb.setVelocity({0, 0, 5});
    steps(1);
    car.transform().setPosition({0, 3, 50});
    steps(1);
    EXPECT_NEAR(car.transform().position().y, 3.0f, 1e-3f);
    EXPECT_NEAR(car.transform().position().z, 50.0f + 5 * kStep, 1e-3f) << "velocity kept";
}

TEST_F(RigidbodyTest, FrozenRotationKeepsTheBodyFromTurning) {
    GameObject& car = box("Car", {0, 5, 0}, {1, 1, 1});
    Rigidbody& rb = body(car);
    rb.setUseGravity(false);
    rb.setConstraints(kFreezeRotation | kFreezePositionY);
    rb.addForceAtPosition({0, 100, 100}, {0.5f, 5.5f, 0});
    steps(10);
    const glm::quat q = car.transform().rotation();
    EXPECT_NEAR(std::fabs(q.w), 1.0f, 1e-5f);
    EXPECT_NEAR(car.transform().position().y, 5.0f, 1e-5f);
    EXPECT_GT(car.transform().position().z, 0.01f);

    rb.setConstraints(kConstraintNone);  // released, it turns
    rb.addTorque({0, 0, 5});
    steps(10);
    EXPECT_LT(std::fabs(car.transform().rotation().w), 0.9999f);
}

TEST_F(RigidbodyTest, RemovedAtRunTimeAndAddedBackWorks) {
    ground();
    GameObject& traffic = box("Traffic", {0, 0.5f, 0}, {1, 1, 2});
    Rigidbody* rb = &body(traffic, 800);
    seconds(0.5f);
    ASSERT_EQ(world->stats().bodies, 1);

    rb->destroy();
    steps(1);
    EXPECT_EQ(traffic.getComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(world->stats().bodies, 0);
    // Without a body the collider still follows its transform and is seen by rays.
    traffic.transform().setPosition({0, 0.5f, 30});
    steps(2);
    EXPECT_NEAR(traffic.transform().position().z, 30.0f, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(world->raycast({0, 0.5f, 20}, {0, 0, 1}, hit, 20));
    EXPECT_EQ(hit.gameObject, &traffic);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.bodyObject, &traffic);

    // A new body: the knock of a collision throws the car about again.
    rb = &traffic.addComponent<Rigidbody>(800.0f);
    rb->addForce({0, 0, 20}, ForceMode::VelocityChange);
    steps(5);
    EXPECT_GT(traffic.transform().position().z, 31.0f);
    ASSERT_TRUE(world->raycast({0, 0.5f, 20}, {0, 0, 1}, hit, 200));
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(world->stats().bodies, 1);
}

TEST_F(RigidbodyTest, SwitchedOffBodyKeepsItsVelocityForWhenItComesBack) {
    GameObject& car = box("Car", {0, 0, 0}, {1, 1, 1});
    Rigidbody& rb = body(car);
    rb.setUseGravity(false);
    rb.setVelocity({0, 0, 10});
    steps(1);
    rb.setEnabled(false);
    steps(5);
    const float z = car.transform().position().z;
    EXPECT_NEAR(z, 10 * kStep, 1e-3f) << "a switched-off body stands";
    rb.setEnabled(true);
    steps(1);
    EXPECT_NEAR(car.transform().position().z, z + 10 * kStep, 1e-3f);
}

TEST_F(RigidbodyTest, CentreOfMassDefaultsToTheCollidersAndCanBeSet) {
    GameObject& car = scene().createObject("Car");
    GameObject& shell = scene().createObject("Shell", &car);
    shell.transform().setLocalPosition({0, 1, 0});
    shell.addComponent<BoxCollider>(glm::vec3(2, 1, 4));
    Rigidbody& rb = body(car);
    EXPECT_NEAR(rb.centerOfMass().y, 1.0f, 1e-5f);
    rb.setCenterOfMass({0, 0.3f, 0.1f});
    EXPECT_NEAR(rb.centerOfMass().y, 0.3f, 1e-5f);
    EXPECT_NEAR(rb.worldCenterOfMass().z, 0.1f, 1e-5f);
    rb.setUseGravity(false);
    steps(3);
    EXPECT_NEAR(car.transform().position().y, 0.0f, 1e-4f) << "moving the centre does not move the object";
}

}  // namespace
// A body of two boxes (a car's shell and cabin) thrown up off a triangle floor leaves its pair with
// the floor idle while it is in the air; it must meet the floor again when it comes down, land
// on it and be told so, and do the same on a second floor it was never near before.
TEST_F(RigidbodyTest, TwoBoxBodyThrownOffATriangleFloorLandsOnItAgain) {
    auto floor = [this](const char* name, float x) {
        GameObject& f = scene().createObject(name);
        f.transform().setPosition({x, 0, 0});
        auto mesh = std::make_shared<TriangleMesh>();
        mesh->vertices = {{-20, 0, -10}, {20, 0, -10}, {20, 0, 10}, {-20, 0, 10}};
        mesh->indices = {0, 2, 1, 0, 3, 2};
        f.addComponent<MeshCollider>(mesh);
    };
    floor("Near", 0);
    floor("Far", 45);  // a gap of 5 m between the two
    GameObject& car = scene().createObject("Car");
    car.transform().setPosition({0, 0.6f, 0});
    car.addComponent<BoxCollider>(glm::vec3(1.8f, 0.8f, 4), glm::vec3(0));
    GameObject& cabin = scene().createObject("Cabin", &car);
    cabin.addComponent<BoxCollider>(glm::vec3(1.4f, 0.6f, 2), glm::vec3(0, 0.7f, 0));
    auto& log = car.addComponent<ContactLog>();
    Rigidbody& rb = body(car, 1200);
    seconds(1.0f);
    ASSERT_EQ(log.entries, std::vector<std::string>{"hit:Near"});
    EXPECT_NEAR(car.transform().position().y, 0.4f, 0.05f);
    rb.setVelocity({0, 8, 0});  // about 3 m up: well clear of the floor for over a second
    seconds(0.5f);
    ASSERT_GT(car.transform().position().y, 2.5f);
    seconds(2.0f);
    EXPECT_NEAR(car.transform().position().y, 0.4f, 0.05f) << "back on the floor, not through it";
    ASSERT_EQ(log.entries, (std::vector<std::string>{"hit:Near", "hit:Near"}));
    rb.setVelocity({20, 6, 0});  // over the gap: down on the far floor after about 1.2 s, 25 m on
    seconds(1.6f);
    EXPECT_GT(car.transform().position().x, 25.0f);
    // It lands at speed and may tip over, but it stands on the far floor.
    EXPECT_GT(car.transform().position().y, 0.35f) << "on the far floor, not through it";
    EXPECT_LT(car.transform().position().y, 1.5f);
    EXPECT_EQ(log.entries.back(), "hit:Far");
}

}  // namespace tv::testing

namespace tv::testing {
namespace {

// The step keeps its own lists of the bodies among the static pieces, made again when objects
// come or go: a body that comes late, turns kinematic and back, or goes must be stepped as it
// now is, and the islands of touching bodies (which wake and put to sleep) must follow.
class SteppedBodiesTest : public PhysicsTest {
  protected:
    /// Ground with a row of static posts beside it, as a track has many static pieces.
    void track() {
        ground();
        for (int i = 0; i < 40; ++i)
            box("Post" + std::to_string(i), {20.0f + 2.0f * static_cast<float>(i), 1, 20}, {0.5f, 2, 0.5f});
    }
};

TEST_F(SteppedBodiesTest, ABodyThatComesLateTurnsKinematicAndBackFallsAndLands) {
    track();
    seconds(0.5f);
    GameObject& crate = box("Crate", {0, 5, 0}, {1, 1, 1});
    Rigidbody& rb = body(crate, 10);
    seconds(0.4f);
    const float fallen = crate.transform().position().y;
    EXPECT_LT(fallen, 4.5f) << "a body added after the world was listed falls";

    rb.setIsKinematic(true);
    steps(1);
    const float held = crate.transform().position().y;
    seconds(0.5f);
    EXPECT_FLOAT_EQ(crate.transform().position().y, held) << "a kinematic body is not moved by the world";
    // Moved by its transform, a kinematic body drives what stands in its way before it.
    GameObject& struck = box("Struck", {0, held, 2}, {1, 1, 1});
    Rigidbody& hit = body(struck, 1);
    hit.setUseGravity(false);
    for (int i = 1; i <= 20; ++i) {
        crate.transform().setPosition({0, held, 0.1f * static_cast<float>(i)});
        steps(1);
    }
    EXPECT_GT(struck.transform().position().z, 2.4f);
    struck.destroy();
    steps(1);

    rb.setIsKinematic(false);
    seconds(3.0f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "back to a plain body it falls and lands";
}

TEST_F(SteppedBodiesTest, ASleepingBodyWakesWhenAnotherLandsOnIt) {
    track();
    GameObject& low = box("Low", {0, 0.5f, 0}, {2, 1, 2});
    Rigidbody& under = body(low, 10);
    seconds(4.0f);
    ASSERT_TRUE(under.isSleeping()) << "a body at rest on the ground falls asleep";

    // A body that comes and a post that goes make the world list its bodies again.
    box("Top", {0, 3, 0}, {1, 1, 1}).addComponent<Rigidbody>(50.0f);
    scene().find("Post3")->destroy();
    bool woke = false;
    for (int i = 0; i < 60 && !woke; ++i) {
        steps(1);
        woke = !under.isSleeping();
    }
    EXPECT_TRUE(woke) << "the body landed on joins its island and wakes";
    seconds(4.0f);
    EXPECT_TRUE(under.isSleeping()) << "both at rest, the island sleeps again";
}

}  // namespace
}  // namespace tv::testing
