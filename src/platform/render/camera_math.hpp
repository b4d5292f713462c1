#pragma once
#include <glm/glm.hpp>

#include "platform/render/draw_list.hpp"

namespace tv {

/// World to view space. The world is left-handed (x right, y up, z forward, the camera looking
/// along its +z); view space is the usual right-handed one looking down -z, so z is mirrored.
glm::mat4 viewMatrix(const CameraView& camera);
/// View to clip space for a viewport of `aspect` = width / height (> 0).
glm::mat4 projectionMatrix(const CameraView& camera, float aspect);

/// The six planes of a view volume, for dropping what cannot be seen.
class Frustum {
  public:
    Frustum() = default;
    explicit Frustum(const glm::mat4& viewProjection);
    /// False only when the sphere lies wholly outside one plane.
    bool intersectsSphere(const glm::vec3& center, float radius) const;

  private:
    glm::vec4 planes_[6]{};  // xyz inward normal, w offset; a point p is inside when dot(n, p) + w >= 0
};

}  // namespace tv
