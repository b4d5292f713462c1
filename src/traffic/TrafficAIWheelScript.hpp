#pragma once
#include "platform/physics/wheel_collider.hpp"
#include "platform/surface/platform.hpp"

namespace tv {

class Transform;

/// A drawn wheel that shows its wheel collider's rotation and steering, after each frame's
/// updates: it spins about its own x axis at the collider's rate and takes its steer angle.
class TrafficAIWheelScript : public Behaviour<TrafficAIWheelScript> {
  public:
    static constexpr const char* kTypeName = "TrafficAIWheelScript";
    static void describe(TypeBuilder<TrafficAIWheelScript>& t);

    void lateUpdate() override;

    /// Turns `wheel` about its own x by `dt` × `rpm` / 60 × 360 degrees, then sets its local Euler
    /// angles to (x, `steerAngle` − z, z) from its current x and z: a wheel mounted with z = 0 faces
    /// along the steer angle, one mounted turned over (z = 180) along the steer angle − 180.
    static void turn(Transform& wheel, float rpm, float steerAngle, float dt);

    /// The pose a wheel mounted upright is drawn in: the turn about y by `steerDegrees` over the
    /// spin about x by `spinDegrees`, the product of the two turns (as glm forms them) written out
    /// for the two axes, where most of its terms are zero.
    static glm::quat steerOverSpin(float steerDegrees, float spinDegrees);

    Ref<WheelCollider> mywheelCollider;  ///< the wheel collider shown

  private:
    /// The cosine and sine of half a turn, as the turn's quaternion holds them.
    struct HalfTurn {
        float c = 1;
        float s = 0;
    };
    static HalfTurn halfTurn(float degrees);
    static glm::quat steerOverSpin(const HalfTurn& steer, const HalfTurn& spin);
    /// The half turn about y by `steerAngle` degrees, kept from the last frame while the angle holds.
    const HalfTurn& steering(float steerAngle);

    // What the last frame left: a wheel mounted upright (local z of 0 or 180) ends every frame
    // steered about y over its spin about x, so the next frame needs only the new spin.
    bool upright_ = false;         ///< the pose below is steer over spin
    float spin_ = 0;               ///< the spin about x in that pose, degrees
    glm::quat shown_{0, 0, 0, 0};  ///< the local rotation this script set last; anything else moved it
    bool steeringKnown_ = false;   ///< steering_ holds the turn for steeredAt_
    float steeredAt_ = 0;          ///< degrees
    HalfTurn steering_;
};

}  // namespace tv
