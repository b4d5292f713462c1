#pragma once
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace tv {

class MeshRenderer;
class VehicleController;

/// The steering wheel drawn in a car's cockpit: turns its object in its own plane (about its
/// local z axis) as the car's steering turns, after each frame's updates. `tilt` is the wheel's
/// lean back toward the driver, degrees about its local x axis. While nothing draws the rim's
/// parts (a headless run has no renderer) it is left as it stands.
class CockpitSteeringWheel final : public Behaviour<CockpitSteeringWheel> {
  public:
    static constexpr const char* kTypeName = "CockpitSteeringWheel";

    explicit CockpitSteeringWheel(VehicleController* car = nullptr, float tilt = 0);

    /// Degrees the wheel turns at full lock, > 0.
    float turnAtFullLock = 120;

    void start() override;
    void lateUpdate() override;

    /// The wheel's local rotation with the rim turned `turn` degrees about its z axis: its local
    /// Euler angles (tilt, 0, turn), built from the tilt's turn worked out once.
    glm::quat poseAt(float turn) const;

  private:
    Ref<VehicleController> car_;
    Ref<MeshRenderer> part_;  ///< a drawn part of the rim (its own or under it), found at start
    float tilt_;
    glm::quat tilted_;        ///< the turn about x by tilt_, as Euler angles (tilt_, 0, 0) give it
    float shownTurn_ = 1e9f;  ///< the turn last written, degrees; none yet
};

}  // namespace tv
