#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/surface/platform.hpp"
#include "traffic/debug_lines.hpp"

namespace tv {

/// An editing aid on a path group: draws its path for a debug view of the scene, a line from
/// each point to the next and a wire sphere of radius 0.9 around every point but the first, in
/// `RayColor`. It has no effect on play.
class PathO : public Behaviour<PathO> {
  public:
    static constexpr const char* kTypeName = "PathO";
    static void describe(TypeBuilder<PathO>& t);

    /// Radius of the spheres around the points, scene units.
    static constexpr float kPointRadius = 0.9f;

    /// Rebuilds `path` from the object's own active descendants and appends its drawing.
    void drawPath(std::vector<DebugLine>& lines, std::vector<DebugSphere>& spheres);

    std::vector<Ref<GameObject>> path;  ///< the points drawn, rebuilt at each drawing
    glm::vec4 RayColor{1, 1, 1, 1};     ///< RGBA 0..1 of the drawing
};

}  // namespace tv
