#include <algorithm>
#include <array>
#include <random>
#include <span>

#include "physics_fixture.hpp"

#include "platform/core/math.hpp"

namespace tv::testing {
namespace {

class RaycastTest : public PhysicsTest {
  protected:
    /// A batch's answer for a ray must be the lone ray's to the last bit.
    static void expectSameHit(const RaycastHit& batch, const RaycastHit& single) {
        EXPECT_EQ(batch.collider, single.collider);
        EXPECT_EQ(batch.bodyObject, single.bodyObject);
        EXPECT_EQ(batch.distance, single.distance);
        EXPECT_EQ(batch.point, single.point);
        EXPECT_EQ(batch.normal, single.normal);
    }
    /// Casts three rays as one batch and one by one: each must get exactly what a lone ray gets.
    /// Returns how many met something; when `skip` is given (a car), none may meet it.
    int expectBatchAsLoneRays(const glm::vec3 (&origins)[3], const glm::vec3 (&directions)[3], float length,
                              const GameObject* skip = nullptr) {
        RaycastHit batch[3];
        const unsigned hitMask = world->raycastBatch(origins, directions, batch, 3, length);
        int hits = 0;
        for (int r = 0; r < 3; ++r) {
            RaycastHit single;
            const bool hit = world->raycast(origins[r], directions[r], single, length);
            EXPECT_EQ((hitMask >> r & 1u) != 0, hit) << "ray " << r;
            if (!hit)
                continue;
            ++hits;
            expectSameHit(batch[r], single);
            if (skip) {
                EXPECT_NE(batch[r].gameObject, skip) << "a car's own box is never its sensors' hit";
            }
        }
        return hits;
    }
    /// Casts three rays as one batch to which only hits on `tags` matter, and one by one: a ray
    /// whose lone hit carries a tag must get exactly that; any other may get what a lone ray gets
    /// or nothing, never a hit a lone ray does not get. Returns how many lone hits carried a tag.
    int expectTaggedBatchAsLoneRays(std::span<const char* const> tags, const glm::vec3 (&origins)[3],
                                    const glm::vec3 (&directions)[3], float length,
                                    const Rigidbody* ignore = nullptr) {
        RaycastHit batch[3];
        const unsigned hitMask =
            world->raycastBatchForTags(tags, origins, directions, batch, 3, length, layers::kDefaultRayMask,
                                       TriggerQuery::Ignore, ignore);
        int tagged = 0;
        for (int r = 0; r < 3; ++r) {
            SCOPED_TRACE(::testing::Message() << "ray " << r);
            RaycastHit single;
            const bool hit = world->raycastBatch(&origins[r], &directions[r], &single, 1, length,
                                                 layers::kDefaultRayMask, TriggerQuery::Ignore, ignore) != 0;
            const bool matters = hit && std::any_of(tags.begin(), tags.end(), [&](const char* t) {
                                     return single.bodyObject->compareTag(t);
                                 });
            tagged += matters;
            if (!(hitMask >> r & 1u)) {
                EXPECT_FALSE(matters) << "a hit that matters was left out";
                continue;
            }
            EXPECT_TRUE(hit) << "the batch met something a lone ray does not";
            if (hit)
                expectSameHit(batch[r], single);
        }
        return tagged;
    }
};

constexpr std::array<const char*, 2> kWatched{"Watched", "AlsoWatched"};

TEST_F(RaycastTest, ReportsTheClosestHitWithItsColliderObjectAndBodyObject) {
    GameObject& car = scene().createObject("Car");
    car.transform().setPosition({0, 0, 10});
    GameObject& shell = scene().createObject("Shell", &car);
    shell.addComponent<BoxCollider>(glm::vec3(2));
    Rigidbody& rb = body(car);
    rb.setUseGravity(false);
    box("Wall", {0, 0, 20}, {10, 10, 1});

    RaycastHit hit;
    ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_NEAR(hit.distance, 9.0f, 0.05f);
    EXPECT_NEAR(hit.point.z, 9.0f, 0.05f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.collider, shell.getComponent<BoxCollider>());
    EXPECT_EQ(hit.gameObject, &shell);
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_EQ(hit.bodyObject, &car);

    EXPECT_FALSE(world->raycast({0, 0, 0}, {0, 0, 1}, hit, 8.5f)) << "out of reach";
    EXPECT_FALSE(world->raycast({0, 0, 0}, {0, 0, 0}, hit, 100)) << "no direction";
}

TEST_F(RaycastTest, IgnoresTheColliderItStartsInside) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> shape;
    };
    const std::vector<Case> cases{
        {"box", [](GameObject& o) { o.addComponent<BoxCollider>(glm::vec3(2, 1, 4)); }},
        {"sphere", [](GameObject& o) { o.addComponent<SphereCollider>(1.5f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.loadSceneNow("Rays", [](Scene&) {});
        GameObject& self = scene().createObject("Self");
        c.shape(self);
        GameObject& other = box("Other", {0, 0, 10}, {2, 2, 2});

        RaycastHit hit;
        ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, hit, 50));
        EXPECT_EQ(hit.gameObject, &other);
        EXPECT_NEAR(hit.distance, 9.0f, 0.05f);
        // Backwards there is nothing but the collider we are inside.
        EXPECT_FALSE(world->raycast({0, 0, 0}, {0, 0, -1}, hit, 50));
    }
}

TEST_F(RaycastTest, HonoursTheLayerMaskAndSkipsTriggersUnlessAsked) {
    GameObject& traffic = box("Traffic", {0, 0, 10}, {2, 2, 2});
    traffic.setLayer(12);
    box("Near", {0, 0, 5}, {2, 2, 0.5f});
    box("Zone", {0, 0, 2}, {2, 2, 0.5f}, true);

    RaycastHit hit;
    ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, hit, 50, layerMask(12)));
    EXPECT_EQ(hit.gameObject, &traffic);
    ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, hit, 50));
    EXPECT_EQ(hit.gameObject->name(), "Near");
    ASSERT_TRUE(
        world->raycast({0, 0, 0}, {0, 0, 1}, hit, 50, layers::kDefaultRayMask, TriggerQuery::Collide));
    EXPECT_EQ(hit.gameObject->name(), "Zone");
    EXPECT_FALSE(world->raycast({0, 0, 0}, {0, 0, 1}, hit, 50, layerMask(8)));
}

