#pragma once
// What the player-car components share to keep the car pointing along the road: the on-screen
// steer buttons they watch, and the easing of the heading back to the starting one.

namespace tv {

class DrivingControl;
class GameObject;
class Scene;
class Transform;
template <class T>
class Ref;

enum class SteerSide { Left, Right };

/// The object of the on-screen steer button of `side` (tagged "newleft" or "right"), or nullptr.
GameObject* steerButtonObject(Scene& scene, SteerSide side);
/// Its driving control, or nullptr.
DrivingControl* steerButton(Scene& scene, SteerSide side);
/// True while the control is there and the player holds it: by touch, or by steering that way
/// with the keys, a gamepad or a held command (which light the button up as held).
bool isHeld(const Ref<DrivingControl>& control);
/// Sets the world Euler angles to (x, y + (targetHeading - y) * t, z), t clamped to 0..1: a
/// plain blend of the angle values in degrees, with no wrap-around at 0 / 360.
void easeHeadingToward(Transform& transform, float targetHeading, float t);

}  // namespace tv
