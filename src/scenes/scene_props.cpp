/*
 * Assembles ready-made 3D props from primitive meshes: wind turbines, turning signs and a camera
 * with its own light. Still parts go through one helper that places, scales and tints a mesh.
 * Moving parts hang under an empty pivot object carrying the rotation component, so the pieces
 * below it turn together.
 */
#include "scenes/scene_props.hpp"

#include "platform/core/material.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "presentation/RoateObject.hpp"
#include "presentation/Rotate.hpp"

namespace tv {

GameObject& meshProp(Scene& scene, GameObject& parent, const char* name, MeshAsset mesh, const glm::vec3& at,
                     const glm::vec3& scale, const glm::vec4& color, float heading, float glow) {
    GameObject& part = scene.createObject(name, &parent);
    // The position is in world space while the scale is relative to the parent, so a scaled parent
    // also stretches the part.
    part.transform().setPosition(at);
    part.transform().setLocalScale(scale);
    if (heading != 0)
        part.transform().setEulerAngles({0, heading, 0});
    Material& look = part.addComponent<MeshRenderer>(mesh).material();
    look.color = color;
    // Zero glow leaves the material's own emission setting untouched.
    if (glow > 0)
        look.setFloat("_Emission", glow);
    return part;
}

void windTurbine(Scene& s, GameObject& parent, const glm::vec3& at, float rpm) {
    constexpr glm::vec4 kWhite{0.86f, 0.86f, 0.9f, 1};
    meshProp(s, parent, "TurbineTower", primitives::cylinder(), at + glm::vec3(0, 22, 0), {1.6f, 44, 1.6f},
             kWhite);
    meshProp(s, parent, "TurbineNacelle", primitives::cube(), at + glm::vec3(0, 44, 0.6f), {1.8f, 1.8f, 4},
             kWhite);
    // The rotor faces −z: it turns about its own z axis, the one along the wind. Each rotor draws
    // its own start, so a farm of them never turns in step.
    GameObject& rotor = s.createObject("TurbineRotor", &parent);
    // The nacelle's front face is at z = 0.6 - 2 = -1.4, so the hub at -1.7 keeps the 0.35-thick
    // blades just clear of it.
    rotor.transform().setPosition(at + glm::vec3(0, 44, -1.7f));
    // One turn a minute is 360 / 60 = 6 degrees a second, so 10 rpm gives 60.
    rotor.addComponent<Rotate>().speed = {0, 0, rpm * 6};
    for (int blade = 0; blade < 3; ++blade) {
        GameObject& arm = s.createObject("Blade", &rotor);
        // The arm stays at the hub and carries only the angle: 0, 120 or 240 degrees.
        arm.transform().setLocalEulerAngles({0, 0, 120.0f * static_cast<float>(blade)});
        GameObject& vane = s.createObject("Vane", &arm);
        // Half the blade's length of 19, which puts its root at the hub.
        vane.transform().setLocalPosition({0, 9.5f, 0});
        vane.transform().setLocalScale({1.3f, 19, 0.35f});
        vane.addComponent<MeshRenderer>(primitives::cube()).material().color = {0.93f, 0.93f, 0.96f, 1};
    }
}

GameObject& turningSign(Scene& s, GameObject& parent, const glm::vec3& at, int degreesPerSecond,
                        const glm::vec4& front, const glm::vec4& back) {
    meshProp(s, parent, "SignPole", primitives::cylinder(), at + glm::vec3(0, 2.6f, 0), {0.3f, 5.2f, 0.3f},
             {0.3f, 0.32f, 0.36f, 1});
    // Its z axis stands upright, so that the turn about −z is a turn about the pole.
    GameObject& sign = s.createObject("TurningSign", &parent);
    // The board is 1.8 high once tilted, so its lower edge is at 6.2 - 0.9 = 5.3, just above the
    // pole's top at 5.2.
    sign.transform().setPosition(at + glm::vec3(0, 6.2f, 0));
    sign.transform().setEulerAngles({-90, 0, 0});
    sign.addComponent<RoateObject>().RotationSpeed = degreesPerSecond;
    const struct {
        float side;
        glm::vec4 color;
    } faces[] = {{0.1f, front}, {-0.1f, back}};
    for (const auto& face : faces) {
        GameObject& board = s.createObject("SignFace", &sign);
        // Each board is 0.2 thick and sits 0.1 off the centre, so the two meet back to back and
        // each side shows its own colour.
        board.transform().setLocalPosition({0, face.side, 0});
        board.transform().setLocalScale({3.4f, 0.2f, 1.8f});
        Material& look = board.addComponent<MeshRenderer>(primitives::cube()).material();
        look.color = face.color;
        look.setFloat("_Emission", 0.7f);
    }
    return sign;
}

GameObject& studioCamera(Scene& s, const char* name, GameObject* parent, const glm::vec3& background,
                         const glm::vec3& lampAngles) {
    GameObject& camera = s.createObject(name, parent);
    auto& view = camera.addComponent<Camera>();
    view.fieldOfView = 50;
    // With the sky off, the background colour fills whatever the models leave uncovered.
    view.drawSky = false;
    view.background = background;
    // Studio light from over the camera's shoulder; it goes out with its camera.
    GameObject& lamp = s.createObject("StudioLight", &camera);
    // These are world angles, set once; as a child, the lamp then turns with the camera.
    lamp.transform().setEulerAngles(lampAngles);
    auto& light = lamp.addComponent<Light>();
    light.color = {1.0f, 0.98f, 0.94f};
    light.intensity = 1.15f;
    light.ambient = {0.5f, 0.52f, 0.58f};
    return camera;
}

}  // namespace tv
