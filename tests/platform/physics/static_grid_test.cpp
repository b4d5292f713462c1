// Lone rays and batches find the static colliders through a grid of their boxes, built again
// whenever a static collider comes, goes, changes layer or moves, and the bodies through a list of
// their boxes, made again whenever one may have moved: whatever happens to either must show in
// the next ray, and a ray must get what a test of every object in the world gets.
#include <random>
#include <set>
#include <string>

#include "physics_fixture.hpp"

#include "platform/core/transform.hpp"
#include "platform/physics/capsule_collider.hpp"
#include "platform/physics/world_impl.hpp"

namespace tv::testing {
namespace {

using physics_detail::NearbyObject;
using physics_detail::ObjectInfo;
using physics_detail::RayResult;
using physics_detail::WorldImpl;

constexpr int kOtherLayer = 9;

/// A ramp of a few triangles, rising along +z from the origin.
std::shared_ptr<TriangleMesh> ramp() {
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-2, 0, 0}, {2, 0, 0}, {2, 1.5f, 6}, {-2, 1.5f, 6}};
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

/// A bumpy patch of many triangles (so that it gets a grid of its own), `size` metres square:
/// `cells` x `cells` squares, each two triangles with corners of their own at heights that vary.
std::shared_ptr<TriangleMesh> bumps(float size, int cells) {
    auto mesh = std::make_shared<TriangleMesh>();
    const float step = size / static_cast<float>(cells);
    auto corner = [step](int x, int z) {
        return glm::vec3(step * static_cast<float>(x), 0.3f * static_cast<float>((x * 7 + z * 3) % 4),
                         step * static_cast<float>(z));
    };
    for (int square = 0; square < cells * cells; ++square) {
        const int x = square % cells, z = square / cells;
        const auto first = static_cast<uint32_t>(mesh->vertices.size());
        mesh->vertices.insert(mesh->vertices.end(),
                              {corner(x, z), corner(x, z + 1), corner(x + 1, z + 1), corner(x + 1, z)});
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            mesh->indices.push_back(first + k);
    }
    return mesh;
}

class StaticGridTest : public PhysicsTest {
  protected:
    /// What a ray gets when it tests every object of the world one by one, without any search:
    /// every Bullet object the ray's layers and trigger rule let through, then every tracked mover.
    bool everyObject(const glm::vec3& origin, const glm::vec3& direction, float reach, unsigned mask,
                     TriggerQuery triggers, RaycastHit& hit) {
        WorldImpl& w = world->impl();
        all_.clear();
        const btCollisionObjectArray& objects = w.world.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const btCollisionObject* o = objects[i];
            const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
            if (!info || info->tracked || !(mask >> info->layer & 1u) ||
                (info->trigger && triggers == TriggerQuery::Ignore))
                continue;
            btVector3 low, high;
            o->getCollisionShape()->getAabb(o->getWorldTransform(), low, high);
            // Wider than any box the world keeps for it: the box only spares tests, never decides.
            const btVector3 room(1, 1, 1);
            all_.push_back({btDbvtVolume::FromMM(low - room, high + room), o});
        }
        const btVector3 everywhere(1e7f, 1e7f, 1e7f);
        w.collectMovers(btDbvtVolume::FromMM(-everywhere, everywhere), mask, triggers, nullptr, all_);
        // The ray's end as the world works it out.
        const glm::vec3 unit = direction / glm::length(direction);
        RayResult found;
        if (!w.castRay(physics_detail::toBt(origin), physics_detail::toBt(origin + unit * reach), mask,
                       triggers, nullptr, found, &all_))
            return false;
        const auto* info = static_cast<const ObjectInfo*>(found.object->getUserPointer());
        hit.collider = w.colliderOf(*info, found.child);
        hit.distance = found.fraction * reach;
        return hit.collider != nullptr;
    }

