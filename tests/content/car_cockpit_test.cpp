// What the driver sees from the cockpit: the road through the windscreen over the bonnet, and a
// steering wheel that turns with the car.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "content/car_look.hpp"
#include "content/car_models.hpp"
#include "content/mesh_palette.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/mesh_catalog.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/vehicle/car_template.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "support/drawing_device.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {
namespace {

// Distance along a ray to a triangle, or nothing (Möller-Trumbore).
std::optional<float> hitDistance(const glm::vec3& from, const glm::vec3& way, const glm::vec3& a,
                                 const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 e1 = b - a, e2 = c - a;
    const glm::vec3 p = glm::cross(way, e2);
    const float det = glm::dot(e1, p);
    if (std::fabs(det) < 1e-9f)
        return std::nullopt;
    const glm::vec3 s = from - a;
    const float u = glm::dot(s, p) / det;
    const glm::vec3 q = glm::cross(s, e1);
    const float v = glm::dot(way, q) / det;
    const float t = glm::dot(e2, q) / det;
    if (u < 0 || v < 0 || u + v > 1 || t <= 1e-4f)
        return std::nullopt;
    return t;
}

struct BodyHit {
    float distance;
    glm::vec4 colour;
};

// Every triangle of the car's drawn body that a ray from `eye` (the car's own space) crosses,
// nearest first.
std::vector<BodyHit> bodyHits(GameObject& car, const glm::vec3& eye, const glm::vec3& way) {
    GameObject* body = car.findChild("BodyMesh");
    const MeshRecipe* recipe = MeshCatalog::shared().recipe(body->getComponent<MeshRenderer>()->meshAsset());
    const MeshData mesh = recipe->build();
    const glm::vec3 scale = body->transform().localScale();
    const glm::vec3 offset = body->transform().localPosition();
    std::vector<BodyHit> hits;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        auto corner = [&](std::size_t k) { return offset + scale * mesh.positions[mesh.indices[i + k]]; };
        if (const auto t = hitDistance(eye, way, corner(0), corner(1), corner(2)))
            hits.push_back({*t, mesh.colors[mesh.indices[i]]});
    }
    std::sort(hits.begin(), hits.end(),
              [](const BodyHit& a, const BodyHit& b) { return a.distance < b.distance; });
    return hits;
}

class CarCockpit : public DrawingDevice, public GameTest {};

TEST_F(CarCockpit, EveryDriverLooksThroughTheWindscreenOverTheBonnet) {
    for (const CarSpec& model : carModels()) {
        SCOPED_TRACE(model.name);
        load("Garage", [](Scene&) {});
        GameObject* car = scene().instantiate(dressedCarPrefab(model), {0, 1, 0}, {1, 0, 0, 0});
        const glm::vec3 eye = car->findChild("CockpitMount")->transform().localPosition();
        ASSERT_NE(car->findChild("Cockpit"), nullptr);
        // Ahead and a little down: through the windscreen first, then clear of the bonnet.
        for (float down : {0.0f, 3.0f}) {
            SCOPED_TRACE(down);
            const glm::vec3 way{0, -std::sin(glm::radians(down)), std::cos(glm::radians(down))};
            const std::vector<BodyHit> hits = bodyHits(*car, eye, way);
            ASSERT_FALSE(hits.empty());
            EXPECT_EQ(hits.front().colour, palette::kGlass) << "nothing of the body in front of the eyes";
            for (const BodyHit& hit : hits)
                EXPECT_NE(hit.colour.a, kPainted)
                    << "paint " << hit.distance << " ahead: the bonnet at eye level";
        }
        // And well down, the bonnet or the dashboard's place: the driver sits above the body.
        EXPECT_FALSE(bodyHits(*car, eye, {0, -1, 0}).empty());
    }
}

TEST_F(CarCockpit, TheSteeringWheelTurnsWithTheSteering) {
    load("Road", [](Scene& s) {
        GameObject& road = s.createObject("Road");
        road.transform().setPosition({0, -0.5f, 0});
        road.addComponent<BoxCollider>(glm::vec3(200, 1, 200));
    });
    GameObject* car =
        scene().instantiate(dressedCarPrefab(*findCarModel("Sedan")), {0, 0.6f, 0}, {1, 0, 0, 0});
    GameObject* wheel = car->findChild("CockpitWheel");
    ASSERT_NE(wheel, nullptr);
    drawScene(engine);  // the wheel turns where it is seen
    step(0.5f);
    const float straight = wheel->transform().localEulerAngles().z;
    platform().driving.hold(0, 0, 1);
    step(1);
    const float right = wheel->transform().localEulerAngles().z;
    platform().driving.hold(0, 0, -1);
    step(1);
    const float left = wheel->transform().localEulerAngles().z;
    platform().driving.release();
    EXPECT_NEAR(straight, 0.0f, 0.5f);
    EXPECT_NEAR(right, 360.0f - 120.0f, 1.0f) << "clockwise for a right turn";
    EXPECT_NEAR(left, 120.0f, 1.0f);
}

}  // namespace
}  // namespace tv::testing
