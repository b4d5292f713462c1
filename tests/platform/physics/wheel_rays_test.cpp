// A car's wheel rays keep the static colliders round the car from step to step: whatever
// happens to a static collider under a standing car must reach its wheels at the next step, and
// what the kept colliders answer must be what a search of the whole world answers.
#include <array>
#include <cmath>
#include <random>
#include <string>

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

/// A vector's x, y and z, to compare bit for bit and print.
std::array<float, 3> lanes(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

/// Appends to `mesh` a flat patch of `cells` x `cells` quads over x0..x1, z0..z1 at height y.
void addPatch(TriangleMesh& mesh, float x0, float x1, float z0, float z1, float y, int cells) {
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i)
            mesh.vertices.push_back({x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(cells), y,
                                     z0 + (z1 - z0) * static_cast<float>(j) / static_cast<float>(cells)});
    const auto at = [base, cells](int i, int j) { return base + static_cast<uint32_t>(j * (cells + 1) + i); };
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i)
            mesh.indices.insert(mesh.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j),
                                                     at(i + 1, j + 1), at(i + 1, j)});
}

/// A bent strip 0.15 high: an arm x 3..7, z -8..8 and an arm x -7..7, z 6..10. Its box takes
/// in a car standing at the origin; none of its triangles comes within two metres of it.
std::shared_ptr<TriangleMesh> bentStrip() {
    auto mesh = std::make_shared<TriangleMesh>();
    addPatch(*mesh, 3, 7, -8, 8, 0.15f, 4);
    addPatch(*mesh, -7, 7, 6, 10, 0.15f, 4);
    return mesh;
}