TEST_F(RaycastTest, SeesColliderMovedThisFrameBeforeAnyStep) {
    GameObject& traffic = box("Traffic", {0, 0, 100}, {2, 2, 2});
    steps(1);
    traffic.transform().setPosition({0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, hit, 50));
    EXPECT_NEAR(hit.distance, 9.0f, 0.05f);
}

TEST_F(RaycastTest, HitsTriangleMeshRoad) {
    GameObject& road = scene().createObject("Road");
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-5, 0, -50}, {5, 0, -50}, {5, 0, 50}, {-5, 0, 50}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    road.addComponent<MeshCollider>(mesh);
    RaycastHit hit;
    ASSERT_TRUE(world->raycast({1, 3, 20}, {0, -1, 0}, hit, 10));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(hit.normal.y), 1.0f, 1e-3f);
    EXPECT_FALSE(world->raycast({8, 3, 20}, {0, -1, 0}, hit, 10)) << "beside the road";
}

TEST_F(RaycastTest, SmallAndLargeTriangleMeshesAreHitAlikeDownTheirSeamsAndFromBelow) {
    // The same 10 x 10 square, once as two triangles and once as a grid of 200, side by side:
    // a small mesh is tested triangle by triangle, a large one through its triangle tree.
    auto square = [](int cells) {
        auto mesh = std::make_shared<TriangleMesh>();
        const float step = 10.0f / static_cast<float>(cells);
        for (int i = 0; i <= cells; ++i)
            for (int j = 0; j <= cells; ++j)
                mesh->vertices.push_back(
                    {-5 + step * static_cast<float>(i), 0, -5 + step * static_cast<float>(j)});
        const auto at = [cells](int i, int j) { return static_cast<uint32_t>(i * (cells + 1) + j); };
        for (int i = 0; i < cells; ++i)
            for (int j = 0; j < cells; ++j)
                mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j),
                                                           at(i + 1, j + 1), at(i + 1, j)});
        return mesh;
    };
    GameObject& small = scene().createObject("Small");
    small.transform().setPosition({-20, 0.5f, 0});
    small.addComponent<MeshCollider>(square(1));
    GameObject& large = scene().createObject("Large");
    large.transform().setPosition({20, 0.5f, 0});
    large.addComponent<MeshCollider>(square(10));
    for (const glm::vec2 at : {glm::vec2(0, 0), glm::vec2(2.5f, 2.5f), glm::vec2(-4.9f, 4.9f),
                               glm::vec2(1.3f, -3.7f), glm::vec2(5.01f, 0)}) {
        SCOPED_TRACE(::testing::Message() << at.x << ", " << at.y);
        const bool inside = std::fabs(at.x) <= 5 && std::fabs(at.y) <= 5;
        for (float x : {-20.0f, 20.0f}) {
            RaycastHit hit;
            ASSERT_EQ(world->raycast({x + at.x, 3, at.y}, {0, -1, 0}, hit, 10), inside);
            if (!inside)
                continue;
            EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
            EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f) << "facing the ray";
            ASSERT_TRUE(world->raycast({x + at.x, -2, at.y}, {0, 1, 0}, hit, 10));
            EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
            EXPECT_NEAR(hit.normal.y, -1.0f, 1e-4f) << "from below it faces down";
        }
    }
}

