#include "content/car_cockpit.hpp"

#include <algorithm>
#include <cmath>

#include "content/prop_builders.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/mesh_catalog.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/vehicle/cockpit_steering_wheel.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace tv {
namespace {

constexpr glm::vec4 kDashboard{0.15f, 0.15f, 0.17f, 1};
constexpr glm::vec4 kTrim{0.22f, 0.22f, 0.25f, 1};
constexpr glm::vec4 kRim{0.08f, 0.08f, 0.09f, 1};

// The rim: this many straight pieces round the circle.
constexpr int kRimPieces = 12;
constexpr float kRimRadius = 0.17f;
constexpr float kRimThickness = 0.035f;

// A box of `size` centred at `at` (in the parent's space), turned by `degrees`, painted `color`.
GameObject& part(GameObject& parent, const char* name, const glm::vec3& at, const glm::vec3& size,
                 const glm::vec4& color, const glm::vec3& degrees = glm::vec3(0)) {
    GameObject& o = parent.scene().createObject(name, &parent);
    o.transform().setLocalPosition(at);
    o.transform().setLocalEulerAngles(degrees);
    o.transform().setLocalScale(size);
    o.addComponent<MeshRenderer>(primitives::cube()).material().color = color;
    return o;
}

// A post from `low` to `high` (the parent's space), `thickness` square.
void post(GameObject& parent, const char* name, const glm::vec3& low, const glm::vec3& high,
          float thickness) {
    const glm::vec3 d = high - low;
    // The cube's y axis turned about x to run along d (which lies in a y-z plane).
    const float pitch = glm::degrees(std::atan2(d.z, d.y));
    part(parent, name, (low + high) * 0.5f, {thickness, glm::length(d), thickness}, kTrim, {pitch, 0, 0});
}

void addSteeringWheel(GameObject& car, const glm::vec3& centre) {
    constexpr float kTilt = 22;  // the top leaning away from the driver, as in a car
    GameObject& wheel = car.scene().createObject("CockpitWheel", &car);
    wheel.transform().setLocalPosition(centre);
    const float piece = 2 * 3.14159265f * kRimRadius / kRimPieces * 1.1f;
    for (int i = 0; i < kRimPieces; ++i) {
        const float angle = 360.0f * static_cast<float>(i) / kRimPieces;
        const float a = glm::radians(angle);
        part(wheel, "Rim", {kRimRadius * std::cos(a), kRimRadius * std::sin(a), 0},
             {kRimThickness, piece, kRimThickness}, kRim, {0, 0, angle});
    }
    // Hub and three spokes.
    part(wheel, "Hub", {0, 0, 0.02f}, {0.09f, 0.09f, 0.04f}, kRim);
    part(wheel, "Spoke", {0, 0, 0.01f}, {kRimRadius * 2, 0.03f, 0.02f}, kRim);
    part(wheel, "Spoke", {0, -kRimRadius * 0.5f, 0.01f}, {0.03f, kRimRadius, 0.02f}, kRim);
    wheel.addComponent<CockpitSteeringWheel>(car.getComponent<VehicleController>(), kTilt);
}

}  // namespace

void addCockpit(GameObject& car, const CabinLayout& cabin) {
    GameObject* mount = car.findChild("CockpitMount");
    if (!mount)
        return;
    // The eyes: in the left seat, well below the roof, behind the windscreen's top but still
    // under the roof.
    const glm::vec3 eye{-cabin.halfWidth * 0.45f, cabin.belt + (cabin.glassTop - cabin.belt) * 0.6f,
                        std::max(cabin.windscreenTop - 0.45f, cabin.roofRear + 0.05f)};
    mount->transform().setLocalPosition(eye);

    GameObject& inside = car.scene().createObject("Cockpit", &car);
    // The dashboard: its top a little above the bonnet, which shows beyond it.
    const float dashTop = cabin.belt + 0.06f;
    const float dashDepth = 0.45f;
    const float foot = cabin.windscreenFoot;
    part(inside, "Dashboard", {0, dashTop - 0.2f, foot - dashDepth * 0.5f},
         {cabin.halfWidth * 2, 0.4f, dashDepth}, kDashboard);
    part(inside, "Instruments", {eye.x, dashTop + 0.03f, foot - dashDepth + 0.1f}, {0.42f, 0.07f, 0.16f},
         kTrim);
    // The floor and seats in dark trim, over the painted top of the body below the windows.
    const float back = eye.z - 0.4f;
    part(inside, "Floor", {0, cabin.belt + 0.01f, (back + foot - dashDepth) * 0.5f},
         {cabin.halfWidth * 2, 0.02f, foot - dashDepth - back}, kDashboard);
    // Pillars either side of the windscreen, and the roof's front edge above it.
    const float topWidth = cabin.halfWidth - 0.1f;
    post(inside, "PillarLeft", {-cabin.halfWidth, cabin.belt, foot},
         {-topWidth, cabin.glassTop, cabin.windscreenTop}, 0.08f);
    post(inside, "PillarRight", {cabin.halfWidth, cabin.belt, foot},
         {topWidth, cabin.glassTop, cabin.windscreenTop}, 0.08f);
    part(inside, "Header", {0, cabin.glassTop - 0.015f, cabin.windscreenTop - 0.04f},
         {topWidth * 2, 0.04f, 0.08f}, kTrim);
    addSteeringWheel(car, {eye.x, eye.y - 0.36f, eye.z + 0.45f});
}

}  // namespace tv
