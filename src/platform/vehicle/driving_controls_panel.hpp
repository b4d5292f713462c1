#pragma once
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace tv {

class GameObject;
class Scene;
class VehicleController;

/// The on-screen driving controls of a level: shows the steer-left and steer-right buttons while
/// the player's car steers by buttons, the steering wheel while it steers by the wheel, and
/// neither under tilt. The pedals are always there. Switches follow the car every frame (after the
/// frame's updates), so a change of scheme in the pause panel shows at once.
class DrivingControlsPanel : public Behaviour<DrivingControlsPanel> {
  public:
    static constexpr const char* kTypeName = "DrivingControlsPanel";

    Ref<GameObject> steerLeft;
    Ref<GameObject> steerRight;
    Ref<GameObject> steeringWheel;
    /// The car whose scheme the controls follow; while empty, the first player-driven car in the
    /// scene is looked for whenever the scene's contents have changed (a level sets it when it
    /// creates the car).
    Ref<VehicleController> car;

    void lateUpdate() override;

  private:
    uint64_t lookedAtStamp_ = 0;  ///< the scene's contents stamp at the last look for a car
};

/// Builds the controls under `parent` (an object under a canvas): "GasPedal", "BrakePedal",
/// "SteerLeft", "SteerRight" and "SteeringWheel", each a Button with an Image and its driving
/// control. Returns the panel object, "DrivingControls".
GameObject& buildDrivingControls(Scene& scene, GameObject& parent);

}  // namespace tv
