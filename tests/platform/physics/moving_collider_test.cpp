// Colliders moved by their transforms (traffic): the world keeps them in its own list and hands
// them to Bullet only near a simulated body, so each test here drives one past what it must
// still meet, from far enough away that it starts out of Bullet's sight.
#include <cmath>

#include "physics_fixture.hpp"

namespace tv::testing {
namespace {

class MovingColliderTest : public PhysicsTest {
  protected:
    /// Moves `mover` along z by `stride` per step, `count` steps.
    void drive(GameObject& mover, float stride, int count) {
        for (int i = 0; i < count; ++i) {
            glm::vec3 at = mover.transform().position();
            at.z += stride;
            mover.transform().setPosition(at);
            steps(1);
        }
    }
};

TEST_F(MovingColliderTest, AMoverRunsIntoASleepingBodyWakesItAndPushesIt) {
    ground();
    GameObject& crate = box("Crate", {0, 0.5f, 40}, {1, 1, 1});
    auto& crateLog = crate.addComponent<ContactLog>();
    Rigidbody& rb = body(crate, 20);
    seconds(3.0f);
    ASSERT_TRUE(rb.isSleeping());
    crateLog.entries.clear();  // its landing on the ground

    GameObject& traffic = box("Traffic", {0, 1.0f, 0}, {2, 1.6f, 4});
    drive(traffic, 0.2f, 250);  // 10 m/s for 5 s, 50 m on

    ASSERT_FALSE(crateLog.entries.empty());
    EXPECT_EQ(crateLog.entries.front(), "hit:Traffic");
    EXPECT_GT(crate.transform().position().z, traffic.transform().position().z + 2.0f)
        << "pushed ahead of the car, not passed through";
    EXPECT_GT(crate.transform().position().z, 51.0f);
}

TEST_F(MovingColliderTest, AMoverMeetsEveryKindOfTriggerOnceInAndOnceOut) {
    struct Case {
        const char* name;
        std::function<GameObject&()> zone;  ///< a trigger around z = 30
        bool movedZone;                     ///< nudged by its transform each step
    };
    const std::vector<Case> cases{
        {"a still box",
         [this]() -> GameObject& {
             return box("Zone", {0, 0, 30}, {6, 4, 2}, true);
         },
         false},
        {"a box moved by its transform",
         [this]() -> GameObject& {
             return box("Zone", {0, 0, 30}, {6, 4, 2}, true);
         },
         true},
        {"a box riding on a body",
         [this]() -> GameObject& {
             GameObject& carrier = scene().createObject("Carrier");
             carrier.transform().setPosition({0, 0, 30});
             GameObject& zone = scene().createObject("Zone", &carrier);
             zone.addComponent<BoxCollider>(glm::vec3(6, 4, 2), glm::vec3(0), true);
             body(carrier).setUseGravity(false);
             return zone;
         },
         false},
        {"a triangle-mesh gate",
         [this]() -> GameObject& {
             GameObject& zone = scene().createObject("Zone");
             zone.transform().setPosition({0, 0, 30});
             auto mesh = std::make_shared<TriangleMesh>();
             mesh->vertices = {{-3, -2, 0}, {3, -2, 0}, {3, 2, 0}, {-3, 2, 0}};
             mesh->indices = {0, 2, 1, 0, 3, 2};
             zone.addComponent<MeshCollider>(mesh, true);
             return zone;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.loadSceneNow("Zones", [](Scene&) {});
        GameObject& zone = c.zone();
        auto& zoneLog = zone.addComponent<ContactLog>();
        GameObject& traffic = box("Traffic", {0, 0, 0}, {2, 1.5f, 4});
        auto& trafficLog = traffic.addComponent<ContactLog>();
        for (int i = 0; i < 300; ++i) {  // 60 m at 10 m/s
            traffic.transform().setPosition({0, 0, 0.2f * static_cast<float>(i)});
            if (c.movedZone)
                zone.transform().setPosition({0.001f * static_cast<float>(i % 2), 0, 30});
            steps(1);
        }
        EXPECT_EQ(zoneLog.entries, (std::vector<std::string>{"enter:Traffic", "exit:Traffic"}));
        EXPECT_EQ(trafficLog.entries, (std::vector<std::string>{"enter:Zone", "exit:Zone"}));
    }
}

TEST_F(MovingColliderTest, ASwitchedOffLayerPairLetsAMoverPassABodyAndAZone) {
    constexpr int kTraffic = 12, kCrates = 13;
    world->ignoreLayerCollision(kTraffic, kCrates);
    GameObject& crate = box("Crate", {0, 0, 20}, {1, 1, 1});
    crate.setLayer(kCrates);
    auto& crateLog = crate.addComponent<ContactLog>();
    body(crate).setUseGravity(false);
    GameObject& zone = box("Zone", {0, 0, 40}, {6, 4, 2}, true);
    zone.setLayer(kCrates);
    auto& zoneLog = zone.addComponent<ContactLog>();
    GameObject& traffic = box("Traffic", {0, 0, 0}, {2, 1.5f, 4});
    traffic.setLayer(kTraffic);

    drive(traffic, 0.2f, 300);

    EXPECT_TRUE(crateLog.entries.empty());
    EXPECT_TRUE(zoneLog.entries.empty());
    EXPECT_NEAR(crate.transform().position().z, 20.0f, 1e-3f) << "passed through";
}

TEST_F(MovingColliderTest, RaysAndSweepsFindMoversWhicheverWayTheySpread) {
    // A row across x, then the same movers turned into a row along z, then one long mover whose
    // far end is all a short ray can reach.
    constexpr int kCount = 40;
    std::vector<GameObject*> movers;
    for (int i = 0; i < kCount; ++i)
        movers.push_back(&box("Mover" + std::to_string(i), {0, 0, 500}, {1, 1, 1}));
    auto place = [&](auto&& at) {
        for (int i = 0; i < kCount; ++i)
            movers[static_cast<std::size_t>(i)]->transform().setPosition(at(static_cast<float>(i)));
        steps(1);
    };
    place([](float i) { return glm::vec3(4 * i, 0, 0); });
    for (int i = 0; i < kCount; i += 5) {
        SCOPED_TRACE(i);
        RaycastHit hit;
        ASSERT_TRUE(world->raycast({4.0f * static_cast<float>(i), 5, 0}, {0, -1, 0}, hit, 10));
        EXPECT_EQ(hit.gameObject, movers[static_cast<std::size_t>(i)]);
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    }
    // Along z for long enough that the list changes its axis, with rays along the row.
    for (int s = 0; s < 100; ++s)
        place([s](float i) { return glm::vec3(0.001f * static_cast<float>(s % 2), 0, 10 + 3 * i); });
    for (int from = 0; from < kCount; from += 9) {
        SCOPED_TRACE(from);
        const float z = 10 + 3.0f * static_cast<float>(from) + 1.5f;  // between two movers
        RaycastHit hit;
        ASSERT_TRUE(world->raycast({0, 0, z}, {0, 0, 1}, hit, 100));
        if (from + 1 < kCount) {
            EXPECT_EQ(hit.gameObject, movers[static_cast<std::size_t>(from + 1)]);
        }
        ASSERT_TRUE(world->raycast({0, 0, z}, {0, 0, -1}, hit));
        EXPECT_EQ(hit.gameObject, movers[static_cast<std::size_t>(from)]);
        ASSERT_TRUE(world->sphereCast({3, 0, z - 1.5f}, 0.6f, {-1, 0, 0}, hit, 10));
        EXPECT_EQ(hit.gameObject, movers[static_cast<std::size_t>(from)]);
        EXPECT_NEAR(hit.distance, 3 - 0.5f - 0.6f, 0.05f) << "a sweep stops at a mover beside it";
    }
    GameObject& bar = box("Bar", {0, 0, -500}, {1, 1, 300});
    bar.transform().setPosition({20, 0, 150});
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(world->raycast({20, 5, 295}, {0, -1, 0}, hit, 10));
    EXPECT_EQ(hit.gameObject, &bar);
    movers[0]->getComponent<BoxCollider>()->setEnabled(false);
    steps(1);
    ASSERT_TRUE(world->raycast({0, 0, 5}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.gameObject, movers[1]) << "a switched-off mover is met no more";
}

// A sync follows only the colliders whose objects, or something above them, changed: every way
// of moving one must still bring it along, whatever moved, however deep, after any regrouping.
TEST_F(MovingColliderTest, EveryMoveAboveAColliderIsFollowed) {
    GameObject& convoy = scene().createObject("Convoy");  // a group without a collider
    GameObject& truck = scene().createObject("Truck", &convoy);
    truck.transform().setLocalPosition({0, 0, 0});
    truck.addComponent<BoxCollider>(glm::vec3(2, 1, 2));
    auto& roof =
        truck.addComponent<BoxCollider>(glm::vec3(1, 1, 1), glm::vec3(0, 1, 0));  // one object, two colliders
    GameObject& trailer = scene().createObject("Trailer", &truck);
    trailer.transform().setLocalPosition({0, 0, -6});
    trailer.addComponent<BoxCollider>(glm::vec3(2, 1, 2));
    GameObject& loose = box("Loose", {30, 0, 0}, {1, 1, 1});
    steps(1);

    // What a ray straight down at (x, z) meets first, and how far below y = 10.
    auto meets = [&](float x, float z, GameObject* expected, float top) {
        RaycastHit hit;
        const bool found = world->raycast({x, 10, z}, {0, -1, 0}, hit, 20);
        if (!expected) {
            EXPECT_FALSE(found) << "at " << x << ", " << z;
            return;
        }
        ASSERT_TRUE(found) << "at " << x << ", " << z;
        EXPECT_EQ(hit.gameObject, expected) << "at " << x << ", " << z;
        EXPECT_NEAR(hit.distance, 10 - top, 1e-3f) << "at " << x << ", " << z;
    };
    meets(0, 0, &truck, 1.5f);  // the roof box, the truck's second collider
    meets(0, -6, &trailer, 0.5f);

    convoy.transform().setPosition({100, 0, 0});  // the group above both
    steps(1);
    meets(100, 0, &truck, 1.5f);
    meets(100, -6, &trailer, 0.5f);
    meets(0, 0, nullptr, 0);

    truck.transform().setLocalPosition({0, 0, 20});  // a watched object with a watched child
    steps(1);
    meets(100, 20, &truck, 1.5f);
    meets(100, 14, &trailer, 0.5f);

    trailer.transform().setLocalPosition({0, 0, -10});  // the child alone
    steps(1);
    meets(100, 10, &trailer, 0.5f);
    meets(100, 14, nullptr, 0);

    convoy.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // a turn above
    steps(1);
    meets(120, 0, &truck, 1.5f);
    meets(110, 0, &trailer, 0.5f);

    loose.setParent(&trailer);  // joins the convoy where it stands, then rides with it
    steps(1);
    meets(30, 0, &loose, 0.5f);
    convoy.transform().setPosition({100, 0, 50});
    steps(1);
    const glm::vec3 rode = loose.transform().position();
    EXPECT_NEAR(rode.z, 50, 1e-3f);
    meets(rode.x, rode.z, &loose, 0.5f);

    trailer.setParent(nullptr);  // leaves the convoy, which then moves on without it
    const glm::vec3 left = trailer.transform().position();
    convoy.transform().setPosition({-100, 0, 0});
    steps(1);
    meets(left.x, left.z, &trailer, 0.5f);
    meets(rode.x, rode.z, &loose, 0.5f);  // rides the trailer now
    meets(-80, 0, &truck, 1.5f);

    truck.setLayer(3);  // a new layer, nothing moved
    steps(1);
    RaycastHit hit;
    EXPECT_FALSE(world->raycast({-80, 10, 0}, {0, -1, 0}, hit, 20, ~(1u << 3)));
    EXPECT_TRUE(world->raycast({-80, 10, 0}, {0, -1, 0}, hit, 20, 1u << 3));

    roof.setEnabled(false);  // one of the two colliders goes; the other still follows
    truck.transform().setLocalPosition({0, 0, 40});
    steps(1);
    meets(-60, 0, &truck, 0.5f);
}

// Movers overtaking one another change places in the world's list step after step, and some
// leave it on the way: each must still be met where it is, and never where another one was.
TEST_F(MovingColliderTest, MoversThatOvertakeAndLeaveAreMetWhereTheyAre) {
    constexpr int kCount = 12;
    std::vector<GameObject*> movers;
    for (int i = 0; i < kCount; ++i)
        movers.push_back(&box("Mover" + std::to_string(i), {0, 0, -900}, {1, 1, 1}));
    // The last starts at the back and is the fastest, so the order turns over.
    auto at = [](int i, int s) {
        const auto f = static_cast<float>(i), t = static_cast<float>(s);
        return glm::vec3(0, 0, 200 - 6 * f + (0.2f + 0.047f * f) * t);  // never level at a check
    };
    for (int s = 0; s <= 300; ++s) {
        for (int i = 0; i < kCount; ++i)
            movers[static_cast<std::size_t>(i)]->transform().setPosition(at(i, s));
        steps(1);
        if (s == 100 || s == 200)
            movers[static_cast<std::size_t>(s / 50)]->getComponent<BoxCollider>()->setEnabled(false);
        if (s % 50 != 0)
            continue;
        for (int i = 0; i < kCount; ++i) {
            SCOPED_TRACE("step " + std::to_string(s) + ", mover " + std::to_string(i));
            const bool off = (i == 2 && s >= 100) || (i == 4 && s >= 200);
            RaycastHit hit;
            const bool found = world->raycast(at(i, s) + glm::vec3(0, 5, 0), {0, -1, 0}, hit, 10);
            if (off) {
                EXPECT_TRUE(!found || hit.gameObject != movers[static_cast<std::size_t>(i)]);
                continue;
            }
            ASSERT_TRUE(found);
            EXPECT_EQ(hit.gameObject, movers[static_cast<std::size_t>(i)]);
            EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
        }
    }
}

TEST_F(MovingColliderTest, AMoverThatGetsABodyAndDropsItGoesOnColliding) {
    // As traffic starts: a rigid body for its first seconds, then moved by its transform.
    ground();
    GameObject& traffic = box("Traffic", {0, 0.8f, 0}, {2, 1.5f, 4});
    Rigidbody& rb = body(traffic, 1000);
    rb.setIsKinematic(true);
    seconds(1.0f);
    rb.destroy();
    steps(1);
    GameObject& crate = box("Crate", {0, 0.5f, 30}, {1, 1, 1});
    auto& crateLog = crate.addComponent<ContactLog>();
    body(crate, 20);
    seconds(1.0f);
    crateLog.entries.clear();
    drive(traffic, 0.2f, 200);
    ASSERT_FALSE(crateLog.entries.empty());
    EXPECT_EQ(crateLog.entries.front(), "hit:Traffic");
    EXPECT_GT(crate.transform().position().z, traffic.transform().position().z + 2.0f) << "pushed ahead";
}

TEST_F(MovingColliderTest, AMoverSwitchedOffWhileTouchingABodyLetsItGo) {
    ground();
    GameObject& crate = box("Crate", {0, 0.5f, 20}, {1, 1, 1});
    Rigidbody& rb = body(crate, 20);
    GameObject& traffic = box("Traffic", {0, 0.8f, 0}, {2, 1.5f, 4});
    drive(traffic, 0.2f, 100);  // pushing the crate along at the end
    ASSERT_GT(rb.velocity().z, 5.0f);
    traffic.getComponent<BoxCollider>()->setEnabled(false);
    drive(traffic, 0.4f, 100);  // twice as fast now
    EXPECT_LT(crate.transform().position().z, traffic.transform().position().z - 5)
        << "the car drove through it";
    traffic.getComponent<BoxCollider>()->setEnabled(true);
    traffic.transform().setPosition({0, 0.8f, crate.transform().position().z - 10});
    auto& crateLog = crate.addComponent<ContactLog>();
    drive(traffic, 0.4f, 100);
    ASSERT_FALSE(crateLog.entries.empty()) << "and hits it again once back";
    EXPECT_EQ(crateLog.entries.front(), "hit:Traffic");
}

// Movers joining and leaving Bullet's world as they pass bodies leave the runs the same to the last bit.
TEST(MovingColliders, RunsRepeatExactly) {
    auto run = [] {
        Engine engine;
        engine.addSubsystem(std::make_unique<PhysicsWorld>());
        std::vector<GameObject*> traffic, crates;
        engine.loadSceneNow("Lanes", [&](Scene& scene) {
            GameObject& g = scene.createObject("Ground");
            g.transform().setPosition({0, -0.5f, 0});
            g.addComponent<BoxCollider>(glm::vec3(100, 1, 1000));
            for (int i = 0; i < 12; ++i) {
                GameObject& car = scene.createObject("Traffic" + std::to_string(i));
                car.transform().setPosition(
                    {-6.0f + 4.0f * static_cast<float>(i % 4), 0.8f, 30.0f * static_cast<float>(i / 4)});
                car.addComponent<BoxCollider>(glm::vec3(2, 1.5f, 4));
                traffic.push_back(&car);
            }
            for (int i = 0; i < 8; ++i) {
                GameObject& crate = scene.createObject("Crate" + std::to_string(i));
                crate.transform().setPosition(
                    {-6.0f + 4.0f * static_cast<float>(i % 4), 0.5f, 120.0f + 25.0f * static_cast<float>(i)});
                crate.addComponent<BoxCollider>(glm::vec3(1));
                crate.addComponent<Rigidbody>(30.0f);
                crates.push_back(&crate);
            }
        });
        std::vector<glm::vec3> placed;
        for (int frame = 0; frame < 600; ++frame) {
            for (std::size_t i = 0; i < traffic.size(); ++i) {
                glm::vec3 at = traffic[i]->transform().position();
                at.z += (8.0f + static_cast<float>(i % 3)) / 60;
                traffic[i]->transform().setPosition(at);
            }
            engine.runFrame(1.0f / 60);
            if (frame % 60 == 0)
                for (GameObject* crate : crates)
                    placed.push_back(crate->transform().position());
        }
        return placed;
    };
    const std::vector<glm::vec3> first = run();
    const std::vector<glm::vec3> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << "sample " << i;
    float pushed = 0;
    for (std::size_t i = first.size() - 8; i < first.size(); ++i)
        pushed = std::max(pushed, first[i].z - first[i % 8].z);
    EXPECT_GT(pushed, 10.0f) << "some crates were pushed along";
}

}  // namespace
}  // namespace tv::testing
