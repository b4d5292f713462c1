#pragma once
#include "platform/core/component.hpp"
#include "presentation/orbit_view.hpp"

namespace tv {

/// The garage's camera, which the player swings round the car on the stand by dragging across
/// empty screen (or with the gamepad's right stick); a flick glides on and dies away. It keeps
/// the distance and height the scene placed it at, and each time the garage opens it starts
/// again from that view.
class GarageOrbitCamera : public Behaviour<GarageOrbitCamera> {
  public:
    static constexpr const char* kTypeName = "GarageOrbitCamera";
    static void describe(TypeBuilder<GarageOrbitCamera>& t);

    void awake() override;
    void onEnable() override;
    void lateUpdate() override;

    /// Heading of the camera seen from the car, degrees 0..360.
    float yaw() const { return view.yaw; }
    /// Height of the camera above the car's horizon, degrees.
    float pitch() const { return view.pitch; }

    Ref<GameObject> target;        ///< what the camera circles (the car stand)
    float lookHeight = 0.8f;       ///< scene units above the target's origin that the camera looks at
    float degreesPerPixel = 0.3f;  ///< turn per pixel dragged
    float stickSpeed = 600;        ///< pixels of drag a full right stick makes per second
    float minPitch = 2;            ///< lowest view, degrees above the horizon
    float maxPitch = 45;           ///< highest view, degrees above the horizon
    float glide = 4;               ///< 1/seconds: how quickly a flick's spin dies away

  private:
    /// The point looked at, in the camera's parent's space.
    glm::vec3 pivot() const;

    OrbitDrag drag;
    OrbitView rest;  ///< the view the scene set up
    OrbitView view;  ///< the view now
};

}  // namespace tv