/// A piece of road on a bend, as a track lays them: a strip `width` across following an arc
/// of `radius` from `from` to `to` (radians about the arc's centre, the piece's origin).
std::shared_ptr<TriangleMesh> bend(float radius, float width, float from, float to, int slices) {
    auto mesh = std::make_shared<TriangleMesh>();
    for (int i = 0; i <= slices; ++i) {
        const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(slices);
        for (const float r : {radius - width / 2, radius + width / 2})
            mesh->vertices.push_back({r * std::cos(a), 0, r * std::sin(a)});
    }
    for (int i = 0; i < slices; ++i) {
        const auto k = static_cast<uint32_t>(2 * i);
        mesh->indices.insert(mesh->indices.end(), {k, k + 2, k + 1, k + 1, k + 2, k + 3});
    }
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
    /// The bent strip, grass, at `x` (its box takes in a car at the origin when x is 0).
    GameObject& bentStripAt(float x) {
        GameObject& strip = scene().createObject("Bent");
        strip.transform().setPosition({x, 0, 0});
        strip.addComponent<MeshCollider>(bentStrip()).setSurface(Surface::grass());
        return strip;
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
            // Bit for bit: the same triangle or box, found by the same arithmetic (in the three
            // lanes of a vector that count: the fourth holds what a calculation left there).
            EXPECT_EQ(lanes(w.contactPoint), lanes(w.hardPoint.lerp(end, hit.fraction))) << "step " << step;
            EXPECT_EQ(lanes(w.contactNormal), lanes(hit.normal.normalized())) << "step " << step;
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
        {"a bent mesh round the car moved to put an arm under it", [this] { return &bentStripAt(0); },
         [](GameObject* p) {
             p->transform().setPosition({-5, 0, 0});
         },
         grass, 0.15f},
        {"a bent mesh round the car turned to put an arm under it", [this] { return &bentStripAt(0); },
         [](GameObject* p) {
             p->transform().setPositionAndRotation({5, 0, 0},
                                                   glm::angleAxis(3.14159265f, glm::vec3(0, 1, 0)));
         },
         grass, 0.15f},
        {"a bent mesh added round the car, an arm under it", none, [this](GameObject*) { bentStripAt(-5); },
         grass, 0.15f},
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
    const uint64_t judged = proxy().wheelRays->judgedRays();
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
    EXPECT_EQ(proxy().wheelRays->judgedRays(), judged + 4 * static_cast<uint64_t>(step))
        << "every ray read its boxes' verdicts, found for the four at once";
}

TEST_F(WheelRaysTest, ACarTeleportedOntoAMeshItWasClearOfStandsOnItAtTheNextStep) {
    box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    bentStripAt(0);
    GameObject& c = car();
    holdStill();
    seconds(1.5f);
    // Standing in the strip's bend the car leaves the strip out, step after step, on the room
    // found clear round it.
    const uint64_t leftOut = proxy().wheelRays->meshesLeftOut();
    const uint64_t byRoom = proxy().wheelRays->meshesLeftOutByRoom();
    steps(10);
    EXPECT_EQ(proxy().wheelRays->meshesLeftOut(), leftOut + 10);
    EXPECT_GE(proxy().wheelRays->meshesLeftOutByRoom(), byRoom + 9);
    for (const auto& [grip, height] : ground())
        EXPECT_NEAR(height, 0.0f, 0.01f);

    // Onto an arm, and off it again: each time the very next step sees the world as it is.
    for (const glm::vec3 to : {glm::vec3(5, 1.15f, 0), glm::vec3(0, 1.0f, 0), glm::vec3(0, 1.15f, 8)}) {
        SCOPED_TRACE(to.x + to.z);
        c.transform().setPosition(to);
        rb->setVelocity({0, 0, 0});
        for (int step = 0; step < 3; ++step) {
            steps(1);
            expectSameAsTheWorld(step);
        }
        seconds(1.0f);
        for (const auto& [grip, height] : ground())
            EXPECT_NEAR(height, to.y > 1.1f ? 0.15f : 0.0f, 0.01f);
    }
}

class WheelRaysBendTest : public WheelRaysTest {
  protected:
    /// A bend of a track made of road pieces whose boxes overlap (each takes in stretches of
    /// its neighbours), each turned and set at a place of its own, with a verge of grass round
    /// the outside, over a grass field; two of the pieces sit in the world's own frame and share
    /// an edge corner for corner (asphalt and grass), so that rays down the seam hit both
    /// exactly as near and the order of ties decides.
    void course() {
        GameObject& field = box("Ground", {0, -0.5f, 0}, {400, 1, 400});
        field.getComponent<BoxCollider>()->setSurface(Surface::grass());
        constexpr float kRadius = 40, kPi = 3.14159265f;
        for (int i = 0; i < 3; ++i) {
            // Each piece has its own origin, the arc's centre moved, and is turned back.
            const float turn = 0.1f * static_cast<float>(i + 1);
            const float from = kPi / 6 * static_cast<float>(i), to = from + kPi / 6;
            const glm::vec3 centre(0.3f * static_cast<float>(i), 0.02f, -0.2f * static_cast<float>(i));
            GameObject& road = scene().createObject("Road" + std::to_string(i));
            road.transform().setPositionAndRotation(centre, glm::angleAxis(-turn, glm::vec3(0, 1, 0)));
            road.addComponent<MeshCollider>(bend(kRadius, 10, from + turn, to + turn, 24));
        }
        for (int i = 0; i < 2; ++i)
            for (const float radius : {kRadius - 7.5f, kRadius + 7.5f}) {
                GameObject& verge = scene().createObject("Verge");
                verge.transform().setPosition({0, 0.01f, 0});
                const float from = kPi / 4 * static_cast<float>(i);
                verge.addComponent<MeshCollider>(bend(radius, 5, from, from + kPi / 4, 24))
                    .setSurface(Surface::grass());
            }
        auto asphalt = std::make_shared<TriangleMesh>(), grass = std::make_shared<TriangleMesh>();
        addPatch(*asphalt, -3, 0, 10, 20, 0.05f, 6);
        addPatch(*grass, 0, 3, 10, 20, 0.05f, 6);
        scene().createObject("Asphalt").addComponent<MeshCollider>(asphalt);
        scene().createObject("Grass").addComponent<MeshCollider>(grass).setSurface(Surface::grass());
    }
};

TEST_F(WheelRaysBendTest, PiecesLeftOutOfAStepChangeNoWheelsAnswer) {
    course();
    GameObject& c = car({40, 0.45f, 1});
    seconds(0.5f);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> angle(0.05f, 1.5f), across(-9, 9), seam(-0.5f, 0.5f);
    const uint64_t leftOut = proxy().wheelRays->meshesLeftOut();
    const uint64_t byRoom = proxy().wheelRays->meshesLeftOutByRoom();
    int grounded = 0;
    constexpr int kSteps = 1500;
    for (int step = 0; step < kSteps; ++step) {
        if (step % 30 == 0) {
            // Now and then the car is put down somewhere else: on the bend, its verge, or on
            // the seam of the two pieces that share an edge, turned any way.
            glm::vec3 at;
            if (step % 90 == 0) {
                at = {seam(random) * 0.01f, 0.45f, 12 + 6 * std::fabs(seam(random))};
            } else {
                const float a = angle(random), r = 40 + across(random);
                at = {r * std::cos(a), 0.45f, r * std::sin(a)};
            }
            c.transform().setPositionAndRotation(at, glm::angleAxis(angle(random) * 4, glm::vec3(0, 1, 0)));
            rb->setVelocity({0, 0, 0});
        }
        all(1200, 0, 10.0f * std::sin(static_cast<float>(step) * 0.07f));
        steps(1);
        expectSameAsTheWorld(step);
        for (WheelCollider* w : wheels)
            grounded += w->isGrounded() ? 1 : 0;
    }
    EXPECT_GT(grounded, 4 * kSteps * 7 / 10) << "the wheels stood on something most of the time";
    EXPECT_GT(proxy().wheelRays->meshesLeftOut(), leftOut + kSteps / 4) << "the bend's pieces were left out";
    EXPECT_GT(proxy().wheelRays->meshesLeftOutByRoom(), byRoom) << "and left out on room found clear before";
}

}  // namespace
}  // namespace tv::testing
