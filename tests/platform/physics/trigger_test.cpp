#include <cmath>

#include <new>

#include "physics_fixture.hpp"
#include "platform/physics/capsule_collider.hpp"
#include "platform/physics/physics_internal.hpp"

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

/// Leaves the allocator holding freed blocks of `size` bytes so that the next few handed out lie
/// at rising or at falling addresses: what the world allocates next no longer follows the
/// order it was asked for in.
void shuffleHeap(std::size_t size, bool falling) {
    std::vector<void*> blocks(6);
    for (void*& b : blocks)
        b = ::operator new(size);
    std::sort(blocks.begin(), blocks.end());
    if (!falling)
        std::reverse(blocks.begin(), blocks.end());
    for (void* b : blocks)  // the last one freed is the first one handed out again
        ::operator delete(b);
}

TEST_F(TriggerTest, EventsOfOneStepComeInTheOrderTheirCollidersCameNotByAddress) {
    for (const bool falling : {false, true}) {
        SCOPED_TRACE(falling ? "records at falling addresses" : "records at rising addresses");
        engine.loadSceneNow("Physics", [](Scene&) {});
        GameObject& zone = box("Zone", {0, 3, 0}, {4, 4, 4}, true);
        auto& zoneLog = zone.addComponent<ContactLog>();
        GameObject& ground = this->ground();
        auto& groundLog = ground.addComponent<ContactLog>();
        shuffleHeap(sizeof(physics_detail::ColliderProxy), falling);
        std::vector<GameObject*> movers;
        for (int i = 0; i < 5; ++i)
            movers.push_back(
                &box("Mover" + std::to_string(i), {20, 3, 3.0f * static_cast<float>(i)}, {1, 1, 1}));
        shuffleHeap(sizeof(physics_detail::BodyProxy), falling);
        for (int i = 0; i < 5; ++i) {
            GameObject& crate =
                box("Crate" + std::to_string(i), {-20, 0.6f, 3.0f * static_cast<float>(i)}, {1, 1, 1});
            body(crate).setVelocity({0, -2, 0});
        }
        steps(1);
        // All five movers step into the zone together, and the crates land within a step of each other.
        for (int i = 0; i < 5; ++i)
            movers[static_cast<std::size_t>(i)]->transform().setPosition(
                {0, 3, 0.3f * static_cast<float>(i) - 0.6f});
        seconds(0.5f);

        EXPECT_EQ(zoneLog.entries, (std::vector<std::string>{"enter:Mover0", "enter:Mover1", "enter:Mover2",
                                                             "enter:Mover3", "enter:Mover4"}));
        EXPECT_EQ(groundLog.entries, (std::vector<std::string>{"hit:Crate0", "hit:Crate1", "hit:Crate2",
                                                               "hit:Crate3", "hit:Crate4"}));
    }
}

TEST_F(TriggerTest, StillCollidersNeverReportEachOther) {
    GameObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto& zoneLog = zone.addComponent<ContactLog>();
    box("Sign", {0, 0, 0}, {1, 1, 1});
    seconds(0.5f);
    EXPECT_TRUE(zoneLog.entries.empty());
}

