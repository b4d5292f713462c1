#pragma once
#include <glm/vec3.hpp>

#include "platform/core/component.hpp"
#include "presentation/CarRotate.hpp"
#include "presentation/orbit_view.hpp"

namespace tv {

/// The showroom's camera, on the rig that glides along the row of cars: the player swings it
/// round the car on show by dragging across empty screen (or with the gamepad's right stick).
/// When the showroom steps to another car the camera eases back to the view the scene gave it,
/// so every car is first seen from the same side.
class ShowroomOrbitCamera : public Behaviour<ShowroomOrbitCamera> {
  public:
    static constexpr const char* kTypeName = "ShowroomOrbitCamera";
    static void describe(TypeBuilder<ShowroomOrbitCamera>& t);

    void awake() override;
    void onEnable() override;
    void lateUpdate() override;

    /// Heading of the camera seen from the car, degrees 0..360.
    float yaw() const { return view.yaw; }
    /// Height of the camera above the car's horizon, degrees.
    float pitch() const { return view.pitch; }

    Ref<CarRotate> showroom;       ///< whose car on show the camera circles
    glm::vec3 pivot{0, 0.7f, 7};   ///< the point looked at, in the rig's space (the camera's parent)
    float degreesPerPixel = 0.3f;  ///< turn per pixel dragged
    float stickSpeed = 600;        ///< pixels of drag a full right stick makes per second
    float minPitch = 2;            ///< lowest view, degrees above the horizon
    float maxPitch = 40;           ///< highest view, degrees above the horizon
    float glide = 4;               ///< 1/seconds: how quickly a flick's spin dies away
    float settle = 3;              ///< 1/seconds: how quickly the view returns after a step

  private:
    OrbitDrag drag;
    OrbitView rest;
    OrbitView view;
    int shownCar = -1;      ///< the car on show when the camera last looked
    bool settling = false;  ///< easing back to the rest view after a step to another car
};

}  // namespace tv