TEST_F(RaycastTest, ALargeTurnedSlopeIsHitWhereItLiesByShortAndLongRaysAlike) {
    // A 40 x 40 m slope rising 1 m in 4 along its own z, as 800 triangles, on an object turned
    // 30 degrees and raised: short rays are answered by the mesh's grid of triangles, rays that
    // cross most of it by its triangle tree, and both must find the slope where it is.
    auto mesh = std::make_shared<TriangleMesh>();
    constexpr int kCells = 20;
    for (int i = 0; i <= kCells; ++i)
        for (int j = 0; j <= kCells; ++j) {
            const float x = -20 + 2.0f * static_cast<float>(i), z = -20 + 2.0f * static_cast<float>(j);
            mesh->vertices.push_back({x, z / 4, z});
        }
    const auto at = [](int i, int j) { return static_cast<uint32_t>(i * (kCells + 1) + j); };
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j)
            mesh->indices.insert(mesh->indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j),
                                                       at(i + 1, j + 1), at(i + 1, j)});
    GameObject& slope = scene().createObject("Slope");
    slope.transform().setPosition({100, 2, -50});
    slope.transform().setEulerAngles({0, 30, 0});
    slope.addComponent<MeshCollider>(mesh);
    const Transform& frame = slope.transform();
    struct Case {
        const char* name;
        glm::vec3 local;  ///< the slope point aimed at, in the slope's own axes
        glm::vec3 along;  ///< the ray's direction in the slope's own axes
        float before;     ///< where the ray starts, metres before the point
    };
    const std::vector<Case> cases{
        {"a wheel's ray straight down", {3.1f, 0, 7.3f}, {0, -1, 0}, 0.4f},
        {"a short slanted ray", {-11.7f, 0, -2.2f}, {0.3f, -1, 0.2f}, 0.6f},
        {"down a seam of two cells", {4, 0, 6}, {0, -1, 0}, 0.5f},
        {"from below", {-6.5f, 0, 15.5f}, {0, 1, 0}, 0.5f},
        {"a long ray across the slope", {12.2f, 0, 9.9f}, {1, -0.3f, 0.4f}, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 target = frame.transformPoint({c.local.x, c.local.z / 4, c.local.z});
        const glm::vec3 direction = glm::normalize(frame.rotation() * c.along);
        RaycastHit hit;
        ASSERT_TRUE(world->raycast(target - direction * c.before, direction, hit, c.before + 1));
        EXPECT_NEAR(hit.distance, c.before, 2e-3f);
        EXPECT_NEAR(glm::length(hit.point - target), 0.0f, 2e-3f);
        EXPECT_LT(glm::dot(hit.normal, direction), 0.0f) << "the normal faces the ray";
        EXPECT_FALSE(world->raycast(target - direction * c.before, direction, hit, c.before - 0.05f))
            << "a ray stopping short of the slope";
    }
}

TEST_F(RaycastTest, FindsTheNearestOfManyCollidersWhateverOrderTheyCameIn) {
    // Far ones first, so that a walk which stopped at the first hit it met would report a far one;
    // every third one is moved each frame, so both broadphase trees hold some.
    constexpr int kCount = 30;
    std::vector<GameObject*> boxes(kCount);
    for (int k = 0; k < kCount; ++k) {
        const int i = (k * 7) % kCount;  // a shuffled order of 0..29
        boxes[i] = &box("Box" + std::to_string(i), {0, 0, 10.0f + 3.0f * static_cast<float>(i)}, {1, 1, 1});
    }
    for (int frame = 0; frame < 5; ++frame) {
        for (int i = 0; i < kCount; i += 3)
            boxes[i]->transform().setPosition(
                {0, 0.01f * static_cast<float>(frame), 10.0f + 3.0f * static_cast<float>(i)});
        steps(1);
    }

    for (int nearest = 0; nearest < 4; ++nearest) {
        SCOPED_TRACE(nearest);
        for (float reach : {200.0f, std::numeric_limits<float>::infinity()}) {
            RaycastHit hit;
            ASSERT_TRUE(world->raycast({0, 0, 0}, {0, 0, 1}, hit, reach));
            EXPECT_EQ(hit.gameObject, boxes[nearest]);
            EXPECT_NEAR(hit.distance, 9.5f + 3.0f * static_cast<float>(nearest), 0.05f);
        }
        boxes[nearest]->getComponent<BoxCollider>()->setEnabled(false);
        steps(1);
    }
}

