#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/render/motion_blur.hpp"

namespace tv {

class GameObject;

/// The follow camera's motion-blur effect: a switch and a strength the renderer reads.

/// How the follow camera looks at its car.
enum class FollowView { Chase, Cockpit, WheelView };

/// The camera that follows the player's car: behind and above it in the chase view, smoothing
/// the car's moves; or fixed to the car's cockpit or wheel-view mount. Its object carries a
/// drawing Camera, whose field of view it keeps, and the MotionBlur effect (both added when missing).
class FollowCamera : public Behaviour<FollowCamera> {
  public:
    static constexpr const char* kTypeName = "FollowCamera";
    static void describe(TypeBuilder<FollowCamera>& t);

    float distance = 6.5f;         ///< scene units behind the car
    float height = 2.3f;           ///< scene units above the car
    float lookHeight = 1.0f;       ///< the point looked at, above the car's origin
    float positionDamping = 5;     ///< per second; higher follows more tightly
    float rotationDamping = 3.5f;  ///< per second
    float fieldOfView = 60;        ///< vertical, degrees

    /// The car followed, or nullptr.
    GameObject* target() const { return target_.get(); }
    void setTarget(GameObject* target);
    /// Puts the camera at a position and rotation at once, with no smoothing toward it.
    void placeAt(const glm::vec3& position, const glm::quat& rotation);
    /// Jumps straight to where the chase view wants to be behind the target.
    void snapBehindTarget();

    FollowView view() const { return view_; }
    void setView(FollowView view);
    /// Chase → cockpit → wheel view → chase (views the car has no mount for are skipped).
    void nextView();

    /// The motion-blur effect on the camera's object (switch it with setEnabled).
    MotionBlur* blurEffect() const;

    void awake() override;
    void lateUpdate() override;

  private:
    GameObject* mountOf(FollowView view) const;
    void chase(float dt);

    Ref<GameObject> target_;
    FollowView view_ = FollowView::Chase;
    glm::vec3 smoothedFlatForward_{0, 0, 1};
};

}  // namespace tv