    /// A busy little world: ground, posts turned every way, a ramp, a bumpy patch, round shapes,
    /// a trigger, a wall on another layer, bodies (some asleep), and traffic moved by its transforms.
    void buildBusyWorld() {
        ground();
        for (int i = 0; i < 40; ++i) {
            GameObject& post =
                box("Post" + std::to_string(i),
                    {-30.0f + 7.3f * static_cast<float>(i % 9), 1.0f + 0.1f * static_cast<float>(i % 3),
                     -25.0f + 11.1f * static_cast<float>(i / 9)},
                    {0.5f + 0.1f * static_cast<float>(i % 4), 2, 0.7f});
            post.transform().setRotation(glm::angleAxis(0.37f * static_cast<float>(i), glm::vec3(0, 1, 0)));
        }
        GameObject& slope = scene().createObject("Ramp");
        slope.transform().setPosition({12, 0, -8});
        slope.addComponent<MeshCollider>(ramp());
        GameObject& patch = scene().createObject("Bumps");
        patch.transform().setPosition({-40, 0, 30});
        patch.addComponent<MeshCollider>(bumps(20, 10));
        GameObject& ball = scene().createObject("Ball");
        ball.transform().setPosition({5, 1, 5});
        ball.addComponent<SphereCollider>(1.2f);
        GameObject& pillar = scene().createObject("Pillar");
        pillar.transform().setPosition({-5, 2, 12});
        pillar.addComponent<CapsuleCollider>(0.6f, 4.0f);
        box("Gate", {0, 2, 20}, {8, 4, 1}, true);
        box("Wall", {20, 1.5f, 15}, {1, 3, 14}).setLayer(kOtherLayer);
        // A long edge across the whole world, in many cells.
        box("Edge", {0, 0.5f, -48}, {300, 1, 1});
        for (int i = 0; i < 4; ++i) {
            GameObject& crate =
                box("Crate" + std::to_string(i), {-10.0f + 6.0f * static_cast<float>(i), 3, -3}, {1, 1, 1});
            body(crate);
        }
        for (int i = 0; i < 12; ++i)
            traffic_.push_back(&box(
                "Traffic" + std::to_string(i),
                {-20.0f + 3.5f * static_cast<float>(i % 4), 0.8f, -30.0f + 9.0f * static_cast<float>(i / 4)},
                {1.8f, 1.4f, 4.2f}));
        for (int frame = 0; frame < 60; ++frame)
            drive(frame);
    }

    /// A frame of traffic moving along its lanes, every third car turning.
    void drive(int frame) {
        for (std::size_t i = 0; i < traffic_.size(); ++i) {
            Transform& t = traffic_[i]->transform();
            glm::vec3 p = t.position();
            p.z += 0.2f * static_cast<float>(i % 3 + 1);
            t.setPosition(p);
            if (i % 3 == 0)
                t.setRotation(glm::angleAxis(0.01f * static_cast<float>(frame), glm::vec3(0, 1, 0)));
        }
        steps(1);
    }

    std::vector<GameObject*> traffic_;
    std::vector<NearbyObject> all_;
};

TEST_F(StaticGridTest, ManyRandomRaysGetWhatATestOfEveryObjectGets) {
    buildBusyWorld();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-60, 60), height(0.05f, 8), unit(-1, 1);
    const float reaches[] = {0.5f, 3, 8, 40, 400};
    int hits = 0, misses = 0;
    std::set<std::string> met;  // kinds of object hit
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 500; ++i) {
            const glm::vec3 origin{across(random), height(random), across(random)};
            glm::vec3 direction{unit(random), unit(random) * (i % 3 == 0 ? 4.0f : 0.5f), unit(random)};
            if (i % 10 == 0)
                direction = {0, -1, 0};  // straight down, as ground probes look
            if (i % 7 == 0) {
                // At something in particular, from somewhat off its centre.
                const GameObject& target =
                    *scene().objects()[static_cast<std::size_t>(i / 7) % scene().objects().size()];
                direction = target.transform().position() +
                            glm::vec3(unit(random), unit(random), unit(random)) - origin;
            }
            if (glm::length(direction) < 1e-3f)
                continue;
            const float reach = reaches[i % 5];
            const unsigned mask =
                i % 4 == 0 ? layers::kDefaultRayMask & ~layerMask(kOtherLayer) : layers::kDefaultRayMask;
            const TriggerQuery triggers = i % 2 == 0 ? TriggerQuery::Ignore : TriggerQuery::Collide;
            SCOPED_TRACE(::testing::Message() << "round " << round << " ray " << i);
            RaycastHit lone, expected;
            const bool hit = world->raycast(origin, direction, lone, reach, mask, triggers);
            ASSERT_EQ(hit, everyObject(origin, direction, reach, mask, triggers, expected));
            hit ? ++hits : ++misses;
            if (!hit)
                continue;
            EXPECT_EQ(lone.collider, expected.collider);
            EXPECT_EQ(lone.distance, expected.distance);
            const std::string& name = lone.gameObject->name();
            met.insert(name.substr(0, name.find_first_of("0123456789")));
        }
        drive(round);
        if (round == 2)
            steps(300);  // the crates asleep, the broadphase's resting tree rebuilt many times over
    }
    EXPECT_GT(hits, 600);
    EXPECT_GT(misses, 300);
    for (const char* kind :
         {"Ground", "Post", "Ramp", "Bumps", "Ball", "Pillar", "Gate", "Wall", "Edge", "Crate", "Traffic"})
        EXPECT_TRUE(met.count(kind)) << kind << " was never hit";
}