TEST_F(RaycastTest, ABatchOfRaysIsAnsweredRayByRayAsSingleRaysAre) {
    // A car's fan of sensors among a moving car, a still wall, a trigger and a body it starts
    // inside: each ray of the batch must get what a ray of its own gets, hit or miss, whatever
    // layers and triggers the batch leaves out of what it gathers.
    ground();
    GameObject& car = box("Car", {0, 1, 12}, {2, 1, 4});
    body(car).setUseGravity(false);
    car.setLayer(12);
    box("Wall", {4, 1, 20}, {2, 2, 1});
    box("Gate", {-4, 1, 8}, {2, 2, 1}, true);
    GameObject& own = box("Own", {0, 1, 0}, {1, 1, 1});
    body(own).setUseGravity(false);
    steps(2);
    car.transform().setPosition({0.5f, 1, 12});  // moved since the last step
    const std::vector<glm::vec3> origins{{0, 1, 0}, {4, 1, 0}, {-4, 1, 0}, {9, 1, 0}, {0, 1, 0}, {2, 3, 0}};
    const std::vector<glm::vec3> directions{{0, 0, 1}, {0, 0, 1}, {0, 0, 1},
                                            {0, 0, 1}, {0, 0, 0}, {0, -1, 1}};
    // Without layer 12 the first ray passes the car and meets what lies behind it.
    box("Behind", {0, 1, 25}, {2, 2, 1});
    const unsigned withoutCar = layers::kDefaultRayMask & ~layerMask(12);
    for (const unsigned mask : {layers::kDefaultRayMask, withoutCar})
        for (const TriggerQuery triggers : {TriggerQuery::Ignore, TriggerQuery::Collide}) {
            SCOPED_TRACE(mask == withoutCar ? "without the car's layer" : "every layer");
            std::vector<RaycastHit> batch(origins.size());
            const unsigned hitMask =
                world->raycastBatch(origins.data(), directions.data(), batch.data(),
                                    static_cast<int>(origins.size()), 30, mask, triggers);
            EXPECT_NE(hitMask, 0u);
            for (std::size_t i = 0; i < origins.size(); ++i) {
                SCOPED_TRACE(i);
                RaycastHit single;
                const bool hit = world->raycast(origins[i], directions[i], single, 30, mask, triggers);
                ASSERT_EQ((hitMask >> i & 1u) != 0, hit);
                if (!hit)
                    continue;
                EXPECT_EQ(batch[i].collider, single.collider);
                EXPECT_FLOAT_EQ(batch[i].distance, single.distance);
                EXPECT_EQ(batch[i].point, single.point);
                EXPECT_EQ(batch[i].normal, single.normal);
            }
            EXPECT_FALSE(hitMask >> 4 & 1u) << "a ray without a direction hits nothing";
            if (mask == withoutCar)
                EXPECT_EQ(batch[0].gameObject->name(), "Behind") << "the car's layer is left out";
            else
                EXPECT_EQ(batch[0].gameObject, &car) << "the body the first ray starts inside is skipped";
            EXPECT_EQ(batch[1].gameObject->name(), "Wall");
            if (triggers == TriggerQuery::Collide)
                EXPECT_EQ(batch[2].gameObject->name(), "Gate");
            else
                EXPECT_FALSE(hitMask >> 2 & 1u) << "the trigger is passed through";
        }
}

TEST_F(RaycastTest, ABatchAmongTrafficMovedByItsTransformsAnswersBitForBitAsSingleRays) {
    // Traffic as the traffic racer drives it: colliders without a body moved by their transforms
    // every frame, some turning, each looking ahead with a fan of three rays from inside its own
    // box. A batch gathers the movers once; every ray must get exactly what a lone ray gets.
    ground();
    std::vector<GameObject*> cars;
    for (int i = 0; i < 24; ++i)
        cars.push_back(&box("Traffic",
                            {-3.5f + 3.5f * static_cast<float>(i % 3), 1, 6.0f * static_cast<float>(i / 3)},
                            {2, 1.4f, 4.5f}));
    box("Wall", {0, 1, 52}, {12, 2, 1});
    int hits = 0, misses = 0;
    for (int frame = 0; frame < 30; ++frame) {
        for (std::size_t i = 0; i < cars.size(); ++i) {
            Transform& t = cars[i]->transform();
            glm::vec3 p = t.position();
            p.z += 0.05f * static_cast<float>(i % 5 + 1);
            t.setPosition(p);
            if (i % 4 == 1)
                t.setRotation(glm::angleAxis(0.02f * static_cast<float>(frame), glm::vec3(0, 1, 0)));
        }
        steps(1);
        for (GameObject* car : cars) {
            const glm::vec3 eye = car->transform().position() + glm::vec3(0, 0.2f, 0);
            const glm::vec3 f = car->transform().forward();
            const glm::vec3 origins[3] = {eye, eye, eye};
            const glm::vec3 directions[3] = {f, f + glm::vec3(0.15f, 0, 0), f - glm::vec3(0.15f, 0, 0)};
            SCOPED_TRACE(frame);
            const int met = expectBatchAsLoneRays(origins, directions, 8.0f, car);
            hits += met;
            misses += 3 - met;
        }
    }
    EXPECT_GT(hits, 0);
    EXPECT_GT(misses, 0);
}