TEST_F(TriggerTest, SwitchedOffLayerPairNeitherCollidesNorTriggers) {
    constexpr int kOpponents = 9, kPlayer = 10;
    world->ignoreLayerCollision(kOpponents, kPlayer);
    EXPECT_FALSE(world->layersCollide(kPlayer, kOpponents));
    EXPECT_TRUE(world->layersCollide(kPlayer, 11));

    GameObject& floor = ground(kPlayer);
    (void)floor;
    GameObject& ghost = box("Ghost", {0, 2, 0}, {1, 1, 1});
    ghost.setLayer(kOpponents);
    body(ghost);
    GameObject& solid = box("Solid", {5, 2, 0}, {1, 1, 1});
    solid.setLayer(11);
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

TEST_F(TriggerTest, ShapesEnterAtTheirTrueOutlineNotTheirBoundingBox) {
    // A collider moved by its transform in 1 cm steps toward a trigger at the origin; the entry
    // must come where the shapes first overlap, and the exit where they part on the way back.
    struct Case {
        const char* name;
        std::function<void(GameObject&)> trigger;  ///< makes the zone's collider
        std::function<void(GameObject&)> mover;    ///< makes the moving collider
        glm::vec3 start;                           ///< the mover's first position
        glm::vec3 direction;                       ///< unit direction it moves along
        float touchAt;                             ///< distance travelled when the shapes meet
    };
    const float root2 = std::sqrt(2.0f);
    const glm::quat quarterTurnY = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    const std::vector<Case> cases{
        // A 2 m cube turned 45 degrees is a diamond |x| + |z| <= 1.41; its bounding box reaches
        // 1.41 on x, but a unit cube beside the diamond's point meets its slanted face later.
        {"box beside a turned box",
         [&](GameObject& o) {
             o.transform().setRotation(quarterTurnY);
             o.addComponent<BoxCollider>(glm::vec3(2), glm::vec3(0), true);
         },
         [](GameObject& o) { o.addComponent<BoxCollider>(glm::vec3(1)); },
         {3, 0, 1},
         {-1, 0, 0},
         3 - root2},
        // Ridge across ridge: only the axis across both edges keeps them apart between 1.41 m
        // (where they meet) and 1.91 m (where the faces alone would let them meet).
        {"crossed ridges",
         [](GameObject& o) {
             o.transform().setRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
             o.addComponent<BoxCollider>(glm::vec3(1), glm::vec3(0), true);
         },
         [](GameObject& o) {
             o.transform().setRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
             o.addComponent<BoxCollider>(glm::vec3(1));
         },
         {0, 3, 0},
         {0, -1, 0},
         3 - root2},
        // A box coming corner first at a sphere: the corner touches at 1 m from the centre.
        {"box corner into a sphere",
         [](GameObject& o) { o.addComponent<SphereCollider>(1.0f, glm::vec3(0), true); },
         [](GameObject& o) { o.addComponent<BoxCollider>(glm::vec3(1)); },
         {2, 0, 2},
         glm::normalize(glm::vec3(-1, 0, -1)),
         2 * root2 - root2 * 0.5f - 1.0f},
        // Beside a capsule's cap, past the end of its straight part.
        {"sphere beside a capsule's cap",
         [](GameObject& o) {
             auto& c = o.addComponent<CapsuleCollider>(0.5f, 3.0f, 1);
             c.setIsTrigger(true);
         },
         [](GameObject& o) { o.addComponent<SphereCollider>(0.5f); },
         {3, 1.5f, 0},
         {-1, 0, 0},
         3 - std::sqrt(0.75f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.loadSceneNow("Outline", [](Scene&) {});
        GameObject& zone = scene().createObject("Zone");
        c.trigger(zone);
        auto& zoneLog = zone.addComponent<ContactLog>();
        GameObject& mover = scene().createObject("Mover");
        mover.transform().setPosition(c.start);
        c.mover(mover);
        constexpr float kStride = 0.01f;
        float enteredAt = -1, leftAt = -1;
        for (int i = 0; i <= 500; ++i) {
            const float travelled = kStride * static_cast<float>(i <= 250 ? i : 500 - i);
            mover.transform().setPosition(c.start + c.direction * travelled);
            const std::size_t before = zoneLog.entries.size();
            steps(1);
            if (zoneLog.entries.size() > before && zoneLog.entries.back() == "enter:Mover")
                enteredAt = travelled;
            if (zoneLog.entries.size() > before && zoneLog.entries.back() == "exit:Mover")
                leftAt = travelled;
        }
        EXPECT_EQ(zoneLog.entries, (std::vector<std::string>{"enter:Mover", "exit:Mover"}));
        EXPECT_NEAR(enteredAt, c.touchAt, 0.015f);
        EXPECT_NEAR(leftAt, c.touchAt, 0.015f);
    }
}

TEST_F(TriggerTest, BodyReportsThePartOfItThatEntered) {
    GameObject& zone = box("Zone", {0, 0, -2}, {4, 4, 1}, true);
    auto& zoneLog = zone.addComponent<ContactLog>();
    GameObject& car = scene().createObject("Car");
    GameObject& front = scene().createObject("Front", &car);
    front.transform().setLocalPosition({0, 0, 2});
    front.addComponent<BoxCollider>(glm::vec3(1));
    GameObject& rear = scene().createObject("Rear", &car);
    rear.transform().setLocalPosition({0, 0, -2});
    rear.addComponent<BoxCollider>(glm::vec3(1));
    Rigidbody& rb = body(car);
    rb.setUseGravity(false);
    steps(3);
    EXPECT_EQ(zoneLog.entries, std::vector<std::string>{"enter:Rear"});
}

// A part that is no convex shape (here a mesh without triangles) leaves the body's trigger
// overlaps to Bullet's own tests; once it is gone, ours take over. Either way the zone sees the
// body's box come and go.
TEST_F(TriggerTest, ABodyWithAPartOurTestsCannotTakeStillEntersAndLeaves) {
    GameObject& zone = box("Zone", {0, 0, 10}, {4, 4, 1}, true);
    auto& zoneLog = zone.addComponent<ContactLog>();
    GameObject& car = scene().createObject("Car");
    GameObject& solid = scene().createObject("Solid", &car);
    solid.addComponent<BoxCollider>(glm::vec3(1));
    GameObject& hollow = scene().createObject("Hollow", &car);
    hollow.transform().setLocalPosition({0, 0, -1});
    auto& empty = hollow.addComponent<MeshCollider>(std::make_shared<TriangleMesh>());
    Rigidbody& rb = body(car);
    rb.setUseGravity(false);
    rb.setVelocity({0, 0, 10});
    seconds(2.0f);
    EXPECT_EQ(zoneLog.entries, (std::vector<std::string>{"enter:Solid", "exit:Solid"}));

    empty.setEnabled(false);
    rb.setVelocity({0, 0, -10});
    seconds(2.0f);
    EXPECT_EQ(zoneLog.entries,
              (std::vector<std::string>{"enter:Solid", "exit:Solid", "enter:Solid", "exit:Solid"}));
    EXPECT_LT(car.transform().position().z, 6.0f);
}

TEST_F(TriggerTest, TriangleMeshMovedByItsTransformTriggersToo) {
    GameObject& zone = box("Zone", {0, 0, 10}, {4, 4, 1}, true);
    auto& zoneLog = zone.addComponent<ContactLog>();
    GameObject& ramp = scene().createObject("Ramp");
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 1, 1}, {-1, 1, 1}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    ramp.addComponent<MeshCollider>(mesh);
    for (int i = 0; i < 100; ++i) {
        ramp.transform().setPosition({0, 0, 0.2f * static_cast<float>(i)});
        steps(1);
    }
    EXPECT_EQ(zoneLog.entries, (std::vector<std::string>{"enter:Ramp", "exit:Ramp"}));
}

}  // namespace
}  // namespace tv::testing