TEST_F(StaticGridTest, AStaticColliderAddedRemovedSwitchedOffMovedOrRelayeredShowsInTheNextRay) {
    ground();
    for (int i = 0; i < 30; ++i)
        box("Post" + std::to_string(i), {-60.0f + 4.0f * static_cast<float>(i), 1, 30}, {1, 2, 1});
    steps(2);
    const glm::vec3 from{0, 1, 0}, ahead{0, 0, 1};
    RaycastHit hit;
    ASSERT_TRUE(world->raycast(from, ahead, hit, 100));
    EXPECT_EQ(hit.gameObject->name(), "Post15");

    GameObject& wall = box("Wall", {0, 1, 10}, {4, 2, 1});
    ASSERT_TRUE(world->raycast(from, ahead, hit, 100)) << "added in the same frame";
    EXPECT_EQ(hit.gameObject, &wall);

    wall.getComponent<BoxCollider>()->setEnabled(false);
    ASSERT_TRUE(world->raycast(from, ahead, hit, 100));
    EXPECT_EQ(hit.gameObject->name(), "Post15") << "switched off";
    wall.getComponent<BoxCollider>()->setEnabled(true);
    ASSERT_TRUE(world->raycast(from, ahead, hit, 100));
    EXPECT_EQ(hit.gameObject, &wall) << "switched on again";

    steps(1);
    wall.setLayer(kOtherLayer);
    steps(1);
    const unsigned withoutOther = layers::kDefaultRayMask & ~layerMask(kOtherLayer);
    ASSERT_TRUE(world->raycast(from, ahead, hit, 100, withoutOther));
    EXPECT_EQ(hit.gameObject->name(), "Post15") << "on a layer the ray leaves out";
    ASSERT_TRUE(world->raycast(from, ahead, hit, 100));
    EXPECT_EQ(hit.gameObject, &wall);

    wall.transform().setPosition({0, 1, 5});
    steps(1);
    ASSERT_TRUE(world->raycast(from, ahead, hit, 100)) << "moved";
    EXPECT_EQ(hit.gameObject, &wall);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    wall.transform().setPosition({40, 1, 5});
    steps(1);
    ASSERT_TRUE(world->raycast(from, ahead, hit, 100));
    EXPECT_EQ(hit.gameObject->name(), "Post15") << "moved away";

    GameObject* post = scene().find("Post15");
    ASSERT_NE(post, nullptr);
    post->destroy();
    steps(1);
    EXPECT_FALSE(world->raycast(from, ahead, hit, 100))
        << "the post gone, the ray passes between its neighbours";
    EXPECT_TRUE(world->raycast({4, 1, 0}, ahead, hit, 100)) << "which are still there";
}