TEST_F(RaycastTest, ABatchForTagsCastsNothingWithoutATaggedObjectInReachAndKeepsWhatHidesOne) {
    // A tagged car behind an untagged wall, one in the open, a tagged body whose collider sits
    // on an untagged child, and a tagged lone box: what matters is the object carrying the body.
    ground();
    box("Wall", {0, 1, 10}, {6, 2, 1});
    box("Hidden", {0, 1, 14}, {2, 1.4f, 4}).setTag("Watched");
    box("Open", {10, 1, 12}, {2, 1.4f, 4}).setTag("AlsoWatched");
    GameObject& car = scene().createObject("Car");
    car.transform().setPosition({-10, 1, 12});
    car.setTag("Watched");
    scene().createObject("Shell", &car).addComponent<BoxCollider>(glm::vec3(2, 1.4f, 4));
    body(car).setIsKinematic(true);
    steps(1);
    const glm::vec3 ahead(0, 0, 1);
    const glm::vec3 forward[3] = {ahead, ahead, ahead};
    RaycastHit hits[3];
    auto tagged = [&](const glm::vec3(&origins)[3]) {
        return world->raycastBatchForTags(kWatched, origins, forward, hits, 3, 30);
    };
    // Only the wall in reach (the hidden car lies beyond it): nothing is cast.
    const glm::vec3 atWall[3] = {{-1, 1, 0}, {0, 1, 0}, {1, 1, 0}};
    EXPECT_EQ(world->raycastBatch(atWall, forward, hits, 3, 10.5f), 7u);
    EXPECT_EQ(world->raycastBatchForTags(kWatched, atWall, forward, hits, 3, 10.5f), 0u);
    // The hidden car in reach too: the wall still hides it.
    const unsigned behindWall = tagged(atWall);
    for (int r = 0; r < 3; ++r)
        if (behindWall >> r & 1u) {
            EXPECT_EQ(hits[r].gameObject->name(), "Wall");
        }
    EXPECT_EQ(expectTaggedBatchAsLoneRays(kWatched, atWall, forward, 30), 0);
    // The car in the open and the body's shell are met as lone rays meet them.
    const glm::vec3 open[3] = {{10, 1, 0}, {-10, 1, 0}, {-10.5f, 1.2f, 0}};
    ASSERT_EQ(tagged(open), 7u);
    EXPECT_EQ(hits[0].bodyObject->name(), "Open");
    EXPECT_EQ(hits[1].bodyObject, &car);
    EXPECT_EQ(hits[1].gameObject->name(), "Shell");
    EXPECT_EQ(expectTaggedBatchAsLoneRays(kWatched, open, forward, 30), 3);
    // Without tags every hit matters, as for raycastBatch.
    EXPECT_EQ(world->raycastBatchForTags({}, atWall, forward, hits, 3, 10.5f), 7u);
}

TEST_F(RaycastTest, ABatchForTagsAmongTaggedAndUntaggedBodiesAnswersEveryHitThatMattersAsLoneRays) {
    // Bodies and lone boxes, some tagged, scattered among barriers and moved about between
    // steps: random fans of three rays must get every hit on a tagged object bit for bit.
    ground();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<GameObject*> movers;
    for (int i = 0; i < 30; ++i) {
        const glm::vec3 at(40 * unit(random) - 20, 0.5f + unit(random), 60 * unit(random));
        const glm::vec3 size(0.5f + 2 * unit(random), 0.5f + unit(random), 0.5f + 4 * unit(random));
        GameObject* o = nullptr;
        if (i % 3 == 0) {
            o = &scene().createObject("Body" + std::to_string(i));
            o->transform().setPosition(at);
            scene().createObject("Shell", o).addComponent<BoxCollider>(size);
            body(*o).setIsKinematic(true);
        } else {
            o = &box("Box" + std::to_string(i), at, size);
        }
        o->transform().setRotation(eulerToQuat({0, 360 * unit(random), 0}));
        if (i % 5 < 2)
            o->setTag(kWatched[static_cast<std::size_t>(i) % 2]);
        if (i % 2 == 0)
            movers.push_back(o);
    }
    int tagged = 0;
    for (int frame = 0; frame < 20; ++frame) {
        for (GameObject* o : movers)
            o->transform().setPosition(o->transform().position() +
                                       glm::vec3(0.3f * unit(random) - 0.15f, 0, 0.4f));
        steps(1);
        for (int n = 0; n < 40; ++n) {
            SCOPED_TRACE(::testing::Message() << "frame " << frame << ", fan " << n);
            const glm::vec3 centre(40 * unit(random) - 20, 0.3f + 1.5f * unit(random), 70 * unit(random) - 5);
            const float heading = glm::radians(360 * unit(random));
            const glm::vec3 way(std::sin(heading), 0, std::cos(heading));
            const glm::vec3 side = glm::normalize(glm::cross(way, glm::vec3(0, 1, 0))) * 1.28f;
            const glm::vec3 origins[3] = {centre, centre + side, centre - side};
            const glm::vec3 directions[3] = {way, way, way};
            tagged += expectTaggedBatchAsLoneRays(kWatched, origins, directions, 4 + 8 * unit(random));
        }
    }
    EXPECT_GT(tagged, 50);
}

