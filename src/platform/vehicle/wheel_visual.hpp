#pragma once
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace tv {

class MeshRenderer;
class WheelCollider;

/// Puts the object it sits on (a drawn wheel) where its wheel collider says the wheel is, spin
/// and steering included, after each frame's updates. `mirrored` turns it half round about the
/// vertical axis, for wheels on the left whose hub face must point outwards. A drawn wheel
/// whose own mesh nothing draws (a headless run has no renderer) is left where it stands until
/// a renderer takes the mesh in; one without a mesh of its own is always placed.
class WheelVisual final : public Behaviour<WheelVisual> {
  public:
    static constexpr const char* kTypeName = "WheelVisual";

    explicit WheelVisual(WheelCollider* wheel = nullptr, bool mirrored = false)
        : wheel_(wheel), mirrored_(mirrored) {}

    void start() override;
    void lateUpdate() override;

  private:
    Ref<WheelCollider> wheel_;
    Ref<MeshRenderer> mesh_;  ///< the drawn wheel's own mesh, found at start; empty for none
    bool mirrored_;
    // The pose last given to the drawn wheel (in its parent's axes or the world's), and its
    // transform's change count after it.
    bool placed_ = false;
    bool placedLocal_ = false;
    glm::vec3 placedPosition_{0};
    glm::quat placedRotation_{1, 0, 0, 0};
    uint32_t placedChange_ = 0;
};

}  // namespace tv
