// A car's wheel rays keep the static colliders round the car from step to step: whatever
// happens to a static collider under a standing car must reach its wheels at the next step, and
// what the kept colliders answer must be what a search of the whole world answers.
#include <cmath>

#include "wheeled_car_fixture.hpp"

#include "platform/core/transform.hpp"
#include "platform/physics/world_impl.hpp"

namespace tv::testing {
namespace {

using physics_detail::BodyProxy;
using physics_detail::RayResult;
using physics_detail::RigWheel;

constexpr int kPlatformLayer = 9;

/// A flat patch of `cells` x `cells` quads, `size` metres square, about its centre: enough
/// triangles for the world to give it a grid.
std::shared_ptr<TriangleMesh> patch(float size, int cells) {
    auto mesh = std::make_shared<TriangleMesh>();
    const float step = size / static_cast<float>(cells);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            mesh->vertices.push_back(
                {-size / 2 + step * static_cast<float>(x), 0, -size / 2 + step * static_cast<float>(z)});
    const auto at = [cells](int x, int z) { return static_cast<uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
            mesh->indices.insert(mesh->indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z),
                                                       at(x + 1, z + 1), at(x + 1, z)});
    return mesh;
}

class WheelRaysTest : public WheeledCarTest {
  protected:
    /// Holds the car where it stands, awake: its motor's pull keeps it from falling asleep.
    void holdStill() { all(1, 5000, 0); }
    /// A grass slab of many triangles 0.15 high, 10 metres square, at `x`.
    GameObject& slabAt(float x) {
        GameObject& slab = scene().createObject("Slab");
        slab.transform().setPosition({x, 0.15f, 0});
        slab.addComponent<MeshCollider>(patch(10, 8)).setSurface(Surface::grass());
        return slab;
    }
    BodyProxy& proxy() { return *world->impl().bodies.front(); }
    uint64_t searches() { return proxy().wheelRays->staticSearches(); }
    /// The grip of what each wheel stands on, and how high its contact is.
    std::vector<std::pair<float, float>> ground() const {
        std::vector<std::pair<float, float>> found;
        for (WheelCollider* w : wheels) {
            WheelHit hit;
            if (w->getGroundHit(hit))
                found.push_back({hit.surface.grip, hit.point.y});
            else
                found.push_back({-1, 0});
        }
        return found;
    }
    /// Every wheel's ray of the last step, cast again through the whole world, must find what the
    /// wheel found among the colliders its rays kept.
    void expectSameAsTheWorld(int step) {
        BodyProxy& car = proxy();
        physics_detail::WorldImpl& impl = world->impl();
        const unsigned mask = impl.collisionMaskOf(car.info.layer);
        for (const RigWheel& w : car.rig->wheels) {
            const btVector3 end = w.hardPoint + w.direction * (w.restLength + w.radius);
            RayResult hit;
            const bool met = impl.castRay(w.hardPoint, end, mask, TriggerQuery::Ignore, car.body.get(), hit);
            ASSERT_EQ(met, w.inContact) << "step " << step;
            if (!met)
                continue;
            const Collider* collider = impl.colliderOf(
                *static_cast<const physics_detail::ObjectInfo*>(hit.object->getUserPointer()), -1);
            // Bit for bit: the same triangle or box, found by the same arithmetic.
            EXPECT_EQ(w.contactPoint, w.hardPoint.lerp(end, hit.fraction)) << "step " << step;
            EXPECT_EQ(w.contactNormal, hit.normal.normalized()) << "step " << step;
            EXPECT_FLOAT_EQ(w.surface.grip, collider->surface().grip) << "step " << step;
        }
    }
};

TEST_F(WheelRaysTest, AChangeToAStaticColliderUnderAStandingCarReachesItsWheelsAtTheNextStep) {
    const float road = Surface::road().grip, grass = Surface::grass().grip;
    struct Case {
        const char* name;
        /// A platform the car may stand on from the start (null for none), as the case needs it.
        std::function<GameObject*()> before;
        /// What happens to it, or beside it, while the car stands.
        std::function<void(GameObject*)> change;
        float gripAfter;     ///< of the ground under every wheel after the change
        float heightAfter;   ///< of the wheels' contacts after the change
        int frameLater = 0;  ///< 1 for a change that waits for the end of the frame
    };
    // A grass platform 0.2 high under the whole car, or none.
    const auto platformAt = [this](float x) {
        GameObject& p = box("Platform", {x, 0.1f, 0}, {6, 0.2f, 8});
        p.getComponent<BoxCollider>()->setSurface(Surface::grass());
        p.setLayer(kPlatformLayer);
        return &p;
    };
    const auto platform = [&] { return platformAt(0); };
    const auto none = []() -> GameObject* { return nullptr; };
    const std::vector<Case> cases{
        {"a platform added", none, [&](GameObject*) { platform(); }, grass, 0.2f},
        {"a mesh with a grid added", none, [this](GameObject*) { slabAt(0); }, grass, 0.15f},
        {"the platform removed", platform, [](GameObject* p) { p->getComponent<BoxCollider>()->destroy(); },
         road, 0.0f, 1},
        {"the platform switched off", platform, [](GameObject* p) { p->setActive(false); }, road, 0.0f},
        {"the platform's collider disabled", platform,
         [](GameObject* p) { p->getComponent<BoxCollider>()->setEnabled(false); }, road, 0.0f},
        {"the platform moved away", platform,
         [](GameObject* p) {
             p->transform().setPosition({30, 0.1f, 0});
         },
         road, 0.0f},
        {"the platform moved in from aside", [&] { return platformAt(30); },
         [](GameObject* p) {
             p->transform().setPosition({0, 0.1f, 0});
         },
         grass, 0.2f},
        {"a mesh moved in from aside", [this] { return &slabAt(30); },
         [](GameObject* p) {
             p->transform().setPosition({0, 0.15f, 0});
         },
         grass, 0.15f},
        {"the platform put on a layer the car passes through",
         [&] {
             world->ignoreLayerCollision(0, kPlatformLayer + 1);
             return platform();
         },
         [](GameObject* p) { p->setLayer(kPlatformLayer + 1); }, road, 0.0f},
        {"the car's layer set to pass through the platform's", platform,
         [this](GameObject*) { world->ignoreLayerCollision(0, kPlatformLayer); }, road, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.loadSceneNow("Stand", [](Scene&) {});
        box("Ground", {0, -0.5f, 0}, {400, 1, 400});
        GameObject* p = c.before();
        car();
        holdStill();
        seconds(1.5f);
        // Standing still, the car keeps what it found round it.
        const uint64_t kept = searches();
        steps(10);
        EXPECT_EQ(searches(), kept) << "the statics round a standing car are searched for once";

        c.change(p);
        // At the next step (a destroyed collider goes at the end of the frame: one later) every
        // ray must see the world as it now is, whatever the car kept.
        steps(c.frameLater);
        for (int step = 0; step < 3; ++step) {
            steps(1);
            expectSameAsTheWorld(step);
        }
        seconds(1.0f);
        for (const auto& [grip, height] : ground()) {
            EXPECT_FLOAT_EQ(grip, c.gripAfter);
            EXPECT_NEAR(height, c.heightAfter, 0.01f);
        }
        world->ignoreLayerCollision(0, kPlatformLayer, false);
        world->ignoreLayerCollision(0, kPlatformLayer + 1, false);
    }
}

class WheelRaysAnswerTest : public WheelRaysTest {
  protected:
    /// A course of static pieces of every kind a track has: the ground, a grid mesh with a
    /// ridge, raised and turned boxes, a small mesh, a sphere, all with surfaces of their own.
    void course() {
        GameObject& field = box("Ground", {0, -0.5f, 0}, {400, 1, 400});
        field.getComponent<BoxCollider>()->setSurface(Surface::grass());
        GameObject& slab = scene().createObject("Slab");
        slab.transform().setPositionAndRotation({0, 0.02f, 25}, glm::angleAxis(0.3f, glm::vec3(0, 1, 0)));
        auto ridged = patch(16, 12);
        for (glm::vec3& v : ridged->vertices)
            v.y = 0.15f * std::sin(v.x * 0.7f) * std::cos(v.z * 0.4f) + 0.15f;
        slab.addComponent<MeshCollider>(ridged);
        for (int i = 0; i < 6; ++i) {
            GameObject& step =
                box("Step" + std::to_string(i), {-3.0f + 1.2f * static_cast<float>(i), 0.05f, 45},
                    {1.0f, 0.1f + 0.03f * static_cast<float>(i), 3});
            step.transform().setRotation(glm::angleAxis(0.2f * static_cast<float>(i), glm::vec3(0, 1, 0)));
        }
        GameObject& strip = scene().createObject("Strip");
        strip.transform().setPosition({0.8f, 0.08f, 60});
        strip.addComponent<MeshCollider>(patch(1.2f, 2)).setSurface(Surface::grass());
        GameObject& bump = scene().createObject("Bump");
        bump.transform().setPosition({-0.8f, -1.4f, 70});
        bump.addComponent<SphereCollider>(1.5f);
    }
};

TEST_F(WheelRaysAnswerTest, KeptCollidersAnswerAsASearchOfTheWholeWorld) {
    course();
    GameObject& c = car({0, 1.0f, 0});
    seconds(1.0f);
    const uint64_t before = searches();
    all(1500, 0, 0);
    int grounded = 0, step = 0;
    for (; step < 400 && c.transform().position().z < 80; ++step) {
        // A little weaving, so that the wheels cross the pieces' edges at many angles.
        for (int i = 0; i < 2; ++i)
            wheels[i]->steerAngle = 4.0f * std::sin(static_cast<float>(step) * 0.15f);
        steps(1);
        expectSameAsTheWorld(step);
        for (WheelCollider* w : wheels)
            grounded += w->isGrounded() ? 1 : 0;
    }
    EXPECT_GT(c.transform().position().z, 75.0f) << "the car crossed the whole course";
    EXPECT_GT(grounded, 4 * step * 9 / 10) << "its wheels stood on something most of the way";
    EXPECT_GT(searches(), before + 5) << "driving on, the car searched its surroundings afresh now and then";
}

}  // namespace
}  // namespace tv::testing