TEST_F(RaycastTest, ABatchFromABodyDrivingAmongStaticsThatComeAndGoAnswersAsLoneRays) {
    // A car's sensors cast frame after frame from its body keep the static colliders around them
    // for a stretch. Barriers along the way, the car jumping ahead or turning round, and now and
    // then a halt with barriers put down in front of it, on a layer its rays leave out or as a
    // trigger they let in, and taken away again: every ray must get what a lone ray from the same
    // body gets.
    ground();
    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(0, 1);
    // Placed before its collider comes, so that it is a static collider from the start.
    auto staticBox = [this](const glm::vec3& at, const glm::quat& turn, const glm::vec3& size, int layer,
                            bool trigger) -> GameObject& {
        GameObject& o = scene().createObject("Barrier");
        o.transform().setPositionAndRotation(at, turn);
        o.setLayer(layer);
        o.addComponent<BoxCollider>(size, glm::vec3(0), trigger);
        return o;
    };
    for (int i = 0; i < 60; ++i)
        staticBox(
            {8 * unit(random) - 4, 0.5f + unit(random), 3.0f * static_cast<float>(i) + 2 * unit(random)},
            eulerToQuat({0, 360 * unit(random), 0}),
            {0.3f + unit(random), 1 + unit(random), 0.5f + 3 * unit(random)}, i % 5 == 2 ? 12 : 0,
            i % 7 == 3);
    GameObject& car = scene().createObject("Car");
    scene().createObject("Shell", &car).addComponent<BoxCollider>(glm::vec3(2, 1.4f, 4.5f));
    Rigidbody& own = body(car);
    own.setIsKinematic(true);
    const unsigned withoutTwelve = layers::kDefaultRayMask & ~layerMask(12);
    std::vector<GameObject*> putDown;
    int hits = 0, misses = 0;
    float z = 0, heading = 0;
    for (int frame = 0; frame < 400; ++frame) {
        SCOPED_TRACE(frame);
        const int halt = frame % 40 - 30;  // 0..7 in a halt
        // Each change in a halt comes to rays whose statics were gathered the frame before.
        unsigned mask = layers::kDefaultRayMask;
        TriggerQuery triggers = TriggerQuery::Ignore;
        if (halt < 0) {
            z += frame % 97 == 50 ? 25.0f : 0.35f;  // now and then put back further on
            if (frame % 53 == 20)
                heading = heading == 0 ? 180.0f : 0.0f;
            car.transform().setPositionAndRotation({2 * std::sin(0.05f * static_cast<float>(frame)), 1, z},
                                                   eulerToQuat({0, heading + 10 * unit(random) - 5, 0}));
        }
        const glm::vec3 f = car.transform().forward(), side = car.transform().right() * 1.28f;
        const glm::vec3 eye = car.transform().position() + f * 2.5f;
        auto putInWay = [&](const glm::vec3& at, int layer, bool trigger) {
            putDown.push_back(&staticBox(at, car.transform().rotation(), {1.5f, 2, 0.5f}, layer, trigger));
        };
        switch (halt) {
            case 0:
                putInWay(eye + f * 4.0f, 0, false);
                break;
            case 2:
                putInWay(eye + f * 3.0f + side, 12, false);
                mask = withoutTwelve;
                break;
            case 4:
                putInWay(eye + f * 2.0f - side, 0, true);
                break;
            case 5:
                triggers = TriggerQuery::Collide;
                break;
            case 6:
                for (GameObject* o : putDown)
                    o->destroy();
                putDown.clear();
                break;
            default:
                break;
        }
        steps(1);
        const glm::vec3 origins[3] = {eye, eye + side, eye - side};
        const glm::vec3 directions[3] = {f, f, f};
        RaycastHit batch[3];
        const unsigned hitMask = world->raycastBatch(origins, directions, batch, 3, 6, mask, triggers, &own);
        for (int r = 0; r < 3; ++r) {
            RaycastHit single;
            const bool hit =
                world->raycastBatch(&origins[r], &directions[r], &single, 1, 6, mask, triggers, &own) != 0;
            ASSERT_EQ((hitMask >> r & 1u) != 0, hit) << "ray " << r;
            (hit ? hits : misses) += 1;
            if (hit)
                expectSameHit(batch[r], single);
        }
    }
    EXPECT_GT(hits, 100);
    EXPECT_GT(misses, 100);
}