TEST_F(StaticGridTest, ABodyTeleportedSteppedGrownAddedOrRemovedShowsInTheNextRay) {
    // Each change brings something onto the ray's line from off it, or takes it away: a ray that
    // went by the boxes from before the change would miss what is there now, or find what is not.
    GameObject& crate = box("Crate", {4, 1, 10}, {1, 1, 1});
    Rigidbody& rb = body(crate);
    rb.setUseGravity(false);
    steps(1);
    const glm::vec3 from{0, 1, 0}, ahead{0, 0, 1};
    RaycastHit hit;
    EXPECT_FALSE(world->raycast(from, ahead, hit, 100));

    rb.teleport({0, 1, 6}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(world->raycast(from, ahead, hit, 100)) << "teleported onto the line in the same frame";
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    rb.teleport({3, 1, 6}, glm::quat(1, 0, 0, 0));
    EXPECT_FALSE(world->raycast(from, ahead, hit, 100)) << "and off it again";

    rb.setVelocity({-150, 0, 0});
    steps(1);  // 3 m to the side
    rb.setVelocity({0, 0, 0});
    ASSERT_TRUE(world->raycast(from, ahead, hit, 100)) << "moved onto the line by the step";
    EXPECT_NEAR(hit.distance, 5.5f, 0.05f);
    rb.teleport({3, 1, 6}, glm::quat(1, 0, 0, 0));
    steps(1);
    ASSERT_FALSE(world->raycast(from, ahead, hit, 100));

    GameObject& bumper = scene().createObject("Bumper", &crate);
    bumper.transform().setLocalPosition({-3, 0, 0});
    bumper.addComponent<BoxCollider>(glm::vec3(1, 1, 1));
    ASSERT_TRUE(world->raycast(from, ahead, hit, 100)) << "a collider joined the body in the same frame";
    EXPECT_EQ(hit.gameObject, &bumper);

    GameObject& other = box("Other", {0, 1, 3}, {1, 1, 1});
    body(other).setUseGravity(false);
    ASSERT_TRUE(world->raycast(from, ahead, hit, 100)) << "a body added in the same frame";
    EXPECT_EQ(hit.gameObject, &other);
    other.getComponent<BoxCollider>()->setEnabled(false);
    ASSERT_TRUE(world->raycast(from, ahead, hit, 100)) << "and its collider switched off again";
    EXPECT_EQ(hit.gameObject, &bumper);

    const unsigned withoutOther = layers::kDefaultRayMask & ~layerMask(kOtherLayer);
    crate.setLayer(kOtherLayer);
    bumper.setLayer(kOtherLayer);
    steps(1);
    EXPECT_FALSE(world->raycast(from, ahead, hit, 100, withoutOther)) << "on a layer the ray leaves out";
}

TEST_F(StaticGridTest, AStaticTakenIntoABodyOrLeftBehindByOneShowsInTheNextRayAndOtherCollidersLeaveTheGrid) {
    // The grid is built again only when the statics themselves change: a static collider a new
    // body takes in must leave it, one a removed body leaves behind must join it, and a body's
    // own colliders coming and going must not disturb what it holds.
    ground();
    GameObject& post = box("Post", {0, 1, 10}, {1, 2, 1});
    GameObject& wall = box("Wall", {0, 1, 30}, {4, 2, 1});
    steps(1);
    const glm::vec3 from{0, 1, 0}, ahead{0, 0, 1};
    RaycastHit hit;
    ASSERT_TRUE(world->raycast(from, ahead, hit, 100));
    EXPECT_EQ(hit.gameObject, &post);

    body(post).setIsKinematic(true);
    post.transform().setPosition({6, 1, 10});
    ASSERT_TRUE(world->raycast(from, ahead, hit, 100)) << "taken into a body that moved it off the line";
    EXPECT_EQ(hit.gameObject, &wall);

    GameObject& crate = box("Crate", {-6, 1, 20}, {1, 1, 1});
    body(crate).setUseGravity(false);
    steps(1);
    crate.getComponent<BoxCollider>()->setEnabled(false);
    crate.getComponent<BoxCollider>()->setEnabled(true);
    ASSERT_TRUE(world->raycast(from, ahead, hit, 100)) << "a body's collider went and came back";
    EXPECT_EQ(hit.gameObject, &wall);
    EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);

    post.transform().setPosition({0, 1, 10});
    post.getComponent<Rigidbody>()->setEnabled(false);
    ASSERT_TRUE(world->raycast(from, ahead, hit, 100)) << "left behind by its body, on the line";
    EXPECT_EQ(hit.gameObject, &post);
    EXPECT_EQ(hit.rigidbody, nullptr);
    post.getComponent<BoxCollider>()->setEnabled(false);
    ASSERT_TRUE(world->raycast(from, ahead, hit, 100)) << "and switched off as a static";
    EXPECT_EQ(hit.gameObject, &wall);
}

