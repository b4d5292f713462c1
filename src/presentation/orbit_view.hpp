#pragma once
// What the two drag-to-orbit cameras share: reading the player's drag, and a view on a sphere
// round a point.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace tv {

class Input;
class Transform;
class UiSystem;

/// How far the player turns the view this frame: a finger or the mouse dragged from empty screen
/// (a press that began on a button or a card belongs to it, not to the view), or the gamepad's
/// right stick. One pointer turns the view at a time.
class OrbitDrag {
  public:
    /// Screen pixels dragged this frame (x right, y up), the stick counted as `stickPixelsPerSecond`
    /// × `dt` pixels at full tilt.
    glm::vec2 read(const Input& input, const UiSystem& ui, float stickPixelsPerSecond, float dt);
    /// True while a pointer is turning the view.
    bool dragging() const { return pointerId_ != kNone; }
    /// Forgets the pointer (the view was hidden mid-drag).
    void release() { pointerId_ = kNone; }

  private:
    static constexpr int kNone = -2147483647;
    int pointerId_ = kNone;
};

/// Limits and feel of an orbit, in the units the cameras' fields give them.
struct OrbitLimits {
    float degreesPerPixel = 0.3f;  ///< turn per pixel dragged
    float minPitch = 2;            ///< degrees above the horizon, lowest view
    float maxPitch = 45;           ///< degrees above the horizon, highest view
    float glide = 4;               ///< 1/seconds: how fast a flick's spin dies away after release
};

/// A view that looks at a pivot from a point on a sphere round it: `yaw` is the heading of the
/// camera seen from the pivot (0 along +z), `pitch` its height above the horizon, in degrees.
struct OrbitView {
    float yaw = 0;
    float pitch = 10;
    float distance = 6;  ///< scene units
    glm::vec2 spin{0};   ///< degrees per second still turning after a release (yaw, pitch)

    /// The view that sees `pivot` from `eye` (both in the same space).
    static OrbitView looking(const glm::vec3& eye, const glm::vec3& pivot);
    /// Turns by a drag of `pixels` this frame (dragging right swings the car to the right), or
    /// glides on with the spin of the last drag when `pixels` is zero and nothing holds it.
    void turn(glm::vec2 pixels, bool held, const OrbitLimits& limits, float dt);
    /// The camera's place in the pivot's space.
    glm::vec3 eye(const glm::vec3& pivot) const;
    /// Puts `camera` at the view's eye, in its parent's space, looking at `pivot` (parent space).
    void place(Transform& camera, const glm::vec3& pivot) const;
};

}  // namespace tv