TEST_F(RaycastTest, ABatchBesideTurnedBarriersAnswersBitForBitAsSingleRays) {
    // Long barriers turned every which way along a road reach with their broadphase boxes into
    // most sensor boxes near them; a batch leaves out those it clearly passes by. Fans of three
    // parallel rays, random ones and ones skimming a barrier's face at a hair's breadth either
    // side of it, must each get exactly what a lone ray gets.
    ground();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    struct Barrier {
        glm::vec3 at;
        glm::quat turn;
        glm::vec3 size;
    };
    std::vector<Barrier> barriers;
    for (int i = 0; i < 12; ++i) {
        // Some stand square to the world's axes, where a batch's box can come within a hair of them.
        const bool square = i % 4 == 1;
        const float yaw = square ? 90.0f * static_cast<float>(i % 3) : 360 * unit(random);
        const float lean = i % 3 == 0 && !square ? 20 * unit(random) - 10 : 0;
        Barrier b{{40 * unit(random) - 20, 0.5f + unit(random), 12.0f * static_cast<float>(i)},
                  eulerToQuat({lean, yaw, i % 4 == 0 ? 5.0f : 0.0f}),
                  {0.4f + unit(random), 1 + unit(random), 8 + 30 * unit(random)}};
        GameObject& o = box("Barrier" + std::to_string(i), b.at, b.size);
        o.transform().setRotation(b.turn);
        barriers.push_back(b);
    }
    steps(1);
    int hits = 0, misses = 0;
    auto compare = [&](const glm::vec3(&origins)[3], const glm::vec3& direction, float length) {
        const glm::vec3 directions[3] = {direction, direction, direction};
        const int met = expectBatchAsLoneRays(origins, directions, length);
        hits += met;
        misses += 3 - met;
    };
    for (int n = 0; n < 1500; ++n) {
        SCOPED_TRACE(n);
        const Barrier& b = barriers[static_cast<std::size_t>(n) % barriers.size()];
        const glm::vec3 side = b.turn * glm::vec3(1, 0, 0), along = b.turn * glm::vec3(0, 0, 1);
        glm::vec3 centre, direction, spread;
        if (n % 2 == 0) {
            // Anywhere near the barrier, any way across the ground.
            centre = b.at + glm::vec3(16 * unit(random) - 8, 2 * unit(random) - 0.5f, 16 * unit(random) - 8);
            const float heading = glm::radians(360 * unit(random));
            direction = {std::sin(heading), 0, std::cos(heading)};
            spread = glm::normalize(glm::cross(direction, glm::vec3(0, 1, 0))) * 1.28f;
            centre -= spread;
        } else {
            // Along the barrier's face, just outside it or just inside.
            static constexpr float kSkims[] = {1e-2f, 1e-3f, 1e-4f, 1e-5f, 0, -1e-5f, -1e-3f};
            const float skim = kSkims[static_cast<std::size_t>(n / 2) % std::size(kSkims)];
            centre = b.at + side * (0.5f * b.size.x + skim) - along * (0.5f * b.size.z + 2);
            direction = along;
            spread = side * 0.6f;  // the fan fans out away from the face
        }
        const glm::vec3 origins[3] = {centre, centre + spread, centre + 2.0f * spread};
        compare(origins, direction, 5 + 10 * unit(random));
    }
    EXPECT_GT(hits, 100);
    EXPECT_GT(misses, 100);
}

TEST_F(RaycastTest, ABatchSeesBodiesAndTheirTriggersWhereverALaterSyncOrTeleportPutThem) {
    // A batch reads the bodies' boxes from a list kept while nothing moves; a sync that moves
    // nothing keeps it, and a move by transform or a teleport must not be answered from it.
    ground();
    GameObject& car = box("Car", {0, 1, 100}, {2, 1.4f, 4.5f});
    body(car).setIsKinematic(true);
    GameObject& zone = scene().createObject("Zone", &car);
    zone.transform().setLocalPosition({0, 0, 0});
    zone.addComponent<BoxCollider>(glm::vec3(3, 2, 6), glm::vec3(0), true);
    steps(1);
    const glm::vec3 origins[2] = {{0.3f, 1, 0}, {-0.3f, 1, 0}};
    const glm::vec3 directions[2] = {{0, 0, 1}, {0, 0, 1}};
    RaycastHit hits[2];
    auto cast = [&](TriggerQuery triggers) {
        return world->raycastBatch(origins, directions, hits, 2, 50.0f, layers::kDefaultRayMask, triggers);
    };
    EXPECT_EQ(cast(TriggerQuery::Collide), 0u) << "the car stands beyond the rays' reach";
    world->syncTransforms();
    EXPECT_EQ(cast(TriggerQuery::Collide), 0u);

    car.transform().setPosition({0, 1, 20});
    world->syncTransforms();
    ASSERT_EQ(cast(TriggerQuery::Ignore), 3u);
    EXPECT_NEAR(hits[0].distance, 17.75f, 0.01f);
    ASSERT_EQ(cast(TriggerQuery::Collide), 3u);
    EXPECT_EQ(hits[1].gameObject, &zone);
    EXPECT_NEAR(hits[1].distance, 17.0f, 0.01f);

    car.getComponent<Rigidbody>()->teleport({0, 1, 10}, glm::quat(1, 0, 0, 0));
    ASSERT_EQ(cast(TriggerQuery::Ignore), 3u);
    EXPECT_NEAR(hits[0].distance, 7.75f, 0.01f);
    ASSERT_EQ(cast(TriggerQuery::Collide), 3u);
    EXPECT_EQ(hits[0].gameObject, &zone);
    EXPECT_NEAR(hits[0].distance, 7.0f, 0.01f);
}

