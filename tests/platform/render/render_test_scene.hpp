/*
 * Fills a draw list with a fixed highway scene, built from catalogue meshes and textures that are
 * looked up through the render device. Small helpers turn a position, heading and scale into a
 * matrix and a colour into surface settings; the scene function combines them for the road, the
 * traffic and the flames, then adds the HUD on request. The car's z position moves the camera and
 * all vehicles together, while the road and its gates stay put, so a series of values gives a
 * drive. The HUD takes its rectangles from one shared function, so a test can look for it at the
 * same places.
 */
#pragma once
// A small stretch of highway with every kind of roadside mesh, a player car with nitro flames
// and, when asked, a driving HUD: the picture the renderer tests look at.
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/prop_builders.hpp"
#include "content/prop_meshes.hpp"
#include "platform/core/math.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/render_device.hpp"

namespace tv::test {

// A point is scaled first, then turned about the vertical axis, then moved, so neither scale nor
// heading shifts the place where the object stands.
inline glm::mat4 placed(const glm::vec3& at, float headingDegrees = 0,
                        const glm::vec3& scale = glm::vec3(1)) {
    return glm::scale(glm::translate(glm::mat4(1), at) * glm::mat4_cast(eulerToQuat({0, headingDegrees, 0})),
                      scale);
}

inline SurfaceParams paint(const glm::vec4& color, TextureId texture = kNoTexture) {
    SurfaceParams surface;
    surface.color = color;
    surface.texture = texture;
    return surface;
}

inline void addCar(DrawList& list, RenderDevice& device, CarShape shape, const glm::vec3& at,
                   const glm::vec4& color, float wheelSpinDegrees = 0) {
    // Indexed by the number of the CarShape, so the entries must keep the order of that enum, and
    // a new shape needs an entry here.
    static constexpr PropMesh kBodies[] = {PropMesh::CarHatch, PropMesh::CarSedan, PropMesh::CarSports,
                                           PropMesh::CarVan};
    const glm::mat4 body = placed(at);
    list.addMesh(device.catalogMesh(propMesh(kBodies[static_cast<int>(shape)])), body, paint(color));
    const VehicleLayout layout = carLayout(shape);
    // Wheels start from the body's matrix, so they go where the car goes. Moving to the hub before
    // turning makes each wheel spin about its own axle and not about the car's origin. They keep
    // the default surface instead of the car's paint.
    for (int i = 0; i < layout.wheelCount; ++i)
        list.addMesh(
            device.catalogMesh(propMesh(PropMesh::Wheel)),
            glm::rotate(glm::translate(body, layout.wheels[i]), glm::radians(wheelSpinDegrees), {1, 0, 0}),
            SurfaceParams{});
}

/// The interface rectangles of the HUD that must stand out from the world behind them.
inline std::vector<UiRect> hudRegions() {
    // The order matters: fillRoadsideScene takes entry 0 for the score panel, 1 for the pause
    // button and 2 for the nitro gauge.
    return {{20, 16, 240, 52}, {560, 16, 60, 60}, {24, 290, 56, 56}};
}

// Adds to the list without clearing it, so pass a fresh one unless the scene should join what is
// already there.
inline void fillRoadsideScene(DrawList& list, RenderDevice& device, bool withHud, float carZ = 0) {
    // Sits 8.5 behind the player's car on the same x of 1.75, so the car stays in the same place
    // on screen whatever carZ is.
    list.camera.position = {1.75f, 3.4f, carZ - 8.5f};
    list.camera.rotation = eulerToQuat({9, 0, 0});
    list.camera.fovDegrees = 60;
    list.sky = Sky{};
    list.fog = Fog{};
    list.light = DirectionalLight{};

    const TextureId asphalt = device.findTexture("asphalt");
    const TextureId grass = device.findTexture("grass");
    // Road pieces stand 20 apart, from z = -40 to 580, so there is road behind the camera as well
    // when carZ is 0.
    for (int i = -2; i < 30; ++i) {
        const float z = static_cast<float>(i) * 20.0f;
        list.addMesh(device.catalogMesh(propMesh(PropMesh::Road)), placed({0, 0, z}),
                     paint({1, 1, 1, 1}, asphalt));
        for (const float side : {-1.f, 1.f}) {
            // Five barriers per side go 4 apart, from z - 8 to z + 8. The next piece begins at z +
            // 20 - 8 = z + 12, so the spacing carries on without a gap.
            list.addMesh(device.catalogMesh(propMesh(PropMesh::Barrier)), placed({side * 6.7f, 0, z - 8}),
                         paint({1, 1, 1, 1}));
            list.addMesh(device.catalogMesh(propMesh(PropMesh::Barrier)), placed({side * 6.7f, 0, z - 4}),
                         paint({1, 1, 1, 1}));
            list.addMesh(device.catalogMesh(propMesh(PropMesh::Barrier)), placed({side * 6.7f, 0, z}),
                         paint({1, 1, 1, 1}));
            list.addMesh(device.catalogMesh(propMesh(PropMesh::Barrier)), placed({side * 6.7f, 0, z + 4}),
                         paint({1, 1, 1, 1}));
            list.addMesh(device.catalogMesh(propMesh(PropMesh::Barrier)), placed({side * 6.7f, 0, z + 8}),
                         paint({1, 1, 1, 1}));
            // From i = 0 on, the distance from the road's middle cycles through 11, 13.5 and 16,
            // so the trees do not form a straight line.
            list.addMesh(device.catalogMesh(propMesh(PropMesh::Tree)),
                         placed({side * (11.0f + (i % 3) * 2.5f), 0, z + 5}), paint({1, 1, 1, 1}));
            // Only every second piece gets buildings, 40 apart. From i = 0 on, their height
            // factors go 1, 1.8, 1.4 and start again.
            if (i % 2 == 0)
                list.addMesh(device.catalogMesh(propMesh(PropMesh::Building)),
                             placed({side * 26.0f, 0, z}, 0, {1, 1 + (i % 3) * 0.4f, 1}),
                             paint({0.85f - 0.1f * (i % 3), 0.78f, 0.7f + 0.08f * (i % 2), 1}));
        }
    }
    // Ground tiles lie slightly lower than the road at height 0, so that overlapping surfaces do
    // not fight over the same depth.
    for (int i = -2; i < 14; ++i)
        for (const float side : {-1.f, 1.f})
            list.addMesh(device.catalogMesh(primitives::groundTile()),
                         placed({side * 32.0f, -0.05f, i * 50.0f}), paint({0.55f, 0.75f, 0.4f, 1}, grass));

    // One unit of travel turns the player's wheels by 50 degrees, so carZ = 2 gives 100. The other
    // cars keep their wheels at rest.
    addCar(list, device, CarShape::Sports, {1.75f, 0, carZ}, {0.9f, 0.12f, 0.1f, 1}, carZ * 50);
    addCar(list, device, CarShape::Sedan, {-1.75f, 0, carZ + 14}, {0.15f, 0.35f, 0.85f, 1});
    addCar(list, device, CarShape::Hatch, {5.25f, 0, carZ + 22}, {0.95f, 0.8f, 0.15f, 1});
    addCar(list, device, CarShape::Van, {-5.25f, 0, carZ + 30}, {0.92f, 0.92f, 0.9f, 1});
    list.addMesh(device.catalogMesh(propMesh(PropMesh::Truck)), placed({1.75f, 0, carZ + 45}),
                 paint({0.2f, 0.6f, 0.3f, 1}));
    // The wheel offsets are simply added to the truck's position, which works because the truck
    // has no heading. Giving it one would mean turning the offsets too.
    for (int w = 0; w < truckLayout().wheelCount; ++w)
        list.addMesh(device.catalogMesh(propMesh(PropMesh::Wheel)),
                     placed(glm::vec3(1.75f, 0, carZ + 45) + truckLayout().wheels[w], 0, glm::vec3(1.5f)),
                     SurfaceParams{});
    // From here to the label, the positions do not depend on carZ, so the player's car can
    // approach and pass these objects.
    list.addMesh(device.catalogMesh(propMesh(PropMesh::Ramp)), placed({-1.75f, 0, 70}), paint({1, 1, 1, 1}));
    list.addMesh(device.catalogMesh(propMesh(PropMesh::CheckpointGate)), placed({0, 0, 90}),
                 paint({0.2f, 0.5f, 1, 1}));
    list.addMesh(device.catalogMesh(propMesh(PropMesh::Tunnel)), placed({0, 0, 150}), paint({1, 1, 1, 1}));
    list.addMesh(device.catalogMesh(propMesh(PropMesh::Tunnel)), placed({0, 0, 160}), paint({1, 1, 1, 1}));
    list.addMesh(device.catalogMesh(propMesh(PropMesh::DestinationGate)), placed({0, 0, 230}),
                 paint({1, 1, 1, 1}));
    list.addWorldText("CHECKPOINT", {0, 6.8f, 90}, 1.2f, {1, 1, 1, 1});

    // Nitro flames from the exhausts of the player's car.
    for (int i = 0; i < 24; ++i) {
        // Runs from 0 at the exhaust to just under 1 at the tail. Halfway, at 0.5, a particle is
        // 0.8 further back, has shrunk from 0.45 to 0.3 and is half transparent.
        const float t = static_cast<float>(i) / 24.0f;
        for (const float side : {-0.45f, 0.45f})
            list.addParticle({{1.75f + side, 0.35f + 0.05f * t, carZ - 2.3f - t * 1.6f},
                              0.45f - 0.3f * t,
                              {1.0f, 0.55f - 0.4f * t, 0.15f, 1.0f - t}});
    }
    // What follows is only the HUD; without it the list holds no quads or screen text from this
    // function.
    if (!withHud)
        return;
    const TextureId circle = device.findTexture("circle");
    UiQuad panel;
    panel.rect = hudRegions()[0];
    panel.color = {0.05f, 0.07f, 0.12f, 0.8f};
    panel.cornerRadius = 12;
    list.addQuad(panel);
    UiTextStyle score;
    score.rect = {36, 16, 210, 52};
    score.fontSize = 28;
    score.bold = true;
    score.align = TextAlign::MiddleLeft;
    // Puts the text above the panel, which keeps the default order. The pause mark copies this
    // style and so also lies above its button.
    score.order = 1;
    list.addText("Score 1250", score);
    UiQuad pause;
    pause.rect = hudRegions()[1];
    pause.texture = circle;
    pause.color = {1, 1, 1, 0.95f};
    list.addQuad(pause);
    UiTextStyle pauseMark = score;
    pauseMark.rect = pause.rect;
    pauseMark.color = {0.1f, 0.1f, 0.1f, 1};
    pauseMark.align = TextAlign::MiddleCenter;
    list.addText("II", pauseMark);
    UiQuad gaugeBack;
    gaugeBack.rect = hudRegions()[2];
    gaugeBack.texture = circle;
    gaugeBack.color = {0, 0, 0, 0.85f};
    list.addQuad(gaugeBack);
    // Copying the back keeps the ring on exactly the same rectangle; order 1 then lifts it above
    // the back. A fill of 0.7 sweeps 252 of 360 degrees.
    UiQuad gauge = gaugeBack;
    gauge.texture = device.findTexture("ring");
    gauge.color = {0.2f, 0.8f, 1, 1};
    gauge.fill = QuadFill::Radial;
    gauge.fillAmount = 0.7f;
    gauge.order = 1;
    list.addQuad(gauge);
}

}  // namespace tv::test
