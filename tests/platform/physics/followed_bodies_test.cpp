// The world follows a body only when its object says it moved (its move mark), and every sync
// the bodies it cannot tell that of (below another object, carrying triggers). Whatever moves a
// body (game code between two steps or twice between them, a group above it, a teleport, a
// switch to kinematic and back, a new layer, bodies coming and going), rays must meet it where it
// now stands and never where it stood.
#include <random>
#include <vector>

#include "physics_fixture.hpp"

namespace tv::testing {
namespace {

class FollowedBodiesTest : public PhysicsTest {
  protected:
    /// A 2 x 1 x 2 crate with a body, its bottom at height `y`.
    GameObject& crate(const std::string& name, const glm::vec3& at, bool kinematic,
                      GameObject* parent = nullptr) {
        GameObject& o = scene().createObject(name, parent);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>(glm::vec3(2, 1, 2), glm::vec3(0, 0.5f, 0));
        Rigidbody& rb = body(o, 100);
        rb.setIsKinematic(kinematic);
        return o;
    }

    /// What a ray straight down at (x, z) from y = 20 meets first, among layers `mask`.
    GameObject* meets(float x, float z, unsigned mask = ~0u) {
        RaycastHit hit;
        return world->raycast({x, 20, z}, {0, -1, 0}, hit, 40, mask) ? hit.gameObject : nullptr;
    }
    void expectAt(GameObject& o) {
        const glm::vec3 p = o.transform().position();
        EXPECT_EQ(meets(p.x, p.z), &o) << o.name() << " at " << p.x << ", " << p.z;
    }
    void expectGoneFrom(const glm::vec3& p) {
        EXPECT_EQ(meets(p.x, p.z), nullptr) << "at " << p.x << ", " << p.z;
    }
};

TEST_F(FollowedBodiesTest, EveryKindOfMoveOfABodyIsFollowed) {
    GameObject& convoy = scene().createObject("Convoy");
    GameObject& far = crate("Far", {0, 5, 0}, true);
    GameObject& towed = crate("Towed", {10, 5, 0}, true, &convoy);
    GameObject& carrier = crate("Carrier", {20, 5, 0}, true);
    GameObject& sensor = scene().createObject("Sensor", &carrier);
    sensor.addComponent<BoxCollider>(glm::vec3(1, 1, 1), glm::vec3(0), true);  // a trigger riding on it
    GameObject& free = crate("Free", {30, 5, 0}, true);
    steps(1);
    for (GameObject* o : {&far, &towed, &carrier, &free})
        expectAt(*o);

    // Game code moves a body twice between two steps, each followed by a sync of its own.
    glm::vec3 was = far.transform().position();
    far.transform().setPosition({0, 5, 40});
    world->syncTransforms();
    expectAt(far);
    expectGoneFrom(was);
    far.transform().setPosition({0, 5, 50});
    world->syncTransforms();
    expectAt(far);
    expectGoneFrom({0, 5, 40});

    // The group above a body moves, not the body's own placement.
    convoy.transform().setPosition({0, 0, -30});
    steps(1);
    expectAt(towed);
    expectGoneFrom({10, 5, 0});

    // The body carrying a trigger, then a teleport, then a switch to simulated and back.
    carrier.transform().setPosition({20, 5, 30});
    steps(1);
    expectAt(carrier);
    free.getComponent<Rigidbody>()->teleport({30, 5, 60}, glm::quat(1, 0, 0, 0));
    world->syncTransforms();
    expectAt(free);
    free.getComponent<Rigidbody>()->setIsKinematic(false);
    free.getComponent<Rigidbody>()->setUseGravity(false);
    steps(1);
    free.getComponent<Rigidbody>()->setIsKinematic(true);
    free.transform().setPosition({30, 5, 70});
    steps(1);
    expectAt(free);
    expectGoneFrom({30, 5, 60});

    // A simulated body falls by the step alone, a trigger riding on top of it: the trigger
    // follows it every step although the body's own move marks nothing.
    GameObject& faller = crate("Faller", {-20, 30, 0}, false);
    GameObject& badge = scene().createObject("Badge", &faller);
    badge.transform().setLocalPosition({0, 2, 0});
    badge.addComponent<BoxCollider>(glm::vec3(1, 1, 1), glm::vec3(0), true);
    steps(25);
    RaycastHit hit;
    ASSERT_TRUE(world->raycast({-20, 40, 0}, {0, -1, 0}, hit, 80, ~0u, TriggerQuery::Collide));
    EXPECT_EQ(hit.gameObject, &badge);
    EXPECT_NEAR(hit.point.y, faller.transform().position().y + 2.5f, 1e-3f);
    EXPECT_LT(faller.transform().position().y, 29.5f) << "it fell";

    // A new layer, nothing moved.
    far.setLayer(4);
    steps(1);
    EXPECT_EQ(meets(0, 50, ~(1u << 4)), nullptr);
    EXPECT_EQ(meets(0, 50, 1u << 4), &far);

    // A body goes and another comes: the marks are handed out anew and still hold.
    was = carrier.transform().position();
    carrier.destroy();
    GameObject& late = crate("Late", {50, 5, 0}, true);
    steps(1);
    expectGoneFrom(was);
    expectAt(late);
    late.transform().setPosition({50, 5, 20});
    far.transform().setPosition({0, 5, 80});
    steps(1);
    expectAt(late);
    expectAt(far);
    expectAt(towed);
}

// Simulated bodies move by the step itself, kinematic ones by game code, in any mix from frame
// to frame: after every sync each body is met where it stands.
TEST_F(FollowedBodiesTest, RandomMovesOfManyBodiesAreAllFollowed) {
    ground();
    std::vector<GameObject*> crates;
    for (int i = 0; i < 70; ++i)  // more than one word of marks
        crates.push_back(
            &crate("Crate" + std::to_string(i),
                   {static_cast<float>(i % 10) * 8, i % 3 == 0 ? 2.0f : 0.0f, static_cast<float>(i / 10) * 8},
                   i % 3 != 0));
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(crates.size()) - 1);
    std::uniform_real_distribution<float> nudge(-1.5f, 1.5f);
    for (int frame = 0; frame < 60; ++frame) {
        for (int k = 0; k < 6; ++k) {
            GameObject& o = *crates[static_cast<std::size_t>(pick(random))];
            if (!o.getComponent<Rigidbody>()->isKinematic())
                continue;
            const glm::vec3 p = o.transform().position();
            o.transform().setPosition({p.x + nudge(random), p.y, p.z + nudge(random)});
        }
        if (frame % 5 == 0)
            world->syncTransforms();
        else
            steps(1);
        for (GameObject* o : crates) {
            const glm::vec3 p = o->transform().position();
            ASSERT_EQ(meets(p.x, p.z), o) << o->name() << " in frame " << frame;
        }
    }
}

}  // namespace
}  // namespace tv::testing