TEST_F(RaycastTest, ABatchPassesThroughTheBodyItIsToldToIgnoreAndOnlyThatBody) {
    // Rays from ahead of a car, one of them back through it: the car's own body is left out, and
    // its trigger and everything else is met as without it.
    GameObject& car = scene().createObject("Car");
    car.transform().setPosition({0, 1, 0});
    GameObject& shell = scene().createObject("Shell", &car);
    shell.addComponent<BoxCollider>(glm::vec3(2, 1, 4));
    Rigidbody& own = body(car);
    own.setUseGravity(false);
    GameObject& other = box("Other", {0, 1, -10}, {2, 2, 1});
    body(other).setUseGravity(false);
    box("Ahead", {0, 1, 12}, {2, 2, 1});
    steps(1);
    const glm::vec3 origins[3] = {{0, 1, 2.5f}, {0, 1, 2.5f}, {0.5f, 1, 2.5f}};
    const glm::vec3 directions[3] = {{0, 0, 1}, {0, 0, -1}, {0, 0, -1}};
    RaycastHit with[3], without[3];
    const unsigned seen = world->raycastBatch(origins, directions, with, 3, 30);
    const unsigned ignoring = world->raycastBatch(origins, directions, without, 3, 30,
                                                  layers::kDefaultRayMask, TriggerQuery::Ignore, &own);
    EXPECT_EQ(seen, 7u);
    EXPECT_EQ(ignoring, 7u);
    EXPECT_EQ(with[0].gameObject->name(), "Ahead");
    EXPECT_EQ(without[0].gameObject->name(), "Ahead");
    for (int i : {1, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(with[i].gameObject, &shell);  // back into the car itself
        EXPECT_EQ(without[i].gameObject, &other);
        EXPECT_NEAR(without[i].distance, 12.0f, 0.05f);
    }
}

TEST_F(RaycastTest, HitsEveryStillColliderOfALongRowAfterTheWorldHasSettled) {
    // A row of still colliders is the layout that makes the broadphase's tree of resting objects
    // a chain; whatever the world does to keep it shallow must keep every one of them findable.
    constexpr int kCount = 120;
    for (int i = 0; i < kCount; ++i)
        box("Post" + std::to_string(i), {0, 0, 5.0f * static_cast<float>(i)}, {1, 2, 1});
    steps(5);
    for (int i = 0; i < kCount; i += 7) {
        SCOPED_TRACE(i);
        RaycastHit hit;
        ASSERT_TRUE(world->raycast({0, 5, 5.0f * static_cast<float>(i)}, {0, -1, 0}, hit, 10));
        EXPECT_EQ(hit.gameObject->name(), "Post" + std::to_string(i));
        EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    }
    // More arrive later and join the same tree.
    for (int i = 0; i < kCount; ++i)
        box("Late" + std::to_string(i), {20, 0, 5.0f * static_cast<float>(i)}, {1, 2, 1});
    steps(5);
    for (int i = 0; i < kCount; i += 7) {
        SCOPED_TRACE(i);
        RaycastHit hit;
        ASSERT_TRUE(world->raycast({20, 5, 5.0f * static_cast<float>(i)}, {0, -1, 0}, hit, 10));
        EXPECT_EQ(hit.gameObject->name(), "Late" + std::to_string(i));
    }
    // Long after, with a ground slab under it all and the tree rebuilt several times over, every
    // post is still found, and a crate dropped on one still lands on it.
    box("Ground", {0, -0.5f, 300}, {100, 1, 700});
    steps(400);
    for (int i = 0; i < kCount; i += 7) {
        SCOPED_TRACE(i);
        RaycastHit hit;
        ASSERT_TRUE(world->raycast({0, 5, 5.0f * static_cast<float>(i)}, {0, -1, 0}, hit, 10));
        EXPECT_EQ(hit.gameObject->name(), "Post" + std::to_string(i));
        ASSERT_TRUE(world->raycast({10, 5, 5.0f * static_cast<float>(i)}, {0, -1, 0}, hit, 10));
        EXPECT_EQ(hit.gameObject->name(), "Ground");
    }
    GameObject& crate = box("Crate", {0, 3, 250}, {1, 1, 1});
    body(crate);
    seconds(2.0f);
    EXPECT_NEAR(crate.transform().position().y, 1.5f, 0.05f) << "resting on post 50";
}

TEST_F(RaycastTest, ASphereCastMeetsWhatARayWouldSlipPast) {
    GameObject& post = box("Post", {0.8f, 0, 10}, {0.4f, 4, 0.4f});
    box("Zone", {0, 0, 5}, {4, 4, 1}, true);
    GameObject& car = box("Car", {0, 0, 0}, {2, 1, 4});
    body(car, 1000).setUseGravity(false);
    steps(1);
    const glm::vec3 from{0, 0, 0};
    EXPECT_FALSE(world->raycast(from + glm::vec3(0, 0, 3), {0, 0, 1}, 20)) << "the ray passes the post";

    RaycastHit hit;
    // From inside the car, passing through it, through the trigger zone, and onto the post.
    ASSERT_TRUE(world->sphereCast(from, 1.0f, {0, 0, 1}, hit, 20, layers::kDefaultRayMask,
                                  car.getComponent<Rigidbody>()));
    EXPECT_EQ(hit.gameObject, &post);
    // The sphere touches the post's corner when its centre is sqrt(1 - 0.6²) = 0.8 short of it.
    EXPECT_NEAR(hit.distance, 9.8f - 0.8f, 0.1f);
    EXPECT_FALSE(world->sphereCast(from + glm::vec3(0, 0, 3), 0.3f, {0, 0, 1}, hit, 20))
        << "a thin one slips by";
    EXPECT_FALSE(world->sphereCast(from + glm::vec3(0, 0, 3), 1.0f, {0, 0, 1}, hit, 5)) << "out of reach";
    EXPECT_FALSE(world->sphereCast(from, 1.0f, {0, 0, 0}, hit, 20)) << "no direction";
}

}  // namespace
}  // namespace tv::testing
