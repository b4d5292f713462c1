#pragma once
// Lines and wire spheres that drivers and path tools give for a debug view of the scene. They
// have no effect on play; a view that wants them reads them from the component.
#include <glm/glm.hpp>

namespace tv {

/// A straight line in world space, scene units, with an RGBA colour 0..1.
struct DebugLine {
    glm::vec3 from{0};
    glm::vec3 to{0};
    glm::vec4 color{1};
};

/// A wire sphere in world space, scene units, with an RGBA colour 0..1.
struct DebugSphere {
    glm::vec3 center{0};
    float radius = 0;
    glm::vec4 color{1};
};

}  // namespace tv
