#pragma once
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/vehicle/player_car_link.hpp"

namespace tv {

class GameObject;
class Scene;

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

    void lateUpdate() override;

  private:
    PlayerCarLink playerCar_;
};

/// Builds the controls under `parent` (an object under a canvas): "GasPedal", "BrakePedal",
/// "SteerLeft" (tagged "newleft"), "SteerRight" (tagged "right") and "SteeringWheel", each a
/// Button with an Image and its driving control. Returns the panel object, "DrivingControls".
GameObject& buildDrivingControls(Scene& scene, GameObject& parent);

}  // namespace tv