TEST_F(StaticGridTest, TiesGoToWhatMayMoveThenToTheStaticRegisteredFirstWhateverTheTreesLookLike) {
    // Two slabs side by side, a ray straight down their common edge: both are met at once.
    GameObject& second = box("Second", {0.5f, 0.5f, 0}, {1, 1, 1});
    GameObject& first = box("First", {-0.5f, 0.5f, 0}, {1, 1, 1});
    // Far apart statics in many cells, and some registered in between.
    for (int i = 0; i < 50; ++i)
        box("Far" + std::to_string(i), {-200.0f + 8.0f * static_cast<float>(i), 0.5f, 80}, {1, 1, 1});
    const glm::vec3 down{0, -1, 0};
    const glm::vec3 origins[2] = {{0, 5, 0}, {0, 5, 0.25f}};
    const glm::vec3 directions[2] = {down, down};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        RaycastHit hit;
        ASSERT_TRUE(world->raycast(origins[0], down, hit, 10));
        EXPECT_EQ(hit.gameObject, &second) << "registered first";
        EXPECT_EQ(hit.distance, 4.0f);
        RaycastHit batch[2];
        EXPECT_EQ(world->raycastBatch(origins, directions, batch, 2, 10), 3u);
        EXPECT_EQ(batch[0].gameObject, &second);
        EXPECT_EQ(batch[1].gameObject, &second);
        steps(150);  // the resting tree rebuilt in between
    }
    (void)first;
    // A body whose top is level with the slabs' tops wins the tie: what may move comes first.
    GameObject& lift = box("Lift", {0, 0.5f, 0}, {0.5f, 1, 0.5f});
    body(lift).setIsKinematic(true);
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(world->raycast(origins[0], down, hit, 10));
    EXPECT_EQ(hit.gameObject, &lift);
}

}  // namespace
}  // namespace tv::testing

namespace tv::testing {
namespace {

TEST(StaticGridBuild, AGridIsKnownToBeBuiltFromTheSameEntriesAndFromNoOthers) {
    // The world builds its grid again only when the statics it lists differ from the grid's:
    // any difference in what a ray or a search reads of an entry must count.
    using Entry = physics_detail::StaticGrid::Entry;
    btCollisionObject first, second;
    auto entry = [](const btCollisionObject& object, float x, uint64_t order) {
        return Entry{btDbvtVolume::FromMM(btVector3(x, 0, 0), btVector3(x + 2, 1, 3)), &object, 0, false,
                     order};
    };
    const std::vector<Entry> entries{entry(first, 0, 1), entry(second, 10, 2)};
    physics_detail::StaticGrid grid;
    EXPECT_FALSE(grid.builtFrom(entries)) << "never built";
    EXPECT_FALSE(grid.builtFrom({})) << "never built, not even from nothing";
    grid.build(entries);
    EXPECT_TRUE(grid.builtFrom(entries));

    struct Change {
        const char* what;
        std::function<void(std::vector<Entry>&)> apply;
    };
    const Change changes[] = {
        {"one fewer", [](std::vector<Entry>& e) { e.pop_back(); }},
        {"one more", [&](std::vector<Entry>& e) { e.push_back(entry(first, 20, 3)); }},
        {"another object", [&](std::vector<Entry>& e) { e[1].object = &first; }},
        {"moved a hair",
         [](std::vector<Entry>& e) {
             e[0].box = btDbvtVolume::FromMM(btVector3(0, 0, 1e-6f), e[0].box.Maxs());
         }},
        {"grown",
         [](std::vector<Entry>& e) {
             e[1].box = btDbvtVolume::FromMM(e[1].box.Mins(), btVector3(12, 1, 3.5f));
         }},
        {"another layer", [](std::vector<Entry>& e) { e[0].layer = 9; }},
        {"a trigger now", [](std::vector<Entry>& e) { e[1].trigger = true; }},
        {"registered again", [](std::vector<Entry>& e) { e[1].order = 7; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        std::vector<Entry> changed = entries;
        c.apply(changed);
        EXPECT_FALSE(grid.builtFrom(changed));
    }
    grid.build({});
    EXPECT_TRUE(grid.builtFrom({}));
    EXPECT_FALSE(grid.builtFrom(entries));
}

}  // namespace
}  // namespace tv::testing
