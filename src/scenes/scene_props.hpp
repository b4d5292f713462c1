#pragma once
// Pieces the scenes build their worlds from: a coloured mesh part, the props that move (wind
// turbines, a turning sign) and a studio camera for indoor rooms.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/mesh_catalog.hpp"

namespace tv {

class GameObject;
class Scene;

/// A mesh of `color` under `parent` at world position `at` (scene units), scaled by `scale`,
/// turned to `heading` degrees about the vertical, glowing by `glow` (0..1, 0 unlit).
GameObject& meshProp(Scene& scene, GameObject& parent, const char* name, MeshAsset mesh, const glm::vec3& at,
                     const glm::vec3& scale = glm::vec3(1), const glm::vec4& color = glm::vec4(1),
                     float heading = 0, float glow = 0);

/// A wind turbine standing at `at` (its foot, scene units), 44 m to the hub, its rotor facing −z and
/// turning at `rpm` revolutions a minute from an angle of its own.
void windTurbine(Scene& scene, GameObject& parent, const glm::vec3& at, float rpm = 7);

/// A lit sign on a pole at `at` (the pole's foot), turning about the pole at `degreesPerSecond`,
/// `front` one side and `back` the other.
GameObject& turningSign(Scene& scene, GameObject& parent, const glm::vec3& at, int degreesPerSecond,
                        const glm::vec4& front, const glm::vec4& back);

/// An indoor camera (no sky, a plain `background`) with a studio light over its shoulder turned
/// to `lampAngles` (Euler degrees), under `parent` (nullptr: at the top level).
GameObject& studioCamera(Scene& scene, const char* name, GameObject* parent, const glm::vec3& background,
                         const glm::vec3& lampAngles);

}  // namespace tv
